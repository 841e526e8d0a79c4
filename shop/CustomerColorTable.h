// A customer colour table as designer data: a list of ColorAndChance whose colour channels must lie in
// 0..1 and whose chances must not be negative; anything else is refused when the data is read.
#pragma once

#include <string>
#include <vector>

#include "mixing/ColorAndChance.h"
#include "platform/codecs.h"

namespace silicone {

struct CustomerColorTable {
    std::vector<ColorAndChance> entries;

    // Empty when every entry is valid, else "<index>/<field>" of the first bad one.
    static std::string FirstBadEntry(const std::vector<ColorAndChance>& table, std::string& expected);
};

}  // namespace silicone

namespace eng {

template <>
struct FieldCodec<silicone::CustomerColorTable> {
    using List = std::vector<silicone::ColorAndChance>;
    static const char* TypeName() { return FieldCodec<List>::TypeName(); }
    static json Write(const silicone::CustomerColorTable& v, CodecContext& ctx) {
        return FieldCodec<List>::Write(v.entries, ctx);
    }
    static bool Read(const json& j, silicone::CustomerColorTable& v, CodecContext& ctx) {
        List read;
        if (!FieldCodec<List>::Read(j, read, ctx)) return false;
        std::string expected;
        const std::string bad = silicone::CustomerColorTable::FirstBadEntry(read, expected);
        if (!bad.empty()) {
            ctx.where = "/" + bad;
            ctx.error = expected;
            return false;
        }
        v.entries = std::move(read);
        return true;
    }
};

}  // namespace eng
