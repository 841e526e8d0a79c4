/*
 * Formats money and time, picks random values, walks transform trees, scales objects to the screen
 * ratio and switches scenes. The random picks draw from the current engine's generator, not from
 * the static rand, so they need a current engine. GoToScene works in two stages: it adds a
 * one-shot sceneLoaded handler before requesting the load, and that handler completes the switch
 * when the scene arrives.
 */
#include "app/Utils.h"

#include <chrono>
#include <memory>

#include "platform/assets.h"
#include "platform/engine.h"
#include "platform/services.h"

namespace silicone {

namespace {

uint32_t ClockSeed() {
    return static_cast<uint32_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

// Lists a child before its own descendants and leaves out node itself; recursion goes as deep as
// the tree.
void Collect(std::vector<eng::Transform*>& list, eng::Transform& node) {
    for (int i = 0; i < node.childCount(); ++i) {
        eng::Transform* child = node.GetChild(i);
        list.push_back(child);
        Collect(list, *child);
    }
}

// Compares addresses without dereferencing scene, so a pointer to a scene closed meanwhile can be
// passed.
bool IsOpen(const eng::SceneManager& scenes, const eng::Scene* scene) {
    for (const eng::Scene* s : scenes.AllScenes())
        if (s == scene) return true;
    return false;
}

}  // namespace

eng::Random Utils::rand{ClockSeed()};

// Values below 1000, negatives included, stay plain digits.
std::string Utils::GetMoneyStringValue(int32_t value) {
    if (value < 1000) return std::to_string(value);
    // value / 1000 to one decimal place, a tie going to the even tenth, in exact decimal arithmetic.
    int64_t tenths = int64_t{value} / 100;
    const int64_t rest = int64_t{value} % 100;
    // 1250 has 12 tenths and rest 50, and 12 is even, so "1.2K"; 1350 goes from 13 to 14, "1.4K";
    // 1960 rounds up to 20 tenths, and the zero decimal is dropped, "2K".
    if (rest > 50 || (rest == 50 && tenths % 2 != 0)) ++tenths;
    std::string text = std::to_string(tenths / 10);
    if (tenths % 10 != 0) text += "." + std::to_string(tenths % 10);
    return text + "K";
}

// Pads to two digits: -3 gives "00", 7 gives "07", 125 stays "125".
std::string Utils::FormatTime(int32_t value) {
    if (value <= 0) return "00";
    if (value < 10) return "0" + std::to_string(value);
    return std::to_string(value);
}

eng::Color Utils::ColorHexToRGB(std::string_view hexColor) {
    eng::Color color{0.0f, 0.0f, 0.0f, 0.0f};
    eng::TryParseHtmlString(hexColor, color);
    return color;
}

// Only tests the range and limits nothing; NaN gives false, as does min above max.
bool Utils::Clamp(float value, float min, float max) {
    return value >= min && value <= max;
}

bool Utils::Clamp(int32_t value, int32_t min, int32_t max) {
    return value >= min && value <= max;
}

// A draw of exactly 0.5 goes to b.
int32_t Utils::RandomValue(int32_t a, int32_t b) {
    return eng::Engine::Current().random.value() > 0.5f ? a : b;
}

float Utils::RandomValue(float a, float b) {
    return eng::Engine::Current().random.value() > 0.5f ? a : b;
}

int32_t Utils::RandomValue(std::span<const int32_t> values) {
    if (values.empty()) return 0;
    // The index stays in bounds because Range leaves out its upper bound.
    return values[static_cast<size_t>(
        eng::Engine::Current().random.Range(0, static_cast<int>(values.size())))];
}

float Utils::RandomValue(std::span<const float> values) {
    if (values.empty()) return 0.0f;
    return values[static_cast<size_t>(
        eng::Engine::Current().random.Range(0, static_cast<int>(values.size())))];
}

bool Utils::RandomBool() {
    return eng::Engine::Current().random.value() > 0.5f;
}

std::vector<eng::Transform*> Utils::AllChilds(eng::Transform& root) {
    std::vector<eng::Transform*> list;
    Collect(list, root);
    return list;
}

void Utils::Searcher(std::vector<eng::Transform*>& list, eng::Transform& root) {
    list.push_back(&root);
    Collect(list, root);
}

// Leaves scale untouched when it returns false. Height 1200 by width 1920 gives 0.625 and so 0.9;
// 1080 by 1920 gives 0.5625, just below the first range.
bool Utils::AdaptiveScale(float ratio, float& scale) {
    bool set = false;
    // In order, so that a later range wins on a shared boundary.
    if (ratio >= 0.57f && ratio <= 0.65f) scale = 0.9f, set = true;
    if (ratio >= 0.65f && ratio <= 0.73f) scale = 0.8f, set = true;
    if (ratio >= 0.73f && ratio <= 0.8f) scale = 0.75f, set = true;
    if (ratio >= 0.8f && ratio <= 0.9f) scale = 0.7f, set = true;
    return set;
}

void Utils::ScaleAdaptive(eng::Transform& transform) {
    const int height = eng::Screen::height();
    const int width = eng::Screen::width();
    eng::Log::Info(std::to_string(height) + " x " + std::to_string(width));
    float scale = 1.0f;
    // The casts matter: integer division would give 0 on a landscape screen. Portrait ratios
    // exceed 1 and change nothing.
    if (AdaptiveScale(static_cast<float>(height) / static_cast<float>(width), scale))
        transform.SetLocalScale({scale, scale, 0.0f});
}

void Utils::GoToScene(std::string_view name) {
    if (name == "Globals") return;
    eng::SceneManager& scenes = eng::Engine::Current().scenes;
    eng::Scene* previous = scenes.GetActiveScene();

    // The handler is keyed by an address that lives as long as the handler itself.
    auto key = std::make_shared<char>(0);
    const void* keyAddress = key.get();
    scenes.sceneLoaded.Add(keyAddress, [key, previous](eng::Scene* loaded, eng::LoadSceneMode) {
        eng::SceneManager& sm = eng::Engine::Current().scenes;
        // Activated first, so that the scene unloaded next is no longer the active one.
        sm.SetActiveScene(loaded);
        // The old scene may have closed during the load, so it is looked up before its name is
        // read.
        if (previous && IsOpen(sm, previous) && previous->name() != "Globals") sm.UnloadSceneAsync(previous);
        eng::AssetDatabase::UnloadUnused();
        // Stays last, as removing the handler may free its captures, key among them.
        sm.sceneLoaded.Remove(key.get());
    });
    // A name outside the scene list starts no load: the handler must not wait for an unrelated one.
    if (!scenes.LoadSceneAsync(name, eng::LoadSceneMode::Additive)) scenes.sceneLoaded.Remove(keyAddress);
}

eng::Component::RoutineHandle Utils::PerformWithDelay(eng::Component& obj, float delay,
                                                      std::function<void()> func) {
    return obj.StartCoroutine(Perform(delay, std::move(func)));
}

// Taking func by value keeps it in the coroutine's frame during the wait, where a reference could
// dangle.
eng::Routine Utils::Perform(float seconds, std::function<void()> func) {
    co_await eng::WaitForSeconds{seconds};
    // Calling an empty std::function would throw.
    if (func) func();
}

void Utils::DebugPoint() {
    eng::Log::Error("(；一_一)");
}

void Utils::DebugPoint(std::string_view log) {
    eng::Log::Error("(ﾉ◕ヮ◕)ﾉ*･ﾟ✧ " + std::string(log));
}

}  // namespace silicone
