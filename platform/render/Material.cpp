/*
 * Holds a shader's property values and turns them into a program variant and its uniforms at draw
 * time. Values are kept in the order of the shader's properties, so that index i means the same in
 * both lists; set values the shader does not know follow behind. Sync restores that order after a
 * change of shader or revision, and the accessors run it before touching a value. Apply picks the
 * variant through VariantKey, then uploads the values. LoadFile builds a material from JSON and
 * reports the first problem as text.
 */
#include "platform/render/Material.h"

#include <GLES3/gl3.h>

#include <fstream>

#include "platform/app.h"
#include "platform/assets.h"
#include "platform/codecs.h"
#include "platform/reflect.h"
#include "platform/render/Assets.h"

namespace eng {
namespace {

// Logs an unknown name and goes on with "Lit", so a wrong name does not stop the caller.
Shader* ShaderOrLit(std::string_view name) {
    if (Shader* s = Shader::Find(name)) return s;
    Log::Error("material: no shader named \"" + std::string(name) + "\"; using \"Lit\"");
    return Shader::Find("Lit");
}

}  // namespace

Material::Material(std::string_view shaderName) : shader_(ShaderOrLit(shaderName)) {}
// Falls back to "Lit" for null without logging, unlike the constructor taking a name.
Material::Material(Shader* shader) : shader_(shader ? shader : Shader::Find("Lit")) {}

// The copy gets its own values but refers to the same shader and textures.
std::unique_ptr<Material> Material::Clone() const {
    auto m = std::make_unique<Material>(shader_);
    m->name_ = name_ + " (Instance)";
    m->renderQueue_ = renderQueue_;
    // Brings the values up to date before they are copied together with their revision, so the
    // clone needs no rebuild until its shader changes.
    Sync();
    m->values_ = values_;
    m->syncedRevision_ = syncedRevision_;
    m->syncedShader_ = syncedShader_;
    return m;
}

// Null is ignored. Values are not touched here; the next Sync rearranges them for the new shader.
void Material::SetShader(Shader* shader) {
    if (!shader || shader == shader_) return;
    shader_ = shader;
    syncedRevision_ = 0;
}

// Rebuilds values_ in the order of the shader's properties, carrying over explicitly set values by
// id. Unset ones take the current default, so a changed default in the shader reaches materials
// that never overrode it. Pointers from Find or Slot do not survive a rebuild.
void Material::Sync() const {
    if (syncedShader_ == shader_ && syncedRevision_ == shader_->revision() &&
        values_.size() >= shader_->properties().size())
        return;
    std::vector<Value> old = std::move(values_);
    values_.clear();
    for (const auto& p : shader_->properties()) {
        Value v;
        v.name = p.name;
        v.id = Shader::PropertyToID(p.name);
        v.type = p.type;
        v.v = p.defaultValue;
        for (auto& o : old)
            if (o.id == v.id && o.set) {
                v.v = o.v;
                v.texture = o.texture;
                v.set = true;
                // Marks the old value as used, so that the loop below does not append it a second
                // time.
                o.set = false;
                break;
            }
        values_.push_back(std::move(v));
    }
    // Set values without a matching property are kept at the end, and come back into use if a
    // later shader has that property.
    for (auto& o : old)
        if (o.set) values_.push_back(std::move(o));
    syncedRevision_ = shader_->revision();
    syncedShader_ = shader_;
}

// The pointer holds only until values_ next changes.
const Material::Value* Material::Find(int id) const {
    Sync();
    for (const auto& v : values_)
        if (v.id == id) return &v;
    return nullptr;
}

// Finds or appends the value for an id. An existing value keeps its type whatever the caller
// passes; a new one goes behind the shader's properties, which leaves their indices intact.
// Another Slot call may move the list, so use the pointer at once.
Material::Value* Material::Slot(int id, std::string_view name, ShaderPropertyType type) {
    Sync();
    for (auto& v : values_)
        if (v.id == id) return &v;
    Value v;
    v.name = std::string(name);
    v.id = id;
    v.type = type;
    values_.push_back(std::move(v));
    return &values_.back();
}

// The set flag is what lets a value survive Sync; without it the next rebuild would restore the
// shader's default.
void Material::SetColor(int id, const Color& c) {
    Value* v = Slot(id, Shader::PropertyName(id), ShaderPropertyType::Color);
    v->v = c.vec4();
    v->set = true;
}
Color Material::GetColor(int id) const {
    const Value* v = Find(id);
    return v ? Color(v->v.x, v->v.y, v->v.z, v->v.w) : Color();
}
// A float lives in x, and the other components are zeroed.
void Material::SetFloat(int id, float f) {
    Value* v = Slot(id, Shader::PropertyName(id), ShaderPropertyType::Float);
    v->v = Vector4(f, 0.0f, 0.0f, 0.0f);
    v->set = true;
}
float Material::GetFloat(int id) const {
    const Value* v = Find(id);
    return v ? v->v.x : 0.0f;
}
void Material::SetVector(int id, const Vector4& vec) {
    Value* v = Slot(id, Shader::PropertyName(id), ShaderPropertyType::Vector);
    v->v = vec;
    v->set = true;
}
Vector4 Material::GetVector(int id) const {
    const Value* v = Find(id);
    return v ? v->v : Vector4(0.0f);
}
// Null is accepted: the property then counts as unbound in VariantKey, and Apply uses the default
// texture if the variant samples it.
void Material::SetTexture(int id, Texture* t) {
    Value* v = Slot(id, Shader::PropertyName(id), ShaderPropertyType::Texture);
    v->texture = t;
    v->set = true;
}
Texture* Material::GetTexture(int id) const {
    const Value* v = Find(id);
    return v ? v->texture.get() : nullptr;
}

// By name: the name resolves to its id (a lookup, no search through the values).
void Material::SetColor(std::string_view name, const Color& c) {
    Value* v = Slot(Shader::PropertyToID(name), name, ShaderPropertyType::Color);
    v->v = c.vec4();
    v->set = true;
}
Color Material::GetColor(std::string_view name) const {
    return GetColor(Shader::PropertyToID(name));
}
void Material::SetFloat(std::string_view name, float f) {
    Value* v = Slot(Shader::PropertyToID(name), name, ShaderPropertyType::Float);
    v->v = Vector4(f, 0.0f, 0.0f, 0.0f);
    v->set = true;
}
float Material::GetFloat(std::string_view name) const {
    return GetFloat(Shader::PropertyToID(name));
}
void Material::SetVector(std::string_view name, const Vector4& vec) {
    Value* v = Slot(Shader::PropertyToID(name), name, ShaderPropertyType::Vector);
    v->v = vec;
    v->set = true;
}
Vector4 Material::GetVector(std::string_view name) const {
    return GetVector(Shader::PropertyToID(name));
}
void Material::SetTexture(std::string_view name, Texture* t) {
    Value* v = Slot(Shader::PropertyToID(name), name, ShaderPropertyType::Texture);
    v->texture = t;
    v->set = true;
}
Texture* Material::GetTexture(std::string_view name) const {
    return GetTexture(Shader::PropertyToID(name));
}

// Copies only explicitly set values, and only those this material has a property for. Shader, name
// and render queue stay as they are.
void Material::CopyPropertiesFrom(const Material& other) {
    other.Sync();
    for (const auto& v : other.values_) {
        if (!v.set || !HasProperty(v.name)) continue;
        Value* mine = Slot(v.id, v.name, v.type);
        mine->v = v.v;
        mine->texture = v.texture;
        mine->set = true;
    }
}

namespace {
// Shared by all materials and read on each VariantKey call, so a change shows at the next Apply.
bool g_simpleLighting = false;
}

void Material::SetSimpleLighting(bool on) {
    g_simpleLighting = on;
}

bool Material::simpleLighting() {
    return g_simpleLighting;
}

// Builds the bit mask that selects a shader variant: vertex lighting, one bit per bound texture
// and one per active keyword. It syncs first, because the loops index values_ by property
// position.
uint32_t Material::VariantKey(Texture* mainOverride, bool flatMesh) const {
    Sync();
    uint32_t key = flatMesh || g_simpleLighting ? Shader::kVertexLighting : 0u;
    const auto& props = shader_->properties();
    // Without an override, -1 matches no index and only the material's own textures count.
    const int main = mainOverride ? shader_->mainTextureIndex() : -1;
    // Counts texture properties only, not all properties. With textures at property indices 1 and
    // 3 and just the second one bound, bit 1 is set, provided kTextureBits is above 1.
    uint32_t texture = 0;
    for (size_t i = 0; i < props.size(); ++i) {
        if (props[i].type != ShaderPropertyType::Texture) continue;
        const bool bound = int(i) == main || values_[i].texture.get();
        if (bound && texture < Shader::kTextureBits) key |= 1u << texture;
        ++texture;
    }
    const auto& keywords = shader_->keywordIndices();
    // The limit keeps keyword bits at 29 or below. A keyword is on when its property's x is not
    // zero; a negative index means it has no property. Simple lighting drops the specular keyword
    // even when its value is on.
    for (size_t k = 0; k < keywords.size() && k < 30 - Shader::kKeywordShift; ++k)
        if (keywords[k] >= 0 && values_[size_t(keywords[k])].v.x != 0.0f &&
            !(g_simpleLighting && shader_->desc().keywords[k].define == "ENG_SPECULAR"))
            key |= 1u << (Shader::kKeywordShift + k);
    return key;
}

// Selects the variant and uploads the values. linked is assigned even when the result is false, in
// which case there is no program to draw with.
bool Material::Apply(const Shader::Linked*& linked, Texture* mainOverride, bool flatMesh) const {
    // VariantKey also syncs, which the values_[i] accesses below rely on.
    const Shader::Linked& l = shader_->Use(VariantKey(mainOverride, flatMesh));
    linked = &l;
    if (!l.program) return false;
    // Units are handed out only to textures the variant samples: of three with the middle one
    // unused, the first gets unit 0 and the third unit 1.
    int unit = 0;
    const auto& props = shader_->properties();
    const int main = shader_->mainTextureIndex();
    for (size_t i = 0; i < props.size(); ++i) {
        const GLint loc = l.properties[i];
        const Value& v = values_[i];
        if (props[i].type == ShaderPropertyType::Texture) {
            // A texture the variant does not sample is left unbound.
            if (loc < 0) continue;
            Texture* t = mainOverride && int(i) == main ? mainOverride : v.texture.get();
            // A sampler the variant does use needs some texture, so a missing one becomes black or
            // white as the property asks.
            if (!t) t = props[i].defaultTexture == "black" ? Assets::BlackTexture() : Assets::WhiteTexture();
            t->Bind(unit);
            glUniform1i(loc, unit);
            ++unit;
            continue;
        }
        if (loc < 0) continue;
        if (props[i].type == ShaderPropertyType::Float)
            glUniform1f(loc, v.v.x);
        else
            glUniform4f(loc, v.v.x, v.v.y, v.v.z, v.v.w);
    }
    return true;
}

// Returns null with error filled on the first problem. Textures loaded up to that point stay in
// the asset store.
std::unique_ptr<Material> Material::LoadFile(const std::string& path, std::string& error) {
    json j;
    if (!AssetDatabase::ReadJsonFile(path, j, error)) return nullptr;
    if (!j.is_object()) {
        error = path + ": expected an object";
        return nullptr;
    }
    std::string shaderName = "Lit";
    if (auto s = j.find("shader"); s != j.end()) {
        if (!s->is_string()) {
            error = path + ": /shader: expected the name of a shader (text), got " + s->dump();
            return nullptr;
        }
        shaderName = s->get<std::string>();
    }
    // Looked up here rather than by name in the constructor, which would silently turn a wrong
    // name in the file into "Lit" with only a log line.
    Shader* shader = Shader::Find(shaderName);
    if (!shader) {
        error = path + ": shader: no shader named \"" + shaderName + "\"";
        return nullptr;
    }
    auto m = std::make_unique<Material>(shader);
    m->SetName(path);
    if (auto q = j.find("renderQueue"); q != j.end()) {
        if (!q->is_number_integer()) {
            error = path + ": renderQueue: expected an integer";
            return nullptr;
        }
        m->SetRenderQueue(q->get<int>());
    }
    if (auto props = j.find("properties"); props != j.end()) {
        if (!props->is_object()) {
            error = path + ": properties: expected an object";
            return nullptr;
        }
        for (auto it = props->begin(); it != props->end(); ++it) {
            const std::string& name = it.key();
            const json& v = it.value();
            const int idx = shader->FindPropertyIndex(name);
            // The shader decides the type when it knows the property. Otherwise the JSON does: 0.5
            // becomes a Float, a string a Texture, an object with "r" a Color, and the rest a
            // Vector, which fails below unless it is an object with x and y.
            const ShaderPropertyType type = idx >= 0          ? shader->properties()[idx].type
                                            : v.is_number()   ? ShaderPropertyType::Float
                                            : v.is_string()   ? ShaderPropertyType::Texture
                                            : v.contains("r") ? ShaderPropertyType::Color
                                                              : ShaderPropertyType::Vector;
            const std::string where = path + ": properties." + name + ": ";
            switch (type) {
                case ShaderPropertyType::Float:
                    if (!v.is_number()) return error = where + "expected a number", nullptr;
                    m->SetFloat(name, v.get<float>());
                    break;
                case ShaderPropertyType::Color: {
                    Color c;
                    CodecContext ctx;
                    if (!FieldCodec<Color>::Read(v, c, ctx))
                        return error = where + "expected " + ctx.error, nullptr;
                    m->SetColor(name, c);
                    break;
                }
                case ShaderPropertyType::Vector: {
                    Vector4 out(0.0f);
                    if (!v.is_object() || !ReadFloatMember(v, "x", out.x) || !ReadFloatMember(v, "y", out.y))
                        return error = where + "expected a vector {x,y,z,w}", nullptr;
                    // z and w are optional: the results are not checked, and out starts at zero.
                    ReadFloatMember(v, "z", out.z);
                    ReadFloatMember(v, "w", out.w);
                    m->SetVector(name, out);
                    break;
                }
                case ShaderPropertyType::Texture: {
                    if (!v.is_string()) return error = where + "expected a texture path", nullptr;
                    // Goes through the shared store, so materials naming the same path use one
                    // texture.
                    Texture* t = Assets::LoadTexture(v.get<std::string>());
                    if (!t)
                        return error = where + "cannot load texture \"" + v.get<std::string>() + "\"",
                               nullptr;
                    m->SetTexture(name, t);
                    break;
                }
            }
        }
    }
    return m;
}

}  // namespace eng
