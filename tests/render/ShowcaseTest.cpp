#include "platform/ui.h"
#include "platform/ui/ShowcaseScene.h"
#include "tests/render/RenderFixture.h"

namespace eng::test {
namespace {

class ShowcaseTest : public RenderTest {
protected:
    ShowcaseTest() : RenderTest(360, 640) { UISystem::Install(engine); }
};

TEST_F(ShowcaseTest, DrawsTheSceneAndWritesAScreenshot) {
    ShowcaseScene s;
    BuildShowcaseScene(s);
    for (int i = 0; i < 30; ++i) Frame();
    const std::string path = std::string(SILICONE_BINARY_DIR) + "/showcase.png";
    ASSERT_TRUE(render->SaveScreenshot(path));
    Capture();
    EXPECT_GT(render->lastFrame().drawCalls, 10);
}

}  // namespace
}  // namespace eng::test
