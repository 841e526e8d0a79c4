// The settings window: music, sound effects and vibration switches and the render quality (automatic or
// a named level). Each change is stored and takes effect at once: the sound manager's switches, the
// haptics, the renderer.
#pragma once

#include <string>

#include "app/UIElement.h"
#include "platform/math.h"
#include "platform/ui.h"

namespace silicone {

class WindowPopupAnimation;

class SettingsUIE final : public UIElement {
    ENG_COMPONENT(SettingsUIE, UIElement)
public:
    template <class B>
    static void Reflect(B& t);

    void Open();
    void Close();
    bool IsOpen() const;
    void OnMusicPressed();
    void OnSoundPressed();
    void OnVibrationPressed();
    // Automatic, then each level of the render quality settings in turn, then automatic again.
    void OnQualityPressed();
    // Labels and colours from the switches as they are.
    void Refresh();

    bool IsMusicOn() const;
    bool IsSoundOn() const;

    void Start() override;

private:
    void LogChange(const char* name, bool on) const;
    void ShowSwitch(eng::Text* label, eng::Image* back, const char* name, bool on) const;

    eng::Ref<eng::GameObject> _window;
    eng::Ref<WindowPopupAnimation> _popup;
    eng::Ref<eng::Text> _musicTMP;
    eng::Ref<eng::Text> _soundTMP;
    eng::Ref<eng::Text> _vibrationTMP;
    eng::Ref<eng::Text> _qualityTMP;
    eng::Ref<eng::Image> _musicImg;
    eng::Ref<eng::Image> _soundImg;
    eng::Ref<eng::Image> _vibrationImg;
    eng::Color _onColor{0.36f, 0.72f, 0.45f, 1.0f};
    eng::Color _offColor{0.62f, 0.55f, 0.58f, 1.0f};
};

template <class B>
void SettingsUIE::Reflect(B& t) {
    t.Field("_window", &SettingsUIE::_window);
    t.Field("_popup", &SettingsUIE::_popup);
    t.Field("_musicTMP", &SettingsUIE::_musicTMP);
    t.Field("_soundTMP", &SettingsUIE::_soundTMP);
    t.Field("_vibrationTMP", &SettingsUIE::_vibrationTMP);
    t.Field("_qualityTMP", &SettingsUIE::_qualityTMP);
    t.Field("_musicImg", &SettingsUIE::_musicImg);
    t.Field("_soundImg", &SettingsUIE::_soundImg);
    t.Field("_vibrationImg", &SettingsUIE::_vibrationImg);
    t.Field("_onColor", &SettingsUIE::_onColor);
    t.Field("_offColor", &SettingsUIE::_offColor);
    t.Method("Open", &SettingsUIE::Open);
    t.Method("Close", &SettingsUIE::Close);
    t.Method("OnMusicPressed", &SettingsUIE::OnMusicPressed);
    t.Method("OnSoundPressed", &SettingsUIE::OnSoundPressed);
    t.Method("OnVibrationPressed", &SettingsUIE::OnVibrationPressed);
    t.Method("OnQualityPressed", &SettingsUIE::OnQualityPressed);
}

}  // namespace silicone
