// Mesh files (".mesh"), little-endian:
//   char[4] "SMSH"; uint32 version (1); uint32 vertexCount; uint32 indexCount; uint32 subMeshCount;
//   uint32 flags (1: normals, 2: uvs, 4: colours);
//   float[3 * vertexCount] positions; then, when flagged, float[3 * n] normals, float[2 * n] uvs,
//   float[4 * n] colours (r, g, b, a); uint32[indexCount] indices; subMeshCount x (uint32 start, uint32
//   count).
// A file without submeshes gets one over every index; a file without normals gets computed ones.
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/render/Mesh.h"

namespace eng {
namespace {

constexpr char kMagic[4] = {'S', 'M', 'S', 'H'};
constexpr uint32_t kVersion = 1;
// Equals 67,108,864, and a count of exactly that passes. At 16 bytes per colour the largest block
// is 2^30 bytes, so the size products below fit even a 32-bit size_t.
constexpr uint32_t kLimit = 1u << 26;  // refuses absurd counts before allocating

// A cursor over the file's bytes that checks each read against the end. It keeps a reference, so
// the vector must outlive it. A failed read changes neither the output nor the position.
class Reader {
public:
    Reader(const std::vector<uint8_t>& b) : b_(b) {}
    bool Read(void* out, size_t n) {
        // pos_ stays at or below the size, so the subtraction cannot wrap, whereas pos_ + n could
        // for a huge n.
        if (n > b_.size() - pos_) return false;
        std::memcpy(out, b_.data() + pos_, n);
        pos_ += n;
        return true;
    }
    bool U32(uint32_t& v) { return Read(&v, 4); }
    bool AtEnd() const { return pos_ == b_.size(); }

private:
    const std::vector<uint8_t>& b_;
    size_t pos_ = 0;
};

}  // namespace

// Stops at the first problem, with the reason in error and a null result; on success error is left
// as it was. The mesh is held by a local unique_ptr, so a failure halfway frees what was read.
std::unique_ptr<Mesh> Mesh::LoadFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return nullptr;
    }
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Reader r(bytes);
    char magic[4];
    uint32_t version = 0, nv = 0, ni = 0, ns = 0, flags = 0;
    auto fail = [&](const char* what) {
        error = path + ": " + what;
        return nullptr;
    };
    if (!r.Read(magic, 4) || std::memcmp(magic, kMagic, 4) != 0)
        return fail("not a mesh file (expected \"SMSH\")");
    if (!r.U32(version) || version != kVersion) return fail("unsupported mesh file version");
    if (!r.U32(nv) || !r.U32(ni) || !r.U32(ns) || !r.U32(flags)) return fail("truncated header");
    // Must come before the resizes below, which take their sizes straight from these counts.
    if (nv > kLimit || ni > kLimit || ns > kLimit) return fail("counts out of range");
    if (ni % 3 != 0) return fail("index count is not a multiple of 3");
    auto m = std::make_unique<Mesh>();
    m->name_ = path;
    m->vertices_.resize(nv);
    if (!r.Read(m->vertices_.data(), nv * sizeof(Vector3))) return fail("truncated positions");
    if (flags & 1) {
        m->normals_.resize(nv);
        if (!r.Read(m->normals_.data(), nv * sizeof(Vector3))) return fail("truncated normals");
    }
    if (flags & 2) {
        m->uv_.resize(nv);
        if (!r.Read(m->uv_.data(), nv * sizeof(Vector2))) return fail("truncated uvs");
    }
    if (flags & 4) {
        m->colors_.resize(nv);
        if (!r.Read(m->colors_.data(), nv * sizeof(Color))) return fail("truncated colours");
    }
    m->triangles_.resize(ni);
    if (!r.Read(m->triangles_.data(), ni * sizeof(uint32_t))) return fail("truncated indices");
    // Needs the vertex count only, and with no vertices it rejects any index. It has to pass
    // before normals are computed, since that looks up positions by index.
    for (uint32_t i : m->triangles_)
        if (i >= nv) return fail("index out of range");
    m->subMeshes_.resize(ns);
    for (auto& s : m->subMeshes_) {
        if (!r.U32(s.indexStart) || !r.U32(s.indexCount)) return fail("truncated submeshes");
        // The sum is taken in 64 bits: a start of 4294967295 with a count of 2 would wrap to 1 in
        // 32 bits and pass.
        if (uint64_t(s.indexStart) + s.indexCount > ni) return fail("submesh out of range");
    }
    // Unknown flag bits are not refused themselves, but extra data stored for them ends up here.
    if (!r.AtEnd()) return fail("trailing bytes");
    if (m->subMeshes_.empty()) m->subMeshes_.push_back({0, ni});
    if (!(flags & 1)) m->RecalculateNormals();
    m->Touch();
    return m;
}

// Writes the layout LoadFile reads, in the same order. Opening truncates, so the previous contents
// are gone even when a later write fails.
bool Mesh::SaveFile(const std::string& path, std::string& error) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    const uint32_t nv = static_cast<uint32_t>(vertices_.size());
    // An attribute is saved only with exactly one entry per vertex; otherwise it is left out and
    // its flag stays clear. For 8 vertices with 8 normals, no uvs and 8 colours the flags are 1 +
    // 4 = 5. The test on nv keeps an empty mesh from claiming attributes.
    const bool hasN = normals_.size() == nv && nv, hasUV = uv_.size() == nv && nv,
               hasC = colors_.size() == nv && nv;
    const uint32_t header[5] = {kVersion, nv, static_cast<uint32_t>(triangles_.size()),
                                static_cast<uint32_t>(subMeshes_.size()),
                                uint32_t(hasN ? 1 : 0) | uint32_t(hasUV ? 2 : 0) | uint32_t(hasC ? 4 : 0)};
    out.write(kMagic, 4);
    out.write(reinterpret_cast<const char*>(header), sizeof header);
    out.write(reinterpret_cast<const char*>(vertices_.data()), std::streamsize(nv * sizeof(Vector3)));
    if (hasN)
        out.write(reinterpret_cast<const char*>(normals_.data()), std::streamsize(nv * sizeof(Vector3)));
    if (hasUV) out.write(reinterpret_cast<const char*>(uv_.data()), std::streamsize(nv * sizeof(Vector2)));
    if (hasC) out.write(reinterpret_cast<const char*>(colors_.data()), std::streamsize(nv * sizeof(Color)));
    out.write(reinterpret_cast<const char*>(triangles_.data()), std::streamsize(triangles_.size() * 4));
    for (const auto& s : subMeshes_) {
        const uint32_t pair[2] = {s.indexStart, s.indexCount};
        out.write(reinterpret_cast<const char*>(pair), sizeof pair);
    }
    // A stream that fails stays failed, so the writes above need no check of their own.
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace eng
