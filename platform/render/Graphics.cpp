/*
 * Passes a clear on to the render system that is drawing now, if there is one.
 */
#include "platform/render/Graphics.h"

#include "platform/render/RenderSystem.h"

namespace eng {

RenderSystem* CurrentlyDrawing();

void Graphics::ClearScreen(const Color& color) {
    if (RenderSystem* r = CurrentlyDrawing()) r->ClearWholeTarget(color);
}

}  // namespace eng
