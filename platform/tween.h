// Tweens: values that change over time, bound to a target object and stepped once a frame (step 8).
//
//   eng::Tweens::Move(transform, {0, 2, 0}, 0.5f).SetEase(eng::Ease::InOutCubic).OnComplete([] { ... });
//
// A tween is a pure function of its normalised time and its ease. Its start values are read when it
// starts (after its delay). It dies silently with its target (no callback runs), and with its owner,
// the component that started it: game code starts tweens through Tweens::By(*this), so a callback,
// getter or setter capturing the component never runs once the component is gone. Handles are weak:
// controlling a finished tween does nothing. Starting, killing or completing tweens from a callback is
// safe; a completion callback that starts a new tween hands it the time left over from the step, so
// chained loops keep their pace.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine.h"
#include "platform/math.h"
#include "platform/scene.h"

namespace eng {

// ---- eases ------------------------------------------------------------------------------------

// Numbered as in the engine world's tween library, so designer data keeps its values. Unset (0)
// means the default ease, OutQuad.
enum class Ease : uint8_t {
    Unset = 0,
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};
constexpr Ease kDefaultEase = Ease::OutQuad;
constexpr float kDefaultBackOvershoot = 1.70158f;

// The eased value of t in 0..1 (Penner's formulas). Back uses overshootOrAmplitude as its overshoot
// (default 1.70158); elastic uses it as its amplitude (default 1, values below 1 count as 1) and
// period as its period (default 0.3, or 0.45 for InOut). A negative or zero value means the default.
float EvaluateEase(Ease ease, float t, float overshootOrAmplitude = -1.0f, float period = 0.0f);

// A keyframed curve (Hermite segments with in and out tangents, clamped outside its keys).
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    template <class B>
    static void Reflect(B& t) {
        t.Field("time", &Keyframe::time);
        t.Field("value", &Keyframe::value);
        t.Field("inTangent", &Keyframe::inTangent);
        t.Field("outTangent", &Keyframe::outTangent);
    }
};

class AnimationCurve {
public:
    std::vector<Keyframe> keys;  // sorted by time

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> k) : keys(std::move(k)) {}
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);  // flat tangents

    float Evaluate(float t) const;  // 0 without keys
    static float Evaluate(std::span<const Keyframe> keys, float t);

    template <class B>
    static void Reflect(B& t) {
        t.Field("keys", &AnimationCurve::keys);
    }
};

// ---- options ----------------------------------------------------------------------------------

// Numbered as in the engine world's tween library.
enum class RotateMode : uint8_t {
    Fast = 0,           // to absolute Euler angles, each axis the short way round
    FastBeyond360 = 1,  // to absolute Euler angles, straight from the current ones (may turn past 360)
    WorldAxisAdd = 2,   // by the given angles, added about the world axes
    LocalAxisAdd = 3,   // by the given angles, added about the object's own axes
};
enum class PathType : uint8_t { Linear = 0, CatmullRom = 1 };
// How a path would orient a follower that looks along it. Tweens here never turn the follower, so
// every mode gives the same positions; the value is kept for designer data.
enum class PathMode : uint8_t { Ignore = 0, Full3D = 1, TopDown2D = 2, Sidescroller2D = 3 };

// ---- callables --------------------------------------------------------------------------------

// A move-only callable kept in place when it fits (the usual lambda capturing a few pointers), so
// starting a tween allocates nothing; larger ones go to the heap.
template <class Sig, size_t N = 48>
class InlineFunction;

template <class R, class... A, size_t N>
class InlineFunction<R(A...), N> {
public:
    InlineFunction() = default;
    InlineFunction(std::nullptr_t) {}
    template <
        class F, class D = std::decay_t<F>,
        class = std::enable_if_t<!std::is_same_v<D, InlineFunction> && std::is_invocable_r_v<R, D&, A...>>>
    InlineFunction(F&& f) {
        if constexpr (std::is_constructible_v<bool, const D&>) {
            if (!static_cast<bool>(f)) return;  // null pointers and empty std::functions stay empty
        }
        if constexpr (Fits<D>()) {
            ::new (static_cast<void*>(buf_)) D(std::forward<F>(f));
            ops_ = &kInline<D>;
        } else {
            *reinterpret_cast<D**>(buf_) = new D(std::forward<F>(f));
            ops_ = &kHeap<D>;
        }
    }
    InlineFunction(InlineFunction&& o) noexcept : ops_(o.ops_) {
        if (ops_) {
            ops_->move(buf_, o.buf_);
            o.ops_ = nullptr;
        }
    }
    InlineFunction& operator=(InlineFunction&& o) noexcept {
        if (this != &o) {
            reset();
            if (o.ops_) {
                ops_ = o.ops_;
                ops_->move(buf_, o.buf_);
                o.ops_ = nullptr;
            }
        }
        return *this;
    }
    InlineFunction(const InlineFunction&) = delete;
    InlineFunction& operator=(const InlineFunction&) = delete;
    ~InlineFunction() { reset(); }

    void reset() {
        if (ops_) {
            ops_->destroy(buf_);
            ops_ = nullptr;
        }
    }
    explicit operator bool() const { return ops_ != nullptr; }
    bool onHeap() const { return ops_ && ops_->heap; }
    R operator()(A... args) const {
        return ops_->call(const_cast<unsigned char*>(buf_), std::forward<A>(args)...);
    }

private:
    struct Ops {
        R (*call)(void*, A&&...);
        void (*move)(void* dst, void* src);
        void (*destroy)(void*);
        bool heap;
    };
    template <class D>
    static constexpr bool Fits() {
        return sizeof(D) <= N && alignof(D) <= alignof(std::max_align_t) &&
               std::is_nothrow_move_constructible_v<D>;
    }
    template <class D>
    static constexpr Ops kInline = {
        [](void* p, A&&... a) -> R { return (*static_cast<D*>(p))(std::forward<A>(a)...); },
        [](void* dst, void* src) {
            ::new (dst) D(std::move(*static_cast<D*>(src)));
            static_cast<D*>(src)->~D();
        },
        [](void* p) { static_cast<D*>(p)->~D(); },
        false,
    };
    template <class D>
    static constexpr Ops kHeap = {
        [](void* p, A&&... a) -> R { return (**static_cast<D**>(p))(std::forward<A>(a)...); },
        [](void* dst, void* src) { *static_cast<D**>(dst) = *static_cast<D**>(src); },
        [](void* p) { delete *static_cast<D**>(p); },
        true,
    };

    alignas(std::max_align_t) unsigned char buf_[N];
    const Ops* ops_ = nullptr;
};

using TweenCallback = InlineFunction<void()>;

// Value types a generic tween can drive.
template <class T>
struct TweenValue;
template <>
struct TweenValue<float> {
    static constexpr int dims = 1;
    static Vector4 Pack(float v) { return {v, 0.0f, 0.0f, 0.0f}; }
    static float Unpack(const Vector4& v) { return v.x; }
};
template <>
struct TweenValue<Vector2> {
    static constexpr int dims = 2;
    static Vector4 Pack(const Vector2& v) { return {v.x, v.y, 0.0f, 0.0f}; }
    static Vector2 Unpack(const Vector4& v) { return {v.x, v.y}; }
};
template <>
struct TweenValue<Vector3> {
    static constexpr int dims = 3;
    static Vector4 Pack(const Vector3& v) { return {v.x, v.y, v.z, 0.0f}; }
    static Vector3 Unpack(const Vector4& v) { return {v.x, v.y, v.z}; }
};
template <>
struct TweenValue<Color> {
    static constexpr int dims = 4;
    static Vector4 Pack(const Color& c) { return {c.r, c.g, c.b, c.a}; }
    static Color Unpack(const Vector4& v) { return {v.x, v.y, v.z, v.w}; }
};

using TweenGetter = InlineFunction<Vector4()>;
using TweenSetter = InlineFunction<void(const Vector4&)>;

// ---- handle -----------------------------------------------------------------------------------

class TweenManager;

// A weak handle. Every operation on a finished, killed or never-started handle does nothing.
// Setters return the handle for chaining; the usual place to call them is right after starting.
class Tween {
public:
    Tween() = default;

    bool IsActive() const;  // waiting for its delay, running, or applied at once and not yet completed
    explicit operator bool() const { return IsActive(); }
    void Kill(bool complete = false);  // stop where it is (or complete first)
    void Complete();                   // jump to the end now and run the completion callback
    void reset() { *this = Tween(); }

    Tween& SetEase(Ease ease);
    Tween& SetEase(Ease ease, float overshootOrAmplitude, float period = 0.0f);
    Tween& SetEase(const AnimationCurve& curve);  // the curve maps normalised time to eased time
    Tween& SetDelay(float seconds);               // before it starts; ignored once it has started
    Tween& SetUnscaled(bool unscaled = true);     // run on unscaled time (also while the time scale is 0)
    Tween& SetRelative(bool relative = true);     // end values are offsets from the start values
    Tween& OnComplete(TweenCallback callback);

    float Duration() const;           // 0 for a dead handle
    float Elapsed() const;            // seconds since the end of the delay
    float ElapsedPercentage() const;  // 0..1
    ObjectId target() const;
    ObjectId owner() const;  // the component that started it, or none

    friend bool operator==(const Tween&, const Tween&) = default;

private:
    friend class TweenManager;
    friend struct TweenAccess;
    Tween(uint32_t manager, uint32_t index, uint32_t generation)
        : manager_(manager), index_(index), generation_(generation) {}

    uint32_t manager_ = 0;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

// ---- manager ----------------------------------------------------------------------------------

struct TweenSlot;

// Every engine has one (installed with the engine kinds, or made on first use). It steps every live
// tween once a frame, scaled ones by the frame time and unscaled ones by the real frame time.
// A GameObject and its Transform name the same target for the control calls below.
class TweenManager final : public EngineSystem {
public:
    explicit TweenManager(Engine& engine);
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    static TweenManager& Of(Engine& engine);  // finds the engine's manager, adding one if it has none
    static TweenManager& Current();           // of Engine::Current()

    void Animate(float dt, float unscaledDt) override;
    void OnShutdown() override { KillAll(); }

    // Each returns how many tweens it stopped. Completing runs the completion callbacks in start order.
    int KillTarget(const Object& target, bool complete = false);
    int CompleteTarget(const Object& target);
    int KillAll(bool complete = false);
    int CompleteAll();
    bool IsTweening(const Object& target) const;
    size_t ActiveCount() const;  // live tweens
    size_t PoolSize() const { return slotCount_; }

    Engine& engine() const { return engine_; }

    // ---- starting tweens (the Tweens front below is the usual way in) ----
    struct Params;
    Tween Start(Params&& params);
    // The owner of the next tween started (Tweens::Owned sets it around one start).
    void SetNextOwner(ObjectId owner) { nextOwner_ = owner; }

private:
    friend class Tween;
    friend struct TweenAccess;

    TweenSlot& SlotAt(uint32_t index) const;
    TweenSlot* Resolve(const Tween& handle) const;
    static TweenManager* FromId(uint32_t id);
    uint32_t Allocate();
    static bool OwnerGone(const TweenSlot& s);  // freed, or it or its object waits to be destroyed
    bool Alive(const TweenSlot& s) const;
    bool AliveForCallback(const TweenSlot& s) const;
    void Startup(TweenSlot& s, Object* target);
    void ApplyAt(TweenSlot& s, Object* target, float time, bool final);
    void Finish(TweenSlot& s, float leftover, bool runCallback);
    void Die(TweenSlot& s);
    void CompleteSlot(TweenSlot& s);
    void Rearm(TweenSlot& s);
    int ControlMatching(ObjectId match, bool all, bool complete);
    void Compact();
    // While user code may run: slots are not released, so nothing it holds moves or dies. Dead
    // slots go back to the pool after a step or a control call (compactAfter), not after each kill.
    struct Busy {
        TweenManager& m;
        bool compactAfter;
        explicit Busy(TweenManager& manager, bool compact = false) : m(manager), compactAfter(compact) {
            ++m.busy_;
        }
        ~Busy() {
            if (--m.busy_ == 0 && compactAfter && m.dirty_) m.Compact();
        }
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;
    };

    Engine& engine_;
    uint32_t id_;
    std::vector<std::unique_ptr<TweenSlot[]>> chunks_;  // stable addresses while user code runs
    uint32_t slotCount_ = 0;
    std::vector<uint32_t> free_;
    std::vector<uint32_t> active_;  // in start order
    int busy_ = 0;
    bool dirty_ = false;
    bool carrying_ = false;
    float carry_ = 0.0f;
    ObjectId nextOwner_;
};

enum class TweenKind : uint8_t { Value, Rotate, Punch, Shake, Jump, Path, Delay };
enum class TweenChannel : uint8_t { Custom, Position, LocalPosition, LocalScale, Rotation, LocalRotation };

// Everything a tween needs to start; the Tweens front fills it in.
struct TweenManager::Params {
    TweenKind kind = TweenKind::Value;
    TweenChannel channel = TweenChannel::Custom;
    const Object* target = nullptr;  // null: bound to nothing, lives until done or killed
    float duration = 0.0f;
    Vector4 to{0.0f};    // end value; punch vector; jump end
    Vector4 from{0.0f};  // start value when hasFrom
    bool hasFrom = false;
    int dims = 3;        // components of a custom value
    uint8_t axes = 0xF;  // components written (one-axis moves, fades)
    bool snapping = false;
    RotateMode rotateMode = RotateMode::Fast;
    PathType pathType = PathType::Linear;
    int resolution = 10;
    float power = 0.0f;       // jump power; shake strength
    int count = 0;            // jumps; punch and shake vibrato
    float elasticity = 1.0f;  // punch elasticity; shake randomness
    bool fadeOut = true;
    std::span<const Vector3> points;
    TweenGetter getter;
    TweenSetter setter;
    TweenCallback onComplete;
};

// ---- front ------------------------------------------------------------------------------------

class OwnedTweens;

// Starts tweens on the current engine's manager and controls them by target. The static starts bind
// a tween to its target only (engine code, tests); components start theirs through By(*this).
struct Tweens {
    // A starter whose tweens the owner owns as well: Tweens::By(*this).Move(transform(), to, 0.5f).
    static OwnedTweens By(const Component& owner);
    // Calls start, a function that starts one tween (a render, UI or audio helper), with owner as
    // that tween's owner.
    template <class F>
    static Tween Owned(const Component& owner, F&& start) {
        TweenManager& m = TweenManager::Current();
        struct Reset {
            TweenManager& m;
            ~Reset() { m.SetNextOwner({}); }
        } reset{m};
        m.SetNextOwner(owner.id());
        return start();
    }

    // Transforms.
    static Tween Move(Transform& t, const Vector3& to, float duration, bool snapping = false);
    static Tween MoveX(Transform& t, float to, float duration, bool snapping = false);
    static Tween MoveY(Transform& t, float to, float duration, bool snapping = false);
    static Tween MoveZ(Transform& t, float to, float duration, bool snapping = false);
    static Tween MoveLocal(Transform& t, const Vector3& to, float duration, bool snapping = false);
    static Tween MoveLocalX(Transform& t, float to, float duration, bool snapping = false);
    static Tween MoveLocalY(Transform& t, float to, float duration, bool snapping = false);
    static Tween MoveLocalZ(Transform& t, float to, float duration, bool snapping = false);
    static Tween Rotate(Transform& t, const Vector3& eulerDegrees, float duration,
                        RotateMode mode = RotateMode::Fast);
    static Tween RotateLocal(Transform& t, const Vector3& eulerDegrees, float duration,
                             RotateMode mode = RotateMode::Fast);
    static Tween Scale(Transform& t, const Vector3& to, float duration);
    static Tween Scale(Transform& t, float uniform, float duration);
    static Tween ScaleX(Transform& t, float to, float duration);
    static Tween ScaleY(Transform& t, float to, float duration);
    static Tween ScaleZ(Transform& t, float to, float duration);
    // Oscillates around the start (first towards start + punch) and ends exactly at it.
    static Tween PunchScale(Transform& t, const Vector3& punch, float duration, int vibrato = 10,
                            float elasticity = 1.0f);
    static Tween PunchPosition(Transform& t, const Vector3& punch, float duration, int vibrato = 10,
                               float elasticity = 1.0f, bool snapping = false);
    // Arcs of jumpPower on the y axis over a straight move to end (world position), landing on end.
    static Tween Jump(Transform& t, const Vector3& end, float jumpPower, int numJumps, float duration,
                      bool snapping = false);
    static Tween JumpLocal(Transform& t, const Vector3& end, float jumpPower, int numJumps, float duration,
                           bool snapping = false);
    // Random offsets of the local position (engine.random), fading out, ending where it started.
    static Tween ShakePosition(Transform& t, float duration, float strength = 1.0f, int vibrato = 10,
                               float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
    // From the current world position through every waypoint at constant speed.
    static Tween Path(Transform& t, std::span<const Vector3> waypoints, float duration,
                      PathType type = PathType::Linear, PathMode mode = PathMode::Full3D,
                      int resolution = 10);
    static Tween PathLocal(Transform& t, std::span<const Vector3> waypoints, float duration,
                           PathType type = PathType::Linear, PathMode mode = PathMode::Full3D,
                           int resolution = 10);

    // Any property through a getter and a setter; T is float, Vector2, Vector3 or Color.
    template <class T, class G, class S>
    static Tween To(const Object* target, G&& getter, S&& setter, const T& end, float duration) {
        TweenManager::Params p;
        p.target = target;
        p.duration = duration;
        p.dims = TweenValue<T>::dims;
        p.to = TweenValue<T>::Pack(end);
        p.getter = [g = std::forward<G>(getter)]() mutable {
            return TweenValue<T>::Pack(static_cast<T>(g()));
        };
        p.setter = [s = std::forward<S>(setter)](const Vector4& v) mutable { s(TweenValue<T>::Unpack(v)); };
        return TweenManager::Current().Start(std::move(p));
    }
    // From a given start value; only a setter is needed.
    template <class T, class S>
    static Tween FromTo(const Object* target, const T& from, const T& to, float duration, S&& setter) {
        TweenManager::Params p;
        p.target = target;
        p.duration = duration;
        p.dims = TweenValue<T>::dims;
        p.hasFrom = true;
        p.from = TweenValue<T>::Pack(from);
        p.to = TweenValue<T>::Pack(to);
        p.setter = [s = std::forward<S>(setter)](const Vector4& v) mutable { s(TweenValue<T>::Unpack(v)); };
        return TweenManager::Current().Start(std::move(p));
    }
    template <class S>
    static Tween Float(const Object* target, float from, float to, float duration, S&& setter) {
        return FromTo<float>(target, from, to, duration, std::forward<S>(setter));
    }
    // The alpha of a colour property (the other channels are read fresh each step and kept).
    template <class G, class S>
    static Tween FadeColor(const Object* target, G&& getter, S&& setter, float alpha, float duration) {
        TweenManager::Params p;
        p.target = target;
        p.duration = duration;
        p.dims = 4;
        p.axes = 0x8;
        p.to = Vector4(0.0f, 0.0f, 0.0f, alpha);
        p.getter = [g = std::forward<G>(getter)]() mutable { return TweenValue<Color>::Pack(g()); };
        p.setter = [s = std::forward<S>(setter)](const Vector4& v) mutable {
            s(TweenValue<Color>::Unpack(v));
        };
        return TweenManager::Current().Start(std::move(p));
    }
    // Punch, jump and shake of any vector property (UI positions and sizes, for instance).
    template <class G, class S>
    static Tween Punch(const Object* target, G&& getter, S&& setter, const Vector3& punch, float duration,
                       int vibrato = 10, float elasticity = 1.0f) {
        TweenManager::Params p = VectorParams(target, std::forward<G>(getter), std::forward<S>(setter));
        p.kind = TweenKind::Punch;
        p.duration = duration;
        p.to = Vector4(punch, 0.0f);
        p.count = vibrato;
        p.elasticity = elasticity;
        return TweenManager::Current().Start(std::move(p));
    }
    template <class G, class S>
    static Tween Jump(const Object* target, G&& getter, S&& setter, const Vector3& end, float jumpPower,
                      int numJumps, float duration, bool snapping = false) {
        TweenManager::Params p = VectorParams(target, std::forward<G>(getter), std::forward<S>(setter));
        p.kind = TweenKind::Jump;
        p.duration = duration;
        p.to = Vector4(end, 0.0f);
        p.power = jumpPower;
        p.count = numJumps;
        p.snapping = snapping;
        return TweenManager::Current().Start(std::move(p));
    }
    template <class G, class S>
    static Tween Shake(const Object* target, G&& getter, S&& setter, float duration, float strength = 1.0f,
                       int vibrato = 10, float randomness = 90.0f, bool snapping = false,
                       bool fadeOut = true) {
        TweenManager::Params p = VectorParams(target, std::forward<G>(getter), std::forward<S>(setter));
        p.kind = TweenKind::Shake;
        p.duration = duration;
        p.power = strength;
        p.count = vibrato;
        p.elasticity = randomness;
        p.snapping = snapping;
        p.fadeOut = fadeOut;
        return TweenManager::Current().Start(std::move(p));
    }
    // Runs callback after seconds (a tween with no value), unless target dies first.
    static Tween Delay(const Object* target, float seconds, TweenCallback callback);

    // Control by target, on the current engine's manager.
    static int KillTarget(const Object& target, bool complete = false);
    static int CompleteTarget(const Object& target);
    static int KillAll(bool complete = false);
    static int CompleteAll();
    static bool IsTweening(const Object& target);

private:
    template <class G, class S>
    static TweenManager::Params VectorParams(const Object* target, G&& getter, S&& setter) {
        TweenManager::Params p;
        p.target = target;
        p.dims = 3;
        p.getter = [g = std::forward<G>(getter)]() mutable { return TweenValue<Vector3>::Pack(g()); };
        p.setter = [s = std::forward<S>(setter)](const Vector4& v) mutable {
            s(TweenValue<Vector3>::Unpack(v));
        };
        return p;
    }
};

// The Tweens front with an owner: every start takes the same arguments as its static twin.
class OwnedTweens {
public:
    explicit OwnedTweens(const Component& owner) : owner_(owner) {}

#define ENG_OWNED_START(NAME)                                                              \
    template <class... A>                                                                  \
    Tween NAME(A&&... a) const {                                                           \
        return Tweens::Owned(owner_, [&] { return Tweens::NAME(std::forward<A>(a)...); }); \
    }
    ENG_OWNED_START(Move)
    ENG_OWNED_START(MoveX)
    ENG_OWNED_START(MoveY)
    ENG_OWNED_START(MoveZ)
    ENG_OWNED_START(MoveLocal)
    ENG_OWNED_START(MoveLocalX)
    ENG_OWNED_START(MoveLocalY)
    ENG_OWNED_START(MoveLocalZ)
    ENG_OWNED_START(Rotate)
    ENG_OWNED_START(RotateLocal)
    ENG_OWNED_START(Scale)
    ENG_OWNED_START(ScaleX)
    ENG_OWNED_START(ScaleY)
    ENG_OWNED_START(ScaleZ)
    ENG_OWNED_START(PunchScale)
    ENG_OWNED_START(PunchPosition)
    ENG_OWNED_START(Jump)
    ENG_OWNED_START(JumpLocal)
    ENG_OWNED_START(ShakePosition)
    ENG_OWNED_START(Path)
    ENG_OWNED_START(PathLocal)
    ENG_OWNED_START(Float)
    ENG_OWNED_START(FadeColor)
    ENG_OWNED_START(Punch)
    ENG_OWNED_START(Shake)
    ENG_OWNED_START(Delay)
#undef ENG_OWNED_START
    template <class T, class... A>
    Tween To(A&&... a) const {
        return Tweens::Owned(owner_, [&] { return Tweens::To<T>(std::forward<A>(a)...); });
    }
    template <class T, class... A>
    Tween FromTo(A&&... a) const {
        return Tweens::Owned(owner_, [&] { return Tweens::FromTo<T>(std::forward<A>(a)...); });
    }

private:
    const Component& owner_;
};

inline OwnedTweens Tweens::By(const Component& owner) {
    return OwnedTweens(owner);
}

}  // namespace eng
