/*
 * Builds the level cards from the catalogue and the saved results, and starts the level whose card
 * is tapped. Opening the window rebuilds the cards, so stars and locks follow the record as it
 * stands then. Locks come from a single index, that of the first playable level not yet won. A tap
 * comes back through OnCardPressed, which either explains the lock or makes the level current and
 * loads the level scene. From that moment the loading flag blocks further taps and closing, until
 * the next Open clears it.
 */
#include "level/LevelGridUIE.h"

#include <fmt/format.h>

#include "data/GameInfo.h"
#include "level/LevelCardUIE.h"
#include "level/WindowPopupAnimation.h"
#include "platform/codecs.h"
#include "platform/engine.h"

namespace silicone {

ENG_REGISTER(LevelGridUIE)

namespace {

// The catalogue's asset at index, or null when it did not load or cannot be played.
const LevelMeta* Playable(const GameInfo& info, size_t index) {
    const LevelMeta* meta = info.LevelMetasList()[index].get();
    if (!meta || meta->Stages().empty()) return nullptr;
    return meta;
}

// The count test comes first, so Data is asked only about a level that has an entry; a level
// without one is simply not won.
bool Won(const LevelMeta* meta) {
    return meta && GameInfo::Level::LevelDatas.count(meta) && GameInfo::Level::Data(meta).GotStar();
}

}  // namespace

int32_t LevelGridUIE::FirstUnfinished() {
    const GameInfo* info = GameInfo::Game::gameInfo.get();
    if (!info || !GameInfo::Level::isInitialized) return 0;
    const auto& metas = info->LevelMetasList();
    // The count test keeps back() off an empty catalogue, where it would be undefined.
    const auto count = static_cast<int32_t>(metas.size());
    // The last level won: the catalogue has been played through, and every level is open again.
    if (count > 0 && Won(metas.back().get())) return count;
    for (int32_t i = 0; i < count; ++i) {
        const LevelMeta* meta = metas[static_cast<size_t>(i)].get();
        // A level that cannot be played blocks nobody.
        if (!meta || meta->Stages().empty()) continue;
        if (!Won(meta)) return i;
    }
    // Reached when no playable level is left to win though the last entry is not won, for example
    // when that entry did not load.
    return count;
}

// The first unfinished level itself stays open: if it is index 2, levels 0 to 2 can be played and
// 3 is locked. When FirstUnfinished returns the catalogue's size, no valid index is above it.
bool LevelGridUIE::IsLocked(int32_t levelIndex) {
    return levelIndex > FirstUnfinished();
}

void LevelGridUIE::Open() {
    eng::GameObject* window = _window ? _window.get() : &gameObject();
    window->SetActive(true);
    _isLoading = false;
    CreateCards();
    // Puts the hint back over a "Locked" text left from an earlier visit.
    SetMessage(_hint);
    int32_t locked = 0;
    for (const auto& card : _cards)
        if (card && card->IsLocked()) ++locked;
    eng::Log::Info(fmt::format("LevelGrid: open, {0} levels, {1} locked", _cards.size(), locked));
    if (WindowPopupAnimation* popup = _popup.get()) popup->PlayAnimation();
}

void LevelGridUIE::Close() {
    if (_isLoading) return;
    eng::GameObject* window = _window ? _window.get() : &gameObject();
    window->SetActive(false);
}

bool LevelGridUIE::IsOpen() const {
    const eng::GameObject* window = _window ? _window.get() : &gameObject();
    return window->activeInHierarchy();
}

void LevelGridUIE::OnDestroy() {
    _cards.clear();
}

void LevelGridUIE::SetMessage(const std::string& text) {
    if (eng::Text* message = _messageTMP.get()) message->SetText(text);
}

void LevelGridUIE::CreateCards() {
    for (auto it = _cards.rbegin(); it != _cards.rend(); ++it)
        if (LevelCardUIE* card = it->get()) eng::Destroy(&card->gameObject());
    // Emptied before the early returns below, so a failed rebuild leaves no references to
    // destroyed cards.
    _cards.clear();
    const GameInfo* info = GameInfo::Game::gameInfo.get();
    if (!info || !GameInfo::Level::isInitialized) {
        eng::Log::Warning("LevelGrid: no saved progress is loaded; no levels to show");
        return;
    }
    if (!_cardPrefab) {
        eng::Log::Warning("LevelGrid: no card template; no levels to show");
        return;
    }
    // Worked out once for the whole loop; IsLocked would walk the catalogue again for each card.
    const int32_t firstUnfinished = FirstUnfinished();
    const auto& metas = info->LevelMetasList();
    for (size_t i = 0; i < metas.size(); ++i) {
        const LevelMeta* meta = Playable(*info, i);
        if (!meta) {
            eng::Log::Warning(fmt::format("LevelGrid: level {0} ({1}) did not load; it is not shown", i + 1,
                                          metas[i].path().empty() ? "no asset" : metas[i].path()));
            continue;
        }
        eng::GameObject* go = eng::InstantiatePrefab(_cardPrefab, _cardsContainer.get());
        LevelCardUIE* card = go ? go->GetComponent<LevelCardUIE>() : nullptr;
        if (!card) continue;
        const int32_t stars = GameInfo::Level::LevelDatas.count(meta) ? GameInfo::Level::Data(meta).BestStars() : 0;
        // The catalogue index, not the card's place in the grid: if the second of three levels did
        // not load, the two cards carry 0 and 2.
        const auto index = static_cast<int32_t>(i);
        card->Setup(this, meta, index, stars, index > firstUnfinished);
        _cards.emplace_back(card);
    }
}

void LevelGridUIE::OnCardPressed(LevelCardUIE& card) {
    // One tap loads one scene, however many cards are tapped before it goes.
    if (_isLoading) return;
    const LevelMeta* meta = card.Level();
    if (!meta) return;
    if (card.IsLocked()) {
        // Looked up afresh to name the blocking level; the message falls back to a plain "Locked"
        // when the index is past the end or the asset is null.
        const int32_t first = FirstUnfinished();
        const GameInfo* info = GameInfo::Game::gameInfo.get();
        const LevelMeta* blocker = info && first < static_cast<int32_t>(info->LevelMetasList().size())
                                       ? info->LevelMetasList()[static_cast<size_t>(first)].get()
                                       : nullptr;
        const std::string text = blocker ? fmt::format("Locked: finish Level {0} ({1}) first", first + 1,
                                                       blocker->LevelName())
                                         : std::string("Locked");
        SetMessage(text);
        card.Refuse();
        print(text);
        return;
    }
    _isLoading = true;
    eng::Log::Info(fmt::format("LevelGrid: play level {0} ({1})", card.LevelIndex() + 1, meta->FileName()));
    // The level is made current before the scene change is requested, since the load call names
    // only the scene.
    GameInfo::Game::SetLevel(meta);
    GameInfo::Game::LoadScene(std::string_view(_levelScene));
}

}  // namespace silicone
