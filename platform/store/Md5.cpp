/*
 * Hashes the bytes of a text with OpenSSL's MD5 and returns 32 lower-case hex digits, high half of
 * each byte first (0x3f becomes "3f"). It throws when the digest cannot be computed.
 */
#include <openssl/evp.h>

#include <stdexcept>

#include "platform/services.h"

namespace eng {

std::string Md5Hex(std::string_view utf8) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(utf8.data(), utf8.size(), digest, &size, EVP_md5(), nullptr) != 1 || size != 16)
        throw std::runtime_error("MD5 is not available from OpenSSL");
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out(2 * size, '0');
    for (unsigned int i = 0; i < size; ++i) {
        out[2 * i] = kHex[digest[i] >> 4];
        out[2 * i + 1] = kHex[digest[i] & 0xf];
    }
    return out;
}

}  // namespace eng
