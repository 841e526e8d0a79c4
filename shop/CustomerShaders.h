// The customers' shader, registered with the renderer at program start so that materials can name it.
#pragma once

namespace silicone {

class CustomerShaders {
public:
    CustomerShaders() = delete;

    // "Customer/Palette": a vertex's colour names a palette slot in alpha (slot / 7: 0 the vertex's own
    // colour, then "_Skin", "_Hair", "_Top", "_Bottom", "_Shoes", "_Accent") and a shade in rgb that
    // multiplies the slot's colour. Lit per vertex: a customer is a few dozen pixels across.
    static constexpr const char* kPalette = "Customer/Palette";

    // Registers it (again, if already registered).
    static void Register();
};

}  // namespace silicone
