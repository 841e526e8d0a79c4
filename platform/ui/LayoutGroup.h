// Base of the layout containers: they place (and may size) their active children in their rectangle,
// with padding and an alignment of the content. Children are anchored at the container's top-left.
#pragma once

#include <vector>

#include "platform/scene.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextAnchor.h"

namespace eng {

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;

    template <class B>
    static void Reflect(B& t) {
        t.Field("left", &RectOffset::left);
        t.Field("right", &RectOffset::right);
        t.Field("top", &RectOffset::top);
        t.Field("bottom", &RectOffset::bottom);
    }
};

class LayoutGroup : public Component {
    ENG_COMPONENT(LayoutGroup, Component)
public:
    template <class B>
    static void Reflect(B& t) {
        t.Field("padding", &LayoutGroup::padding);
        t.Field("childAlignment", &LayoutGroup::childAlignment);
    }

    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Places the children (the UI system calls this before laying out the children).
    virtual void Arrange() = 0;

protected:
    // Active children with a RectTransform that take part in layout.
    std::vector<RectTransform*> LayoutChildren() const;
    // Puts a child's top-left corner at (x, y) from the container's top-left (y downwards), sized w x h.
    void Place(RectTransform& child, float x, float y, float w, float h) const;
    // The preferred size of a child: its LayoutElement's when set, else its current size.
    static Vector2 Preferred(const RectTransform& child);
};

// Tells layout containers what size an object prefers, or to leave it alone.
class LayoutElement final : public Component {
    ENG_COMPONENT(LayoutElement, Component)
public:
    template <class B>
    static void Reflect(B& t) {
        t.Field("ignoreLayout", &LayoutElement::ignoreLayout);
        t.Field("preferredWidth", &LayoutElement::preferredWidth);
        t.Field("preferredHeight", &LayoutElement::preferredHeight);
    }
    bool ignoreLayout = false;
    float preferredWidth = -1.0f;  // negative: not set
    float preferredHeight = -1.0f;
};

}  // namespace eng
