/*
 * Keeps the damage entries of one stage in the order they were created, which decides what the
 * last damage is.
 */
#include "data/StageData.h"

#include <stdexcept>

namespace silicone {

void StageData::CreateDamageData(DamageID damageID) {
    _damageDatas.emplace_back(damageID);
}

DamageData* StageData::GetDamageData(DamageID damageID) {
    for (DamageData& d : _damageDatas)
        if (d.GetDamageID() == damageID) return &d;
    return nullptr;
}

const DamageData* StageData::GetDamageData(DamageID damageID) const {
    return const_cast<StageData*>(this)->GetDamageData(damageID);
}

DamageID StageData::GetLastDamageID() const {
    // Calling back() on an empty vector is undefined, hence the throw.
    if (_damageDatas.empty()) throw std::logic_error("GetLastDamageID: the stage has no damages");
    return _damageDatas.back().GetDamageID();
}

void StageData::ResetData() {
    // Entries and accuracy stay; only the fills change.
    for (DamageData& d : _damageDatas) d.SetFill(0.0f);
}

}  // namespace silicone
