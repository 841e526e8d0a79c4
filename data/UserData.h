// The player values of the level mode's record.
#pragma once

#include <cstdint>
#include <string>

namespace silicone {

// Plain storage: the setters take values as given, without range checks, so limits such as a
// balance that must not go below zero are up to the caller. A new record has zeros, false flags
// and an empty date.
class UserData {
public:
    template <class B>
    static void Reflect(B& t);

    int32_t Money() const { return _money; }
    void SetMoney(int32_t v) { _money = v; }
    int32_t Elixir() const { return _elixir; }
    void SetElixir(int32_t v) { _elixir = v; }
    int32_t CurrentGroupID() const { return _currentGroupID; }
    void SetCurrentGroupID(int32_t v) { _currentGroupID = v; }
    int32_t CurrentLevel() const { return _currentLevel; }
    void SetCurrentLevel(int32_t v) { _currentLevel = v; }
    int32_t CurrentLocation() const { return _currentLocation; }
    void SetCurrentLocation(int32_t v) { _currentLocation = v; }
    bool SelectLevel() const { return _selectLevel; }
    void SetSelectLevel(bool v) { _selectLevel = v; }
    // Returns a reference into this object, so copy the text if it has to outlive the record or a
    // later SetLastLaunchDate.
    const std::string& LastLaunchDate() const { return _lastLaunchDate; }
    void SetLastLaunchDate(std::string v) { _lastLaunchDate = std::move(v); }
    bool IsTutorialDone() const { return _isTutorialDone; }
    void SetIsTutorialDone(bool v) { _isTutorialDone = v; }

private:
    int32_t _money = 0;
    int32_t _elixir = 0;
    int32_t _currentGroupID = 0;
    int32_t _currentLevel = 0;
    int32_t _currentLocation = 0;
    bool _selectLevel = false;
    // Kept as text; its format is not checked here.
    std::string _lastLaunchDate;
    bool _isTutorialDone = false;
};

// Lists all eight data members by name. A member added to the class needs a line here as well, or
// code working through Reflect will not see it.
template <class B>
void UserData::Reflect(B& t) {
    t.Field("_money", &UserData::_money);
    t.Field("_elixir", &UserData::_elixir);
    t.Field("_currentGroupID", &UserData::_currentGroupID);
    t.Field("_currentLevel", &UserData::_currentLevel);
    t.Field("_currentLocation", &UserData::_currentLocation);
    t.Field("_selectLevel", &UserData::_selectLevel);
    t.Field("_lastLaunchDate", &UserData::_lastLaunchDate);
    t.Field("_isTutorialDone", &UserData::_isTutorialDone);
}

}  // namespace silicone
