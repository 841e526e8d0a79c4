#include "main/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "mixing/ColorMixer.h"
#include "mixing/GameManager.h"
#include "mixing/RollingMachine.h"
#include "mixing/ShopTutorialLink.h"
#include "mixing/SiliconeCube.h"
#include "mixing/TrashController.h"
#include "mixing/TwistOutPut.h"
#include "platform/app.h"
#include "shop/BuyControl.h"
#include "level/MainMenuUIE.h"
#include "shop/CharacterControllerGame.h"
#include "shop/ColorPurchaseController.h"
#include "shop/MoneyManager.h"

namespace silicone {

namespace {

// A player's hand is on one machine at a time, but every machine that is bought and fed works on a
// toy of its own: each keeps a job (its customer, the cube colours still to send, where it stands),
// and the loop moves whichever job can move, one tap sequence at a time.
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
        int status = 0;
        while (now_ < end && !engine_.app.quitRequested()) {
            if (now_ >= nextLine) {
                Timeline();
                nextLine += 30.0;
            }
            if (OpenShopFromMenu()) continue;
            if (BuyAffordable()) continue;
            bool acted = false;
            for (Job& job : Jobs()) acted = Advance(job) || acted;
            if (!acted) Wait(kLookSeconds);
            if (now_ - lastProgress_ > kStallSeconds) {
                Event("stall: no customer served or lost for " +
                      std::to_string(static_cast<int>(kStallSeconds)) + " s");
                status = 3;
                break;
            }
        }
        Timeline();
        GameManager::Stage2Caller.Remove(this);
        return status;
    }

private:
    static constexpr double kStallSeconds = 180.0;
    // With nothing to do, the player looks again after this long (a quick player's reaction time).
    static constexpr double kLookSeconds = 0.05;
    // Seconds a toy takes from the first cube to the serve; a customer with less patience left is
    // served only when nobody else waits.
    static constexpr float kToySeconds = 10.0f;
    // A toy whose customer left goes to another waiting customer it pleases this well, else to the bin.
    static constexpr float kHappyRate = 88.0f;

    enum class Phase { Idle, Feeding, Mixing, Product, Renewing };
    struct Job {
        int32_t machineID = 0;
        Phase phase = Phase::Idle;
        eng::ObjectId customer{};
        std::vector<eng::Color> plan;  // cube colours still to send, from the back
        double since = 0.0;            // when the phase began (in feeding: the last send)
    };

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
    void SetPhase(Job& job, Phase phase) {
        job.phase = phase;
        job.since = now_;
    }

    // One job per machine of the game manager; a machine that is gone or not bought keeps an idle job.
    std::vector<Job>& Jobs() {
        GameManager* gm = GameManager::Instance();
        for (int32_t id = static_cast<int32_t>(jobs_.size()); gm && gm->Machine(id); ++id) {
            Job job;
            job.machineID = id;
            jobs_.push_back(job);
        }
        return jobs_;
    }

    // A returning player starts on the main menu: tap its Shop button once the menu takes taps.
    bool OpenShopFromMenu() {
        if (GameManager::Instance() || All<MainMenuUIE>().empty()) return false;
        eng::GameObject* shop = nullptr;
        for (eng::Scene* s : engine_.scenes.AllScenes())
            for (const auto& root : s->roots())
                if (eng::Transform* t = root->transform().Find("ShopButton")) shop = &t->gameObject();
        if (!shop || !Tap(*shop)) Wait(kLookSeconds);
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
    static CharacterControllerGame* CustomerById(eng::ObjectId id) {
        auto* c = dynamic_cast<CharacterControllerGame*>(eng::Object::Lookup(id));
        return c && c->inQueue && !c->giveColorColorBool ? c : nullptr;
    }
    bool Assigned(const CharacterControllerGame* c) const {
        for (const Job& j : jobs_)
            if (j.phase != Phase::Idle && j.customer == c->id()) return true;
        return false;
    }
    // The waiting customer nobody works for whose patience runs out first, among those who can still
    // be served in time; else the most patient one.
    CharacterControllerGame* NextCustomer() const {
        CharacterControllerGame* urgent = nullptr;
        CharacterControllerGame* patient = nullptr;
        for (CharacterControllerGame* c : All<CharacterControllerGame>()) {
            if (!c->inQueue || c->giveColorColorBool || Assigned(c)) continue;
            if (c->timer >= kToySeconds && (!urgent || c->timer < urgent->timer)) urgent = c;
            if (!patient || c->timer > patient->timer) patient = c;
        }
        return urgent ? urgent : patient;
    }
    // The colour slots the shop has unlocked: a cube counts when its colour's price tag is bought.
    bool Unlocked(const SiliconeCube& cube) const {
        ColorPurchaseController* colours = ColorPurchaseController::Instance();
        if (!colours || cube.ID() < 0 || static_cast<size_t>(cube.ID()) >= colours->buyControlList.size())
            return true;
        BuyControl* tag = colours->buyControlList[static_cast<size_t>(cube.ID())].get();
        return !tag || tag->IsBought();
    }
    std::vector<SiliconeCube*> Cubes() const {
        std::vector<SiliconeCube*> cubes;
        for (SiliconeCube* c : All<SiliconeCube>())
            if (!c->IsSent() && c->ID() >= 0 && Unlocked(*c)) cubes.push_back(c);
        return cubes;
    }
    static float Distance(const eng::Color& a, const eng::Color& b) {
        return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
    }

    // The cube colours whose even mix comes closest to the request: one cube, or two.
    std::vector<eng::Color> Plan(const eng::Color& want) const {
        std::vector<eng::Color> colours;
        for (SiliconeCube* c : Cubes())
            if (std::find(colours.begin(), colours.end(), c->Color()) == colours.end())
                colours.push_back(c->Color());
        std::vector<eng::Color> best;
        float bestDistance = std::numeric_limits<float>::max();
        for (size_t i = 0; i < colours.size(); ++i) {
            const float d = Distance(colours[i], want);
            if (d < bestDistance) bestDistance = d, best = {colours[i]};
            for (size_t j = i + 1; j < colours.size(); ++j) {
                const eng::Color a = colours[i], b = colours[j];
                const eng::Color mix((a.r + b.r) / 2, (a.g + b.g) / 2, (a.b + b.b) / 2, 1.0f);
                const float dm = Distance(mix, want) + 0.01f;  // one cube when it is as good
                if (dm < bestDistance) bestDistance = dm, best = {a, b};
            }
        }
        return best;
    }

    TwistOutPut* ProductOf(int32_t machineID) const {
        for (TwistOutPut* t : All<TwistOutPut>())
            if (t->machineID == machineID && t->canClick && !t->IsSent()) return t;
        return nullptr;
    }

    // Moves one machine's job on; true when it tapped (and so let frames pass).
    bool Advance(Job& job) {
        GameManager* gm = GameManager::Instance();
        RollingMachine* machine = gm ? gm->Machine(job.machineID) : nullptr;
        if (!machine || !GameManager::IsActive(machine)) {
            SetPhase(job, Phase::Idle);
            return false;
        }
        eng::Transform* zone = machine->transform().Find("TapZone");
        if (!zone) return false;
        switch (job.phase) {
            case Phase::Idle: {
                if (!machine->HasWhiteSilicone() || machine->hasCoolDown) return false;
                if (machine->currentColor != eng::Color::white() && machine->currentColor.a > 0.0f) {
                    SetPhase(job, Phase::Mixing);  // mixed for a customer who left: cut it all the same
                    job.customer = {};
                    return false;
                }
                CharacterControllerGame* customer = NextCustomer();
                if (!customer) return false;
                job.customer = customer->id();
                job.plan = Plan(customer->requestColor);
                if (job.plan.empty()) return false;
                std::reverse(job.plan.begin(), job.plan.end());  // sent from the back
                SetPhase(job, Phase::Feeding);
                return false;
            }
            case Phase::Feeding: {
                if (job.plan.empty()) {
                    SetPhase(job, Phase::Mixing);
                    return false;
                }
                if (now_ - job.since > 30.0) {  // the cube row never offered the colour
                    SetPhase(job, machine->currentColor != eng::Color::white() ? Phase::Mixing : Phase::Idle);
                    return false;
                }
                if (!machine->HasWhiteSilicone()) return false;
                if (machine->hasCoolDown) return false;
                SiliconeCube* cube = nullptr;
                for (SiliconeCube* c : Cubes())
                    if (c->Color() == job.plan.back()) cube = c;
                if (!cube) return false;
                Tap(cube->gameObject());
                if (gm->CurrentCube() != cube) return true;
                Wait(0.2);
                if (gm->CurrentCube() == cube) Tap(zone->gameObject());
                if (machine->hasCoolDown) {
                    job.plan.pop_back();
                    job.since = now_;
                } else if (gm->CurrentCube() == cube) {
                    Tap(cube->gameObject());  // not taken: put it back
                }
                return true;
            }
            case Phase::Mixing: {
                if (machine->hasCoolDown) return false;
                if (machine->currentColor == eng::Color::white()) {
                    if (now_ - job.since > 20.0) SetPhase(job, Phase::Idle);
                    return false;
                }
                if (SiliconeCube* held = gm->CurrentCube()) {
                    Tap(held->gameObject());  // a machine tap with a cube held would not cut: put it back
                    return true;
                }
                Tap(zone->gameObject());  // cut
                if (!machine->HasWhiteSilicone()) SetPhase(job, Phase::Product);
                return true;
            }
            case Phase::Product: {
                TwistOutPut* product = ProductOf(job.machineID);
                if (!product) {
                    if (now_ - job.since > 20.0) SetPhase(job, Phase::Renewing);
                    return false;
                }
                Deliver(job, *product);
                return true;
            }
            case Phase::Renewing: {
                if (machine->HasWhiteSilicone() && machine->currentColor == eng::Color::white()) {
                    SetPhase(job, Phase::Idle);
                } else if (now_ - job.since > 30.0 && ProductOf(job.machineID)) {
                    SetPhase(job, Phase::Product);  // the serve did not take: try again
                }
                return false;
            }
        }
        return false;
    }

    // Selects the toy and taps its customer; when that customer left, another it pleases, else the bin.
    void Deliver(Job& job, TwistOutPut& product) {
        GameManager* gm = GameManager::Instance();
        const eng::ObjectId productId = product.id();
        CharacterControllerGame* to = CustomerById(job.customer);
        if (!to) {
            const eng::Color colour = product.ProductColor();
            float best = kHappyRate;
            for (CharacterControllerGame* c : All<CharacterControllerGame>()) {
                if (!c->inQueue || c->giveColorColorBool || Assigned(c)) continue;
                const float rate = ColorMixer::CheckColor(c->requestColor, colour, false);
                if (rate > best) best = rate, to = c;
            }
        }
        Tap(product.gameObject());
        if (!gm || !eng::Object::Lookup(productId) || gm->CurrentProduct() != &product) return;
        const eng::ObjectId who = to ? to->id() : eng::ObjectId{};
        to = CustomerById(who);
        const int before = Money();
        if (to) {
            TapScreen(to->transform().position() + eng::Vector3(0.0f, 1.2f, 0.0f));
            Wait(0.5);
            auto* served = dynamic_cast<CharacterControllerGame*>(eng::Object::Lookup(who));
            if (served && !served->giveColorColorBool) return;  // the tap missed: the job tries again
            ++served_;
            lastProgress_ = now_;
            if (Money() > before)
                ++happy_;
            else
                ++angry_;
        } else if (!All<TrashController>().empty()) {
            Tap(All<TrashController>().front()->gameObject());
            Wait(0.5);
            ++thrown_;
            lastProgress_ = now_;
        }
        job.customer = {};
        SetPhase(job, Phase::Renewing);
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
        int machines = 0;
        for (const Job& j : jobs_) {
            GameManager* gm = GameManager::Instance();
            RollingMachine* m = gm ? gm->Machine(j.machineID) : nullptr;
            machines += m && GameManager::IsActive(m) ? 1 : 0;
        }
        Event("money " + std::to_string(Money()) + ", served " + std::to_string(served_) + " (happy " +
              std::to_string(happy_) + ", angry " + std::to_string(angry_) + "), thrown " +
              std::to_string(thrown_) + ", purchases " + std::to_string(purchases_) + ", machines " +
              std::to_string(machines) + ", stage " + std::to_string(stage_) + ", tutorial " + state);
    }

    eng::Engine& engine_;
    float dt_;
    std::ostream& out_;
    double now_ = 0.0;
    double lastProgress_ = 0.0;
    std::vector<Job> jobs_;
    int served_ = 0, happy_ = 0, angry_ = 0, thrown_ = 0, purchases_ = 0, stage_ = 1;
};

}  // namespace

int RunAutoPlayer(eng::Engine& engine, float minutes, float fps, std::ostream& out) {
    return AutoPlayer(engine, fps, out).Run(minutes);
}

}  // namespace silicone
