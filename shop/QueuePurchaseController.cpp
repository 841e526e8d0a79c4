/*
 * Reveals a bought place by switching its objects over and growing the floor mesh from zero to the
 * scale it had at Awake.
 */
#include "shop/QueuePurchaseController.h"

#include "platform/codecs.h"

namespace silicone {

ENG_REGISTER(QueuePurchaseController)

void QueuePurchaseController::Awake() {
    // Must be read before QueueActive sets the scale to zero, or there would be no size to grow
    // back to.
    if (eng::Renderer* mesh = QueueMesh.get()) meshScale_ = mesh->transform().localScale();
}

void QueuePurchaseController::QueueActive() {
    if (eng::Renderer* mesh = QueueMesh.get()) {
        mesh->SetEnabled(true);
        eng::Transform& tr = mesh->transform();
        // A repeated call starts the growth over; two live tweens would both write the scale.
        growTween_.Kill();
        tr.SetLocalScale(eng::Vector3(0.0f));
        growTween_ = eng::Tweens::Scale(tr, meshScale_, kGrowTime);
    }
    if (eng::GameObject* canvas = BuyCanvas.get()) canvas->SetActive(false);
    if (eng::GameObject* target = QueueTarget.get()) target->SetActive(true);
    if (eng::GameObject* next = NextArea.get()) next->SetActive(true);
}

}  // namespace silicone
