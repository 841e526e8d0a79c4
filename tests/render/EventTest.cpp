/*
 * Puts hand-made SDL events on SDL's own queue and checks what the engine's input reports after a
 * frame. The helpers fill in the event fields and hand them to Push; Frame() then lets the engine
 * take them in. SDL counts y downwards from the top and the engine upwards from the bottom, so on
 * the 90x160 screen the expected y values are flipped.
 */
#include "platform/input/SdlEvents.h"
#include "tests/render/RenderFixture.h"

namespace eng::test {
namespace {

class EventTest : public RenderTest {
protected:
    EventTest() : events(SdlEvents::Install(engine)) {}
    SdlEvents* events;
    // SDL_PushEvent returns 1 only when the event was queued. A failed ASSERT leaves this helper,
    // not the calling test.
    void Push(SDL_Event e) {
        e.common.timestamp = SDL_GetTicks();
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    void Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        e.button.windowID = SDL_GetWindowID(render->window()->sdl());
        Push(e);
    }
    // SDL finger positions are fractions of the window, 0 to 1 from the top-left, not pixels.
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Push(e);
    }
    void Key(Uint32 type, SDL_Keycode key) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        Push(e);
    }
};

TEST_F(EventTest, MouseTouchAndKeysBecomeEngineInput) {
    ASSERT_TRUE(render->rendering());
    // Opening the window can queue events of its own; they are dropped so that they cannot mix
    // with the pushed ones.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

    Mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    Key(SDL_KEYDOWN, SDLK_g);
    Frame();
    EXPECT_TRUE(engine.input.GetMouseButtonDown(0));
    EXPECT_EQ(engine.input.mousePosition(), Vector2(10, 160 - 20)) << "origin bottom-left";
    EXPECT_TRUE(engine.input.GetKeyDown("G"));
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 30;
    motion.motion.y = 50;
    motion.motion.windowID = SDL_GetWindowID(render->window()->sdl());
    Push(motion);
    Frame();
    EXPECT_EQ(engine.input.mousePosition(), Vector2(30, 160 - 50)) << "a move while held";
    EXPECT_TRUE(engine.input.GetMouseButton(0));
    Mouse(SDL_MOUSEBUTTONUP, 10, 20);
    Key(SDL_KEYUP, SDLK_g);
    Key(SDL_KEYDOWN, SDLK_SPACE);
    Frame();
    EXPECT_TRUE(engine.input.GetMouseButtonUp(0));
    EXPECT_TRUE(engine.input.GetKeyUp("G"));
    EXPECT_TRUE(engine.input.GetKeyDown("Space"));

    // Two fingers: the first drives the pointer, both are reported.
    Finger(SDL_FINGERDOWN, 101, 0.5f, 0.25f);
    Finger(SDL_FINGERDOWN, 202, 0.1f, 0.1f);
    Frame();
    EXPECT_EQ(engine.input.touchCount(), 2);
    // 0.5 of 90 is 45; a quarter down from the top of 160 is 120.
    EXPECT_EQ(engine.input.mousePosition(), Vector2(45, 120));
    Finger(SDL_FINGERUP, 101, 0.5f, 0.25f);
    Finger(SDL_FINGERMOTION, 202, 0.2f, 0.1f);
    Frame();
    EXPECT_EQ(engine.input.touchCount(), 1);
    // With finger 101 gone, 202 is at index 0: 0.2 of 90 is 18, and 160 less a tenth is 144.
    EXPECT_EQ(engine.input.touchPosition(0), Vector2(18, 144));
    EXPECT_EQ(engine.input.mousePosition(), Vector2(45, 120))
        << "the second finger does not move the pointer";
    Finger(SDL_FINGERUP, 202, 0.2f, 0.1f);
    Frame();
    EXPECT_EQ(engine.input.touchCount(), 0);

    EXPECT_FALSE(engine.app.quitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    // Pump is called directly, without a frame, and returns false on the quit event.
    EXPECT_FALSE(events->Pump());
    EXPECT_TRUE(engine.app.quitRequested());
}

}  // namespace
}  // namespace eng::test
