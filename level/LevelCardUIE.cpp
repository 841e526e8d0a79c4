/*
 * Fills the card's widgets from values the grid passes in and sends taps back to that grid,
 * deciding nothing about them itself. Widgets that are not wired are skipped, and Setup can be
 * called again to refresh the card.
 */
#include "level/LevelCardUIE.h"

#include <string>

#include "data/LevelMeta.h"
#include "level/LevelGridUIE.h"
#include "platform/codecs.h"

namespace silicone {

ENG_REGISTER(LevelCardUIE)

void LevelCardUIE::Setup(LevelGridUIE* grid, const LevelMeta* levelMeta, int32_t levelIndex, int32_t stars,
                         bool locked) {
    _grid = grid;
    _levelMeta = levelMeta;
    _levelIndex = levelIndex;
    _stars = stars;
    _isLocked = locked;
    if (eng::Text* number = _numberTMP.get()) number->SetText(std::to_string(levelIndex + 1));
    if (eng::Text* name = _nameTMP.get()) name->SetText(levelMeta ? levelMeta->LevelName() : std::string());
    if (eng::Image* back = _background.get()) back->color = locked ? _lockedColor : _openColor;
    const eng::Ref<eng::Image>* starImages[] = {&_star1, &_star2, &_star3};
    for (int i = 0; i < 3; ++i)
        if (eng::Image* star = starImages[i]->get()) {
            star->gameObject().SetActive(!locked);
            // With 2 stars won, i = 0 and 1 take the on colour and i = 2 the off colour.
            star->color = i < stars ? _starOnColor : _starOffColor;
        }
    if (eng::Image* swatch = _swatch.get()) {
        // The swatch sits in a rim: the rim's object is the one shown or hidden.
        eng::Transform* rim = swatch->transform().parent();
        eng::GameObject& shown = rim ? rim->gameObject() : swatch->gameObject();
        // A level without stages has no final colour to show; the same test below keeps back() off
        // an empty list.
        shown.SetActive(!locked && levelMeta && !levelMeta->Stages().empty());
        if (levelMeta && !levelMeta->Stages().empty()) swatch->color = levelMeta->Stages().back().TargetColor();
    }
    if (eng::GameObject* lock = _lock.get()) lock->SetActive(locked);
}

void LevelCardUIE::Refuse() {
    eng::GameObject* lock = _lock.get();
    eng::RectTransform* rt = lock ? lock->GetComponent<eng::RectTransform>() : nullptr;
    if (!rt) return;
    // A wiggle still running is completed first, so that quick taps do not start the next one from
    // a displaced padlock.
    _refuseTW.Complete();
    _refuseTW = eng::Tweens::Punch(
        rt, [rt] { return eng::Vector3(rt->anchoredPosition().x, rt->anchoredPosition().y, 0.0f); },
        [rt](const eng::Vector3& v) { rt->SetAnchoredPosition({v.x, v.y}); }, eng::Vector3(14.0f, 0.0f, 0.0f),
        0.35f, 8, 1.0f);
}

void LevelCardUIE::OnDestroy() {
    // The tween's callbacks hold the padlock's raw transform pointer, so the tween must not
    // outlive the card.
    _refuseTW.Kill();
}

void LevelCardUIE::OnCardPressed() {
    if (LevelGridUIE* grid = _grid.get()) grid->OnCardPressed(*this);
}

}  // namespace silicone
