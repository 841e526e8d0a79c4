// A render test with the screen UI installed and helpers to build canvases.
#pragma once

#include "platform/ui.h"
#include "tests/render/RenderFixture.h"

namespace eng::test {

class UiTest : public RenderTest {
protected:
    explicit UiTest(int w = 90, int h = 160) : RenderTest(w, h) { ui = UISystem::Install(engine); }

    // A screen canvas at one canvas unit per pixel, in front of a black camera.
    GameObject* MakeCanvas() {
        if (!Camera::main()) MakeCamera({0, 0, -5}, Color::black());
        GameObject* go = GameObject::Create("Canvas");
        go->AddComponent<RectTransform>();
        go->AddComponent<Canvas>();
        return go;
    }
    static RectTransform* Rect(GameObject* parent, const char* name, Vector2 pos, Vector2 size,
                               Vector2 anchorMin = Vector2(0.5f), Vector2 anchorMax = Vector2(0.5f)) {
        GameObject* go = GameObject::Create(name, &parent->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetAnchorMin(anchorMin);
        rt->SetAnchorMax(anchorMax);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return rt;
    }
    static Image* MakeImage(GameObject* parent, const char* name, Vector2 pos, Vector2 size, const Color& c) {
        Image* img = Rect(parent, name, pos, size)->gameObject().AddComponent<Image>();
        img->color = c;
        return img;
    }

    // Pixels of the captured frame matching a predicate, with their bounding box.
    struct Ink {
        int count = 0, minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
    };
    template <class F>
    Ink Find(F match) const {
        Ink ink;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (match(At(x, y))) {
                    ++ink.count;
                    ink.minX = std::min(ink.minX, x);
                    ink.maxX = std::max(ink.maxX, x);
                    ink.minY = std::min(ink.minY, y);
                    ink.maxY = std::max(ink.maxY, y);
                }
        return ink;
    }

    // A press and release at a screen pixel, through the engine's input path.
    void Tap(Vector2 at) {
        engine.input.QueuePointer({PointerEvent::Phase::Down, at, 0});
        engine.input.QueuePointer({PointerEvent::Phase::Up, at, 0});
        Frame();
    }

    UISystem* ui = nullptr;
};

}  // namespace eng::test
