// An engine at 120 frames a second with tweens, a scratch assets folder, objects made from JSON as
// designer data makes them, and access to declared fields.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/assets.h"
#include "platform/engine.h"
#include "platform/prefab.h"
#include "platform/tween.h"

namespace mixtest {

// Googletest builds a new fixture object for each test, so each one starts with its own engine,
// clock and stage. Time moves only through Frames() and Wait(), which makes timings repeatable to
// the frame.
class MixTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 120.0f;

    MixTest() {
        // A fixed seed makes random draws, such as cooldown lengths, the same in each run.
        engine.random.Seed(7);
        eng::TweenManager::Of(engine);
        root_ = std::filesystem::path(SILICONE_BINARY_DIR) / "test-output" / "mixcore" /
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Emptied first, so that a file left by an earlier run cannot be loaded in place of one
        // the test forgot to write.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        eng::AssetDatabase::SetRoot(root_);
    }
    // Derived destructors run before this one, so their clean-up still finds a running engine.
    ~MixTest() override { engine.Shutdown(); }

    void WriteAsset(const std::string& path, const eng::json& content) {
        const auto file = root_ / path;
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before anything loads it.
        std::ofstream(file) << content.dump(1);
    }

    // The lump's materials and the swirl template (which reads settings/Rolling.json).
    void WriteLumpAssets() {
        // The settings file is left to the caller, which writes settings/Rolling.json with its own
        // values, as LumpTest does.
        WriteAsset("materials/Lump.json", eng::json::parse(R"({"shader": "Silicone/Lump"})"));
        WriteAsset("materials/Solid.json", eng::json::parse(R"({"shader": "Silicone/Solid"})"));
        WriteAsset("materials/Swirl.json", eng::json::parse(R"({"shader": "Silicone/Swirl"})"));
        WriteAsset("materials/SwirlWall.json", eng::json::parse(R"({"shader": "Silicone/SwirlWall"})"));
        WriteAsset("templates/Swirl.json", eng::json::parse(R"({"root": {
          "name": "Swirl",
          "components": [{"type": "SiliconeInclusion", "fields": {
            "_settings": "settings/Rolling.json", "_renderer": {"ref": "sm"}, "_wallRenderer": {"ref": "sw"}}}],
          "children": [
            {"name": "Main", "components": [{"type": "MeshFilter", "fields": {"mesh": "primitive:Cylinder"}},
              {"type": "MeshRenderer", "id": "sm", "fields": {"materials": ["materials/Swirl.json"]}}]},
            {"name": "Wall", "components": [{"type": "MeshFilter", "fields": {"mesh": "primitive:Cylinder"}},
              {"type": "MeshRenderer", "id": "sw", "fields": {"materials": ["materials/SwirlWall.json"]}}]}
          ]}})"));
    }

    // Makes the object tree of a template written as JSON (ids and {"ref": id} as in designer files).
    eng::GameObject* Make(const eng::json& root, eng::Transform* parent = nullptr) {
        auto prefab = std::make_shared<eng::Prefab>();
        prefab->root = root;
        prefab->path = "test.json";
        if (!parent) {
            // The stage is created on first use and shared by later calls, so the objects a test
            // makes without a parent are siblings.
            if (!stage_) stage_ = eng::GameObject::Create("Stage");
            parent = &stage_->transform();
        }
        return eng::InstantiatePrefab(eng::Asset<eng::Prefab>(prefab, "test.json"), parent);
    }

    template <class T>
    static eng::json Get(const T& c, const char* field) {
        // Fields are found by their declared name, so tests can reach members that are not public.
        // An unknown name fails the test and gives a null JSON value.
        const eng::FieldInfo* f = T::StaticType().FindField(field);
        EXPECT_NE(f, nullptr) << field;
        if (!f) return nullptr;
        eng::CodecContext ctx;
        return f->get(T::StaticType().downcast(const_cast<T*>(&c)), ctx);
    }
    template <class T>
    static void Set(T& c, const char* field, const eng::json& value) {
        const eng::FieldInfo* f = T::StaticType().FindField(field);
        // An ASSERT leaves only this function: the calling test is marked as failed but runs on.
        ASSERT_NE(f, nullptr) << field;
        eng::CodecContext ctx;
        ASSERT_TRUE(f->set(T::StaticType().downcast(&c), value, ctx)) << field << ": " << ctx.Describe();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kDt);
    }
    // Rounds to whole frames instead of cutting off, so 0.45 s is 54 frames even if the float
    // division lands just below.
    void Wait(float seconds) { Frames(static_cast<int>(std::lround(seconds / kDt))); }
    double Now() const { return engine.time.time; }

    eng::Engine engine;

private:
    std::filesystem::path root_;
    eng::GameObject* stage_ = nullptr;
};

}  // namespace mixtest
