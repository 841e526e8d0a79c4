#include <openssl/evp.h>

#include <stdexcept>

#include "platform/services.h"

namespace eng {

namespace {

// The digest is fetched from its provider once (an implicit fetch on every call costs about as
// much as hashing a short key), and each thread keeps one context.
struct Md5Context {
    Md5Context() : md(EVP_MD_fetch(nullptr, "MD5", nullptr)), ctx(EVP_MD_CTX_new()) {}
    ~Md5Context() {
        EVP_MD_CTX_free(ctx);
        EVP_MD_free(md);
    }
    Md5Context(const Md5Context&) = delete;
    Md5Context& operator=(const Md5Context&) = delete;
    EVP_MD* md;
    EVP_MD_CTX* ctx;
};

}  // namespace

std::string Md5Hex(std::string_view first, std::string_view second) {
    thread_local Md5Context c;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (!c.md || !c.ctx || EVP_DigestInit_ex(c.ctx, c.md, nullptr) != 1 ||
        EVP_DigestUpdate(c.ctx, first.data(), first.size()) != 1 ||
        EVP_DigestUpdate(c.ctx, second.data(), second.size()) != 1 ||
        EVP_DigestFinal_ex(c.ctx, digest, &size) != 1 || size != 16)
        throw std::runtime_error("MD5 is not available from OpenSSL");
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out(2 * size, '0');
    for (unsigned int i = 0; i < size; ++i) {
        out[2 * i] = kHex[digest[i] >> 4];
        out[2 * i + 1] = kHex[digest[i] & 0xf];
    }
    return out;
}

std::string Md5Hex(std::string_view utf8) {
    return Md5Hex(utf8, {});
}

}  // namespace eng
