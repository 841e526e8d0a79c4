// A rich-text label drawn with DejaVu Sans: size, bold, colour, alignment, word wrap, and a colour gradient
// over each character (set directly or from a preset).
#pragma once

#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TextAnchor.h"

namespace eng {

// The four corner colours of a character.
struct VertexGradient {
    Color topLeft = Color::white(), topRight = Color::white();
    Color bottomLeft = Color::white(), bottomRight = Color::white();

    template <class B>
    static void Reflect(B& t) {
        t.Field("topLeft", &VertexGradient::topLeft);
        t.Field("topRight", &VertexGradient::topRight);
        t.Field("bottomLeft", &VertexGradient::bottomLeft);
        t.Field("bottomRight", &VertexGradient::bottomRight);
    }
};

// A colour-gradient preset (designer asset): which corners count, by mode.
struct ColorGradient {
    enum class Mode { Single = 0, HorizontalGradient = 1, VerticalGradient = 2, FourCornersGradient = 3 };
    Mode colorMode = Mode::FourCornersGradient;
    Color topLeft = Color::white(), topRight = Color::white();
    Color bottomLeft = Color::white(), bottomRight = Color::white();

    template <class B>
    static void Reflect(B& t) {
        t.Field("colorMode", &ColorGradient::colorMode);
        t.Field("topLeft", &ColorGradient::topLeft);
        t.Field("topRight", &ColorGradient::topRight);
        t.Field("bottomLeft", &ColorGradient::bottomLeft);
        t.Field("bottomRight", &ColorGradient::bottomRight);
    }
    // The corners as drawn: Single uses topLeft everywhere, horizontal the top pair, vertical the left pair.
    VertexGradient Corners() const;
};

enum class FontStyle { Normal = 0, Bold = 1 };

class Text final : public Graphic {
    ENG_COMPONENT(Text, Graphic)
public:
    template <class B>
    static void Reflect(B& t) {
        t.Field("text", &Text::text);
        t.Field("fontSize", &Text::fontSize);
        t.Field("fontStyle", &Text::fontStyle);
        t.Field("alignment", &Text::alignment);
        t.Field("richText", &Text::richText);
        t.Field("enableWordWrapping", &Text::enableWordWrapping);
        t.Field("lineSpacing", &Text::lineSpacing);
        t.Field("characterSpacing", &Text::characterSpacing);
        t.Field("enableVertexGradient", &Text::enableVertexGradient);
        t.Field("colorGradient", &Text::colorGradient);
    }

    std::string text;
    float fontSize = 36.0f;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    bool enableWordWrapping = true;
    float lineSpacing = 0.0f;       // extra space between lines, in hundredths of the font size
    float characterSpacing = 0.0f;  // extra space between characters, in hundredths of the font size
    bool enableVertexGradient = false;
    VertexGradient colorGradient;

    void SetText(std::string t) { text = std::move(t); }
    // Takes a preset's corners and turns the gradient on.
    void SetColorGradientPreset(const ColorGradient& preset);

    // Size of the laid-out text in canvas units (wrapped to the rectangle's width when wrapping is on).
    Vector2 preferredSize(float pixelsPerUnit = 1.0f);

    void Populate(UiGeometry& geometry, const UiBuildContext& context) override;

private:
    Vector2 Layout(UiGeometry* geometry, float pixelsPerUnit);
    // The styled characters of the text, parsed again only when the text or its style changed.
    const std::vector<StyledChar>& Parsed();

    std::string parsedText_;
    float parsedSize_ = -1.0f;
    bool parsedBold_ = false, parsedRich_ = false;
    std::vector<StyledChar> parsed_;
};

}  // namespace eng
