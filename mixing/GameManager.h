// Runs the play of the game scene: turns taps on cubes, machines, customers, products and the bin
// into play, drives the machines, the cube row and the outlets, and the machine and silicone sounds.
#pragma once

#include <cstdint>
#include <vector>

#include "app/SharedManager.h"
#include "app/Stage2Link.h"
#include "platform/audio.h"
#include "platform/math.h"
#include "platform/scene.h"
#include "platform/schedule.h"
#include "platform/tween.h"

namespace silicone {

class ColorMixer;
class ProductCustomer;
class RollingMachine;
class SiliconeCube;
class SiliconeCubesController;
class TrashController;
class TwistOutPut;

class GameManager final : public SharedManager<GameManager> {
    ENG_COMPONENT(GameManager, SharedManager<GameManager>)
public:
    template <class B>
    static void Reflect(B& t);

    // Taps reach the play through these; each handler list runs in order of subscription.
    static inline eng::Action<int32_t> OnMouseDownMachine;
    static inline eng::Action<SiliconeCube*> OnMouseDownColorCube;
    static inline eng::Action<ProductCustomer*> OnMouseDownCustomer;
    static inline eng::Action<TwistOutPut*> OnMouseDownProduct;
    static inline eng::Action<TrashController*> OnMouseDownTrash;
    // The second shop stage (raised by the colour purchases).
    static inline eng::Action<>& Stage2Caller = Stage2Link::Stage2Caller;

    std::vector<eng::Color> cubeColors;

    // Entries of the machine list, absent ones included.
    size_t MachineCount() const { return _rollingMachine.size(); }
    // Machine by number; null when out of range or gone.
    RollingMachine* Machine(int32_t machineID) const;
    // A machine takes part in play while its component is enabled on an active object.
    static bool IsActive(const RollingMachine* machine);
    // An active machine with no silicone, none coming in and no product waiting takes the white cube.
    static bool AcceptsWhiteSilicone(const RollingMachine* machine);
    SiliconeCube* CurrentCube() const;
    TwistOutPut* CurrentProduct() const;
    RollingMachine* CurrentRollingMachine() const;
    ColorMixer* Mixer() const;
    SiliconeCubesController* CubesController() const;

    // Shop mode.
    void Initialize(int32_t machineID) { StartGame(machineID); }
    void StartGame(int32_t machineID);
    void CubeToMachine(int32_t machineID);
    void OnDownCube(SiliconeCube* cube);
    void OnDownProduct(TwistOutPut* product);
    void SiliconeToCharacter(ProductCustomer* character);
    void ProductToTrash(TrashController* trash);
    void OnColorCubeFall(eng::Color color, int32_t machineID);
    void OnBigSiliconeFall(int32_t machineID);
    void CreateCubes(int32_t machineID);
    void OnKnifeEnd(int32_t machineID);
    void OnTwistEnd();
    void OnOutPutServed(int32_t machineID);
    void OnRollingStopped();

    // Sounds.
    void PlayMachineSound();
    void StopMachineSound(float stopTime);
    void PlaySiliconeSound();
    void StopSiliconeSound();
    void StopSiliconeSoundDelayed();
    void SmallCubeSound();
    void BigCubeSound();

    // Level mode.
    void OnClearSilicone(int32_t machineID);
    void OnRestoringFinished(int32_t machineID);
    void OnNextClick(int32_t machineID);
    void OnGetRewardButtonPressed();
    void OnFullRestartBtnClick();
    void OnMainMenuPressed();
    void TwistPunchScale(int32_t machineID);
    bool IsTutorial() const { return false; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void FadeSilicone(float volume, float duration);
    void PunchOutlet(RollingMachine& machine, bool killFirst);
    static void SetHighlight(RollingMachine* machine, bool on);

    std::vector<eng::Ref<RollingMachine>> _rollingMachine;
    eng::Ref<ColorMixer> _colorMixer;
    eng::Ref<SiliconeCubesController> _siliconeCubesController;
    // The level-mode knife (KnifeSystem); reached through KnifeLink.
    eng::Ref<eng::Component> _knifeSystem;
    eng::Ref<eng::AudioSource> _machineAS;
    eng::Ref<eng::AudioSource> _siliconeAS;
    eng::Tween _siliconeTN;
    eng::Ref<SiliconeCube> currentCube;
    // The customer (CharacterControllerGame) last tapped.
    eng::Ref<eng::Component> currentCharacter;
    eng::Ref<RollingMachine> currentRollingMachine;
    eng::Ref<TwistOutPut> currentProduct;
    bool subscribed_ = false;
};

template <class B>
void GameManager::Reflect(B& t) {
    using G = GameManager;
    t.Field("_rollingMachine", &G::_rollingMachine);
    t.Field("_colorMixer", &G::_colorMixer);
    t.Field("_siliconeCubesController", &G::_siliconeCubesController);
    t.Field("_knifeSystem", &G::_knifeSystem);
    t.Field("cubeColors", &G::cubeColors);
    t.Field("_machineAS", &G::_machineAS);
    t.Field("_siliconeAS", &G::_siliconeAS);
    t.Property(
        "_siliconeTN", [](const G& g) { return g._siliconeTN.IsActive(); }, [](G&, bool) {});
    t.Field("currentCube", &G::currentCube);
    t.Field("currentCharacter", &G::currentCharacter);
    t.Field("currentRollingMachine", &G::currentRollingMachine);
    t.Field("currentProduct", &G::currentProduct);
    t.Method("StopSiliconeSoundDelayed", &G::StopSiliconeSoundDelayed);
    t.Method("OnGetRewardButtonPressed", &G::OnGetRewardButtonPressed);
    t.Method("OnFullRestartBtnClick", &G::OnFullRestartBtnClick);
    t.Method("OnMainMenuPressed", &G::OnMainMenuPressed);
}

}  // namespace silicone
