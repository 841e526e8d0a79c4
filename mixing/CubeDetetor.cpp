/*
 * Decides what happens to a cube that touches a machine's trigger volume. It looks for the cube on
 * the collider's object or its parents, checks whether the machine can take it at this moment, and
 * passes it to the handler for the zone type, or to the respawn handler when it is refused.
 */
#include "mixing/CubeDetetor.h"

#include "mixing/GameManager.h"
#include "mixing/RollingMachine.h"
#include "mixing/SiliconeCube.h"
#include "platform/codecs.h"

namespace silicone {

ENG_REGISTER(CubeDetetor)

void CubeDetetor::OnTriggerEnter(eng::Collider* other) {
    if (!other) return;
    SiliconeCube* cube = other->gameObject().GetComponentInParent<SiliconeCube>(true);
    if (!cube || !cube->ReactsTo(machineID)) return;
    GameManager* gm = GameManager::Instance();
    // With no game manager, or an ID outside its list, machine stays null and the cube is sent to
    // respawn.
    RollingMachine* machine = gm ? gm->Machine(machineID) : nullptr;
    // A machine takes colour cubes into its white silicone, and the white cube into an empty machine.
    const bool takes =
        machine && (cube->ID() < 0 ? GameManager::AcceptsWhiteSilicone(machine) : machine->HasWhiteSilicone());
    if (takes) {
        switch (_zoneType) {
            case ZoneType::SiliconeZone:
                cube->OnEnterSilizoneZone();
                break;
            case ZoneType::Color:
                cube->OnEnterColorZone(machineID);
                break;
            case ZoneType::Automove:
                cube->OnEnterMoveZone(_changeX, machineID, false);
                break;
            case ZoneType::Respawn:
            case ZoneType::OutScreenZone:
                break;
        }
    } else {
        cube->OnEnterRespawnZone();
    }
}

}  // namespace silicone
