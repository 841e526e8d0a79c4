// Lays out the row of colour cubes in their slots, makes replacement cubes and the white cube, and
// removes them all.
#pragma once

#include <vector>

#include "platform/assets.h"
#include "platform/math.h"
#include "platform/scene.h"

namespace eng {
class Prefab;  // platform/prefab.h, in the files that make templates
}

namespace silicone {

// A forward declaration is enough here because the class is named only in pointers and Refs.
// SiliconeCube.h declares this controller the same way, so neither header has to include the
// other.
class SiliconeCube;

class SiliconeCubesController final : public eng::Component {
    ENG_COMPONENT(SiliconeCubesController, eng::Component)
public:
    template <class B>
    static void Reflect(B& t);

    SiliconeCube* WhiteSilicone() const;
    // This getter and the three below return the live vectors, not copies. A loop over one of them
    // must not add or remove elements on the way, or its iterators may dangle.
    const std::vector<eng::Ref<SiliconeCube>>& SiliconeCubes() const { return _siliconeCubes; }
    const std::vector<eng::Ref<eng::Transform>>& CubesPoints() const { return _cubesPoints; }
    const std::vector<eng::Ref<eng::Transform>>& AbsorptionPoint() const { return _absorptionPoint; }
    const std::vector<eng::Ref<eng::Transform>>& MoveEndPointsForMachine() const {
        return _moveEndPointsForMachine;
    }
    bool IsTutorialDone() const { return _isTutorialDone; }

    // The list is taken by value, so work on it here leaves the caller's list as it was.
    void GenerateAllCubes(std::vector<eng::Color> colors);
    void RespawnCube(int point, bool isWhiteSilicone);
    void ShowWhiteSilicone();
    void RemoveAllCubes();
    SiliconeCube* GetSiliconeCube(eng::Color color) const;
    void RemoveCube(eng::Color color) { (void)color; }
    // Sets the same flag as SetTutorialDone(true), so a later SetTutorialDone(false) would hold
    // replacements back again.
    void OnGameOver() { _isTutorialDone = true; }
    // The level tutorial holds replacements back while it leads the recipe (false), until game over.
    void SetTutorialDone(bool isDone) { _isTutorialDone = isDone; }

private:
    // The parent is a reference and cannot be null, so a Ref to a slot has to be known to be set
    // before it is dereferenced for this call.
    SiliconeCube* MakeCube(const eng::Asset<eng::Prefab>& prefab, eng::Transform& parent);

    eng::Asset<eng::Prefab> _cubePrefab;
    eng::Asset<eng::Prefab> _cubePrefabBig;
    eng::Ref<eng::Transform> _whitePoint;
    std::vector<eng::Ref<eng::Transform>> _cubesPoints;
    std::vector<eng::Ref<eng::Transform>> _moveEndPointsForMachine;
    std::vector<eng::Ref<eng::Transform>> _absorptionPoint;
    eng::Ref<SiliconeCube> _whiteSilicone;
    std::vector<eng::Ref<SiliconeCube>> _siliconeCubes;
    std::vector<eng::Color> _colors;
    // Starts true, so without a tutorial that clears it replacements are not held back.
    bool _isTutorialDone = true;
};

// Defined in the header because it must be instantiated for whichever builder type B is passed in.
template <class B>
void SiliconeCubesController::Reflect(B& t) {
    using C = SiliconeCubesController;
    t.Field("_cubePrefab", &C::_cubePrefab);
    t.Field("_cubePrefabBig", &C::_cubePrefabBig);
    t.Field("_whitePoint", &C::_whitePoint);
    t.Field("_cubesPoints", &C::_cubesPoints);
    t.Field("_moveEndPointsForMachine", &C::_moveEndPointsForMachine);
    t.Field("_absorptionPoint", &C::_absorptionPoint);
    t.Field("_whiteSilicone", &C::_whiteSilicone);
    t.Field("_siliconeCubes", &C::_siliconeCubes);
    t.Field("_colors", &C::_colors);
    t.Field("_isTutorialDone", &C::_isTutorialDone);
}

}  // namespace silicone
