// Scheduling: time, the random generator, routines (C++20 coroutines), named delayed calls,
// and multicast actions whose subscribers are identified by (object, member function).
#pragma once

#include <array>
#include <coroutine>
#include <cstdint>
#include <cstring>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/scene.h"

namespace eng {

// ---- time ---------------------------------------------------------------------------------

struct Time {
    float deltaTime = 0.0f;           // scaled, capped at maximumDeltaTime
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    // Clocks are double while deltas are float: at 524288 seconds neighbouring floats lie 0.0625
    // apart, so adding a 0.016 step to a float clock would change nothing.
    double time = 0.0;                 // scaled seconds since start
    double unscaledTime = 0.0;
    double fixedTime = 0.0;
    double realtimeSinceStartup = 0.0;
    int64_t frameCount = 0;
    bool inFixedStep = false;
};

// ---- random -------------------------------------------------------------------------------

class Random {
public:
    explicit Random(uint32_t seed = 5489u) : gen_(seed) {}
    void Seed(uint32_t seed) { gen_.seed(seed); }
    // The argument types pick the overload: Range(0, 3) gives 0, 1 or 2, while Range(0.0f, 3.0f)
    // can also give 3. One int with one float is ambiguous and does not compile.
    int Range(int minInclusive, int maxExclusive);             // min when max <= min
    float Range(float minInclusive, float maxInclusive);
    float value();                                              // 0..1, both inclusive

private:
    std::mt19937 gen_;
};

// ---- routines -----------------------------------------------------------------------------

struct RoutineState;

// Sole owner of a coroutine frame: moving passes the frame on, copying is impossible, and the
// destructor destroys whatever frame is still held.
class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<promise_type> continuation;  // the routine awaiting this one
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        // The body does not start when the routine function is called, only when its handle is
        // first resumed. A routine that is created and dropped runs none of its body.
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Suspending at the end keeps the frame alive, so done() can be asked and the owner can
        // destroy it. The handle returned by await_suspend is resumed next, without nesting
        // another resume call on the stack.
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        // Keeps the exception in the promise, so it does not escape from resume() and the routine
        // still reaches its final suspend point.
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        // Without this test a self-move would destroy the frame and then keep a handle to it.
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Routine() {
        if (h_) h_.destroy();
    }
    // After this the destructor no longer frees the frame; the caller must destroy the handle.
    Handle release() { return std::exchange(h_, {}); }

    // Awaiting a routine runs it as part of the awaiting one.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    // Also runs when await_ready() returned true and nothing was suspended, so h_ can be empty
    // here.
    void await_resume();

private:
    Handle h_;
};

enum class WaitKind : uint8_t { None, Frame, Scaled, Real, Until, While };

struct RoutineState {
    ObjectId owner;
    uint64_t serial = 0;
    Routine::Handle root;
    Routine::Handle leaf;
    WaitKind wait = WaitKind::None;
    double until = 0.0;
    int64_t setFrame = 0;
    std::function<bool()> condition;
    bool done = false;
    bool running = false;
};

// Suspends whatever the value of seconds, so even a wait of zero goes through await_suspend.
struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
// The condition is tested at the co_await itself; if it already holds, the routine carries on
// without suspending. An empty function throws std::bad_function_call there.
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};
struct WaitWhile {
    std::function<bool()> condition;
    bool await_ready() const { return !condition(); }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

// ---- scheduler ----------------------------------------------------------------------------

class Scheduler {
public:
    explicit Scheduler(Engine& engine) : engine_(engine) {}
    ~Scheduler();

    Component::RoutineHandle Start(Component& owner, Routine routine);
    void Stop(const Component::RoutineHandle& handle);
    void StopAll(const Component& owner);
    bool IsRunning(const Component::RoutineHandle& handle) const;
    size_t RunningCount() const;

    void Invoke(Component& owner, std::string_view method, float delay, float repeat);
    void CancelInvoke(const Component& owner, std::string_view method);  // empty name: all of owner
    bool IsInvoking(const Component& owner, std::string_view method) const;

    // Frame step 7: resumes routines whose wait is over, then runs due delayed calls.
    void Step();
    void Clear();

private:
    friend struct WaitForSeconds;
    void Resume(RoutineState& s);
    void Collect();

    struct InvokeEntry {
        ObjectId owner;
        std::string method;
        double due = 0.0;
        float repeat = -1.0f;
        int64_t setFrame = 0;
        bool dead = false;
    };

    Engine& engine_;
    // Held by pointer so that a state keeps its address when the vector grows; promises refer to
    // their state by raw pointer.
    std::vector<std::unique_ptr<RoutineState>> routines_;
    std::vector<InvokeEntry> invokes_;
    uint64_t nextSerial_ = 1;
    int stepping_ = 0;
    bool needsCollect_ = false;
};

Component::RoutineHandle StartRoutineImpl(Component& owner, Routine routine);
template <class R>
Component::RoutineHandle Component::StartCoroutine(R&& routine) {
    // Routine cannot be copied, so a named routine must be passed with std::move; a temporary
    // works as it is.
    return StartRoutineImpl(*this, Routine(std::forward<R>(routine)));
}

// ---- actions ------------------------------------------------------------------------------

// A multicast delegate. Subscribers are (object, member function) pairs or keyed callables;
// removing finds the last matching subscription. Subscribing, removing or destroying during a
// dispatch never breaks it: additions wait for the next dispatch, removals take effect at once.
template <class... Args>
class Action {
public:
    // T is deduced from both arguments, so the object pointer must have the exact class of the
    // member pointer. Adding the same pair twice makes it run twice per dispatch, and each Remove
    // takes away one.
    template <class T>
    void Add(T* object, void (T::*method)(Args...)) {
        Sub s;
        s.object = object;
        StoreMethod(s, method);
        // The lambda captures nothing, so it converts to a plain function pointer. It alone still
        // knows T, and uses it to rebuild the member pointer and the object type from the untyped
        // fields of Sub.
        s.thunk = [](const Sub& sub, Args... args) {
            void (T::*m)(Args...);
            std::memcpy(&m, sub.method.data(), sizeof(m));
            (static_cast<T*>(const_cast<void*>(sub.object))->*m)(args...);
        };
        // Only subscribers derived from Object get an id that Invoke can check. An object of
        // another type must be removed before it is destroyed, or the next dispatch calls through
        // a dangling pointer.
        if constexpr (std::is_base_of_v<Object, T>) s.liveId = static_cast<Object*>(object)->id();
        subs_.push_back(std::move(s));
    }
    template <class T>
    void Remove(T* object, void (T::*method)(Args...)) {
        Sub probe;
        StoreMethod(probe, method);
        for (size_t i = subs_.size(); i-- > 0;) {
            Sub& s = subs_[i];
            // Keyed callables have methodSize 0 and so never match here, even when their key is
            // the same address.
            if (!s.dead && s.object == object && s.methodSize == probe.methodSize &&
                std::memcmp(s.method.data(), probe.method.data(), probe.methodSize) == 0) {
                Kill(i);
                return;
            }
        }
    }
    // A callable under a key (any pointer); Remove(key) removes the last one under it.
    void Add(const void* key, std::function<void(Args...)> fn) {
        Sub s;
        s.object = key;
        s.fn = std::move(fn);
        s.thunk = [](const Sub& sub, Args... args) { sub.fn(args...); };
        subs_.push_back(std::move(s));
    }
    void Remove(const void* key) {
        // The fn test passes over member-function subscriptions, so a key equal to a subscriber's
        // address leaves those alone.
        for (size_t i = subs_.size(); i-- > 0;)
            if (!subs_[i].dead && subs_[i].fn && subs_[i].object == key) {
                Kill(i);
                return;
            }
    }
    void Clear() {
        for (size_t i = 0; i < subs_.size(); ++i) Kill(i);
    }
    size_t Count() const {
        size_t n = 0;
        for (auto& s : subs_) n += s.dead ? 0 : 1;
        return n;
    }
    bool Empty() const { return Count() == 0; }

    void Invoke(Args... args) {
        // Counts nested dispatches; only the outermost one compacts, and as a destructor it does
        // so even when a handler throws.
        struct Depth {
            Action& a;
            explicit Depth(Action& x) : a(x) { ++a.depth_; }
            ~Depth() {
                if (--a.depth_ == 0 && a.dirty_) a.Compact();
            }
        } guard(*this);
        // Fixed before the loop: with two subscribers, if the first adds a third, n stays 2 and
        // the third is not reached by this pass.
        const size_t n = subs_.size();
        for (size_t i = 0; i < n; ++i) {
            if (subs_[i].dead) continue;
            if (subs_[i].liveId.generation != 0 && !Object::Lookup(subs_[i].liveId)) continue;
            // A deque keeps this element in place while handlers append to it.
            const Sub& sub = subs_[i];
            // The arguments are passed on without being moved, so a by-value argument arrives
            // intact at every handler, not just the first.
            sub.thunk(sub, args...);
        }
    }
    void operator()(Args... args) { Invoke(args...); }

private:
    struct Sub {
        const void* object = nullptr;
        std::array<unsigned char, 16> method{};
        size_t methodSize = 0;
        void (*thunk)(const Sub&, Args...) = nullptr;
        std::function<void(Args...)> fn;
        ObjectId liveId;
        bool dead = false;
    };
    template <class M>
    static void StoreMethod(Sub& s, M m) {
        // The size of a member pointer depends on the ABI and the class; one that does not fit the
        // buffer stops the build instead of overrunning it.
        static_assert(sizeof(M) <= 16);
        std::memcpy(s.method.data(), &m, sizeof(M));
        s.methodSize = sizeof(M);
    }
    // During a dispatch the entry is only marked, since the handler being run may be the one
    // removed and its callable must outlive the call.
    void Kill(size_t i) {
        subs_[i].dead = true;
        if (depth_ > 0) dirty_ = true;
        else Compact();
    }
    // Slides live entries down in order: for A, dead, C, the entry C moves to index 1 and the size
    // becomes 2. Must not run during a dispatch, because it moves entries that running handlers
    // are called through.
    void Compact() {
        dirty_ = false;
        size_t w = 0;
        for (size_t r = 0; r < subs_.size(); ++r)
            if (!subs_[r].dead) {
                if (w != r) subs_[w] = std::move(subs_[r]);
                ++w;
            }
        subs_.resize(w);
    }

    std::deque<Sub> subs_;
    int depth_ = 0;
    bool dirty_ = false;
};

}  // namespace eng
