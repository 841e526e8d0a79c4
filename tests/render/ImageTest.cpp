/*
 * Draws UI images on a canvas and checks the resulting pixels for fill methods, sliced sprites,
 * canvas group alpha and canvas scaling. A test sets up one image, changes its settings, calls
 * Capture, and then reads single pixels with At or gathers matching ones with Find. Find gives the
 * number of matching pixels and their extents, which lets a test pin down a whole shape rather
 * than sample it.
 */
#include "tests/render/UiFixture.h"

namespace eng::test {
namespace {

using ImageTest = UiTest;

// A 60 x 40 image in the middle of a 90 x 160 screen covers pixels x 15..74, y 60..99.
struct FillCase {
    const char* name;
    Image::FillMethod method;
    // The meaning depends on the method: 0 is the left for Horizontal but the bottom for Vertical
    // and Radial360.
    int origin;
    bool clockwise;
    float amount;
    int x0, x1, y0, y1;  // the covered pixels, end exclusive
};

TEST_F(ImageTest, FilledImageCoversExactlyItsFilledPart) {
    // The radial amounts are picked so that the filled part is still a plain rectangle. A quarter
    // from the top, clockwise, is the upper right quadrant: x 45 to 74, y 80 to 99.
    const FillCase cases[] = {
        {"horizontal from the left, half", Image::FillMethod::Horizontal, 0, true, 0.5f, 15, 45, 60, 100},
        {"horizontal from the right, half", Image::FillMethod::Horizontal, 1, true, 0.5f, 45, 75, 60, 100},
        {"vertical from the bottom, quarter", Image::FillMethod::Vertical, 0, true, 0.25f, 15, 75, 60, 70},
        {"radial from the top, clockwise, quarter", Image::FillMethod::Radial360, 2, true, 0.25f, 45, 75, 80,
         100},
        {"radial from the bottom, counter-clockwise, half", Image::FillMethod::Radial360, 0, false, 0.5f, 45,
         75, 60, 100},
        {"radial from the left, clockwise, half", Image::FillMethod::Radial360, 3, true, 0.5f, 15, 75, 80,
         100},
        {"quarter circle from the lower left, full", Image::FillMethod::Radial90, 0, true, 1.0f, 15, 75, 60,
         100},
        {"empty", Image::FillMethod::Horizontal, 0, true, 0.0f, 0, 0, 0, 0},
    };
    GameObject* canvas = MakeCanvas();
    Image* img = MakeImage(canvas, "Fill", {0, 0}, {60, 40}, Color::red());
    img->type = Image::Type::Filled;
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The image is reused, so each case sets all four fill settings and nothing carries over
        // from the one before.
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->fillClockwise = c.clockwise;
        img->SetFillAmount(c.amount);
        Capture();
        const Ink red = Find([](const Pixel& p) { return p == Pixel{255, 0, 0, 255}; });
        // Count and extents together prove the shape: 30 * 40 = 1200 red pixels inside a 30 x 40
        // box leave no gap.
        EXPECT_EQ(red.count, (c.x1 - c.x0) * (c.y1 - c.y0));
        // The empty case has no red pixels, so there are no extents to compare.
        if (c.x1 > c.x0) {
            EXPECT_EQ(red.minX, c.x0);
            EXPECT_EQ(red.maxX, c.x1 - 1);
            EXPECT_EQ(red.minY, c.y0);
            EXPECT_EQ(red.maxY, c.y1 - 1);
        }
    }
}

TEST_F(ImageTest, FillAmountIsClampedAndSlicedSpritesKeepTheirBorder) {
    GameObject* canvas = MakeCanvas();
    Image* img = MakeImage(canvas, "Img", {0, 0}, {60, 40}, Color::white());
    img->SetFillAmount(1.5f);
    EXPECT_EQ(img->fillAmount(), 1.0f);
    img->SetFillAmount(-1.0f);
    EXPECT_EQ(img->fillAmount(), 0.0f);

    // A 4 x 4 sprite: a 1-pixel red border around a green middle; sliced, the border stays 1 unit wide.
    auto tex = std::make_unique<Texture>(4, 4);
    // Point filtering keeps red and green from blending where they meet, so exact colours can be
    // expected.
    tex->filterMode = Texture::FilterMode::Point;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            tex->SetPixel(x, y, (x == 0 || y == 0 || x == 3 || y == 3) ? Color::red() : Color::green());
    // Keep takes over ownership; the raw pointer is what the sprite is built from.
    Texture* t = Assets::Keep(std::move(tex), "test:sliced.png");
    Sprite* sprite =
        Assets::Keep(Sprite::Create(t, {0, 0, 4, 4}, Vector2(0.5f), 100.0f, Vector4(1.0f)), "test:sliced");
    img->sprite = sprite;
    img->type = Image::Type::Sliced;
    // The clamping checks above left the amount at 0.
    img->SetFillAmount(1.0f);
    Capture();
    EXPECT_EQ(At(15, 80), (Pixel{255, 0, 0, 255})) << "left border";
    // Plain stretching would make each texel 15 pixels wide and leave this pixel red.
    EXPECT_EQ(At(16, 80), (Pixel{0, 255, 0, 255})) << "middle starts one unit in";
    EXPECT_EQ(At(74, 80), (Pixel{255, 0, 0, 255})) << "right border";
    EXPECT_EQ(At(45, 99), (Pixel{255, 0, 0, 255})) << "top border";
    EXPECT_EQ(At(45, 80), (Pixel{0, 255, 0, 255}));
}

TEST_F(ImageTest, CanvasGroupsMultiplyAlphaAndHideAtZero) {
    GameObject* canvas = MakeCanvas();
    Image* img = MakeImage(canvas, "Img", {0, 0}, {60, 40}, Color::white());
    auto* outer = canvas->AddComponent<CanvasGroup>();
    auto* inner = img->gameObject().AddComponent<CanvasGroup>();
    outer->alpha = 0.5f;
    inner->alpha = 0.5f;
    Capture();
    // White at 0.5 * 0.5 = 0.25 alpha over black. Near allows for rounding, since 0.25 * 255 is
    // not a whole number.
    EXPECT_TRUE(Near(At(45, 80), ToPixel(Color(0.25f, 0.25f, 0.25f, 1.0f)))) << At(45, 80);
    inner->ignoreParentGroups = true;
    Capture();
    EXPECT_TRUE(Near(At(45, 80), ToPixel(Color(0.5f, 0.5f, 0.5f, 1.0f)))) << At(45, 80);
    outer->alpha = 0.0f;
    // The inner group has to heed its parent again, or the outer zero would not reach the image.
    inner->ignoreParentGroups = false;
    Capture();
    EXPECT_EQ(At(45, 80), (Pixel{0, 0, 0, 255}));
}

struct ScalerCase {
    float match;
    int screenW, screenH;
    float scale;
};

TEST_F(ImageTest, CanvasScalerMatchesWidthHeightOrABlend) {
    // Match 0 takes the width ratio, 90 / 720 = 0.125, and match 1 the height ratio, 200 / 1280 =
    // 0.156. Halfway, the blend is their geometric mean, about 0.140, not the plain average. At
    // 180 x 320 both ratios are 0.25.
    const ScalerCase cases[] = {
        {0.0f, 90, 200, 90.0f / 720.0f},
        {1.0f, 90, 200, 200.0f / 1280.0f},
        {0.5f, 90, 200, std::sqrt(90.0f / 720.0f * 200.0f / 1280.0f)},
        {0.0f, 180, 320, 0.25f},
    };
    GameObject* go = MakeCanvas();
    auto* scaler = go->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {720, 1280};
    Image* img = MakeImage(go, "Img", {0, 0}, {400, 400}, Color::white());
    Canvas* canvas = go->GetComponent<Canvas>();
    for (const ScalerCase& c : cases) {
        SCOPED_TRACE(c.match);
        render->SetScreenSize(c.screenW, c.screenH);
        scaler->matchWidthOrHeight = c.match;
        Capture();
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5f);
        const Ink white = Find([](const Pixel& p) { return p.r == 255 && p.g == 255; });
        // maxX is inclusive, hence the + 1. At scale 0.125 the 400 units come to 50 pixels, and
        // edges may round by one.
        EXPECT_NEAR(white.maxX - white.minX + 1, 400.0f * c.scale, 1.0f);
        EXPECT_NEAR(float(white.minX + white.maxX + 1) * 0.5f, c.screenW * 0.5f, 0.5f) << "centred";
        (void)img;
    }
}

}  // namespace
}  // namespace eng::test
