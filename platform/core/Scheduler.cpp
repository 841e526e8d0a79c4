/*
 * Provides random numbers and runs coroutine routines and delayed method calls for components.
 * Start runs a routine at once up to its first wait; Step then resumes each one whose wait is
 * over. A routine and the routines it awaits share one state, whose leaf is the innermost frame to
 * resume. Stopping or cancelling only marks an entry, and removal waits until no Step is on the
 * stack, so positions stay valid while routines and methods call back into the scheduler.
 */
#include <algorithm>

#include "platform/engine.h"

namespace eng {

// ---- random -------------------------------------------------------------------------------

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty or reversed range gives the minimum, because the distribution needs ordered bounds.
    // Range(0, 3) yields 0, 1 or 2, and Range(3, 3) yields 3.
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(gen_);
}

// Dropping the low 8 bits of a 32-bit draw leaves 0 to 16777215, which a float holds exactly, so
// both 0 and 1 can come out.
float Random::value() { return static_cast<float>(gen_() >> 8) * (1.0f / 16777215.0f); }

float Random::Range(float minInclusive, float maxInclusive) {
    // Reversed bounds work too: from 5 to 2, a draw of 0.5 gives 5 - 3 * 0.5 = 3.5.
    return minInclusive + (maxInclusive - minInclusive) * value();
}

// ---- routine plumbing ---------------------------------------------------------------------

namespace {
// Slack for rounding, so a wait is not held for an extra frame when the clock lands a hair below
// its deadline.
constexpr double kTimeEpsilon = 1e-9;

// Records where to resume and what to wait for. The frame stamp is what stops Step from resuming
// the routine in the same frame.
void SetWait(Routine::Handle h, WaitKind kind, double until) {
    RoutineState* s = h.promise().state;
    s->leaf = h;
    s->wait = kind;
    s->until = until;
    s->setFrame = Engine::Current().time.frameCount;
}
}  // namespace

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    // When an awaited routine ends normally, its parent becomes the leaf and continues at once,
    // with no frame lost. Returning the handle transfers control without deepening the stack.
    if (p.continuation && !p.error) {
        p.state->leaf = p.continuation;
        return p.continuation;
    }
    if (p.state) {
        p.state->done = true;
        // An error ends the whole routine instead of resuming the parent. The leaf stays on the
        // failing frame, which is where Resume begins its search for the error.
        if (p.error && p.continuation) p.continuation.promise().error = p.error;
    }
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    // The child joins the parent's state, so stopping the routine covers both. Returning h_ starts
    // the child immediately.
    h_.promise().state = parent.promise().state;
    h_.promise().continuation = parent;
    parent.promise().state->leaf = h_;
    return h_;
}

void Routine::await_resume() {
    if (h_ && h_.promise().error) std::rethrow_exception(h_.promise().error);
}

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
    // The deadline is fixed at the moment of suspension: waiting 2 seconds at time 10 resumes in
    // the first later Step at or after 12.
    SetWait(h, WaitKind::Scaled, Engine::Current().time.time + seconds);
}
void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const noexcept {
    SetWait(h, WaitKind::Real, Engine::Current().time.realtimeSinceStartup + seconds);
}
void NextFrame::await_suspend(Routine::Handle h) const noexcept { SetWait(h, WaitKind::Frame, 0.0); }
void WaitUntil::await_suspend(Routine::Handle h) noexcept {
    SetWait(h, WaitKind::Until, 0.0);
    // The condition moves into the shared state, where Step polls it. It is first tested in a
    // later frame, even if it already holds.
    h.promise().state->condition = std::move(condition);
}
void WaitWhile::await_suspend(Routine::Handle h) noexcept {
    SetWait(h, WaitKind::While, 0.0);
    h.promise().state->condition = std::move(condition);
}

// ---- scheduler ----------------------------------------------------------------------------

Scheduler::~Scheduler() { Clear(); }

void Scheduler::Clear() {
    for (auto& s : routines_)
        if (s->root) s->root.destroy();
    routines_.clear();
    invokes_.clear();
}

Component::RoutineHandle Scheduler::Start(Component& owner, Routine routine) {
    // release() hands the frame over to this method, so the refusal path below has to destroy it
    // itself.
    Routine::Handle h = routine.release();
    if (!h) return {};
    if (!owner.gameObject().activeInHierarchy()) {
        // The engine world refuses routines on inactive objects.
        h.destroy();
        Log::Error("Coroutine couldn't be started because the game object '" + owner.name() + "' is inactive!");
        return {};
    }
    auto state = std::make_unique<RoutineState>();
    state->owner = owner.id();
    state->serial = nextSerial_++;
    state->root = h;
    state->leaf = h;
    // The promise keeps a raw pointer to the state. Each state is its own heap object, so the
    // pointer and s survive growth of routines_ during Resume.
    h.promise().state = state.get();
    RoutineState& s = *state;
    routines_.push_back(std::move(state));
    // Built before Resume, because Collect may free the state. A routine that finishes at once
    // still returns a handle, and IsRunning reports false for it.
    const Component::RoutineHandle handle{owner.id(), s.serial};
    Resume(s);  // runs at once up to its first wait
    if (s.done) {
        needsCollect_ = true;
        if (stepping_ == 0) Collect();
    }
    return handle;
}

void Scheduler::Resume(RoutineState& s) {
    s.wait = WaitKind::None;
    s.condition = nullptr;
    // Keeps Collect from destroying a frame that is still executing, as when a routine stops
    // itself.
    s.running = true;
    // Copied because s.leaf changes while the routine runs, whenever it awaits or returns from
    // another routine.
    Routine::Handle leaf = s.leaf;
    leaf.resume();
    s.running = false;
    // An exception ends the routine; report it like any hook's.
    Routine::Handle probe = s.leaf;
    if (s.done) {
        // The walk goes from the innermost frame outward and stops at the first error, so one
        // exception is reported once even though it was also copied to the parent.
        for (Routine::Handle h = probe; h; h = h.promise().continuation)
            if (h.promise().error) {
                std::exception_ptr e = h.promise().error;
                h.promise().error = nullptr;
                try {
                    std::rethrow_exception(e);
                } catch (const std::exception& ex) {
                    Engine::ReportException(ex.what());
                } catch (...) {
                    Engine::ReportException("unknown exception in routine");
                }
                break;
            }
        // Needed again even after Stop has set it: a Collect made while the routine was running
        // cleared the flag but had to skip the entry.
        needsCollect_ = true;
    }
}

void Scheduler::Stop(const Component::RoutineHandle& handle) {
    for (auto& s : routines_)
        if (s->serial == handle.serial && s->owner == handle.owner && !s->done) {
            s->done = true;
            needsCollect_ = true;
        }
    // During a Step the entry stays marked, and the outermost Step collects it.
    if (stepping_ == 0) Collect();
}

void Scheduler::StopAll(const Component& owner) {
    bool any = false;
    for (auto& s : routines_)
        if (s->owner == owner.id() && !s->done) {
            s->done = true;
            any = true;
        }
    if (any) {
        needsCollect_ = true;
        if (stepping_ == 0) Collect();
    }
}

bool Scheduler::IsRunning(const Component::RoutineHandle& handle) const {
    for (auto& s : routines_)
        if (s->serial == handle.serial && s->owner == handle.owner) return !s->done;
    return false;
}

size_t Scheduler::RunningCount() const {
    size_t n = 0;
    for (auto& s : routines_) n += s->done ? 0 : 1;
    return n;
}

void Scheduler::Collect() {
    if (!needsCollect_) return;
    needsCollect_ = false;
    size_t w = 0;
    for (size_t r = 0; r < routines_.size(); ++r) {
        RoutineState& s = *routines_[r];
        if (s.done && !s.running) {
            // Freed entries leave gaps that the remaining ones close in order, so routines keep
            // resuming in the order they were started.
            if (s.root) s.root.destroy();
            s.root = {};
            routines_[r].reset();
            continue;
        }
        if (w != r) routines_[w] = std::move(routines_[r]);
        ++w;
    }
    routines_.resize(w);
}

void Scheduler::Step() {
    const Time& t = engine_.time;
    ++stepping_;
    // Routines started during this pass are not visited; Start has already run them to their first
    // wait.
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineState& s = *routines_[i];
        if (s.done || s.running) continue;
        // A routine ends with its owner, even if StopAll was never called for it.
        if (!Object::Lookup(s.owner)) {
            s.done = true;
            needsCollect_ = true;
            continue;
        }
        if (s.setFrame >= t.frameCount) continue;  // waits set this frame resume next frame at the earliest
        bool ready = false;
        switch (s.wait) {
            case WaitKind::None:
            case WaitKind::Frame: ready = true; break;
            case WaitKind::Scaled: ready = t.time + kTimeEpsilon >= s.until; break;
            case WaitKind::Real: ready = t.realtimeSinceStartup + kTimeEpsilon >= s.until; break;
            // If the condition throws, ready stays false and it is polled again next frame.
            case WaitKind::Until: engine_.Guard([&] { ready = s.condition(); }); break;
            case WaitKind::While: engine_.Guard([&] { ready = !s.condition(); }); break;
        }
        if (ready) Resume(s);
    }

    const size_t m = invokes_.size();
    for (size_t i = 0; i < m; ++i) {
        if (invokes_[i].dead || invokes_[i].setFrame >= t.frameCount) continue;
        if (t.time + kTimeEpsilon < invokes_[i].due) continue;
        Component* c = dynamic_cast<Component*>(Object::Lookup(invokes_[i].owner));
        if (!c) {
            invokes_[i].dead = true;
            continue;
        }
        // Copied because the called method may add invokes and move the vector, which is also why
        // entries are reached by index throughout.
        const std::string method = invokes_[i].method;
        // The entry is updated before the call, so a method that cancels itself stays cancelled.
        // The next time counts from the old due time: due 1.0 with repeat 0.5, run at 1.03, is
        // next due at 1.5. Each Step makes at most one call per entry.
        if (invokes_[i].repeat > 0.0f) invokes_[i].due += invokes_[i].repeat;
        else invokes_[i].dead = true;
        if (const MethodInfo* mi = c->GetType().FindMethod(method)) {
            void* self = c->GetType().downcast(c);
            engine_.Guard([&] { mi->call(self); });
        }
    }
    --stepping_;
    if (stepping_ == 0) {
        Collect();
        invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](const InvokeEntry& e) { return e.dead; }),
                       invokes_.end());
    }
}

void Scheduler::Invoke(Component& owner, std::string_view method, float delay, float repeat) {
    if (!owner.GetType().FindMethod(method)) {
        Log::Error("Trying to Invoke method: " + owner.GetType().name + "." + std::string(method) +
                   " couldn't be called.");
        return;
    }
    InvokeEntry e;
    e.owner = owner.id();
    e.method = std::string(method);
    e.due = engine_.time.time + std::max(0.0f, delay);
    e.repeat = repeat;
    // A positive delay depends on the clock alone. Zero or negative is due now, but the frame
    // stamp holds it until the next frame.
    e.setFrame = delay > 0.0f ? -1 : engine_.time.frameCount;
    invokes_.push_back(std::move(e));
}

void Scheduler::CancelInvoke(const Component& owner, std::string_view method) {
    // Entries are only marked, because the call may come from inside Step's loop over them. An
    // empty method name matches every invoke of the owner.
    for (auto& e : invokes_)
        if (e.owner == owner.id() && (method.empty() || e.method == method)) e.dead = true;
}

bool Scheduler::IsInvoking(const Component& owner, std::string_view method) const {
    for (auto& e : invokes_)
        if (!e.dead && e.owner == owner.id() && (method.empty() || e.method == method)) return true;
    return false;
}

}  // namespace eng
