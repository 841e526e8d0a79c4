// A 2D texture: pixels on the CPU, uploaded to GL when first drawn after a change.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/render/GlHandle.h"
#include "platform/scene.h"

namespace eng {

class Texture final : public Object {
public:
    enum class Format { RGBA8, R8 };
    enum class FilterMode { Point = 0, Bilinear = 1 };
    enum class WrapMode { Repeat = 0, Clamp = 1 };

    Texture(int width, int height, Format format = Format::RGBA8);

    // PNG (or any format stb_image reads), as RGBA; null and a reason on failure.
    static std::unique_ptr<Texture> LoadFile(const std::string& path, std::string& error);
    static std::unique_ptr<Texture> FromMemory(const uint8_t* data, size_t size, std::string& error);
    static std::unique_ptr<Texture> Solid(const Color& color);

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    int width() const { return width_; }
    int height() const { return height_; }
    Format format() const { return format_; }
    FilterMode filterMode = FilterMode::Bilinear;
    WrapMode wrapMode = WrapMode::Clamp;

    // Rows bottom-up (row 0 is v = 0), as GL expects.
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& c);
    // Copies a block of rows (same format, tightly packed) into the texture.
    void SetRegion(int x, int y, int w, int h, const uint8_t* data);
    void Apply() { dirtyAll_ = true; }

    // Binds to a texture unit, uploading first if needed (requires a GL context).
    void Bind(int unit);
    gl::Name glName();

private:
    void Upload();

    std::string name_;
    int width_ = 0, height_ = 0;
    Format format_ = Format::RGBA8;
    std::vector<uint8_t> pixels_;
    gl::TextureName gpu_;
    bool dirtyAll_ = true;
    int dirtyMinY_ = 0, dirtyMaxY_ = -1;  // rows changed by SetRegion since the last upload
    FilterMode uploadedFilter_ = FilterMode::Bilinear;
    WrapMode uploadedWrap_ = WrapMode::Clamp;
};

}  // namespace eng
