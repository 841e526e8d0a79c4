// A material: a shader and values for its named properties (colour, float, vector, texture), and a render
// queue.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"
#include "platform/scene.h"

namespace eng {

class Material final : public Object {
public:
    // A shader of that name, or "Lit" (with an error logged) when there is none.
    explicit Material(std::string_view shaderName = "Lit");
    explicit Material(Shader* shader);
    // A copy with its own values (what a renderer's material() hands out).
    std::unique_ptr<Material> Clone() const;

    // The material file: {"shader": "Lit", "renderQueue": 2000, "properties": {"_Color":
    // {"r":..,"g":..,"b":..,"a":..},
    // "_Glossiness": 0.5, "_Offset": {"x":..,"y":..,"z":..,"w":..}, "_MainTex": "textures/x.png"}}; texture
    // paths resolve through Assets. Null and a reason on failure.
    static std::unique_ptr<Material> LoadFile(const std::string& path, std::string& error);

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    Shader* shader() const { return shader_; }
    void SetShader(Shader* shader);

    // The shader's queue unless set; -1 goes back to the shader's.
    int renderQueue() const { return renderQueue_ >= 0 ? renderQueue_ : shader_->renderQueue(); }
    void SetRenderQueue(int queue) { renderQueue_ = queue; }

    // The shader's main colour and texture ("_Color" and "_MainTex" for the built-in shaders).
    Color color() const { return GetColor(shader_->desc().mainColor); }
    void SetColor(const Color& c) { SetColor(shader_->desc().mainColor, c); }
    Texture* mainTexture() const { return GetTexture(shader_->desc().mainTexture); }
    void SetMainTexture(Texture* t) { SetTexture(shader_->desc().mainTexture, t); }

    // A property the shader does not declare is still kept (and read back), but not drawn.
    // Reading a property never set gives the shader's default, or zero when undeclared.
    void SetColor(std::string_view name, const Color& c);
    Color GetColor(std::string_view name) const;
    void SetFloat(std::string_view name, float v);
    float GetFloat(std::string_view name) const;
    void SetInt(std::string_view name, int v) { SetFloat(name, float(v)); }
    int GetInt(std::string_view name) const { return int(GetFloat(name)); }
    void SetVector(std::string_view name, const Vector4& v);
    Vector4 GetVector(std::string_view name) const;
    void SetTexture(std::string_view name, Texture* t);
    Texture* GetTexture(std::string_view name) const;
    bool HasProperty(std::string_view name) const { return shader_->FindPropertyIndex(name) >= 0; }
    // The same by property id (Shader::PropertyToID), for code that sets properties every frame.
    void SetColor(int id, const Color& c);
    Color GetColor(int id) const;
    void SetFloat(int id, float v);
    float GetFloat(int id) const;
    void SetVector(int id, const Vector4& v);
    Vector4 GetVector(int id) const;
    void SetTexture(int id, Texture* t);
    Texture* GetTexture(int id) const;
    // Copies the values that both materials' shaders declare.
    void CopyPropertiesFrom(const Material& other);

    // GL: uses the shader's program and sets every declared property; false when the shader did not build.
    // mainOverride, when set, is bound in place of the main texture. The program is the shader's
    // variant for what this material uses (textures set, keywords on); flatMesh asks for per-vertex
    // lighting (a mesh whose normals are all the same).
    bool Apply(const Shader::Linked*& linked, Texture* mainOverride = nullptr, bool flatMesh = false) const;
    // The variant key Apply uses.
    uint32_t VariantKey(Texture* mainOverride = nullptr, bool flatMesh = false) const;
    // Lighter variants for every material: lighting per vertex and no specular highlight (a cheap
    // render quality). Off by default.
    static void SetSimpleLighting(bool on);
    static bool simpleLighting();

private:
    struct Value {
        std::string name;
        int id = 0;
        ShaderPropertyType type = ShaderPropertyType::Float;
        Vector4 v{0.0f};
        Ref<Texture> texture;
        bool set = false;
    };
    Value* Slot(int id, std::string_view name, ShaderPropertyType type);
    const Value* Find(int id) const;
    void Sync() const;  // lines values up with the shader's properties after a shader change

    std::string name_;
    Shader* shader_ = nullptr;
    int renderQueue_ = -1;
    mutable std::vector<Value> values_;  // the shader's properties first, in its order; then undeclared ones
    mutable uint64_t syncedRevision_ = 0;
    mutable const Shader* syncedShader_ = nullptr;
};

}  // namespace eng
