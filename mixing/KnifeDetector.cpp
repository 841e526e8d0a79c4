/*
 * Hands each press to GameManager's static machine action, which CubeToMachine listens to.
 */
#include "mixing/KnifeDetector.h"

#include "mixing/GameManager.h"
#include "platform/codecs.h"

namespace silicone {

ENG_REGISTER(KnifeDetector)

void KnifeDetector::OnMouseDown() {
    GameManager::OnMouseDownMachine.Invoke(machineID);
}

}  // namespace silicone
