/*
 * Checks how records become JSON text and how that text is read back. Each record type lists its
 * JSON names and members in a static Reflect, and the tests drive ToJson and FromJson with plain
 * instances of those types. Sample supplies a filled Level, and ExpectSame compares two of them,
 * taking floats bit by bit through FloatBits. The tests go from exact text, through round trips
 * and absent members, to text that must be refused with the target left untouched. One test also
 * holds ToJson against the text dumped from the JSON value that FieldCodec builds.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>

#include "platform/codecs.h"
#include "platform/services.h"

namespace eng {
namespace {

// Travels as its number: Stage::Two is written as 2, and the text "Two" is refused on reading.
enum class Stage { None = 0, One = 1, Two = 2 };

struct Damage {
    Stage id = Stage::None;
    float fill = 0.0f;

    template <class B>
    static void Reflect(B& t) {
        t.Field("_damageID", &Damage::id).Field("_fill", &Damage::fill);
    }
};

struct Level {
    std::string version = "0.0";  // a declared default: absent members keep it
    std::string name;
    int32_t attempts = 0;
    bool star = false;
    Stage stage = Stage::None;
    // Has no initialiser here, yet the tests expect 0 in all four channels of a default Level,
    // alpha included.
    Color color;
    std::vector<Damage> damages;
    Damage last;
    std::vector<int32_t> counts;

    // The order of the Field calls is the order of the members in the text, so moving a line here
    // changes the expected strings below.
    template <class B>
    static void Reflect(B& t) {
        t.Field("_version", &Level::version)
            .Field("_levelName", &Level::name)
            .Field("_playAttempt", &Level::attempts)
            .Field("_gotStar", &Level::star)
            .Field("_stageID", &Level::stage)
            .Field("_targetColor", &Level::color)
            .Field("_damageDatas", &Level::damages)
            .Field("_last", &Level::last)
            .Field("_counts", &Level::counts);
    }
};

struct Floats {
    float value = 0.0f;
    std::vector<float> list;

    template <class B>
    static void Reflect(B& t) {
        t.Field("v", &Floats::value).Field("l", &Floats::list);
    }
};

// Gives the bit pattern, because == calls 0.0f and -0.0f equal and a NaN unequal to itself. As
// bits, 0.0f is 0 and -0.0f is 0x80000000. The memcpy reads the bytes without breaking the
// aliasing rules.
uint32_t FloatBits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// Every member differs from its default, so one that is dropped in writing or skipped in reading
// shows up. The fractions are exact in binary, which keeps their expected text short.
Level Sample() {
    Level l;
    l.version = "1.2";
    l.name = "Level \"7\" ✓";
    l.attempts = -3;
    l.star = true;
    l.stage = Stage::Two;
    l.color = {1.0f, 0.5f, 0.25f, 1.0f};
    l.damages = {{Stage::One, 0.5f}, {Stage::Two, 1.0f}};
    l.last = {Stage::Two, 0.75f};
    l.counts = {3, 0, 2147483647};
    return l;
}

void ExpectSame(const Level& a, const Level& b) {
    EXPECT_EQ(a.version, b.version);
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.attempts, b.attempts);
    EXPECT_EQ(a.star, b.star);
    EXPECT_EQ(a.stage, b.stage);
    EXPECT_EQ(FloatBits(a.color.r), FloatBits(b.color.r));
    EXPECT_EQ(FloatBits(a.color.g), FloatBits(b.color.g));
    EXPECT_EQ(FloatBits(a.color.b), FloatBits(b.color.b));
    EXPECT_EQ(FloatBits(a.color.a), FloatBits(b.color.a));
    // A size mismatch returns from this function at once, so the loop cannot index past the
    // shorter list. The calling test still goes on.
    ASSERT_EQ(a.damages.size(), b.damages.size());
    for (size_t i = 0; i < a.damages.size(); ++i) {
        EXPECT_EQ(a.damages[i].id, b.damages[i].id);
        EXPECT_EQ(FloatBits(a.damages[i].fill), FloatBits(b.damages[i].fill));
    }
    EXPECT_EQ(a.last.id, b.last.id);
    EXPECT_EQ(FloatBits(a.last.fill), FloatBits(b.last.fill));
    EXPECT_EQ(a.counts, b.counts);
}

TEST(RecordJson, WritesCompactJsonInDeclarationOrder) {
    EXPECT_EQ(
        ToJson(Sample()),
        R"({"_version":"1.2","_levelName":"Level \"7\" ✓","_playAttempt":-3,"_gotStar":true,"_stageID":2,)"
        R"("_targetColor":{"r":1.0,"g":0.5,"b":0.25,"a":1.0},)"
        R"("_damageDatas":[{"_damageID":1,"_fill":0.5},{"_damageID":2,"_fill":1.0}],)"
        R"("_last":{"_damageID":2,"_fill":0.75},"_counts":[3,0,2147483647]})");
    // Members at their defaults are still written, and empty lists come out as [].
    EXPECT_EQ(ToJson(Level{}),
              R"({"_version":"0.0","_levelName":"","_playAttempt":0,"_gotStar":false,"_stageID":0,)"
              R"("_targetColor":{"r":0.0,"g":0.0,"b":0.0,"a":0.0},"_damageDatas":[],)"
              R"("_last":{"_damageID":0,"_fill":0.0},"_counts":[]})");
}

TEST(RecordJson, ReadsBackWhatItWrote) {
    const Level original = Sample();
    Level read;
    ASSERT_TRUE(FromJson(ToJson(original), read));
    ExpectSame(read, original);
    // Comparing the texts also covers a member that is added to Reflect but forgotten in
    // ExpectSame.
    EXPECT_EQ(ToJson(read), ToJson(original));
}

TEST(RecordJson, FloatsAreShortAndReadBackToTheSameFloat) {
    Floats f;
    f.value = 0.1f;
    // 16777217 is 2^24 + 1, which a float cannot hold, so the literal is already 16777216 before
    // it is written. The other values need only enough digits to name the same float again, such
    // as 0.33333334 for a third.
    f.list = {1.0f / 3.0f, 1e-5f, -2.5e30f, 16777217.0f};
    EXPECT_EQ(ToJson(f), R"({"v":0.1,"l":[0.33333334,1e-05,-2.5e+30,16777216.0]})");

    // Every float reads back bit for bit, including the two whose shortest text misleads a double
    // parser (+-7.038531e-26), denormals and the extremes.
    std::mt19937 rng(7);
    Floats many;
    for (float special : {7.038531e-26f, -7.038531e-26f, 1e-45f, 1.17549435e-38f, 3.4028235e38f, -0.0f})
        many.list.push_back(special);
    // The six special values count towards the total, so 199994 random ones follow. The
    // generator's fixed seed gives the same list on each run.
    while (many.list.size() < 200000) {
        const uint32_t bits = rng();
        float v;
        std::memcpy(&v, &bits, sizeof v);
        // Infinities and NaNs are left out because JSON has no number for them. They are the
        // patterns whose eight exponent bits are all ones, about 1 draw in 256.
        if (std::isfinite(v)) many.list.push_back(v);
    }
    Floats back;
    ASSERT_TRUE(FromJson(ToJson(many), back));
    ASSERT_EQ(back.list.size(), many.list.size());
    // Mismatches are added up and checked once, so a broken parser gives one failure instead of up
    // to 200000.
    size_t wrong = 0;
    for (size_t i = 0; i < many.list.size(); ++i) wrong += FloatBits(back.list[i]) != FloatBits(many.list[i]);
    EXPECT_EQ(wrong, 0u);
}

TEST(RecordJson, AbsentMembersAreValueInitialisedAndUnknownOnesIgnored) {
    Level read = Sample();  // earlier contents must not leak into the result
    ASSERT_TRUE(FromJson(R"({"_levelName":"L2","_unknown":{"deep":[1,2,{"x":null}]},)"
                         R"("_damageDatas":[{"_fill":0.25,"extra":true},{}],"_last":{}})",
                         read));
    EXPECT_EQ(read.version, "0.0");
    EXPECT_EQ(read.name, "L2");
    EXPECT_EQ(read.attempts, 0);
    EXPECT_FALSE(read.star);
    EXPECT_EQ(read.stage, Stage::None);
    // The OR is 0 only if all four channels are +0.0f; even a negative zero would leave its sign
    // bit set.
    EXPECT_EQ(FloatBits(read.color.r) | FloatBits(read.color.g) | FloatBits(read.color.b) | FloatBits(read.color.a), 0u);
    ASSERT_EQ(read.damages.size(), 2u);
    EXPECT_EQ(read.damages[0].id, Stage::None);
    EXPECT_EQ(read.damages[0].fill, 0.25f);
    EXPECT_EQ(read.damages[1].fill, 0.0f);
    EXPECT_EQ(read.last.id, Stage::None);
    EXPECT_TRUE(read.counts.empty());

    // The target still holds "L2" and two damages from the read above, so an empty object has to
    // reset it completely.
    ASSERT_TRUE(FromJson("{}", read));
    EXPECT_EQ(ToJson(read), ToJson(Level{}));
}

// Gathers member kinds that Level lacks: 64-bit integers, a double, vectors, lists of records, of
// lists and of strings.
struct Awkward {
    std::string text;
    int64_t big = 0;
    uint64_t unsignedBig = 0;
    double precise = 0.0;
    Vector3 at{0.0f};
    Vector2 uv{0.0f};
    std::vector<Level> levels;
    std::vector<std::vector<float>> grid;
    std::vector<std::string> words;

    template <class B>
    static void Reflect(B& t) {
        // The name itself holds quotes and a newline, so keys need escaping just as values do.
        t.Field("text \"quoted\"\n", &Awkward::text)
            .Field("big", &Awkward::big)
            .Field("unsignedBig", &Awkward::unsignedBig)
            .Field("precise", &Awkward::precise)
            .Field("at", &Awkward::at)
            .Field("uv", &Awkward::uv)
            .Field("levels", &Awkward::levels)
            .Field("grid", &Awkward::grid)
            .Field("words", &Awkward::words);
    }
};

// The text is written straight from the record: it must be byte for byte what the record's JSON
// value dumps, whatever the values (escapes, broken UTF-8, non-finite and signed-zero floats, floats
// seen before and new ones, the extremes of integers, empty lists).
TEST(RecordJson, TheDirectWriterGivesTheSameTextAsTheJsonValue) {
    // Builds the JSON value first and dumps it: -1 means no line breaks or indentation, false
    // keeps non-ASCII characters as they are, and replace puts U+FFFD where bytes are not valid
    // UTF-8, where the default handler would throw.
    auto tree = [](const auto& record) {
        CodecContext ctx;
        using T = std::decay_t<decltype(record)>;
        return FieldCodec<T>::Write(record, ctx).dump(-1, ' ', false, json::error_handler_t::replace);
    };
    Awkward a;
    // C3 A9 is a complete two-byte character, while the later C3 is followed by a space and so is
    // cut short. The space after \x01 also ends that escape; without it the "ca" of the next word
    // would be read as hex digits.
    a.text = "tab\t \"q\" back\\slash \x01 caf\xC3\xA9 broken \xC3 end";
    // This value has no positive counterpart in int64_t, so a writer cannot simply negate it and
    // print the digits.
    a.big = std::numeric_limits<int64_t>::min();
    a.unsignedBig = std::numeric_limits<uint64_t>::max();
    // The sum is not the double nearest 0.3 and needs 17 digits: 0.30000000000000004.
    a.precise = 0.1 + 0.2;
    a.at = {-0.0f, std::numeric_limits<float>::infinity(), 1e-38f};
    a.uv = {std::numeric_limits<float>::quiet_NaN(), 3.0f};
    a.grid = {{}, {0.5f}, {}};
    a.words = {"", "plain", "line\nbreak", "\xFF"};
    std::mt19937 random(7);
    for (int l = 0; l < 40; ++l) {
        Level& level = a.levels.emplace_back();
        level.name = "Level_" + std::to_string(l);
        // A draw of 0 gives -2147483648 and the largest, 4294967295, gives 2147483647.
        level.attempts = int32_t(int64_t(random()) - (int64_t(1) << 31));  // the whole range, no overflow
        level.star = l % 3 == 0;
        level.stage = static_cast<Stage>(l % 3);
        level.color = {std::uniform_real_distribution<float>(0, 1)(random), 0.25f, 1.0f / 3.0f, 1.0f};
        for (int d = 0; d < 3; ++d) {
            uint32_t bits = uint32_t(random());
            float f;
            std::memcpy(&f, &bits, sizeof f);
            // The first entry takes random bits and may be a NaN or an infinity. The others repeat
            // between levels: d = 1 with l = 2 and d = 2 with l = 1 both give 1/3. As d is at
            // least 1 there, the divisor is not 0.
            level.damages.push_back({static_cast<Stage>(d), d == 0 ? f : 1.0f / float(d + l)});
        }
        level.counts = {l, -l, 0};
    }
    EXPECT_EQ(ToJson(a), tree(a));
    EXPECT_EQ(ToJson(a), tree(a)) << "a second write, its floats remembered";
    EXPECT_EQ(ToJson(Awkward{}), tree(Awkward{}));
}

TEST(RecordJson, MalformedTextGivesNoRecord) {
    using namespace std::string_literals;
    // The brackets balance, so nesting is the only reason to refuse this text; the next one is
    // also left open.
    const std::string deep = R"({"_unknown":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
    const std::string deepOpen = R"({"_unknown":)" + std::string(100000, '[');
    // Covers broken syntax, a top level that is no object, members of the wrong kind, and bad
    // bytes. Kinds are not converted: "3" and 1.5 are both refused for an integer. The s suffix on
    // the NUL case keeps the bytes after \0, where a plain literal would end.
    const std::string cases[] = {
        "",
        "   ",
        "{",
        R"({"_levelName":"x")",
        R"({"_levelName":"x"} trailing)",
        "[]",
        "null",
        "42",
        R"("text")",
        R"({"_playAttempt":"3"})",
        R"({"_playAttempt":1.5})",
        R"({"_gotStar":1})",
        R"({"_stageID":"Two"})",
        R"({"_levelName":null})",
        R"({"_damageDatas":{}})",
        R"({"_damageDatas":[{"_fill":"full"}]})",
        R"({"_targetColor":[1,0,0,1]})",
        R"({"_last":5})",
        R"({"_counts":[1,"2"]})",
        R"({"_playAttempt":NaN})",
        "{\"_levelName\":\"\xff\xfe\"}",
        "{\"_levelName\":\"a\0b\"}"s,
        deepOpen,
    };
    for (const std::string& text : cases) {
        // Cut to 60 characters so the 100000 brackets stay out of a failure message.
        SCOPED_TRACE(text.substr(0, 60));
        Level read = Sample();
        EXPECT_FALSE(FromJson(text, read));
        ExpectSame(read, Sample());  // untouched
    }
    // Nesting past the reader's limit gives no record, even inside an ignored member; within it, it reads.
    Level read = Sample();
    EXPECT_FALSE(FromJson(deep, read));
    ExpectSame(read, Sample());
    // The outer object is one level itself, so this many arrays inside it make exactly
    // kMaxJsonDepth.
    const int inLimit = kMaxJsonDepth - 1;
    EXPECT_TRUE(
        FromJson(R"({"_unknown":)" + std::string(inLimit, '[') + std::string(inLimit, ']') + "}", read));
}

}  // namespace
}  // namespace eng
