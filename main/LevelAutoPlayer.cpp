/*
 * Plays a run of levels by queuing pointer input and stepping the engine frame by frame, and
 * prints the results. Run calls PlayLevel, which takes each stage through MixStage, Cut and
 * Restore in that order, with LevelFlow's phase telling when the game is ready to go on. The input
 * helpers share the finger's last position. A helper that fails notes its reason in failure_ and
 * returns false; Stop prints that reason and turns it into status 3, which ends the run.
 */
#include "main/LevelAutoPlayer.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "app/EventsManager.h"
#include "data/GameInfo.h"
#include "data/LevelMeta.h"
#include "level/DamagedToy.h"
#include "level/Knife.h"
#include "level/KnifeCutLine.h"
#include "level/KnifeSystem.h"
#include "level/LevelFlow.h"
#include "level/LevelTutorialLink.h"
#include "level/MixingUIE.h"
#include "level/RestoringController.h"
#include "level/StarRule.h"
#include "level/StarSettings.h"
#include "mixing/GameManager.h"
#include "mixing/RollingMachine.h"
#include "mixing/SiliconeCube.h"
#include "platform/app.h"
#include "platform/assets.h"
#include "platform/codecs.h"
#include "platform/ui.h"

namespace silicone {

namespace {

class LevelAutoPlayer {
public:
    // options.fps must be above zero, as it sets the frame step: 50 gives steps of 0.02 s.
    LevelAutoPlayer(eng::Engine& engine, const LevelAutoPlayOptions& options, std::ostream& out)
        : engine_(engine), options_(options), dt_(1.0f / options.fps), out_(out) {
        std::string error;
        auto settings = eng::AssetDatabase::Load<StarSettings>("settings/StarSettings.json", error);
        rule_ = std::make_unique<StarRule>(settings.get());
    }

    int Run() {
        // The handler captures this, so Run removes it under the same key before the player goes
        // away.
        EventsManager::OnColorCubeFall.Add(this, [this](eng::Color) { ++fallen_; });
        out_ << "[autoplay-levels] " << (options_.sloppy ? "sloppy" : "careful") << " player, " << options_.levels
             << " level" << (options_.levels == 1 ? "" : "s") << "\n";
        out_ << "[autoplay-levels] level  name            stars  accuracy per stage     time    money\n";
        int status = 0;
        for (int played = 0; played < options_.levels && status == 0; ++played) {
            // The argument says whether another level follows: for three levels it is true, true,
            // false.
            status = PlayLevel(played + 1 < options_.levels);
        }
        out_ << "[autoplay-levels] " << (status == 0 ? "done" : "stopped") << ": " << played_ << " level"
             << (played_ == 1 ? "" : "s") << ", " << threeStars_ << " with 3 stars, " << starsTotal_
             << " stars, " << Seconds(now_) << " of play\n";
        out_.flush();
        EventsManager::OnColorCubeFall.Remove(this);
        return status;
    }

private:
    // In game seconds, like the other timeouts here, so a slow computer does not cause a stall.
    static constexpr double kStallSeconds = 60.0;

    // ---- time and input ---------------------------------------------------------------------

    void Step() {
        engine_.Frame(dt_);
        now_ += dt_;
    }
    // Runs whole frames, so the pause can overrun by part of a frame. A quit ends it early without
    // a failure; the next WaitFor whose condition does not hold reports it.
    void Wait(double seconds) {
        const double until = now_ + seconds;
        while (now_ < until && !engine_.app.quitRequested()) Step();
    }
    // Steps until done() holds; false (with the reason noted) after timeout seconds.
    bool WaitFor(const std::function<bool()>& done, double timeout, const std::string& what) {
        const double until = now_ + timeout;
        // The condition is tested before the quit and the timeout, so one that already holds costs
        // no frame and one met by the last step still counts.
        while (!done()) {
            if (engine_.app.quitRequested()) return Fail("the game quit while waiting for " + what);
            if (now_ >= until) return Fail("stall: no " + what + " after " + Seconds(timeout));
            Step();
        }
        return true;
    }
    // Keeps the first reason, because the innermost helper knows best what went wrong and its
    // callers may add vaguer ones. Callers that expect a timeout must clear failure_ afterwards,
    // or the old note would hide a later one.
    bool Fail(const std::string& why) {
        if (failure_.empty()) failure_ = why;
        return false;
    }

    // A finger press at the object's screen point, through the same picking as a person's; true when
    // the press reached the object (or a part of it).
    bool Press(eng::GameObject& go, bool release) {
        eng::Vector2 at;
        if (!engine_.input.ScreenPointOf(go, at)) return false;
        const eng::Ref<eng::GameObject> target(&go);
        // Without this, a press that hits nothing could be judged by the result of an earlier one.
        engine_.input.ClearLastPress();
        engine_.input.QueuePointer({eng::PointerEvent::Phase::Down, at, 0});
        if (release) engine_.input.QueuePointer({eng::PointerEvent::Phase::Up, at, 0});
        Step();
        finger_ = at;
        // The press can lead to the object's removal within that same frame; an object that is
        // gone counts as reached.
        if (!target) return true;
        // Climbs from the picked object to its ancestors, so a hit on a child such as a button's
        // label counts for the button.
        for (const eng::GameObject* o = engine_.input.lastPress().picked.get(); o; o = o->parent())
            if (o == target.get()) return true;
        // The pick may lie outside the target's branch and the target still be the one that
        // handled the press.
        return engine_.input.lastPress().handler.get() == target.get();
    }
    bool Tap(eng::GameObject& go) { return Press(go, true); }
    void MoveFinger(eng::Vector2 to) {
        finger_ = to;
        engine_.input.QueuePointer({eng::PointerEvent::Phase::Move, to, 0});
        Step();
    }
    // Releases at the last point pressed or moved to, so a drag ends where it got to.
    void Lift() {
        engine_.input.QueuePointer({eng::PointerEvent::Phase::Up, finger_, 0});
        Step();
    }

    // ---- what is on screen ------------------------------------------------------------------

    static LevelFlow* Flow() { return LevelFlow::Instance(); }
    // Null until both the game manager and the level flow exist, so it can serve as a readiness
    // test inside WaitFor.
    static RollingMachine* Machine() {
        GameManager* gm = GameManager::Instance();
        LevelFlow* flow = Flow();
        return gm && flow ? gm->Machine(flow->MachineID()) : nullptr;
    }
    static eng::GameObject* TapZone() {
        RollingMachine* machine = Machine();
        eng::Transform* zone = machine ? machine->transform().Find("TapZone") : nullptr;
        return zone ? &zone->gameObject() : nullptr;
    }
    template <class T>
    std::vector<T*> All() const {
        std::vector<T*> found;
        for (eng::Scene* s : engine_.scenes.AllScenes())
            for (const auto& root : s->roots())
                for (T* c : root->template GetComponentsInChildren<T>(false)) found.push_back(c);
        return found;
    }
    template <class T>
    T* First() const {
        const auto all = All<T>();
        return all.empty() ? nullptr : all.front();
    }
    // A negative ID marks the white lump, which WhiteLump looks for; the coloured cubes have IDs
    // from 0 up. Cubes already sent are passed over, so several cubes of one colour are used one
    // after another.
    SiliconeCube* CubeOf(eng::Color color) const {
        for (SiliconeCube* c : All<SiliconeCube>())
            if (c->ID() >= 0 && !c->IsSent() && c->Color() == color) return c;
        return nullptr;
    }
    SiliconeCube* WhiteLump() const {
        for (SiliconeCube* c : All<SiliconeCube>())
            if (c->ID() < 0 && !c->IsSent()) return c;
        return nullptr;
    }
    // A button a person could press now: shown, fully faded in and taking presses.
    static bool Pressable(const eng::GameObject* go) {
        if (!go || !go->activeInHierarchy()) return false;
        const eng::CanvasGroup::Effect e = eng::CanvasGroup::Of(*go);
        // The small margin below 1 accepts a fade that ends just short of full, while a button
        // still fading in is refused.
        return e.interactable && e.blocksRaycasts && e.alpha > 0.98f;
    }
    // The game-over screen's Next: a pressable button called Next... under an object called GameOver...
    eng::GameObject* GameOverNext() const { return GameOverButton("Next"); }
    // Names match by substring, so "Next" also finds "NextButton". The search for "GameOver"
    // starts at the button's parent, so a button's own name does not qualify it, and a Next from
    // another screen is not taken.
    eng::GameObject* GameOverButton(const std::string& name) const {
        for (eng::Button* b : All<eng::Button>()) {
            eng::GameObject& go = b->gameObject();
            if (go.name().find(name) == std::string::npos || !Pressable(&go)) continue;
            for (const eng::Transform* t = go.transform().parent(); t; t = t->parent())
                if (t->gameObject().name().find("GameOver") != std::string::npos) return &go;
        }
        return nullptr;
    }

    // ---- one level --------------------------------------------------------------------------

    // retry: the same level once more after a failed attempt, not reported again.
    int PlayLevel(bool more, bool retry = false) {
        // Taken before the wait for the scene, so the reported time includes the loading.
        const double start = now_;
        if (!WaitFor([] { return Flow() && Flow()->Phase() == LevelPhase::Feed && Machine(); }, kStallSeconds,
                     "level scene ready to feed"))
            return Stop();
        LevelFlow* flow = Flow();
        const LevelMeta* level = flow->CurrentLevelMeta();
        const int32_t index = GameInfo::Game::CurrentLevel();
        if (sloppy_ && flow->Tutorial()) {
            // A sloppy player skips the lesson (it would refuse the wrong cube).
            eng::GameObject* skip = nullptr;
            for (eng::Button* b : All<eng::Button>())
                if (b->gameObject().name() == "SkipButton") skip = &b->gameObject();
            if (!skip || !Tap(*skip)) return Stop("the lesson's Skip button could not be pressed");
            Wait(0.2);
            if (!WaitFor([] { return Flow() && Flow()->Phase() == LevelPhase::Feed && Machine() && !Flow()->Tutorial(); },
                         kStallSeconds, "level scene after the skip"))
                return Stop();
            flow = Flow();
        }
        std::vector<float> accuracies;
        for (;;) {
            const Stage* stage = Flow() ? Flow()->CurrentStage() : nullptr;
            if (!stage) return Stop("the level has no stage to play");
            // Copied before the stage is played, since the flow may have moved on to another stage
            // by the time Restore and the record lookup need it.
            const StageID stageID = stage->GetStageID();
            if (!MixStage(*stage) || !Cut() || !Restore(stageID)) return Stop();
            if (LevelData* record = GameInfo::Game::GetLevelData(level))
                if (const StageData* data = record->GetStageData(stageID)) accuracies.push_back(data->Accuracy());
            if (!WaitFor([] { return Flow() && (Flow()->Phase() == LevelPhase::Feed ||
                                                Flow()->Phase() == LevelPhase::Restored || Flow()->Phase() == LevelPhase::GameOver); },
                         kStallSeconds, "next stage or game over"))
                return Stop();
            // Feed means that another stage waits for its lump; Restored and GameOver both end the
            // level.
            if (Flow()->Phase() != LevelPhase::Feed) break;
        }
        // Worked out here from the recorded accuracies, so that a missing Next can be told apart
        // as a failed level (0 stars) or a screen that did not come up.
        const int32_t stars = rule_->CalculateStars(accuracies);
        // The game-over screen's Next takes the player on (flying the stars into the money).
        eng::GameObject* next = nullptr;
        const bool offered = WaitFor([&] { return (next = GameOverNext()) != nullptr; }, 15.0, "game-over Next");
        if (offered) {
            failure_.clear();
            // The reference empties when this flow is destroyed with its scene, which is the sign
            // that the game has moved on. A plain pointer could not show that.
            const eng::Ref<LevelFlow> before(Flow());
            if (!Tap(*next)) return Stop("the game-over Next could not be pressed");
            // Stars fly into the money, then the scene loads again for the next level (or the menu).
            if (!WaitFor([&before] { return !before; }, kStallSeconds, "next level")) return Stop();
        }
        if (!offered && stars == 0 && sloppy_) {
            // Failed: Next is not offered. The sloppy player tries again, carefully this time, to go on;
            // the line keeps the sloppy attempt's stars.
            failure_.clear();
            eng::GameObject* again = nullptr;
            if (!WaitFor([&] { return (again = GameOverButton("TryAgain")) != nullptr; }, 10.0, "Try Again"))
                return Stop();
            const eng::Ref<LevelFlow> before(Flow());
            if (!Tap(*again)) return Stop("Try Again could not be pressed");
            if (!WaitFor([&before] { return !before; }, kStallSeconds, "the level again")) return Stop();
            // Reported before the retry, so the printed line and the totals hold the sloppy
            // attempt; the retry passes true and adds no line of its own.
            Report(index, level, stars, accuracies, now_ - start, " (failed; tried again)");
            // Careful play lasts for this retry only, and the setting is put back for the next
            // level. It also keeps the retry from starting another one, as that branch needs a
            // sloppy player.
            sloppy_ = false;
            const int status = PlayLevel(more, true);
            sloppy_ = options_.sloppy;
            return status;
        }
        if (!retry) Report(index, level, stars, accuracies, now_ - start);
        // A missing Next is accepted only on the last level, and only with at least one star. With
        // 0 stars, or with more levels to play, the run stops.
        if (!offered) {
            failure_.clear();
            if (stars == 0) return Stop("the level ended with 0 stars: no Next");
            if (more) return Stop("level over, but no game-over screen offered Next");
        }
        return 0;
    }

    // Expects the flow in its Feed phase and ends with the mixing HUD's Next pressed, after which
    // Cut waits for the knife.
    bool MixStage(const Stage& stage) {
        // The lump into the machine.
        if (!WaitFor([this] { return WhiteLump() != nullptr; }, kStallSeconds, "white lump")) return false;
        // Picks up the lump and taps the machine until the phase leaves Feed, since a single tap
        // may miss. The count runs from 0 to 20, so there are 21 attempts before it gives up.
        for (int tries = 0; Flow() && Flow()->Phase() == LevelPhase::Feed; ++tries) {
            if (tries > 20) return Fail("the machine never took the white lump");
            SiliconeCube* lump = WhiteLump();
            GameManager* gm = GameManager::Instance();
            // Tapped only when not already held, as a second tap on a held cube puts it back.
            if (lump && gm && gm->CurrentCube() != lump) Tap(lump->gameObject());
            Wait(0.2);
            if (eng::GameObject* zone = TapZone(); zone && gm && gm->CurrentCube()) Tap(*zone);
            // A timeout here just means another attempt, so its note is cleared and cannot mask
            // the reason for a later failure.
            if (!WaitFor([] { return Flow() && Flow()->Phase() != LevelPhase::Feed; }, 8.0, "lump taken in"))
                failure_.clear();
        }
        if (!Flow() || Flow()->Phase() != LevelPhase::Mix) return Fail("mixing did not start");
        // The recipe's cubes (the sloppy player adds one wrong cube), each after the machine is ready.
        std::vector<eng::Color> plan;
        // One entry per cube: good colours A and B with amounts 2 and 1 give A, A, B.
        for (const ColorSettings& c : stage.GetColorSettings())
            if (c.IsGoodColor())
                for (int32_t i = 0; i < c.Amount(); ++i) plan.push_back(c.Color());
        if (sloppy_) {
            // Used when the stage lists no wrong colour: one cube too many of the recipe's first
            // colour, or a white one if the recipe is empty.
            eng::Color wrong = plan.empty() ? eng::Color::white() : plan.front();
            for (const ColorSettings& c : stage.GetColorSettings())
                if (!c.IsGoodColor()) {
                    wrong = c.Color();
                    break;
                }
            // Goes into the middle of the order: with three cubes the index is 3 / 2 = 1, so the
            // wrong one is sent second.
            plan.insert(plan.begin() + static_cast<long>(plan.size() / 2), wrong);
        }
        // Reset before the first cube is sent, so that falls from earlier stages are not counted
        // towards this one.
        fallen_ = 0;
        for (const eng::Color& color : plan)
            if (!SendCube(color)) return false;
        const int sent = static_cast<int>(plan.size());
        // A cube accepted by the machine still has to fall, so Next is not tried until the falls
        // match the cubes sent.
        if (!WaitFor([this, sent] { return fallen_ >= sent; }, 10.0, "every cube in the machine")) return false;
        // Next, once it shows (the lesson shows it when the recipe is in).
        MixingUIE* hud = First<MixingUIE>();
        eng::CanvasGroup* nextCG = hud ? hud->NextButtonCG() : nullptr;
        if (!nextCG) return Fail("the mixing HUD has no Next");
        eng::GameObject* nextButton = &nextCG->gameObject();
        if (!WaitFor([nextButton] { return Pressable(nextButton); }, 10.0, "Next button")) return false;
        if (!Tap(*nextButton)) return Fail("Next could not be pressed");
        return true;
    }

    // Picks up a cube of the colour and taps the machine with it, up to ten times. Each try looks
    // the cube up again, as the one found before may no longer be usable.
    bool SendCube(eng::Color color) {
        RollingMachine* machine = Machine();
        if (!WaitFor([] { return Machine() && !Machine()->hasCoolDown; }, 15.0, "machine ready for a cube"))
            return false;
        for (int tries = 0; tries < 10; ++tries) {
            SiliconeCube* cube = nullptr;
            if (!WaitFor([&] { return (cube = CubeOf(color)) != nullptr; }, 5.0, "cube of the recipe's colour"))
                return false;
            GameManager* gm = GameManager::Instance();
            if (gm->CurrentCube() != cube) Tap(cube->gameObject());
            Wait(0.2);
            if (gm->CurrentCube() != cube) continue;
            if (eng::GameObject* zone = TapZone()) Tap(*zone);
            machine = Machine();
            // The cooldown was seen to be off before the first try, so finding it on after the tap
            // is the sign that the machine took the cube.
            if (machine && machine->hasCoolDown) return true;
        }
        return Fail("a cube would not go into the machine");
    }

    // Drags the knife along its line with one held press and waits for the Restore phase, which
    // shows that the cut was accepted.
    bool Cut() {
        KnifeSystem* knife = First<KnifeSystem>();
        if (!knife) return Fail("the scene has no knife");
        if (!WaitFor([knife] { return knife->IsShown() && knife->GetKnife(); }, 15.0, "knife")) return false;
        Wait(0.3);
        eng::GameObject& blade = knife->GetKnife()->gameObject();
        eng::Vector2 to;
        if (!knife->EndPoint() || !engine_.input.WorldToScreenPoint(knife->EndPoint()->position(), to))
            return Fail("the knife's line end is not on screen");
        eng::Vector2 grip;
        // The point itself is not used, as Press works it out again; this only waits until the
        // blade is active and on screen.
        if (!WaitFor([&] { return blade.activeInHierarchy() && engine_.input.ScreenPointOf(blade, grip); }, 5.0,
                     "knife to grab"))
            return false;
        if (!Press(blade, false)) {
            // Read before Lift, because lifting runs another frame and the picked object may be
            // gone after it.
            const eng::GameObject* picked = engine_.input.lastPress().picked.get();
            Lift();
            return Fail("the knife could not be grabbed (the press at " + std::to_string(int(finger_.x)) + ", " +
                        std::to_string(int(finger_.y)) + " went to " +
                        std::string(picked ? picked->name() : "nothing") + (picked && picked->parent() ? " under " + picked->parent()->name() : "") + ")");
        }
        const eng::Vector2 from = finger_;
        // The drag lasts about 0.6 s at one move per frame, so roughly 36 moves at 60 frames a
        // second.
        const int steps = static_cast<int>(0.6f / dt_);
        // Overshoots by 15 percent so that the drag surely passes the line's end: from x = 100 to
        // 300 it runs on to 330.
        const eng::Vector2 beyond = to + (to - from) * 0.15f;
        for (int i = 1; i <= steps; ++i) MoveFinger(from + (beyond - from) * (static_cast<float>(i) / steps));
        Lift();
        return WaitFor([] { return Flow() && Flow()->Phase() == LevelPhase::Restore; }, 15.0, "restoring");
    }

    bool Restore(StageID stageID) {
        RestoringController* restoring = First<RestoringController>();
        DamagedToy* toy = restoring ? restoring->Toy() : nullptr;
        if (!toy || !restoring->HUD()) return Fail("the scene has no toy to restore");
        eng::Transform* nextT = restoring->HUD()->transform().Find("HideContainer/NextButton");
        if (!nextT) return Fail("the restoring HUD has no Next");
        eng::GameObject* next = &nextT->gameObject();
        // One round per damage of this stage: rub the place full, then press Next. The loop ends
        // when restoring is over or the controller has moved to another stage.
        while (restoring->IsRestoring() && restoring->CurrentStage() == stageID) {
            const DamageID damage = restoring->CurrentDamage();
            if (!Rub(*toy)) return false;
            if (!WaitFor([next] { return Pressable(next); }, 5.0, "restoring Next")) return false;
            if (!Tap(*next)) return Fail("the restoring Next could not be pressed");
            Wait(0.1);
            // Without this check a Next that has no effect would loop for ever, since Rub succeeds
            // at once on a place that is already done.
            if (restoring->IsRestoring() && restoring->CurrentDamage() == damage) return Fail("Next did not move on");
        }
        return true;
    }

    // Presses on the current place and rubs small circles over it until it is full.
    bool Rub(DamagedToy& toy) {
        DamagePlace* place = toy.CurrentPlace();
        if (!place) return Fail("no current place to rub");
        // The toy turns to show the place first.
        Wait(0.8);
        if (place->IsDone()) return true;
        eng::Vector2 centre;
        // The circles stay around this one point, so it is taken only after the toy has had time
        // to turn.
        if (!engine_.input.WorldToScreenPoint(place->transform().position(), centre))
            return Fail("the place is not on screen");
        engine_.input.ClearLastPress();
        engine_.input.QueuePointer({eng::PointerEvent::Phase::Down, centre, 0});
        Step();
        finger_ = centre;
        const double until = now_ + 20.0;
        for (int i = 0; !place->IsDone(); ++i) {
            // Lifts the finger before giving up, so that no press is left held down.
            if (now_ > until) {
                Lift();
                return Fail("stall: a place would not fill");
            }
            // Half a radian per frame, so a full circle of radius 10 on the screen takes about
            // 12.6 frames.
            const float a = static_cast<float>(i) * 0.5f;
            MoveFinger(centre + eng::Vector2(std::cos(a), std::sin(a)) * 10.0f);
        }
        Lift();
        return true;
    }

    // ---- report -----------------------------------------------------------------------------

    static std::string Seconds(double s) {
        char t[32];
        std::snprintf(t, sizeof t, "%.1f s", s);
        return t;
    }
    // Prints one table row and adds to the totals. Accuracies are fractions shown as percentages,
    // so 0.875 becomes 87.5%, and three stages fill 20 of that column's 21 characters. The index
    // counts from 0 and is printed from 1.
    void Report(int32_t index, const LevelMeta* level, int32_t stars, const std::vector<float>& accuracies,
                double seconds, const char* note = "") {
        ++played_;
        starsTotal_ += stars;
        if (stars == 3) ++threeStars_;
        std::string acc;
        for (float a : accuracies) {
            char t[16];
            std::snprintf(t, sizeof t, "%s%5.1f%%", acc.empty() ? "" : " ", a * 100.0f);
            acc += t;
        }
        char line[256];
        std::snprintf(line, sizeof line, "[autoplay-levels] %5d  %-14s  %5d  %-21s %7s  %6d%s\n", index + 1,
                      level ? level->FileName().c_str() : "?", stars, acc.c_str(), Seconds(seconds).c_str(),
                      GameInfo::User::isInitialized ? GameInfo::User::Money() : 0, note);
        out_ << line;
        out_.flush();
    }
    // A reason noted earlier wins over the one given here, since Fail keeps the first. With
    // neither, it prints just "stopped".
    int Stop(const std::string& why = {}) {
        if (!why.empty()) Fail(why);
        out_ << "[autoplay-levels] " << Seconds(now_) << "  " << (failure_.empty() ? "stopped" : failure_) << "\n";
        out_.flush();
        return 3;
    }

    eng::Engine& engine_;
    LevelAutoPlayOptions options_;
    float dt_;
    std::ostream& out_;
    std::unique_ptr<StarRule> rule_;
    // Reads options_, so it must stay declared after it: members are initialised in the order of
    // their declaration. It can differ from the option only while a failed level is being retried.
    bool sloppy_ = options_.sloppy;
    // Game time played so far, moved on only by Step, so timeouts and reported times depend on
    // frames run and not on the clock.
    double now_ = 0.0;
    eng::Vector2 finger_{0.0f};
    int fallen_ = 0;
    int played_ = 0, threeStars_ = 0, starsTotal_ = 0;
    std::string failure_;
};

}  // namespace

int RunLevelAutoPlayer(eng::Engine& engine, const LevelAutoPlayOptions& options, std::ostream& out) {
    return LevelAutoPlayer(engine, options, out).Run();
}

}  // namespace silicone
