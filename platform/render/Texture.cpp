/*
 * Keeps an image's pixels in CPU memory and copies them to a GL texture lazily. Loading and
 * editing touch only the CPU copy and leave marks: SetPixel marks the whole image, SetRegion a
 * span of rows. Bind checks those marks, and the filter and wrap modes last sent, then either
 * calls Upload or just binds the existing GL texture. Editing therefore needs no GL context, while
 * Bind and glName do.
 */
#include "platform/render/Texture.h"

#include <GLES3/gl3.h>
#include <stb_image.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace eng {
namespace {

int Channels(Texture::Format f) {
    return f == Texture::Format::RGBA8 ? 4 : 1;
}
uint8_t TexelByte(float v) {
    return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f));
}

}  // namespace

// Sizes below 1 become 1, so GetPixel's clamp has a valid range. The buffer size reads width_,
// height_ and format_, which must stay declared before pixels_.
Texture::Texture(int width, int height, Format format)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      format_(format),
      pixels_(size_t(width_) * height_ * Channels(format), 0) {}

std::unique_ptr<Texture> Texture::LoadFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return nullptr;
    }
    // The extra parentheses around the first iterator stop this from parsing as a function
    // declaration.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto t = FromMemory(bytes.data(), bytes.size(), error);
    if (!t) {
        error = path + ": " + error;
        return nullptr;
    }
    t->SetName(path);
    return t;
}

std::unique_ptr<Texture> Texture::FromMemory(const uint8_t* data, size_t size, std::string& error) {
    int w = 0, h = 0, n = 0;
    // Image files store the top row first; flipping puts the bottom row at index 0. The setting is
    // global to stb_image.
    stbi_set_flip_vertically_on_load(1);
    // The final 4 forces RGBA whatever the file holds, which the copy of w * h * 4 bytes below
    // relies on.
    stbi_uc* px = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &n, 4);
    if (!px) {
        error = stbi_failure_reason() ? stbi_failure_reason() : "unreadable image";
        return nullptr;
    }
    auto t = std::make_unique<Texture>(w, h, Format::RGBA8);
    std::memcpy(t->pixels_.data(), px, size_t(w) * h * 4);
    stbi_image_free(px);
    return t;
}

std::unique_ptr<Texture> Texture::Solid(const Color& color) {
    auto t = std::make_unique<Texture>(1, 1, Format::RGBA8);
    t->SetPixel(0, 0, color);
    return t;
}

Color Texture::GetPixel(int x, int y) const {
    // Reads outside the image return the nearest edge texel, whereas SetPixel ignores such
    // coordinates.
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const size_t i = (size_t(y) * width_ + x) * Channels(format_);
    if (format_ == Format::R8) {
        const float v = pixels_[i] / 255.0f;
        return {v, v, v, v};
    }
    return {pixels_[i] / 255.0f, pixels_[i + 1] / 255.0f, pixels_[i + 2] / 255.0f, pixels_[i + 3] / 255.0f};
}

void Texture::SetPixel(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const size_t i = (size_t(y) * width_ + x) * Channels(format_);
    if (format_ == Format::R8) {
        // A one-channel texture stores alpha; red, green and blue are dropped.
        pixels_[i] = TexelByte(c.a);
    } else {
        pixels_[i] = TexelByte(c.r);
        pixels_[i + 1] = TexelByte(c.g);
        pixels_[i + 2] = TexelByte(c.b);
        pixels_[i + 3] = TexelByte(c.a);
    }
    dirtyAll_ = true;
}

void Texture::SetRegion(int x, int y, int w, int h, const uint8_t* data) {
    const int ch = Channels(format_);
    for (int row = 0; row < h; ++row) {
        const int ty = y + row;
        if (ty < 0 || ty >= height_) continue;
        // Clips the row to the texture. With x = -2, w = 5 and width 10, x0 is 0 and x1 is 3: the
        // source skips two texels and three are copied.
        const int x0 = std::max(0, x), x1 = std::min(width_, x + w);
        if (x1 <= x0) continue;
        std::memcpy(&pixels_[(size_t(ty) * width_ + x0) * ch], data + (size_t(row) * w + (x0 - x)) * ch,
                    size_t(x1 - x0) * ch);
    }
    // A maximum below the minimum means no dirty rows, so the first region sets the minimum afresh
    // instead of merging with the old 0. Rows 3..5 and then 8..9 give one span, 3..9.
    dirtyMinY_ = dirtyMaxY_ < dirtyMinY_ ? std::max(0, y) : std::min(dirtyMinY_, std::max(0, y));
    dirtyMaxY_ = std::max(dirtyMaxY_, std::min(height_ - 1, y + h - 1));
}

void Texture::Upload() {
    const GLenum fmt = format_ == Format::RGBA8 ? GL_RGBA : GL_RED;
    const GLenum internal = format_ == Format::RGBA8 ? GL_RGBA8 : GL_R8;
    // Rows are tightly packed; GL's default alignment of 4 would misread R8 rows whose width is
    // not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (!gpu_.valid()) {
        gpu_ = gl::MakeTexture();
        // A new GL texture has no storage yet, so glTexSubImage2D cannot be used on it.
        dirtyAll_ = true;
    }
    glBindTexture(GL_TEXTURE_2D, gpu_.get());
    if (dirtyAll_) {
        glTexImage2D(GL_TEXTURE_2D, 0, internal, width_, height_, 0, fmt, GL_UNSIGNED_BYTE, pixels_.data());
    } else if (dirtyMaxY_ >= dirtyMinY_) {
        const size_t rowBytes = size_t(width_) * Channels(format_);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, dirtyMinY_, width_, dirtyMaxY_ - dirtyMinY_ + 1, fmt,
                        GL_UNSIGNED_BYTE, pixels_.data() + rowBytes * dirtyMinY_);
    }
    const GLint filter = filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    const GLint wrap = wrapMode == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    uploadedFilter_ = filterMode;
    uploadedWrap_ = wrapMode;
    dirtyAll_ = false;
    dirtyMinY_ = 0;
    dirtyMaxY_ = -1;
}

void Texture::Bind(int unit) {
    glActiveTexture(GL_TEXTURE0 + unit);
    // The modes are public fields with no setter to mark a change, so they are compared here.
    // Upload leaves the texture bound itself.
    if (!gpu_.valid() || dirtyAll_ || dirtyMaxY_ >= dirtyMinY_ || uploadedFilter_ != filterMode ||
        uploadedWrap_ != wrapMode)
        Upload();
    else
        glBindTexture(GL_TEXTURE_2D, gpu_.get());
}

// Has a side effect: unit 0 becomes active with this texture bound to it.
GLuint Texture::glName() {
    Bind(0);
    return gpu_.get();
}

}  // namespace eng
