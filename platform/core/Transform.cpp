/*
 * Keeps an object's local position, rotation and scale and derives its world values from the chain
 * of parents. The hierarchy lives in the game objects, so walks up and down go through them. Local
 * setters write a value and call Touched, which raises a version number through the subtree; the
 * matrix, rotation and scale getters recompute only when their cached version differs. World
 * setters convert into the parent's space and end in the local setters, while SetParent moves
 * ownership between lists and writes the local fields directly.
 */
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/SceneGraph.h"
#include "platform/scene.h"

namespace eng {

Transform* Transform::parent() const {
    GameObject* p = gameObject_.parent();
    return p ? &p->transform() : nullptr;
}

int Transform::childCount() const { return static_cast<int>(gameObject_.children().size()); }

Transform* Transform::GetChild(int index) const {
    auto& ch = gameObject_.children();
    if (index < 0 || index >= static_cast<int>(ch.size())) return nullptr;
    return &ch[index]->transform();
}

// Descendants are raised too, because a cache checks only its own transform's version: without the
// recursion a child would keep its old world matrix after its parent moved.
void Transform::Touched() {
    ++version_;
    for (auto& c : gameObject_.children()) c->transform().Touched();
}

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    Touched();
}
void Transform::SetLocalRotation(const Quaternion& q) {
    localRotation_ = glm::normalize(q);
    Touched();
}
void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    Touched();
}

Matrix4 Transform::localToWorldMatrix() const {
    if (worldVersion_ == version_) return world_;
    // Applies scale first, then rotation, then translation. With scale 2, no rotation and position
    // (3, 0, 0), the local point (1, 0, 0) lands at x = 5 in the parent's space.
    Matrix4 local = glm::translate(Matrix4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                    glm::scale(Matrix4(1.0f), localScale_);
    world_ = parent() ? parent()->localToWorldMatrix() * local : local;
    worldVersion_ = version_;
    return world_;
}

Matrix4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vector3 Transform::position() const {
    // The parent's full matrix applies here; this transform's own rotation and scale cannot move
    // its origin.
    if (const Transform* p = parent()) return p->TransformPoint(localPosition_);
    return localPosition_;
}

Quaternion Transform::rotation() const {
    if (rotationVersion_ == version_) return worldRotation_;
    const Transform* p = parent();
    worldRotation_ = p ? p->rotation() * localRotation_ : localRotation_;
    rotationVersion_ = version_;
    return worldRotation_;
}

Vector3 Transform::lossyScale() const {
    if (scaleVersion_ == version_) return worldScale_;
    const Transform* p = parent();
    // Multiplies axis by axis and ignores rotation, so under a turned parent with uneven scale it
    // only approximates what the matrix does.
    worldScale_ = p ? p->lossyScale() * localScale_ : localScale_;
    scaleVersion_ = version_;
    return worldScale_;
}

void Transform::SetPosition(const Vector3& p) {
    if (const Transform* par = parent()) SetLocalPosition(par->InverseTransformPoint(p));
    else SetLocalPosition(p);
}

void Transform::SetRotation(const Quaternion& q) {
    // Cancels the parent's rotation, so that parent times local gives q again in rotation().
    if (const Transform* par = parent()) SetLocalRotation(glm::inverse(par->rotation()) * q);
    else SetLocalRotation(q);
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    return Vector3(localToWorldMatrix() * Vector4(p, 1.0f));
}
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return Vector3(worldToLocalMatrix() * Vector4(p, 1.0f));
}
Vector3 Transform::TransformDirection(const Vector3& d) const { return rotation() * d; }

void Transform::Rotate(const Vector3& eulerDegrees) {
    SetLocalRotation(localRotation_ * QuaternionFromEuler(eulerDegrees));
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    Vector3 dir = target - position();
    if (glm::length(dir) < 1e-6f) return;
    dir = glm::normalize(dir);
    // quatLookAt looks down -Z; our forward is +Z.
    SetRotation(glm::quatLookAtLH(dir, worldUp));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject& go = gameObject_;
    GameObject* np = newParent ? &newParent->gameObject() : nullptr;
    if (np == go.parent_) return;
    for (GameObject* a = np; a; a = a->parent_)
        if (a == &go) return;  // would make a cycle
    // World values must be read before the move, while parent() still gives the old parent.
    const Vector3 wp = position();
    const Quaternion wr = rotation();
    const Vector3 ws = lossyScale();

    // Holds ownership between the two lists; erasing the entry without it would destroy the object
    // being moved.
    std::unique_ptr<GameObject> self;
    auto take = [&](std::vector<std::unique_ptr<GameObject>>& v) {
        for (auto it = v.begin(); it != v.end(); ++it)
            if (it->get() == &go) {
                self = std::move(*it);
                v.erase(it);
                return;
            }
    };
    if (go.parent_) take(go.parent_->children_);
    else if (go.scene_) take(go.scene_->roots_);
    if (!self) return;

    // A new root stays in its scene; one leaving the staging holder (no scene) joins the active scene.
    Scene* targetScene = np ? np->scene_ : go.scene_;
    if (!targetScene && !np)
        if (Engine* e = Engine::TryCurrent()) targetScene = e->scenes.GetActiveScene();
    go.parent_ = np;
    if (np) np->children_.push_back(std::move(self));
    else if (targetScene) targetScene->roots_.push_back(std::move(self));
    go.SetSceneRecursive(targetScene);

    if (worldPositionStays) {
        if (Transform* p = parent()) {
            localPosition_ = p->InverseTransformPoint(wp);
            localRotation_ = glm::normalize(glm::inverse(p->rotation()) * wr);
            const Vector3 ps = p->lossyScale();
            // Divides out the parent's scale: world 6 under a parent of 2 gives local 3. An axis
            // the parent flattens to 0 gets 0 instead of a division by zero.
            localScale_ = Vector3(ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0, ps.z != 0 ? ws.z / ps.z : 0);
        } else {
            localPosition_ = wp;
            localRotation_ = wr;
            localScale_ = ws;
        }
    }
    // Needed even when the local values stay as they were, since the new parent changes the world
    // values of the whole subtree.
    Touched();
    go.UpdateActiveInHierarchy(np ? np->activeInHierarchy_ : (go.scene_ != nullptr && !go.scene_->unloading_));
}

int Transform::GetSiblingIndex() const {
    const GameObject& go = gameObject_;
    const auto& v = go.parent_ ? go.parent_->children_ : (go.scene_ ? go.scene_->roots_ : go.children_);
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i].get() == &go) return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    GameObject& go = gameObject_;
    auto* v = go.parent_ ? &go.parent_->children_ : (go.scene_ ? &go.scene_->roots_ : nullptr);
    if (!v) return;
    const int cur = GetSiblingIndex();
    // The index is the final position, counted after removal: moving A to 2 in A B C D leaves B C
    // D, then B C A D. Clamping to the last slot is what lets SetAsLastSibling pass a huge number.
    index = std::max(0, std::min(index, static_cast<int>(v->size()) - 1));
    if (cur == index) return;
    auto self = std::move((*v)[cur]);
    v->erase(v->begin() + cur);
    v->insert(v->begin() + index, std::move(self));
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

// Walks one child level per path part, taking the first child of that name: "a/b" finds b under a.
// An empty path returns this transform, and a missing part gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (auto& c : cur->gameObject_.children())
            if (c->name() == part) {
                next = &c->transform();
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

}  // namespace eng
