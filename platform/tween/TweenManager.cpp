// The tween pool and its frame step.
#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/tween/TweenSlot.h"

namespace eng {

namespace {

// Slots sit in separately allocated chunks of 1024, so a TweenSlot reference stays good when
// chunks_ grows. That matters because user code run for one tween may start others while a
// reference to the first is still held.
constexpr uint32_t kChunkBits = 10;
constexpr uint32_t kChunkSize = 1u << kChunkBits;

// Live managers by id; ids are never reused, so a handle from a dead engine resolves to nothing.
struct ManagerEntry {
    uint32_t id;
    TweenManager* manager;
};
// The list is built on the first call, so registering a manager does not depend on the
// initialisation order of globals in different source files.
std::vector<ManagerEntry>& Managers() {
    static std::vector<ManagerEntry> list;
    return list;
}
uint32_t g_nextManagerId = 1;
// One-entry cache for the usual case of a single running engine. Of compares the engine, FromId
// compares the manager's id, and the destructor clears both pointers so that neither can hand out
// a destroyed manager.
Engine* g_cachedEngine = nullptr;
TweenManager* g_cachedManager = nullptr;

// Bit i of axes takes component i from value, and the rest stay as in current. With axes 0b0010,
// current (1, 2, 3, 4) and value (9, 9, 9, 9) give (1, 9, 3, 4).
Vector4 Merge(const Vector4& current, const Vector4& value, uint8_t axes) {
    Vector4 out = current;
    for (int i = 0; i < 4; ++i)
        if (axes & (1u << i)) out[i] = value[i];
    return out;
}

// std::round takes halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
Vector4 Snap(const Vector4& v) {
    return {std::round(v.x), std::round(v.y), std::round(v.z), std::round(v.w)};
}

// Euler change the short way round on each axis, as the engine world's Fast mode does.
Vector3 ShortestChange(const Vector3& start, Vector3 end) {
    // Ends above 360 are folded first. From 350 to 370 the end becomes 10, the plain change is
    // -340, and the loop below turns that into +20.
    for (int i = 0; i < 3; ++i)
        if (end[i] > 360.0f) end[i] = std::fmod(end[i], 360.0f);
    Vector3 change = end - start;
    for (int i = 0; i < 3; ++i) {
        const float a = std::fabs(change[i]);
        // A change of more than half a turn goes the other way: 270 becomes -90 and -270 becomes
        // 90. Exactly 180 keeps its sign.
        if (a > 180.0f) change[i] = change[i] > 0.0f ? -(360.0f - a) : 360.0f - a;
    }
    return change;
}

}  // namespace

// ---- lifetime ---------------------------------------------------------------------------------

TweenManager::TweenManager(Engine& engine) : engine_(engine), id_(g_nextManagerId++) {
    Managers().push_back({id_, this});
}

TweenManager::~TweenManager() {
    auto& list = Managers();
    list.erase(
        std::remove_if(list.begin(), list.end(), [this](const ManagerEntry& e) { return e.manager == this; }),
        list.end());
    if (g_cachedManager == this) {
        g_cachedManager = nullptr;
        g_cachedEngine = nullptr;
    }
}

// Adds the manager to the engine on first use. The engine is handed ownership, so callers get a
// reference and must not delete it.
TweenManager& TweenManager::Of(Engine& engine) {
    if (g_cachedEngine == &engine && g_cachedManager) return *g_cachedManager;
    TweenManager* m = engine.GetSystem<TweenManager>();
    if (!m) m = engine.AddSystem(std::make_unique<TweenManager>(engine));
    g_cachedEngine = &engine;
    g_cachedManager = m;
    return *m;
}

TweenManager& TweenManager::Current() {
    return Of(Engine::Current());
}

TweenManager* TweenManager::FromId(uint32_t id) {
    if (g_cachedManager && g_cachedManager->id_ == id) return g_cachedManager;
    for (const auto& e : Managers())
        if (e.id == id) return e.manager;
    return nullptr;
}

TweenSlot& TweenManager::SlotAt(uint32_t index) const {
    // The high bits choose the chunk and the low ten bits the entry: index 2500 is chunk 2, entry
    // 452. There is no range check, so the index must be below slotCount_.
    return chunks_[index >> kChunkBits][index & (kChunkSize - 1)];
}

// Turns a handle into its slot, or null once the tween has ended. Die raises the slot's
// generation, so an old handle fails here even after the slot has been given to a new tween.
// Generation 0 stands for no tween.
TweenSlot* TweenManager::Resolve(const Tween& h) const {
    if (h.generation_ == 0 || h.index_ >= slotCount_) return nullptr;
    TweenSlot& s = SlotAt(h.index_);
    return (s.state == TweenState::Live && s.generation == h.generation_) ? &s : nullptr;
}

// Takes the most recently freed slot, or else a new one at the end. A chunk is added when
// slotCount_ reaches a multiple of 1024: at 1024 the shift gives 1, which equals the size of a
// one-chunk list. The slot returned still holds its previous contents, which Start overwrites.
uint32_t TweenManager::Allocate() {
    if (!free_.empty()) {
        const uint32_t i = free_.back();
        free_.pop_back();
        return i;
    }
    if ((slotCount_ >> kChunkBits) >= chunks_.size())
        chunks_.push_back(std::make_unique<TweenSlot[]>(kChunkSize));
    return slotCount_++;
}

// ---- liveness ---------------------------------------------------------------------------------

bool TweenManager::OwnerGone(const TweenSlot& s) {
    // An owner id with generation 0 means the tween was started without an owner, so there is
    // nothing to lose.
    if (s.owner.generation == 0) return false;
    const Object* owner = Object::Lookup(s.owner);
    return !owner || static_cast<const Component*>(owner)->destroyed();
}

// Tests the owner and the target, but not the ancestors of their game objects; AliveForCallback
// adds those. The target is looked up by id, so a freed object gives null instead of a dangling
// pointer.
bool TweenManager::Alive(const TweenSlot& s) const {
    if (OwnerGone(s)) return false;
    if (s.targetKind == TargetKind::None) return true;
    Object* o = Object::Lookup(s.target);
    if (!o) return false;
    switch (s.targetKind) {
        case TargetKind::GameObject:
            return !static_cast<GameObject*>(o)->destroyed();
        case TargetKind::Transform:
            return !static_cast<Transform*>(o)->gameObject().destroyed();
        case TargetKind::Component:
            return !static_cast<Component*>(o)->gameObject().destroyed();
        default:
            return true;
    }
}

// Before user code runs: also no ancestor may be waiting to be destroyed.
bool TweenManager::AliveForCallback(const TweenSlot& s) const {
    if (!Alive(s)) return false;
    // Alive has just found the owner, so this lookup needs no null test. The walk goes from the
    // owner's own game object up to the root.
    if (s.owner.generation != 0)
        for (const GameObject* go = &static_cast<const Component*>(Object::Lookup(s.owner))->gameObject(); go;
             go = go->parent())
            if (go->destroyed()) return false;
    Object* o = Object::Lookup(s.target);
    const GameObject* go = nullptr;
    switch (s.targetKind) {
        case TargetKind::GameObject:
            go = static_cast<GameObject*>(o);
            break;
        case TargetKind::Transform:
            go = &static_cast<Transform*>(o)->gameObject();
            break;
        case TargetKind::Component:
            go = &static_cast<Component*>(o)->gameObject();
            break;
        default:
            // A tween with no target, or with one outside the game object tree, has no ancestors
            // to check. The first kind gets here with o null, so o must not be used.
            return true;
    }
    for (; go; go = go->parent())
        if (go->destroyed()) return false;
    return true;
}

// ---- starting ---------------------------------------------------------------------------------

Tween TweenManager::Start(Params&& p) {
    // The slot may be a reused one, so each setting is written anew below. The generation is left
    // alone, because it is what tells this tween's handles from those of earlier users of the
    // slot.
    const uint32_t index = Allocate();
    TweenSlot& s = SlotAt(index);
    s.state = TweenState::Live;
    s.kind = p.kind;
    s.channel = p.channel;
    s.ease = Ease::Unset;
    s.easeParam = -1.0f;
    s.easePeriod = 0.0f;
    s.useCurve = false;
    s.unscaled = false;
    s.started = false;
    s.atOnce = false;
    s.relative = false;
    s.snapping = p.snapping;
    s.fadeOut = p.fadeOut;
    s.hasFrom = p.hasFrom;
    s.axes = p.axes;
    s.dims = static_cast<uint8_t>(std::clamp(p.dims, 1, 4));
    s.rotateMode = p.rotateMode;
    s.pathType = p.pathType;
    s.resolution = std::max(1, p.resolution);
    s.delay = 0.0f;
    // Negative, infinite and NaN durations become 0, which puts the tween on the apply-at-once
    // path at the end of this method.
    s.duration = std::isfinite(p.duration) ? std::max(0.0f, p.duration) : 0.0f;
    // A tween started inside a completion callback begins with the time by which the finished one
    // overshot its end, so chained tweens do not drift by part of a frame at each link.
    s.elapsed = carrying_ ? carry_ : 0.0f;
    s.from = p.from;
    s.to = p.to;
    // The requested end is kept apart from s.to because Startup overwrites s.to and may run again
    // after Rearm. A relative 3 from 2 gives 5 both times; adding to the previous result would
    // give 7.
    s.given = p.to;
    s.power = p.power;
    s.count = p.count;
    s.elasticity = p.elasticity;
    s.getter = std::move(p.getter);
    s.setter = std::move(p.setter);
    s.onComplete = std::move(p.onComplete);
    s.points.clear();
    if (s.kind == TweenKind::Path) s.points.push_back(Vector3(0.0f));  // the start, read when it starts
    s.points.insert(s.points.end(), p.points.begin(), p.points.end());

    s.owner = nextOwner_;
    nextOwner_ = {};  // user code run below starts its own tweens unowned
    s.target = {};
    // match is the id that KillTarget and IsTweening compare. For a Transform it is the id of its
    // game object, so either of the two finds the tween; other targets match under their own id.
    s.match = {};
    s.targetKind = TargetKind::None;
    if (const Object* o = p.target) {
        s.target = o->id();
        s.match = o->id();
        if (dynamic_cast<const GameObject*>(o)) {
            s.targetKind = TargetKind::GameObject;
        } else if (auto* tr = dynamic_cast<const Transform*>(o)) {
            s.targetKind = TargetKind::Transform;
            s.match = tr->gameObject().id();
        } else if (dynamic_cast<const Component*>(o)) {
            s.targetKind = TargetKind::Component;
        } else {
            s.targetKind = TargetKind::Other;
        }
    }
    // The built-in channels read and write through a Transform. With any other target Startup and
    // ApplyAt return without touching a value.
    assert(s.channel == TweenChannel::Custom || s.targetKind == TargetKind::Transform);

    // Even a tween applied at once is listed, since Animate is what later finishes it and runs its
    // callback.
    active_.push_back(index);
    // The handle is made before user code runs. If the setter throws or kills the tween, the
    // generation moves on and this handle resolves to nothing.
    const Tween handle(id_, index, s.generation);
    // Duration 0 applies at once, in this call; the completion callback waits for the next step.
    if (s.duration <= 0.0f && s.kind != TweenKind::Delay && Alive(s)) {
        const Busy busy(*this);
        Object* o = Object::Lookup(s.target);
        if (engine_.Guard([&] {
                Startup(s, o);
                ApplyAt(s, o, 0.0f, true);
            }))
            s.atOnce = true;
        else
            Die(s);
    }
    return handle;
}

// Reads the start values (when the delay is over) and prepares the kind's tables.
void TweenManager::Startup(TweenSlot& s, Object* target) {
    s.started = true;
    Transform* tr = s.targetKind == TargetKind::Transform ? static_cast<Transform*>(target) : nullptr;
    auto read = [&]() -> Vector4 {
        switch (s.channel) {
            case TweenChannel::Position:
                return Vector4(tr->position(), 0.0f);
            case TweenChannel::LocalPosition:
                return Vector4(tr->localPosition(), 0.0f);
            case TweenChannel::LocalScale:
                return Vector4(tr->localScale(), 0.0f);
            case TweenChannel::Rotation:
                return Vector4(tr->eulerAngles(), 0.0f);
            case TweenChannel::LocalRotation:
                return Vector4(tr->localEulerAngles(), 0.0f);
            case TweenChannel::Custom:
                break;
        }
        return s.getter ? s.getter() : s.from;
    };
    // Nothing to read for a delay, nor for a Transform channel without its Transform; read() would
    // dereference a null tr.
    if ((s.channel != TweenChannel::Custom && !tr) || s.kind == TweenKind::Delay) return;

    switch (s.kind) {
        case TweenKind::Value: {
            if (!s.hasFrom) s.from = read();
            // Axes outside the mask get their start value as their end, so they stay still: from
            // (1, 2, 3), given (0, 5, 0) and only y selected, the end is (1, 5, 3). The relative
            // form adds all components.
            s.to = s.relative ? s.from + s.given : Merge(s.from, s.given, s.axes);
            break;
        }
        case TweenKind::Rotate: {
            const Vector3 given(s.given);
            // The axis-add modes keep the start as a quaternion and add a turn to it, so no Euler
            // angles are read back.
            if (s.rotateMode == RotateMode::LocalAxisAdd || s.rotateMode == RotateMode::WorldAxisAdd) {
                s.rotStart = s.channel == TweenChannel::Rotation ? tr->rotation() : tr->localRotation();
                s.to = Vector4(given, 0.0f);
            } else {
                s.from = read();
                const Vector3 start(s.from);
                Vector3 change;
                // FastBeyond360 keeps the full difference: 0 to 720 makes two turns, while the
                // short way folds 720 to 0 and does not move.
                if (s.relative || s.rotateMode == RotateMode::FastBeyond360)
                    change = s.relative ? given : given - start;
                else
                    change = ShortestChange(start, given);
                // For rotations s.to holds the change, not the end. ApplyAt scales it by the eased
                // time before adding it to the start.
                s.to = Vector4(change, 0.0f);
            }
            break;
        }
        case TweenKind::Punch:
            s.from = read();
            // The count works as a rate per second: 10 over 1.5 seconds gives 15 segments.
            // SegmentCount keeps the result between 2 and 10000.
            s.segments = tweenshape::SegmentCount(static_cast<float>(s.count), s.duration);
            break;
        case TweenKind::Shake:
            s.from = read();
            s.segments = tweenshape::SegmentCount(static_cast<float>(s.count), s.duration);
            // The random offsets are drawn here, once per Startup, so a tween that is put back and
            // started again shakes differently.
            tweenshape::BuildShake(s, engine_.random);
            break;
        case TweenKind::Jump:
            s.from = read();
            s.to = s.relative ? s.from + s.given : s.given;
            break;
        case TweenKind::Path:
            s.from = read();
            // Fills the place Start reserved at the front of the list. It has to come before
            // BuildPath, which measures the first leg from this point.
            if (!s.points.empty()) s.points[0] = Vector3(s.from);
            tweenshape::BuildPath(s);
            break;
        case TweenKind::Delay:
            break;
    }
}

// Writes the value at time (seconds since the delay); final writes the exact end.
void TweenManager::ApplyAt(TweenSlot& s, Object* target, float time, bool final) {
    if (s.kind == TweenKind::Delay) return;
    Transform* tr = s.targetKind == TargetKind::Transform ? static_cast<Transform*>(target) : nullptr;
    if (s.channel != TweenChannel::Custom && !tr) return;
    // Time 0 of a tween of no duration is its start (used to put it back).
    const float t01 = final ? 1.0f : (s.duration <= 0.0f ? 0.0f : std::clamp(time / s.duration, 0.0f, 1.0f));

    // Rotations return early: they are composed as quaternions, so the snapping and axis masks
    // below do not apply to them.
    if (s.kind == TweenKind::Rotate) {
        // The last write uses exactly 1, whatever the ease gives. A custom curve is still
        // evaluated, so it decides where the rotation ends.
        const float e = (final && !s.useCurve) ? 1.0f : s.Eased(t01);
        const Vector3 change = Vector3(s.to) * e;
        // The order of the products matters: start * change turns about the object's own axes,
        // change * start about the fixed outer ones.
        Quaternion q;
        if (s.rotateMode == RotateMode::LocalAxisAdd)
            q = s.rotStart * QuaternionFromEuler(change);
        else if (s.rotateMode == RotateMode::WorldAxisAdd)
            q = QuaternionFromEuler(change) * s.rotStart;
        else
            q = QuaternionFromEuler(Vector3(s.from) + change);
        if (s.channel == TweenChannel::Rotation)
            tr->SetRotation(q);
        else
            tr->SetLocalRotation(q);
        return;
    }

    Vector4 v;
    switch (s.kind) {
        case TweenKind::Value: {
            const float e = (final && !s.useCurve) ? 1.0f : s.Eased(t01);
            // Writing s.to itself avoids the rounding error that from + (to - from) may leave.
            v = (final && !s.useCurve) ? s.to : s.from + (s.to - s.from) * e;
            break;
        }
        case TweenKind::Punch:
            // A punch or shake ends where it began, so both its first and its last write are the
            // start value.
            v = final || t01 <= 0.0f ? s.from : s.from + Vector4(tweenshape::Punch(s, time), 0.0f);
            break;
        case TweenKind::Shake:
            // Time 0 must not reach Shake when the duration is 0, as can happen from Rearm: equal
            // segments would then have no length, and finding the current one would divide 0 by 0.
            v = final || t01 <= 0.0f ? s.from : s.from + Vector4(tweenshape::Shake(s, time), 0.0f);
            break;
        case TweenKind::Jump:
            v = final ? s.to : Vector4(tweenshape::Jump(s, s.Eased(t01)), 0.0f);
            break;
        case TweenKind::Path:
            // The end is the last waypoint itself, not a point found by distance along the path.
            v = Vector4(final ? (s.points.empty() ? Vector3(s.from) : s.points.back())
                              : tweenshape::PathPoint(s, s.Eased(t01)),
                        0.0f);
            break;
        default:
            return;
    }
    if (s.snapping) v = Snap(v);

    // True when some of the value's own axes are left out. With dims 3, a mask of 0b0111 covers
    // them all and is written directly, while 0b0010 is partial. The other axes are then read
    // again at each write, so another tween can move them at the same time.
    const bool partial = (s.axes & 0xF) != 0xF && s.axes != ((1u << s.dims) - 1);
    switch (s.channel) {
        case TweenChannel::Position:
            tr->SetPosition(Vector3(partial ? Merge(Vector4(tr->position(), 0.0f), v, s.axes) : v));
            break;
        case TweenChannel::LocalPosition:
            tr->SetLocalPosition(Vector3(partial ? Merge(Vector4(tr->localPosition(), 0.0f), v, s.axes) : v));
            break;
        case TweenChannel::LocalScale:
            tr->SetLocalScale(Vector3(partial ? Merge(Vector4(tr->localScale(), 0.0f), v, s.axes) : v));
            break;
        case TweenChannel::Custom:
            if (!s.setter) break;
            // Without a getter the current value is unknown, so the setter receives the whole
            // computed vector.
            if (partial && s.getter)
                s.setter(Merge(s.getter(), v, s.axes));
            else
                s.setter(v);
            break;
        default:
            break;
    }
}

// ---- ending -----------------------------------------------------------------------------------

void TweenManager::Die(TweenSlot& s) {
    s.state = TweenState::Dead;
    // Makes existing handles to this tween stale at once. When the counter wraps, 0 is skipped
    // because Resolve takes it to mean no tween.
    if (++s.generation == 0) s.generation = 1;
    dirty_ = true;
    // Outside a step nothing of this slot is running: let its captures go now. The slot itself
    // returns to the pool at the next compaction.
    if (busy_ == 0) {
        // A setter may kill its own tween. Clearing it while it runs would destroy the function
        // being executed, so in that case Compact does the clearing.
        s.getter.reset();
        s.setter.reset();
        s.onComplete.reset();
    }
}

void TweenManager::Finish(TweenSlot& s, float leftover, bool runCallback) {
    // Moved out first, because the callback has to outlive Die, which may clear the slot's copy.
    TweenCallback cb = std::move(s.onComplete);
    s.onComplete.reset();
    const bool call = runCallback && cb && AliveForCallback(s);
    // The tween is dead before its callback runs, so a callback that kills or completes the same
    // tween finds nothing and cannot end it twice.
    Die(s);
    if (!call) return;
    const Busy busy(*this);
    // Finish can nest, since a callback may complete another tween. Restoring the previous pair
    // lets the outer callback go on starting tweens with its own leftover.
    const bool wasCarrying = carrying_;
    const float wasCarry = carry_;
    carrying_ = true;
    // If a tween of 1 second ends when its time reads 1.03, tweens started by the callback begin
    // 0.03 seconds in.
    carry_ = std::max(0.0f, leftover);
    engine_.Guard([&] { cb(); });
    carrying_ = wasCarrying;
    carry_ = wasCarry;
}

// Jumps to the end, skipping any remaining delay, then runs the callback. If the owner or target
// is gone, the tween just dies without one.
void TweenManager::CompleteSlot(TweenSlot& s) {
    if (s.state != TweenState::Live) return;
    if (!Alive(s)) {
        Die(s);
        return;
    }
    const Busy busy(*this);
    // A tween applied at once has already written its end value, so just the callback remains.
    if (!s.atOnce) {
        Object* o = Object::Lookup(s.target);
        if (!engine_.Guard([&] {
                // A tween still in its delay has not read its start yet. Relative ends, jumps and
                // punches need it before the last write.
                if (!s.started) Startup(s, o);
                ApplyAt(s, o, s.duration, true);
            })) {
            Die(s);
            return;
        }
    }
    // The setter may have killed this tween.
    if (s.state == TweenState::Live) Finish(s, 0.0f, true);
}

// A tween applied at once that is changed before its first step is put back and applied again.
void TweenManager::Rearm(TweenSlot& s) {
    if (!s.atOnce || s.state != TweenState::Live) return;
    const Busy busy(*this);
    // Linear time 0 gives every kind its exact start value.
    const Ease ease = s.ease;
    const bool useCurve = s.useCurve;
    // ApplyAt reads these settings from the slot, so they are swapped for one call and restored
    // afterwards, even if that call fails.
    s.ease = Ease::Linear;
    s.useCurve = false;
    Object* o = Object::Lookup(s.target);
    const bool ok = engine_.Guard([&] { ApplyAt(s, o, 0.0f, false); });
    s.ease = ease;
    s.useCurve = useCurve;
    s.atOnce = false;
    // Makes the next application read the start again, under the changed settings.
    s.started = false;
    if (!ok) {
        Die(s);
        return;
    }
    // Applied again now just when the tween still has no duration and no delay left to wait for.
    // With a new delay of 0.5 and 0 elapsed it stays at its start until Animate gets there.
    if (s.duration <= 0.0f && s.elapsed >= s.delay && Alive(s)) {
        if (engine_.Guard([&] {
                Startup(s, o);
                ApplyAt(s, o, 0.0f, true);
            }))
            s.atOnce = true;
        else
            Die(s);
    }
}

// ---- the frame step ---------------------------------------------------------------------------

void TweenManager::Animate(float dt, float unscaledDt) {
    const Busy busy(*this, true);
    // Tweens started during this step (by callbacks) are appended and wait for the next one.
    const size_t n = active_.size();
    for (size_t i = 0; i < n; ++i) {
        TweenSlot& s = SlotAt(active_[i]);
        if (s.state != TweenState::Live) continue;
        // An owner that is gone or waiting to be destroyed, or a freed target, ends the tween here.
        // A target only waiting to be destroyed (at the end of this frame) may still take values;
        // its callbacks are checked more closely in Finish.
        Object* o = nullptr;
        // The lookup also sets o, which is used below. For a tween without a target o stays null.
        if (OwnerGone(s) || (s.targetKind != TargetKind::None && !(o = Object::Lookup(s.target)))) {
            Die(s);
            continue;
        }
        // The value was written when the tween started, so this step just ends it, whatever time
        // has passed.
        if (s.atOnce) {
            Finish(s, 0.0f, true);
            continue;
        }
        s.elapsed += s.unscaled ? unscaledDt : dt;
        if (s.elapsed < s.delay) continue;
        const float time = s.elapsed - s.delay;
        const bool end = time >= s.duration;
        // Getters and setters are user code: one that throws is logged and ends its tween.
        if (!engine_.Guard([&] {
                if (!s.started) Startup(s, o);
                // On the last step the time is cut to the duration, and the excess goes to Finish
                // as leftover.
                ApplyAt(s, o, end ? s.duration : time, end);
            })) {
            Die(s);
            continue;
        }
        // The setter may have killed the tween, in which case its callback must not run.
        if (end && s.state == TweenState::Live) Finish(s, time - s.duration, true);
    }
}

// Drops dead entries and keeps the live ones in starting order, so among tweens of one value the
// latest still writes last. It moves entries of active_, so it must not run while Animate or
// ControlMatching is walking that list by position.
void TweenManager::Compact() {
    dirty_ = false;
    size_t w = 0;
    for (size_t r = 0; r < active_.size(); ++r) {
        const uint32_t index = active_[r];
        TweenSlot& s = SlotAt(index);
        if (s.state == TweenState::Live) {
            active_[w++] = index;
            continue;
        }
        // Slots go back to the pool together with the removal of their entry. Freed any earlier, a
        // slot could be reused while its old entry remained, and the new tween would be stepped
        // twice a frame.
        s.state = TweenState::Free;
        s.getter.reset();
        s.setter.reset();
        s.onComplete.reset();
        free_.push_back(index);
    }
    active_.resize(w);
}

// ---- control ----------------------------------------------------------------------------------

int TweenManager::ControlMatching(ObjectId match, bool all, bool complete) {
    const Busy busy(*this, true);
    int stopped = 0;
    // Only tweens that exist now: completions may start new ones (loops), which stay.
    const size_t n = active_.size();
    for (size_t i = 0; i < n; ++i) {
        TweenSlot& s = SlotAt(active_[i]);
        // The state is tested at each turn because completing one tween may run a callback that
        // kills a later one.
        if (s.state != TweenState::Live || (!all && !(s.match == match))) continue;
        // Counts each live match, including one whose target turns out to be gone and which
        // therefore ends without a callback.
        ++stopped;
        if (complete)
            CompleteSlot(s);
        else
            Die(s);
    }
    return stopped;
}

int TweenManager::KillTarget(const Object& target, bool complete) {
    ObjectId match = target.id();
    // Uses the same mapping as Start. Killing a game object thus also stops the tweens of its
    // Transform, but not those bound to its other components, which match under their own ids.
    if (auto* tr = dynamic_cast<const Transform*>(&target)) match = tr->gameObject().id();
    return ControlMatching(match, false, complete);
}

int TweenManager::CompleteTarget(const Object& target) {
    return KillTarget(target, true);
}
int TweenManager::KillAll(bool complete) {
    // The empty id is not compared, because the second argument selects every live tween.
    return ControlMatching({}, true, complete);
}
int TweenManager::CompleteAll() {
    return ControlMatching({}, true, true);
}

bool TweenManager::IsTweening(const Object& target) const {
    ObjectId match = target.id();
    if (auto* tr = dynamic_cast<const Transform*>(&target)) match = tr->gameObject().id();
    for (const uint32_t index : active_) {
        const TweenSlot& s = SlotAt(index);
        // Alive leaves out tweens whose target or owner has gone but which Animate has not yet
        // ended.
        if (s.state == TweenState::Live && s.match == match && Alive(s)) return true;
    }
    return false;
}

size_t TweenManager::ActiveCount() const {
    size_t n = 0;
    // Dead entries stay in active_ until Compact, so its size alone would be too high. Unlike
    // IsTweening, this does not look at targets, and a tween whose target is gone counts until it
    // is ended.
    for (const uint32_t index : active_) n += SlotAt(index).state == TweenState::Live ? 1 : 0;
    return n;
}

}  // namespace eng
