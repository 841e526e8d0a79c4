// Writes interleaved float samples (-1..1) as an Ogg Vorbis file (libvorbisenc), deterministically.
#pragma once

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace tools {

// Encodes all the samples in one pass at a variable bitrate: chunks of frames go into the Vorbis
// encoder, finished blocks come out as packets, and packets are gathered into Ogg pages that are
// written to the file. It returns false at once if the file cannot be opened or the encoder
// refuses the settings. A failed write is only remembered, and reported after everything has been
// released. Samples left over after the last whole frame are dropped.
inline bool WriteOgg(const std::string& path, const std::vector<float>& interleaved, int channels, int rate,
                     float quality) {
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, rate, quality) != 0) {
        std::fclose(out);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "silicone-shop make_sounds");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x51C0);  // a fixed serial number keeps the file the same from build to build
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    // The three header packets go in first and are flushed, so that audio starts on a fresh page
    // as the format requires.
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    bool ok = true;
    auto writePage = [&](const ogg_page& p) {
        ok = ok && std::fwrite(p.header, 1, p.header_len, out) == static_cast<size_t>(p.header_len);
        ok = ok && std::fwrite(p.body, 1, p.body_len, out) == static_cast<size_t>(p.body_len);
    };
    while (ogg_stream_flush(&os, &page)) writePage(page);

    const size_t frames = interleaved.size() / channels;
    constexpr size_t kChunk = 1024;
    for (size_t at = 0;; at += kChunk) {
        // 2500 frames give chunks of 1024, 1024 and 452, then a pass with n = 0 that ends the
        // stream and drains the last blocks. Empty input goes straight to that pass.
        const size_t n = at < frames ? std::min(kChunk, frames - at) : 0;
        if (n == 0) {
            vorbis_analysis_wrote(&vd, 0);  // end of stream
        } else {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (size_t i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c) buffer[c][i] = interleaved[(at + i) * channels + c];
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page)) writePage(page);
            }
        }
        if (n == 0) break;
    }
    while (ogg_stream_flush(&os, &page)) writePage(page);
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    // Closing can fail while flushing buffered data, so its result counts too; it comes first so
    // that an earlier failure cannot skip it.
    return std::fclose(out) == 0 && ok;
}

}  // namespace tools
