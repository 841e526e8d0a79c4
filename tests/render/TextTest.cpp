/*
 * Checks text in two ways: by drawing a label and measuring the pixels it inks, and by calling the
 * rich text parser directly. MakeLabel sets up a canvas and one Text; a test then changes fields
 * on that label and captures again, so changes must show in the next picture. Find reduces a
 * capture to an Ink, a count with a bounding box, and y grows upward in it. Expected heights and
 * baselines come from the font's metrics, with a pixel of tolerance for rasterising.
 */
#include "tests/render/UiFixture.h"

namespace eng::test {
namespace {

class TextTest : public UiTest {
protected:
    // An 80 x 30 label in the middle of the 90 x 160 screen: pixels x 5..84, y 65..94.
    Text* MakeLabel(const std::string& s, TextAnchor alignment, float size = 20.0f) {
        Text* t = Rect(MakeCanvas(), "Label", {0, 0}, {80, 30})->gameObject().AddComponent<Text>();
        t->text = s;
        t->fontSize = size;
        t->alignment = alignment;
        return t;
    }
    Ink InkOf() const {
        // The channel sum must pass 120, so faint edge pixels are left out but pure red or green
        // text still counts: 40, 40, 40 is not ink, 255, 0, 0 is.
        return Find([](const Pixel& p) { return p.r + p.g + p.b > 3 * 40; });
    }
};

struct AlignCase {
    TextAnchor anchor;
    const char* name;
};

TEST_F(TextTest, TextIsInkedInsideItsRectangleWhereTheAlignmentPutsIt) {
    Text* label = MakeLabel("HHH", TextAnchor::MiddleLeft);
    const Font& font = Font::Get(Font::Face::Regular);
    // One line centred vertically: its baseline sits an ascent below the top of the centred line box.
    const float baseline = 80.0f + font.LineHeight(20.0f) * 0.5f - font.Ascent(20.0f);
    const AlignCase cases[] = {{TextAnchor::MiddleLeft, "left"},
                               {TextAnchor::MiddleCenter, "centre"},
                               {TextAnchor::MiddleRight, "right"}};
    for (const AlignCase& c : cases) {
        SCOPED_TRACE(c.name);
        label->alignment = c.anchor;
        Capture();
        const Ink ink = InkOf();
        // Without ink the box keeps its starting values (minimum 1 << 30, maximum -1), and the
        // checks below would mean nothing.
        ASSERT_GT(ink.count, 50);
        EXPECT_GE(ink.minX, 5);
        EXPECT_LE(ink.maxX, 84);
        EXPECT_NEAR(ink.minY, baseline, 1.0f) << "H stands on the baseline";
        // 0.729 * 20 = 14.58, so a height of 14 or 15 pixels passes.
        EXPECT_NEAR(ink.maxY - ink.minY + 1, 0.729f * 20.0f, 1.0f) << "the cap height of DejaVu Sans";
        if (c.anchor == TextAnchor::MiddleLeft) EXPECT_LE(ink.minX - 5, 3);
        if (c.anchor == TextAnchor::MiddleRight) EXPECT_LE(84 - ink.maxX, 3);
        // The + 1 takes the right edge of the last pixel: ink from 25 to 64 has its centre at 45,
        // as has the label, which spans 5 to 85.
        if (c.anchor == TextAnchor::MiddleCenter) EXPECT_NEAR((ink.minX + ink.maxX + 1) * 0.5f, 45.0f, 1.0f);
    }
}

TEST_F(TextTest, RichTextTagsColourSizeAndEmbolden) {
    Text* label = MakeLabel("<color=#FF0000>HH</color>HH", TextAnchor::MiddleCenter);
    Capture();
    // The narrow thresholds pass over pixels blended with the background, which belong to neither
    // run.
    const Ink red = Find([](const Pixel& p) { return p.r > 200 && p.g < 60 && p.b < 60; });
    const Ink white = Find([](const Pixel& p) { return p.r > 200 && p.g > 200 && p.b > 200; });
    ASSERT_GT(red.count, 20);
    ASSERT_GT(white.count, 20);
    EXPECT_LT(red.maxX, white.minX) << "the coloured run comes first";

    label->text = "HHHH";
    Capture();
    const int regular = InkOf().maxX - InkOf().minX;
    label->text = "<b>HHHH</b>";
    Capture();
    const int bold = InkOf().maxX - InkOf().minX;
    EXPECT_GT(bold, regular);

    label->text = "<size=10>H</size>";
    Capture();
    EXPECT_NEAR(InkOf().maxY - InkOf().minY + 1, 0.729f * 10.0f, 1.0f);
}

TEST_F(TextTest, WordsWrapToTheRectangleWidth) {
    Text* label = MakeLabel("HH HH HH", TextAnchor::UpperLeft, 12.0f);
    label->enableWordWrapping = false;
    // Measured with wrapping off to get the height of a single line, the unit for the wrapped
    // height below. No frame runs in between, so preferredSize must work from the label's current
    // fields.
    const Vector2 oneLine = label->preferredSize();
    label->enableWordWrapping = true;
    label->rectTransform()->SetSizeDelta({30, 60});
    const Vector2 wrapped = label->preferredSize();
    EXPECT_LE(wrapped.x, 30.0f);
    EXPECT_NEAR(wrapped.y, 3.0f * oneLine.y, 0.01f) << "three lines of one word";
}

TEST_F(TextTest, GradientPresetTintsTheCorners) {
    Text* label = MakeLabel("HHH", TextAnchor::MiddleCenter, 24.0f);
    ColorGradient preset;
    // In this mode the left corners stand for both sides, so the right ones, left unset here, must
    // be filled from them.
    preset.colorMode = ColorGradient::Mode::VerticalGradient;
    preset.topLeft = Color::green();
    preset.bottomLeft = Color::blue();
    label->SetColorGradientPreset(preset);
    EXPECT_TRUE(label->enableVertexGradient);
    EXPECT_EQ(label->colorGradient.topRight, Color::green());
    EXPECT_EQ(label->colorGradient.bottomRight, Color::blue());
    Capture();
    const Ink ink = InkOf();
    ASSERT_GT(ink.count, 20);
    // Within a glyph the colour runs from green at the top to blue at the bottom.
    Pixel top, bottom;
    // The top and bottom rows of the ink also hold gaps and faint edges, so the strongest green
    // and the strongest blue found along them are compared.
    for (int x = ink.minX; x <= ink.maxX; ++x) {
        if (At(x, ink.maxY).g > top.g) top = At(x, ink.maxY);
        if (At(x, ink.minY).b > bottom.b) bottom = At(x, ink.minY);
    }
    EXPECT_GT(top.g, top.b);
    EXPECT_GT(bottom.b, bottom.g);
}

TEST(RichTextParse, TagsNestAndUnknownMarkupStaysText) {
    // The unknown <i> stays as three characters: six letters, three of markup and the g make ten.
    // Half of the base size 20 gives the c a size of 10.
    const auto chars = ParseRichText("a<b>b</b><size=50%>c</size><#00FF00>d<color=red>e</color>f</color><i>g",
                                     20.0f, false, true);
    std::u32string cps;
    for (const auto& c : chars) cps.push_back(c.codepoint);
    EXPECT_EQ(cps, U"abcdef<i>g");
    ASSERT_EQ(chars.size(), 10u);
    EXPECT_FALSE(chars[0].bold);
    EXPECT_TRUE(chars[1].bold);
    EXPECT_FALSE(chars[2].bold);
    EXPECT_EQ(chars[2].size, 10.0f);
    EXPECT_EQ(chars[3].size, 20.0f);
    EXPECT_TRUE(chars[3].hasColor);
    EXPECT_EQ(chars[3].color, Color::green());
    EXPECT_EQ(chars[4].color, Color::red());
    EXPECT_EQ(chars[5].color, Color::green()) << "</color> goes back to the outer colour";
    EXPECT_FALSE(chars[6].hasColor);

    const auto plain = ParseRichText("<b>x</b>", 20.0f, false, false);
    EXPECT_EQ(plain.size(), 8u) << "rich text off keeps the tags as text";
    const auto bad = ParseRichText("<size=abc>x", 20.0f, false, true);
    // A size that is no number leaves the tag as text: ten characters of tag and the x.
    EXPECT_EQ(bad.size(), 11u);
    // C3 A9 is a two-byte character, while FF cannot occur in UTF-8 and becomes one replacement
    // character.
    const auto utf8 = ParseRichText("\xC3\xA9\xFF", 20.0f, false, true);
    ASSERT_EQ(utf8.size(), 2u);
    EXPECT_EQ(utf8[0].codepoint, U'\u00E9');
    EXPECT_EQ(utf8[1].codepoint, U'\uFFFD');
}

}  // namespace
}  // namespace eng::test
