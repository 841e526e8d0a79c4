/*
 * Checks colour tables and reports the first bad entry, both where it is and what was expected
 * there; expected is left untouched when the table is valid.
 */
#include "shop/CustomerColorTable.h"

#include "platform/codecs.h"

namespace silicone {

std::string CustomerColorTable::FirstBadEntry(const std::vector<ColorAndChance>& table,
                                              std::string& expected) {
    for (size_t i = 0; i < table.size(); ++i) {
        const eng::Color& c = table[i].color;
        // The negated test also refuses NaN, which fails both comparisons.
        for (float ch : {c.r, c.g, c.b, c.a})
            if (!(ch >= 0.0f && ch <= 1.0f)) {
                expected = "colour channels from 0 to 1";
                return std::to_string(i) + "/color";
            }
        if (table[i].chance < 0) {
            expected = "a chance of 0 or more";
            return std::to_string(i) + "/chance";
        }
    }
    return {};
}

}  // namespace silicone
