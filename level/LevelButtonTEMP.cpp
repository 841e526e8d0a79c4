/*
 * Shows one level and reports its press through the event hub rather than calling the panel. The
 * tint follows the hub's OnLevelChoosed, heard from Awake to OnDestroy, so choosing one level also
 * clears the button chosen before.
 */
#include "level/LevelButtonTEMP.h"

#include "app/EventsManager.h"
#include "data/LevelMeta.h"
#include "platform/codecs.h"

namespace silicone {

ENG_REGISTER(LevelButtonTEMP)

void LevelButtonTEMP::Awake() {
    EventsManager::OnLevelChoosed.Add(this, &LevelButtonTEMP::OnLevelChoosed);
}

void LevelButtonTEMP::OnDestroy() {
    EventsManager::OnLevelChoosed.Remove(this, &LevelButtonTEMP::OnLevelChoosed);
}

void LevelButtonTEMP::Setup(const LevelMeta* levelMeta, int32_t levelIndex) {
    _levelMeta = levelMeta;
    _levelIndex = levelIndex;
    if (eng::Text* label = _textTMP.get()) label->SetText(levelMeta ? levelMeta->LevelName() : std::string());
    if (eng::Image* back = _background.get()) back->color = _isSelected ? _selectedColor : _unselectedColor;
}

void LevelButtonTEMP::Select() {
    _isSelected = true;
    if (eng::Image* back = _background.get()) back->color = _selectedColor;
}

void LevelButtonTEMP::Deselect() {
    _isSelected = false;
    if (eng::Image* back = _background.get()) back->color = _unselectedColor;
}

void LevelButtonTEMP::OnLevelChoosed(const LevelMeta* levelMeta) {
    // Levels are matched by pointer, not by name or index. A null level matches no button, not
    // even one set up without a level, so it clears whichever is selected.
    if (levelMeta && levelMeta == _levelMeta)
        Select();
    else if (_isSelected)
        Deselect();
}

void LevelButtonTEMP::OnLevelPressed() {
    if (_levelMeta) EventsManager::SendLevelChoosed(_levelMeta);
}

}  // namespace silicone
