// The level grid of the main menu: a window with a card for every level of the catalogue, the stars won
// on each, and the levels after the first unfinished one locked (once the catalogue's last level is won,
// every level is open for replay). A tap on an open card plays that level; a tap on a locked one says
// what opens it. A level whose asset did not load gets no card.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/UIElement.h"
#include "platform/prefab.h"
#include "platform/ui.h"

namespace silicone {

class LevelCardUIE;
class LevelMeta;
class WindowPopupAnimation;

class LevelGridUIE final : public UIElement {
    ENG_COMPONENT(LevelGridUIE, UIElement)
public:
    template <class B>
    static void Reflect(B& t);

    // Index in the catalogue of the first level not won yet; the catalogue's size when every level is
    // won or its last one is.
    static int32_t FirstUnfinished();
    static bool IsLocked(int32_t levelIndex);

    void Open();
    void Close();
    bool IsOpen() const;
    void CreateCards();
    void OnCardPressed(LevelCardUIE& card);

    const std::vector<eng::Ref<LevelCardUIE>>& Cards() const { return _cards; }
    bool IsLoading() const { return _isLoading; }

    void OnDestroy() override;

private:
    void SetMessage(const std::string& text);

    eng::Asset<eng::Prefab> _cardPrefab;
    eng::Ref<eng::Transform> _cardsContainer;
    eng::Ref<eng::GameObject> _window;
    eng::Ref<WindowPopupAnimation> _popup;
    eng::Ref<eng::Text> _messageTMP;
    std::string _levelScene = "Silicone_Mixing";
    std::string _hint = "Pick a level";

    std::vector<eng::Ref<LevelCardUIE>> _cards;
    bool _isLoading = false;
};

template <class B>
void LevelGridUIE::Reflect(B& t) {
    t.Field("_cardPrefab", &LevelGridUIE::_cardPrefab);
    t.Field("_cardsContainer", &LevelGridUIE::_cardsContainer);
    t.Field("_window", &LevelGridUIE::_window);
    t.Field("_popup", &LevelGridUIE::_popup);
    t.Field("_messageTMP", &LevelGridUIE::_messageTMP);
    t.Field("_levelScene", &LevelGridUIE::_levelScene);
    t.Field("_hint", &LevelGridUIE::_hint);
    t.Field("_isLoading", &LevelGridUIE::_isLoading);
    t.Method("Open", &LevelGridUIE::Open);
    t.Method("Close", &LevelGridUIE::Close);
}

}  // namespace silicone
