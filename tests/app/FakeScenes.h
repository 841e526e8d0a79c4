// A scene list for tests: each named scene is built by a function, in a given number of load steps.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/app.h"
#include "platform/engine.h"

namespace silicone::test {

class FakeScenes final : public eng::SceneSource {
public:
    using Builder = std::function<void(eng::Scene&)>;

    // Adds a scene; steps is how many background load steps it takes.
    FakeScenes& Add(std::string name, Builder build = nullptr, int steps = 1) {
        names_.push_back(name);
        scenes_[name] = {std::move(build), steps};
        return *this;
    }

    int BuildIndexOf(std::string_view name) const override {
        for (size_t i = 0; i < names_.size(); ++i)
            if (names_[i] == name) return static_cast<int>(i);
        return -1;
    }
    std::string NameOf(int index) const override {
        return index >= 0 && index < static_cast<int>(names_.size()) ? names_[index] : std::string();
    }
    std::unique_ptr<eng::SceneLoadJob> BeginLoad(const std::string& name) override {
        auto it = scenes_.find(name);
        if (it == scenes_.end()) return nullptr;
        return std::make_unique<Job>(it->second);
    }

private:
    struct Entry {
        Builder build;
        int steps = 1;
    };
    class Job final : public eng::SceneLoadJob {
    public:
        explicit Job(Entry e) : entry_(std::move(e)) {}
        bool Step() override { return ++done_ >= entry_.steps; }
        float progress() const override {
            return static_cast<float>(done_) / static_cast<float>(entry_.steps);
        }
        void Activate(eng::Scene& scene) override {
            if (entry_.build) entry_.build(scene);
        }

    private:
        Entry entry_;
        int done_ = 0;
    };

    std::vector<std::string> names_;
    std::map<std::string, Entry> scenes_;
};

// Installs a FakeScenes into the engine and returns it for filling.
inline FakeScenes& InstallFakeScenes(eng::Engine& engine) {
    auto source = std::make_unique<FakeScenes>();
    FakeScenes& ref = *source;
    engine.scenes.SetSource(std::move(source));
    return ref;
}

}  // namespace silicone::test
