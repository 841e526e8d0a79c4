/*
 * Turns button presses into stored settings and shows the result. Each press handler works out the
 * new value from the current one, stores it, logs it and calls Refresh, which reads the values
 * again, so this class keeps no copy of its own that could drift. Music and sound go through the
 * SoundManager while there is one and otherwise straight to PlayerSettings; vibration and render
 * quality go to PlayerSettings in either case.
 */
#include "level/SettingsUIE.h"

#include <algorithm>
#include <vector>

#include "app/PlayerSettings.h"
#include "audio/SoundManager.h"
#include "level/WindowPopupAnimation.h"
#include "platform/codecs.h"
#include "platform/engine.h"
#include "platform/haptics.h"
#include "platform/render.h"

namespace silicone {

ENG_REGISTER(SettingsUIE)

void SettingsUIE::Start() {
    Refresh();
}

void SettingsUIE::Open() {
    // Without a _window the component's own object is the window; Close and IsOpen make the same
    // choice, and the three must agree.
    eng::GameObject* window = _window ? _window.get() : &gameObject();
    window->SetActive(true);
    // Values may have changed while the window was closed, so the labels are read anew at each
    // opening.
    Refresh();
    if (WindowPopupAnimation* popup = _popup.get()) popup->PlayAnimation();
}

void SettingsUIE::Close() {
    eng::GameObject* window = _window ? _window.get() : &gameObject();
    window->SetActive(false);
}

bool SettingsUIE::IsOpen() const {
    const eng::GameObject* window = _window ? _window.get() : &gameObject();
    return window->activeInHierarchy();
}

// Reads from the same place OnMusicPressed writes to, manager first and stored switch second;
// otherwise a press could flip a stale value.
bool SettingsUIE::IsMusicOn() const {
    if (const SoundManager* sounds = SoundManager::Instance()) return sounds->IsMusicOn();
    return PlayerSettings::ReadSwitch(engine(), "MusicOn");
}

bool SettingsUIE::IsSoundOn() const {
    if (const SoundManager* sounds = SoundManager::Instance()) return sounds->IsSoundOn();
    return PlayerSettings::ReadSwitch(engine(), "SoundOn");
}

void SettingsUIE::OnMusicPressed() {
    const bool on = !IsMusicOn();
    if (SoundManager* sounds = SoundManager::Instance())
        sounds->SetMusicOn(on);
    else
        PlayerSettings::StoreSwitch(engine(), "MusicOn", on);
    LogChange("music", on);
    Refresh();
}

void SettingsUIE::OnSoundPressed() {
    const bool on = !IsSoundOn();
    if (SoundManager* sounds = SoundManager::Instance())
        sounds->SetSoundOn(on);
    else
        PlayerSettings::StoreSwitch(engine(), "SoundOn", on);
    LogChange("sound", on);
    Refresh();
}

void SettingsUIE::OnVibrationPressed() {
    const bool on = !PlayerSettings::IsVibrationOn(engine());
    PlayerSettings::SetVibrationOn(engine(), on);
    // Switched on, it answers with a pulse, so the player feels what the switch does.
    if (on) eng::Haptics::Pulse(eng::HapticType::MediumImpact);
    LogChange("vibration", on);
    Refresh();
}

// An empty name stands for automatic. With the names A and B, presses starting from automatic give
// A, B, then empty again. A stored name that is missing from the list, or an empty list, also
// leads back to automatic, because next then stays empty.
void SettingsUIE::OnQualityPressed() {
    const std::vector<std::string> names = eng::RenderQuality::names();
    const std::string now = PlayerSettings::RenderQualityOverride(engine());
    std::string next;
    if (!names.empty()) {
        const auto it = std::find(names.begin(), names.end(), now);
        if (now.empty())
            next = names.front();
        else if (it != names.end() && it + 1 != names.end())
            next = *(it + 1);
    }
    PlayerSettings::SetRenderQualityOverride(engine(), next);
    eng::Log::Info("Settings: graphics " + (next.empty() ? std::string("automatic") : next));
    Refresh();
}

void SettingsUIE::LogChange(const char* name, bool on) const {
    eng::Log::Info(std::string("Settings: ") + name + (on ? " on" : " off"));
}

void SettingsUIE::ShowSwitch(eng::Text* label, eng::Image* back, const char* name, bool on) const {
    if (label) label->SetText(std::string(name) + (on ? ": On" : ": Off"));
    if (back) back->color = on ? _onColor : _offColor;
}

void SettingsUIE::Refresh() {
    ShowSwitch(_musicTMP.get(), _musicImg.get(), "Music", IsMusicOn());
    ShowSwitch(_soundTMP.get(), _soundImg.get(), "Sound", IsSoundOn());
    ShowSwitch(_vibrationTMP.get(), _vibrationImg.get(), "Vibration", PlayerSettings::IsVibrationOn(engine()));
    if (eng::Text* quality = _qualityTMP.get()) {
        const std::string name = PlayerSettings::RenderQualityOverride(engine());
        quality->SetText("Graphics: " + (name.empty() ? std::string("Auto") : name));
    }
}

}  // namespace silicone
