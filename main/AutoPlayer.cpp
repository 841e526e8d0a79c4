#include "main/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "mixing/GameManager.h"
#include "mixing/RollingMachine.h"
#include "mixing/ShopTutorialLink.h"
#include "mixing/SiliconeCube.h"
#include "mixing/TrashController.h"
#include "mixing/TwistOutPut.h"
#include "platform/app.h"
#include "shop/BuyControl.h"
#include "shop/CharacterControllerGame.h"
#include "shop/MoneyManager.h"

namespace silicone {

namespace {

class AutoPlayer {
public:
    AutoPlayer(eng::Engine& engine, float fps, std::ostream& out)
        : engine_(engine), dt_(1.0f / fps), out_(out) {}

    int Run(float minutes) {
        const double end = minutes * 60.0;
        GameManager::Stage2Caller.Add(this, [this] {
            if (stage_ == 1) Event("stage 2");
            stage_ = 2;
        });
        double nextLine = 0.0;
        while (now_ < end && !engine_.app.quitRequested()) {
            if (now_ >= nextLine) {
                Timeline();
                nextLine += 30.0;
            }
            if (BuyAffordable()) continue;
            if (!ServeOne()) Step();
            if (now_ - lastProgress_ > kStallSeconds) {
                Event("stall: no customer served or lost for " +
                      std::to_string(static_cast<int>(kStallSeconds)) + " s");
                GameManager::Stage2Caller.Remove(this);
                return 3;
            }
        }
        Timeline();
        GameManager::Stage2Caller.Remove(this);
        return 0;
    }

private:
    static constexpr double kStallSeconds = 180.0;

    template <class T>
    std::vector<T*> All() const {
        std::vector<T*> found;
        for (eng::Scene* s : engine_.scenes.AllScenes())
            for (const auto& root : s->roots())
                for (T* c : root->template GetComponentsInChildren<T>(false)) found.push_back(c);
        return found;
    }

    void Step() {
        engine_.Frame(dt_);
        now_ += dt_;
    }
    void Wait(double seconds) {
        const double until = now_ + seconds;
        while (now_ < until && !engine_.app.quitRequested()) Step();
    }
    template <class F>
    bool WaitFor(double timeout, F ready) {
        const double until = now_ + timeout;
        while (!ready()) {
            if (now_ >= until || engine_.app.quitRequested()) return false;
            Step();
        }
        return true;
    }
    bool Tap(eng::GameObject& go) {
        engine_.input.QueueTapObject(go, true);
        Step();
        return !engine_.input.TakeTapFailure();
    }
    bool TapScreen(const eng::Vector3& world) {
        eng::Vector2 p;
        if (!engine_.input.WorldToScreenPoint(world, p)) return false;
        engine_.input.QueuePointer({eng::PointerEvent::Phase::Down, p, 0});
        engine_.input.QueuePointer({eng::PointerEvent::Phase::Up, p, 0});
        Step();
        return true;
    }

    // Taps the cheapest price tag on offer that the balance covers, as a player would; true when a
    // purchase was made.
    bool BuyAffordable() {
        BuyControl* pick = nullptr;
        eng::GameObject* pickTag = nullptr;
        for (BuyControl* b : All<BuyControl>()) {
            if (b->IsBought() || b->Amount > static_cast<float>(Money())) continue;
            eng::Transform* tag = b->transform().Find("PriceTag");
            if (!tag || !tag->gameObject().activeInHierarchy()) continue;
            if (!pick || b->Amount < pick->Amount) pick = b, pickTag = &tag->gameObject();
        }
        if (!pick) return false;
        const int before = Money();
        if (!Tap(*pickTag) || !pick->IsBought()) return false;
        ++purchases_;
        Event("bought " + pick->gameObject().name() + " for " + std::to_string(before - Money()));
        return true;
    }

    int Money() const {
        MoneyManager* m = MoneyManager::Instance();
        return m ? m->MyMoney : 0;
    }
    CharacterControllerGame* WaitingCustomer() const {
        for (CharacterControllerGame* c : All<CharacterControllerGame>())
            if (c->inQueue && !c->giveColorColorBool) return c;
        return nullptr;
    }
    RollingMachine* Machine0() const {
        for (RollingMachine* m : All<RollingMachine>())
            if (m->machineID == 0) return m;
        return nullptr;
    }
    static float Distance(const eng::Color& a, const eng::Color& b) {
        return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
    }

    // The cubes whose even mix comes closest to the request: one cube, or two.
    std::vector<SiliconeCube*> Plan(const eng::Color& want) const {
        std::vector<SiliconeCube*> cubes;
        for (SiliconeCube* c : All<SiliconeCube>())
            if (!c->IsSent()) cubes.push_back(c);
        std::vector<SiliconeCube*> best;
        float bestDistance = std::numeric_limits<float>::max();
        for (size_t i = 0; i < cubes.size(); ++i) {
            const float d = Distance(cubes[i]->Color(), want);
            if (d < bestDistance) bestDistance = d, best = {cubes[i]};
            for (size_t j = i + 1; j < cubes.size(); ++j) {
                const eng::Color a = cubes[i]->Color(), b = cubes[j]->Color();
                const eng::Color mix((a.r + b.r) / 2, (a.g + b.g) / 2, (a.b + b.b) / 2, 1.0f);
                const float dm = Distance(mix, want) + 0.01f;  // one cube when it is as good
                if (dm < bestDistance) bestDistance = dm, best = {cubes[i], cubes[j]};
            }
        }
        return best;
    }

    // One toy for the first waiting customer, from the cube taps to the serve (or to the bin when the
    // customer left meanwhile). False when there was nothing to do.
    bool ServeOne() {
        CharacterControllerGame* customer = WaitingCustomer();
        RollingMachine* machine = Machine0();
        GameManager* gm = GameManager::Instance();
        if (!customer || !machine || !gm || !machine->HasWhiteSilicone() || machine->hasCoolDown)
            return false;
        const eng::ObjectId who = customer->id();
        const eng::Color want = customer->requestColor;
        const std::vector<SiliconeCube*> plan = Plan(want);
        if (plan.empty()) return false;
        eng::GameObject* zone = machine->transform().Find("TapZone")
                                    ? &machine->transform().Find("TapZone")->gameObject()
                                    : nullptr;
        if (!zone) return false;
        for (SiliconeCube* cube : plan) {
            if (!WaitFor(10.0, [&] { return !machine->hasCoolDown; })) return true;
            if (!Tap(cube->gameObject())) return true;
            Wait(0.2);
            Tap(*zone);
            Wait(1.5);
        }
        if (!WaitFor(60.0, [&] { return !machine->hasCoolDown; })) return true;
        Tap(*zone);  // cut
        TwistOutPut* product = nullptr;
        WaitFor(15.0, [&] {
            for (TwistOutPut* t : All<TwistOutPut>())
                if (t->machineID == 0 && t->canClick && !t->IsSent()) product = t;
            return product != nullptr;
        });
        if (!product) return true;
        Tap(product->gameObject());
        auto* still = dynamic_cast<CharacterControllerGame*>(eng::Object::Lookup(who));
        const int before = Money();
        if (still && still->inQueue && !still->giveColorColorBool) {
            TapScreen(still->transform().position() + eng::Vector3(0.0f, 1.2f, 0.0f));
            Wait(0.5);
            ++served_;
            lastProgress_ = now_;
            if (Money() > before)
                ++happy_;
            else
                ++angry_;
        } else if (!All<TrashController>().empty()) {
            Tap(All<TrashController>().front()->gameObject());  // the customer left: throw the toy away
            ++thrown_;
            lastProgress_ = now_;
            Wait(0.5);
        }
        return true;
    }

    void Event(const std::string& what) {
        char t[32];
        std::snprintf(t, sizeof t, "%6.1f s", now_);
        out_ << "[autoplay] " << t << "  " << what << "\n";
        out_.flush();
    }
    void Timeline() {
        ShopTutorialLink* tutorial = ShopTutorialLink::Current();
        const char* state = !tutorial ? "none" : tutorial->IsTutorialDone() ? "done" : "running";
        Event("money " + std::to_string(Money()) + ", served " + std::to_string(served_) + " (happy " +
              std::to_string(happy_) + ", angry " + std::to_string(angry_) + "), thrown " +
              std::to_string(thrown_) + ", purchases " + std::to_string(purchases_) + ", stage " +
              std::to_string(stage_) + ", tutorial " + state);
    }

    eng::Engine& engine_;
    float dt_;
    std::ostream& out_;
    double now_ = 0.0;
    double lastProgress_ = 0.0;
    int served_ = 0, happy_ = 0, angry_ = 0, thrown_ = 0, purchases_ = 0, stage_ = 1;
};

}  // namespace

int RunAutoPlayer(eng::Engine& engine, float minutes, float fps, std::ostream& out) {
    return AutoPlayer(engine, fps, out).Run(minutes);
}

}  // namespace silicone
