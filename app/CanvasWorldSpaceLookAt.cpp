#include "app/CanvasWorldSpaceLookAt.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/codecs.h"

namespace silicone {

ENG_REGISTER(CanvasWorldSpaceLookAt)

void CanvasWorldSpaceLookAt::Awake() {
    if (!cam) cam = eng::Camera::main();
}

void CanvasWorldSpaceLookAt::Update() {
    const eng::Camera* c = cam.get();
    if (!c) return;
    eng::Transform& t = transform();
    // A canvas is read from behind its forward axis, so that axis runs from the camera through the
    // label: the face turns to the camera and the text reads the right way round.
    const eng::Vector3 d = t.position() - c->transform().position();
    if (glm::length(d) < kMinDistance) {
        t.SetRotation(eng::QuaternionIdentity());
        return;
    }
    const eng::Vector3 dir = glm::normalize(d);
    // Upright on the screen: the camera's up, unless the label sits straight along it.
    eng::Vector3 up = c->transform().up();
    if (std::abs(glm::dot(dir, up)) > 0.9999f) up = c->transform().forward();
    t.SetRotation(glm::quatLookAtLH(dir, up));
}

}  // namespace silicone
