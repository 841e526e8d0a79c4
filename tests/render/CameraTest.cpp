#include "tests/render/RenderFixture.h"

namespace eng::test {
namespace {

using CameraTest = RenderTest;

TEST_F(CameraTest, ClearsItsViewportToTheBackgroundColour) {
    MakeCamera({0, 0, -5}, Color(0.2f, 0.4f, 0.6f, 1.0f));
    Capture();
    EXPECT_EQ(At(0, 0), (Pixel{51, 102, 153, 255}));
    EXPECT_EQ(At(width - 1, height - 1), (Pixel{51, 102, 153, 255}));
}

}  // namespace
}  // namespace eng::test
