#include "platform/physics/BulletWorld.h"

namespace eng {

namespace {

bool HasResponse(const btBroadphaseProxy* p) {
    return static_cast<const btCollisionObject*>(p->m_clientObject)->hasContactResponse();
}

// Trigger pairs stay in the pair cache (so that triggers can find their candidates) but skip the
// solver's narrow phase: their overlap is tested on demand.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    if (!HasResponse(pair.m_pProxy0) || !HasResponse(pair.m_pProxy1)) return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace

int PhysicsMaskFor(int group) {
    switch (group) {
        case kGroupDynamic:
            return kGroupDynamic | kGroupKinematic | kGroupStatic | kGroupStaticTrigger | kGroupBodyTrigger |
                   kGroupQuery;
        case kGroupKinematic:
            return kGroupDynamic | kGroupStaticTrigger | kGroupBodyTrigger | kGroupQuery;
        case kGroupStatic:
            return kGroupDynamic | kGroupBodyTrigger | kGroupQuery;
        case kGroupStaticTrigger:
            return kGroupDynamic | kGroupKinematic | kGroupBodyTrigger | kGroupQuery;
        case kGroupBodyTrigger:
            return kGroupDynamic | kGroupKinematic | kGroupStatic | kGroupStaticTrigger | kGroupBodyTrigger |
                   kGroupQuery;
        default:
            return 0;
    }
}

BulletWorld::BulletWorld()
    : config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get())) {
    dispatcher_->setNearCallback(&NearCallback);
    // Sleeping objects and static ones keep their boxes; whoever moves them updates them.
    world_->setForceUpdateAllAabbs(false);
    world_->setGravity(btVector3(0, -9.81f, 0));
    // A body at rest sleeps after half a second (Bullet's default of two seconds keeps slow
    // settling objects awake far longer than a player would expect).
    gDeactivationTime = 0.5f;
}

BulletWorld::~BulletWorld() {
    // Objects belong to their owners, who remove them first; anything left is only detached here.
    for (int i = world_->getNumCollisionObjects() - 1; i >= 0; --i)
        world_->removeCollisionObject(world_->getCollisionObjectArray()[i]);
}

void BulletWorld::RefreshPairs() {
    world_->updateAabbs();
    world_->getBroadphase()->calculateOverlappingPairs(world_->getDispatcher());
}

}  // namespace eng
