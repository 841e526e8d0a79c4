// RAII ownership of a Bullet dynamics world, with the collision groups and the real-overlap test
// that trigger volumes use.
#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <type_traits>

namespace eng {

// Which objects may pair at all. Trigger pairs need a rigidbody on at least one side; solid pairs
// between two bodies that cannot move are never tested.
enum PhysicsGroup : int {
    kGroupDynamic = 1 << 0,
    kGroupKinematic = 1 << 1,
    kGroupStatic = 1 << 2,
    kGroupStaticTrigger = 1 << 3,
    kGroupBodyTrigger = 1 << 4,
    kGroupQuery = 1 << 5,  // raycasts
};
int PhysicsMaskFor(int group);

class BulletWorld {
public:
    BulletWorld();
    ~BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    btDiscreteDynamicsWorld& world() { return *world_; }
    const btDiscreteDynamicsWorld& world() const { return *world_; }

    // Calls touch(childIndexA, childIndexB) for every pair of shapes of a and b that truly overlap
    // (penetration, not bounding boxes). Child indices are -1 for objects without a compound shape.
    template <class F>
    void ForEachTouch(btCollisionObject* a, btCollisionObject* b, F&& touch);

    // After objects moved outside the step: their bounding boxes and the broadphase pairs.
    void RefreshPairs();

private:
    struct TouchCallback : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* a = nullptr;
        void (*fn)(void* ctx, int ia, int ib) = nullptr;
        void* ctx = nullptr;
        bool needsCollision(btBroadphaseProxy*) const override { return true; }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                                 const btCollisionObjectWrapper*, int, int index1) override {
            if (cp.getDistance() >= 0) return 0;  // touching within the margin is not inside
            if (w0->getCollisionObject() == a)
                fn(ctx, index0, index1);
            else
                fn(ctx, index1, index0);
            return 0;
        }
    };

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
};

template <class F>
void BulletWorld::ForEachTouch(btCollisionObject* a, btCollisionObject* b, F&& touch) {
    TouchCallback cb;
    cb.a = a;
    cb.ctx = &touch;
    cb.fn = [](void* ctx, int ia, int ib) { (*static_cast<std::remove_reference_t<F>*>(ctx))(ia, ib); };
    world_->contactPairTest(a, b, cb);
}

}  // namespace eng
