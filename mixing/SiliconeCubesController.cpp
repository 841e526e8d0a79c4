/*
 * Fills the slots with colour cubes and remembers the colours, so that a single slot can be
 * refilled later. Slot index, colour index and cube id are one number, and -1 stands for the white
 * cube, which has its own prefab and point. Cubes destroy themselves without telling the
 * controller, so its list keeps their entries until RemoveAllCubes clears it.
 */
#include "mixing/SiliconeCubesController.h"

#include "mixing/SiliconeCube.h"
#include "platform/codecs.h"
#include "platform/prefab.h"

namespace silicone {

ENG_REGISTER(SiliconeCubesController)

SiliconeCube* SiliconeCubesController::WhiteSilicone() const {
    return _whiteSilicone.get();
}

SiliconeCube* SiliconeCubesController::MakeCube(const eng::Asset<eng::Prefab>& prefab,
                                                eng::Transform& parent) {
    if (!prefab) return nullptr;
    eng::GameObject* go = eng::InstantiatePrefab(prefab, &parent);
    return go ? go->GetComponent<SiliconeCube>() : nullptr;
}

void SiliconeCubesController::GenerateAllCubes(std::vector<eng::Color> colors) {
    _colors = colors;
    for (size_t i = 0; i < colors.size(); ++i) {
        eng::Transform* slot = i < _cubesPoints.size() ? _cubesPoints[i].get() : nullptr;
        // A missing slot is skipped without shifting the others: five colours on three slots give
        // cubes 0, 1 and 2.
        if (!slot) continue;
        if (SiliconeCube* cube = MakeCube(_cubePrefab, *slot)) {
            cube->Setup(this, colors[i], nullptr, true, static_cast<int>(i));
            _siliconeCubes.emplace_back(cube);
        }
    }
}

void SiliconeCubesController::RespawnCube(int point, bool isWhiteSilicone) {
    // isWhiteSilicone only lets the call past this check; the sign of point decides which kind of
    // cube is made.
    if (!_isTutorialDone && !isWhiteSilicone) return;
    if (point < 0) {
        ShowWhiteSilicone();
        return;
    }
    const size_t i = static_cast<size_t>(point);
    eng::Transform* slot = i < _cubesPoints.size() ? _cubesPoints[i].get() : nullptr;
    if (!slot || i >= _colors.size()) return;
    if (SiliconeCube* cube = MakeCube(_cubePrefab, *slot)) {
        cube->Setup(this, _colors[i], nullptr, true, point);
        _siliconeCubes.emplace_back(cube);
    }
}

void SiliconeCubesController::ShowWhiteSilicone() {
    if (!_whitePoint) return;
    if (SiliconeCube* cube = MakeCube(_cubePrefabBig, *_whitePoint)) {
        cube->Setup(this, eng::Color::white(), nullptr, false, -1);
        _whiteSilicone = cube;
    }
}

void SiliconeCubesController::RemoveAllCubes() {
    for (const auto& c : _siliconeCubes)
        if (c) eng::Destroy(&c->gameObject());
    _siliconeCubes.clear();
    if (_whiteSilicone) eng::Destroy(&_whiteSilicone->gameObject());
}

SiliconeCube* SiliconeCubesController::GetSiliconeCube(eng::Color color) const {
    // Goes in order of creation, so of several cubes with the same colour the oldest one left is
    // returned.
    for (const auto& c : _siliconeCubes)
        if (c && !c->gameObject().destroyed() && c->Color() == color) return c.get();
    return nullptr;
}

}  // namespace silicone
