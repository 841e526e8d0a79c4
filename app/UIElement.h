// A screen object with cached access to its own display components.
#pragma once

#include "app/UIObject.h"
#include "platform/animation.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace silicone {

class UIElement : public UIObject {
    ENG_COMPONENT(UIElement, UIObject)
public:
    // Each is looked up on first use and kept from then on.
    eng::RectTransform* rectTransform() { return Cached(rectTransform_); }
    eng::CanvasGroup* canvasGroup() { return Cached(canvasGroup_); }
    eng::Image* image() { return Cached(image_); }
    eng::Text* textMesh() { return Cached(textMesh_); }
    eng::Animator* animator() { return Cached(animator_); }

    virtual void CreateElement() {}
    virtual void ResetElement() {}

private:
    template <class T>
    T* Cached(eng::Ref<T>& ref) {
        if (!ref) ref = gameObject().GetComponent<T>();
        return ref.get();
    }

    eng::Ref<eng::RectTransform> rectTransform_;
    eng::Ref<eng::CanvasGroup> canvasGroup_;
    eng::Ref<eng::Image> image_;
    eng::Ref<eng::Text> textMesh_;
    eng::Ref<eng::Animator> animator_;
};

}  // namespace silicone
