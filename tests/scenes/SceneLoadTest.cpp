/*
 * Turns JSON scenes, templates and records on disk into live objects, and checks that bad files
 * end in an error text that says where the fault is. Each test gets its own temporary assets
 * folder and writes its files there. Source hands a JsonSceneSource to the engine, where a load is
 * a request that ApplyRequests or a run of frames carries out. ValidateError opens a separate
 * source and checks the listed scenes without making one active. The asset cache is shared by the
 * whole process, so loops that rewrite a file clear it before reading again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>

#include "platform/codecs.h"
#include "platform/engine.h"
#include "platform/prefab.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// A data record reached by a path from Holder::meta. Members a file leaves out keep these initial
// values; settings/Meta.json gives just the level, so the title stays "none".
struct TestMeta {
    int level = 1;
    std::string title = "none";
    template <class B>
    static void Reflect(B& t) {
        t.Field("_level", &TestMeta::level);
        t.Field("_title", &TestMeta::title);
    }
};

// Files hold the number itself: 2 must read as Angry, which is the second enumerator, so a codec
// that counted positions would be caught.
enum class Mood { Calm = 0, Angry = 2 };

class Holder : public Component {
    ENG_COMPONENT(Holder, Component)
public:
    template <class B>
    static void Reflect(B& t) {
        t.Field("count", &Holder::count);
        t.Field("speed", &Holder::speed);
        t.Field("label", &Holder::label);
        t.Field("tint", &Holder::tint);
        t.Field("offset", &Holder::offset);
        t.Field("target", &Holder::target);
        t.Field("peer", &Holder::peer);
        t.Field("anchor", &Holder::anchor);
        t.Field("list", &Holder::list);
        t.Field("mood", &Holder::mood);
        t.Field("meta", &Holder::meta);
        t.Field("spawn", &Holder::spawn);
    }
    // Awake compares against the defaults of count and label, so a change to either must be made
    // there too.
    int count = 5;
    float speed = 1.5f;
    std::string label = "default";
    Color tint = Color::white();
    Vector3 offset{0.0f};
    // A reference is written as {"ref": id}. The field's type decides what the id yields: the same
    // object id gives the object itself for target and its Transform for anchor.
    Ref<GameObject> target;
    Ref<Holder> peer;
    Ref<Transform> anchor;
    std::vector<int> list;
    Mood mood = Mood::Calm;
    Asset<TestMeta> meta;
    Asset<Prefab> spawn;  // a template made only in play
    bool awokeWithFields = false;
    // Runs at creation and notes whether file values were already in place. It stays false for a
    // component whose file gives neither count nor label, or gives them their defaults.
    void Awake() override { awokeWithFields = count != 5 || label != "default"; }
};
ENG_REGISTER(Holder)

class SceneLoad : public ::testing::Test {
protected:
    // Process id and test name keep tests that run side by side out of each other's folder. An old
    // folder of the same name is removed first, since process ids come round again.
    void SetUp() override {
        root = fs::temp_directory_path() / ("silicone-scenes-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "scenes");
        fs::create_directories(root / "templates");
        fs::create_directories(root / "settings");
        AssetDatabase::SetRoot(root);
        // The order gives the scene numbers, from 0, so Extra is 1. Extra gets its file below;
        // Main and Broken are left to the tests, which write them before opening or validating the
        // list.
        Write("scenes/index.json", R"({"scenes": ["Main", "Extra", "Broken"]})");
        Write("settings/Meta.json", R"({"_level": 7})");
        Write("scenes/Extra.json", R"({"objects": [{"name": "ExtraRoot"}]})");
    }
    void TearDown() override {
        engine.Shutdown();
        AssetDatabase::Clear();
        fs::remove_all(root);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk for the next
    // read. An existing file is replaced; the folder must already exist.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(root / rel) << text; }
    // Ownership passes to the engine; the raw pointer is taken before the move so a test can still
    // set objectsPerStep. It is valid while the engine keeps this source.
    JsonSceneSource* Source() {
        auto s = std::make_unique<JsonSceneSource>();
        std::string err;
        EXPECT_TRUE(s->Open(err)) << err;
        JsonSceneSource* raw = s.get();
        engine.scenes.SetSource(std::move(s));
        return raw;
    }
    // Gives the failure of opening the list or checking its scenes, or an empty text when both
    // pass. ValidateAll's result is not used, as err carries the message.
    std::string ValidateError() {
        auto s = std::make_unique<JsonSceneSource>();
        std::string err;
        if (!s->Open(err)) return err;
        s->ValidateAll(err);
        return err;
    }

    fs::path root;
    Engine engine;
};

}  // namespace

TEST_F(SceneLoad, FieldsDefaultsReferencesAndAssets) {
    // A is written before B, yet its peer, target and anchor name ids that appear later, so
    // references can be settled only once the objects they name exist.
    Write("scenes/Main.json", R"({"objects": [
      {"name": "A", "id": "a", "position": {"x": 1, "y": 2, "z": 3},
       "components": [{"type": "Holder", "id": "ha", "fields": {
          "count": 9, "label": "set", "tint": {"r": 0.5, "g": 1, "b": 0, "a": 1}, "list": [1, 2, 3],
          "mood": 2, "peer": {"ref": "hb"}, "target": {"ref": "b"}, "anchor": {"ref": "b"},
          "meta": "settings/Meta.json"}}],
       "children": [{"name": "B", "id": "b", "components": [{"type": "Holder", "id": "hb"}]}]}]})");
    Write("scenes/Broken.json", R"({"objects": []})");
    Source();
    ASSERT_TRUE(engine.scenes.LoadScene("Main"));
    engine.scenes.ApplyRequests();
    Scene* s = engine.scenes.GetActiveScene();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->name(), "Main");
    GameObject* a = s->FindRoot("A");
    ASSERT_NE(a, nullptr);
    auto* ha = a->GetComponent<Holder>();
    auto* hb = a->transform().GetChild(0)->gameObject().GetComponent<Holder>();
    EXPECT_EQ(ha->count, 9);
    EXPECT_FLOAT_EQ(ha->speed, 1.5f);  // absent: the declared default
    EXPECT_EQ(ha->tint, Color(0.5f, 1, 0, 1));
    EXPECT_EQ(ha->list, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(ha->mood, Mood::Angry);
    EXPECT_EQ(ha->peer.get(), hb);
    EXPECT_EQ(ha->target.get(), &hb->gameObject());
    EXPECT_EQ(ha->anchor.get(), &hb->transform());
    ASSERT_TRUE(ha->meta);
    EXPECT_EQ(ha->meta->level, 7);
    EXPECT_EQ(ha->meta->title, "none");
    EXPECT_EQ(ha->meta.name(), "Meta");
    EXPECT_TRUE(ha->awokeWithFields);  // fields are in place before the creation hook
    EXPECT_EQ(hb->count, 5);
    EXPECT_FLOAT_EQ(a->transform().position().y, 2.0f);
}

TEST_F(SceneLoad, TemplatesWithOverridesAndRuntimeInstances) {
    Write("templates/Thing.json", R"({"root": {"name": "Thing", "components": [{"type": "Holder", "fields": {"count": 1}}],
        "children": [{"name": "Part", "components": [{"type": "Holder", "fields": {"label": "part"}}]}]}})");
    // The first instance changes Part through an override that also refers to the instance's own
    // id, t1. The second takes the template as it is, with the name from the template.
    Write("scenes/Main.json", R"({"objects": [
      {"template": "templates/Thing.json", "name": "T1", "id": "t1", "position": {"x": 5, "y": 0, "z": 0},
       "overrides": [{"path": "Part", "type": "Holder", "fields": {"label": "overridden", "target": {"ref": "t1"}}}]},
      {"template": "templates/Thing.json"}]})");
    Write("scenes/Broken.json", R"({"objects": []})");
    Source();
    engine.scenes.LoadScene("Main");
    engine.scenes.ApplyRequests();
    Scene* s = engine.scenes.GetActiveScene();
    GameObject* t1 = s->FindRoot("T1");
    ASSERT_NE(t1, nullptr);
    EXPECT_EQ(t1->GetComponent<Holder>()->count, 1);
    auto* part = t1->transform().Find("Part")->gameObject().GetComponent<Holder>();
    EXPECT_EQ(part->label, "overridden");
    EXPECT_EQ(part->target.get(), t1);
    // The second instance keeps "part", so the first one's override changed its own copy and not
    // the shared template.
    EXPECT_EQ(s->roots()[1]->transform().Find("Part")->gameObject().GetComponent<Holder>()->label, "part");

    std::string err;
    Asset<Prefab> p = Asset<Prefab>::Load("templates/Thing.json", err);
    ASSERT_TRUE(p) << err;
    GameObject* made = InstantiatePrefab(p, &t1->transform());
    EXPECT_EQ(made->parent(), t1);
    EXPECT_TRUE(made->GetComponent<Holder>()->awokeWithFields);
}

// A nested template (a tag built on a plain tag) with every kind of override, and references both
// ways: the instance's ids reached from the scene as "instanceId/innerId" (a template built on
// another keeps that one's ids), scene ids from overrides.
TEST_F(SceneLoad, NestedTemplatesTakeOverridesOfEveryKindAndReferencesBothWays) {
    // Tag is the innermost of three levels. Its root Holder refers to lh on Coin/Label, a link
    // that has to hold after the scene renames that child.
    Write("templates/Tag.json", R"({"root": {"name": "Tag", "components": [{"type": "Holder", "id": "h", "fields": {"count": 1, "peer": {"ref": "lh"}}}],
        "children": [{"name": "Coin", "children": [{"name": "Label", "id": "label", "components": [{"type": "Holder", "id": "lh", "fields": {"label": "$"}}]}]}]}})");
    // BigTag is an instance of Tag with the id "tag". It doubles the scale, adds Shine under Coin
    // and changes the label from "$" to "big".
    Write("templates/BigTag.json", R"({"root": {"template": "templates/Tag.json", "name": "BigTag", "id": "tag", "scale": {"x": 2, "y": 2, "z": 2},
        "overrides": [{"path": "Coin", "children": [{"name": "Shine", "components": [{"type": "Holder", "fields": {"count": 3}}]}]},
                      {"path": "Coin/Label", "type": "Holder", "fields": {"label": "big"}}]}})");
    // Overrides are applied in order: the second renames Coin/Label to Amount, so the third has to
    // say Coin/Amount. Shine gets its id from an override, and Owner, which comes earlier in the
    // file, can refer to it.
    Write("scenes/Main.json", R"({"objects": [
      {"name": "Owner", "id": "owner", "components": [{"type": "Holder", "fields": {"peer": {"ref": "t/lh"}, "target": {"ref": "shine"}, "anchor": {"ref": "t/tag/label"}}}]},
      {"template": "templates/BigTag.json", "id": "t", "name": "T", "tag": "Price", "rotation": {"x": 0, "y": 90, "z": 0},
       "components": [{"type": "Holder", "fields": {"count": 7}}],
       "overrides": [
         {"type": "Holder", "fields": {"target": {"ref": "owner"}}},
         {"path": "Coin/Label", "name": "Amount", "active": false, "position": {"x": 1, "y": 0, "z": 0}, "scale": {"x": 3, "y": 3, "z": 3}},
         {"path": "Coin/Amount", "type": "Holder", "enabled": false, "fields": {"label": "1000"}},
         {"path": "Coin/Shine", "id": "shine"},
         {"path": "Coin/Shine", "type": "Holder", "id": "shineHolder", "fields": {"anchor": {"ref": "owner"}}}]}]})");
    Write("scenes/Broken.json", R"({"objects": []})");
    ASSERT_EQ(ValidateError(), "");
    Source();
    engine.scenes.LoadScene("Main");
    engine.scenes.ApplyRequests();
    Scene* s = engine.scenes.GetActiveScene();
    GameObject* owner = s->FindRoot("Owner");
    GameObject* t = s->FindRoot("T");
    ASSERT_TRUE(owner && t);
    EXPECT_EQ(t->tag(), "Price");
    EXPECT_NEAR(t->transform().localEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_FLOAT_EQ(t->transform().localScale().x, 2.0f);  // from the inner template's instance header
    ASSERT_EQ(t->components().size(), 2u);  // the template's Holder, then the added one
    auto* root = t->GetComponent<Holder>();
    // GetComponent returns the first Holder, the template's, so count is 1. The override without a
    // path or index goes to that one too; the Holder added by the scene follows it with 7.
    EXPECT_EQ(root->count, 1);
    EXPECT_EQ(root->target.get(), owner);
    EXPECT_EQ(static_cast<Holder*>(t->components()[1].get())->count, 7);
    ASSERT_EQ(t->transform().Find("Coin/Label"), nullptr);  // renamed
    GameObject* amount = &t->transform().Find("Coin/Amount")->gameObject();
    auto* ah = amount->GetComponent<Holder>();
    EXPECT_FALSE(amount->activeSelf());
    EXPECT_FALSE(ah->enabled());
    EXPECT_EQ(ah->label, "1000");  // the scene's override comes after the inner one ("big")
    EXPECT_FLOAT_EQ(amount->transform().localPosition().x, 1.0f);
    EXPECT_FLOAT_EQ(amount->transform().localScale().x, 3.0f);
    EXPECT_EQ(root->peer.get(), ah);  // the template's own reference survives the rename
    GameObject* shine = &t->transform().Find("Coin/Shine")->gameObject();
    EXPECT_EQ(shine->transform().GetSiblingIndex(), 1);  // added after the template's children
    EXPECT_EQ(shine->GetComponent<Holder>()->count, 3);
    EXPECT_EQ(shine->GetComponent<Holder>()->anchor.get(), &owner->transform());
    auto* oh = owner->GetComponent<Holder>();
    // t/lh goes through BigTag to an id declared in Tag, so a template passes on the ids of the
    // one it is built on.
    EXPECT_EQ(oh->peer.get(), ah);
    EXPECT_EQ(oh->target.get(), shine);
    EXPECT_EQ(oh->anchor.get(), &amount->transform());  // through the inner instance's id as well
}

TEST_F(SceneLoad, TemplateCyclesAndUnknownTargetsAreLoadErrors) {
    // Each pair holds the text of Broken.json and a part of the message it must give. Some
    // expected texts stop early, where the full message goes on to list the allowed keys.
    struct Case {
        const char* scene;
        const char* expect;
    } cases[] = {
        {R"({"objects": [{"template": "templates/A.json"}]})",
         "templates/B.json: /root/children/0/template: expected a template that does not contain itself "
         "(templates/A.json -> templates/B.json -> templates/A.json)"},
        {R"({"objects": [{"template": "templates/Self.json"}]})",
         "templates/Self.json: /root/template: expected a template that does not contain itself (templates/Self.json -> templates/Self.json)"},
        {R"({"objects": [{"template": "templates/T.json", "overrides": [{"path": "Nope/Deeper", "fields": {}}]}]})",
         "scenes/Broken.json: /objects/0/overrides/0/path: expected a child path of the template (no \"Nope/Deeper\")"},
        {R"({"objects": [{"template": "templates/T.json", "overrides": [{"path": "Part", "type": "Holder"}]}]})",
         "scenes/Broken.json: /objects/0/overrides/0/type: expected a component of the template (no Holder on \"Part\")"},
        {R"({"objects": [{"template": "templates/T.json", "overrides": [{"type": "Holder", "index": 1}]}]})",
         "scenes/Broken.json: /objects/0/overrides/0/type: expected a component of the template (no Holder number 1 on \"T\")"},
        {R"({"objects": [{"template": "templates/T.json", "overrides": [{"type": "Holder", "feilds": {}}]}]})",
         "scenes/Broken.json: /objects/0/overrides/0/feilds: expected a key of an override (one of path, name,"},
        {R"({"objects": [{"template": "templates/T.json", "overide": []}]})",
         "scenes/Broken.json: /objects/0/overide: expected a key of a template instance (one of template,"},
        {R"({"objects": [{"template": "templates/T.json", "overrides": [{"path": "Part", "children": [{"name": 5}]}]}]})",
         "scenes/Broken.json: /objects/0/overrides/0/children/0/name: expected text"},
        {R"({"objects": [{"template": "templates/T.json", "overrides": [{"fields": {"count": 1}}]}]})",
         "scenes/Broken.json: /objects/0/overrides/0/fields: expected a \"type\" beside it"},
        {R"({"objects": [{"template": "templates/T.json", "overrides": [{"type": "Holder", "enabled": 1}]}]})",
         "scenes/Broken.json: /objects/0/overrides/0/enabled: expected boolean"},
        {R"({"objects": [{"template": "templates/T.json", "id": "t"},
                         {"components": [{"type": "Holder", "fields": {"peer": {"ref": "t/missing"}}}]}]})",
         "scenes/Broken.json: /objects/1/components/0/fields/peer: expected a reference to an id of this file (no id \"t/missing\")"},
    };
    // T has one Holder, on its root. Index counts from 0, so index 1 asks for a second that is not
    // there, and Part has none to override.
    Write("templates/T.json", R"({"root": {"name": "T", "components": [{"type": "Holder", "id": "h"}], "children": [{"name": "Part"}]}})");
    // A holds B and B holds A. The error is reported in B, where the chain closes, and prints the
    // whole path: A, B, A.
    Write("templates/A.json", R"({"root": {"name": "A", "children": [{"template": "templates/B.json"}]}})");
    Write("templates/B.json", R"({"root": {"name": "B", "children": [{"template": "templates/A.json"}]}})");
    Write("templates/Self.json", R"({"root": {"template": "templates/Self.json"}})");
    Write("scenes/Main.json", R"({"objects": []})");
    for (const Case& c : cases) {
        Write("scenes/Broken.json", c.scene);
        // Without this, a file or template cached by the previous case could be used again in
        // place of the new text.
        AssetDatabase::Clear();
        const std::string err = ValidateError();
        EXPECT_NE(err.find(c.expect), std::string::npos) << "got: " << err << "\nwanted: " << c.expect;
    }
    // The persistent scene is the one scene left, with no roots: validating a bad file must not
    // leave objects in the engine.
    EXPECT_TRUE(engine.scenes.AllScenes().size() == 1 && engine.scenes.persistentScene()->roots().empty());
}

// An id given twice in one file (two objects, two components, an override naming an object again, a
// template built many times) loads as before, the later one taking the references, with one warning per
// file and id; ids that an instance brings from its template file are not the instancing file's own.
TEST_F(SceneLoad, AnIdGivenTwiceInOneFileIsReportedOnceAndTheLaterOneTakesTheReferences) {
    // h is given twice within the file, which is one warning, although the file is instanced twice
    // in the scene and once more in play.
    Write("templates/Twice.json", R"({"root": {"name": "Twice", "components": [{"type": "Holder", "id": "h"}],
        "children": [{"name": "Part", "components": [{"type": "Holder", "id": "h", "fields": {"count": 2}}]}]}})");
    // Inner and Outer both use the id "tag", once each in their own file, so neither draws a
    // warning.
    Write("templates/Inner.json", R"({"root": {"name": "Inner", "id": "tag", "components": [{"type": "Holder", "id": "ih"}]}})");
    Write("templates/Outer.json", R"({"root": {"template": "templates/Inner.json", "id": "tag",
        "components": [{"type": "Holder", "fields": {"peer": {"ref": "ih"}}}]}})");
    // Three ids repeat: a on two objects, hc on two components, and user, first given by T1's
    // override and then by C.
    Write("scenes/Main.json", R"({"objects": [
      {"name": "A", "id": "a", "components": [{"type": "Holder", "id": "hc", "fields": {"count": 1}}]},
      {"name": "B", "id": "a", "components": [{"type": "Holder", "id": "hc", "fields": {"count": 2}}]},
      {"name": "User", "components": [{"type": "Holder", "fields": {"target": {"ref": "a"}, "peer": {"ref": "hc"}}}]},
      {"template": "templates/Twice.json", "name": "T1", "overrides": [{"path": "Part", "id": "user"}]},
      {"template": "templates/Twice.json", "name": "T2"},
      {"template": "templates/Outer.json", "name": "O", "id": "o"},
      {"name": "C", "id": "user"}]})");
    Write("scenes/Broken.json", R"({"objects": []})");
    std::vector<std::string> warnings;
    // Listens across validation, loading and the later instancing, so a warning repeated by one of
    // these steps would show up as an extra entry. The callback refers to a local and is removed
    // before the test ends.
    Log::messageReceived().Add(this, [&](const std::string& m, const std::string&, LogType type) {
        if (type == LogType::Warning) warnings.push_back(m);
    });
    EXPECT_EQ(ValidateError(), "") << "a duplicate is not a load error";
    Source();
    ASSERT_TRUE(engine.scenes.LoadScene("Main"));
    engine.scenes.ApplyRequests();
    std::string err;
    GameObject* extra = InstantiatePrefab(Asset<Prefab>::Load("templates/Twice.json", err), nullptr);
    Log::messageReceived().Remove(this);
    ASSERT_NE(extra, nullptr) << err;
    std::sort(warnings.begin(), warnings.end());
    EXPECT_EQ(warnings, (std::vector<std::string>{
        "scenes/Main.json: /objects/1/components/0/id: the id \"hc\" is given again (first at /objects/0/components/0/id); "
        "references to it reach this one",
        "scenes/Main.json: /objects/1/id: the id \"a\" is given again (first at /objects/0/id); references to it reach this one",
        "scenes/Main.json: /objects/6/id: the id \"user\" is given again (first at /objects/3/overrides/0/id); references "
        "to it reach this one",
        "templates/Twice.json: /root/children/0/components/0/id: the id \"h\" is given again (first at "
        "/root/components/0/id); references to it reach this one"}));
    Scene* s = engine.scenes.GetActiveScene();
    ASSERT_NE(s, nullptr);
    auto* user = s->FindRoot("User")->GetComponent<Holder>();
    EXPECT_EQ(user->target.get(), s->FindRoot("B"));
    ASSERT_NE(user->peer.get(), nullptr);
    EXPECT_EQ(user->peer->count, 2);
}

TEST_F(SceneLoad, BadDesignerDataNamesFileLocationAndExpectation) {
    // A syntax error or a number too large for a double gets a line and column counted from 1: for
    // the double comma, column 28 is the second comma. A wrong value in readable JSON gets a path
    // of keys and indices instead.
    struct Case {
        const char* scene;
        const char* expect;
    } cases[] = {
        {R"({"objects": [ {"name": "A",, } ]})", "scenes/Broken.json: line 1, column 28: invalid JSON"},
        {R"({"objects": [{"components": [{"type": "Holder", "fields": {"count": "many"}}]}]})",
         "scenes/Broken.json: /objects/0/components/0/fields/count: expected integer"},
        {R"({"objects": [{"components": [{"type": "Nope"}]}]})",
         "scenes/Broken.json: /objects/0/components/0/type: expected a known component type"},
        {R"({"objects": [{"components": [{"type": "Holder", "fields": {"peer": {"ref": "ghost"}}}]}]})",
         "/objects/0/components/0/fields/peer: expected a reference to an id of this file (no id \"ghost\")"},
        {R"({"objects": [{"components": [{"type": "Holder", "fields": {"list": [1, "x"]}}]}]})",
         "/fields/list/1: expected integer"},
        {R"({"objects": [{"components": [{"type": "Holder", "fields": {"bogus": 1}}]}]})",
         "/fields/bogus: expected a field declared by Holder"},
        {R"({"objects": [{"components": [{"type": "Holder", "fields": {"meta": "../outside.json"}}]}]})",
         "not a path inside the assets folder"},
        {R"({"objects": [{"template": "templates/Missing.json"}]})", "/objects/0/template: expected a loadable template"},
        {R"({"things": []})", "expected {\"objects\": [...]}"},
        {R"({"objects": [{"position": {"x": -1e400}}]})",
         "scenes/Broken.json: line 1, column 33: expected a number within the range of a double (-1e400 is not)"},
        {R"({"objects": [{"template": "templates/T.json", "overrides": [{"path": 3}]}]})",
         "scenes/Broken.json: /objects/0/overrides/0/path: expected a child path of the template (text)"},
        {R"({"objects": [{"template": "templates/T.json", "overrides": [{"type": "Holder", "index": "1"}]}]})",
         "scenes/Broken.json: /objects/0/overrides/0/index: expected a component index"},
        {R"({"objects": [{"template": "templates/T.json", "overrides": [{"type": ["Holder"]}]}]})",
         "scenes/Broken.json: /objects/0/overrides/0/type: expected a component type name (text)"},
        {R"({"objects": [{"template": "templates/T.json", "overrides": [{"type": "Holder", "id": {}}]}]})",
         "scenes/Broken.json: /objects/0/overrides/0/id: expected text"},
        {R"({"objects": [{"components": [{"type": "Holder", "fields": {"meta": "settings/Misspelt.json"}}]}]})",
         "settings/Misspelt.json: /_levle: expected a field of the record (no such field)"},
        {R"({"objects": [{"components": [{"type": "Holder", "fields": {"spawn": "templates/Bad.json"}}]}]})",
         "templates/Bad.json: /root/components/0/fields/count: expected integer"},
        {R"({"objects": [{"components": [{"type": "Holder", "fields": {"spawn": "templates/Outer.json"}}]}]})",
         "templates/Bad.json: /root/components/0/fields/count: expected integer"},
    };
    Write("templates/T.json", R"({"root": {"name": "T", "components": [{"type": "Holder"}]}})");
    // Bad is reached through the spawn field, first from the scene and then by way of Outer, which
    // has no fault of its own. Validation has to follow templates that are used just as field
    // values, as otherwise the error would first show in play.
    Write("templates/Bad.json", R"({"root": {"components": [{"type": "Holder", "fields": {"count": "x"}}]}})");
    Write("templates/Outer.json", R"({"root": {"components": [{"type": "Holder", "fields": {"spawn": "templates/Bad.json"}}]}})");
    Write("settings/Misspelt.json", R"({"_levle": 3})");
    Write("scenes/Main.json", R"({"objects": []})");
    for (const Case& c : cases) {
        Write("scenes/Broken.json", c.scene);
        AssetDatabase::Clear();
        const std::string err = ValidateError();
        EXPECT_NE(err.find(c.expect), std::string::npos) << "got: " << err << "\nwanted: " << c.expect;
    }
    // Nothing half-built is left behind.
    EXPECT_TRUE(engine.scenes.AllScenes().size() == 1 && engine.scenes.persistentScene()->roots().empty());
}

TEST_F(SceneLoad, NestingPastTheLimitsIsAnErrorNotACrash) {
    Write("scenes/Main.json", R"({"objects": []})");
    // Each level adds one object and one array, so nested(n) is 2 + 2n JSON levels deep.
    auto nested = [](int levels) {
        std::string open, close;
        for (int i = 0; i < levels; ++i) {
            open += R"({"children": [)";
            close += "]}";
        }
        return R"({"objects": [)" + open + close + "]}";
    };
    // The JSON limit of 256 is reached after 127 levels, as 2 + 2 * 127 = 256. The opening text
    // takes 13 characters and each level 14, so the next brace is at column 13 + 127 * 14 + 1 =
    // 1792.
    Write("scenes/Broken.json", nested(30000));
    AssetDatabase::Clear();
    EXPECT_NE(ValidateError().find("scenes/Broken.json: line 1, column 1792: expected JSON nested at most 256 levels deep"),
              std::string::npos);
    // 101 levels make 204 JSON levels, which the parser accepts, so this reaches the separate
    // limit of 100 nested objects.
    Write("scenes/Broken.json", nested(101));
    AssetDatabase::Clear();
    const std::string err = ValidateError();
    EXPECT_EQ(err.find("scenes/Broken.json: /objects/0/children/0/"), 0u) << err.substr(0, 200);
    EXPECT_NE(err.find(": expected objects nested at most 100 levels deep"), std::string::npos) << err.substr(0, 200);
    Write("scenes/Broken.json", nested(99));
    AssetDatabase::Clear();
    EXPECT_EQ(ValidateError(), "");
    Write("scenes/index.json", R"({"scenes": []})");
    EXPECT_EQ(ValidateError(), "scenes/index.json: /scenes: expected at least one scene (the first is the start-up scene)");
}

TEST_F(SceneLoad, NamesOutsideTheSceneListDoNotLoad) {
    Write("scenes/Main.json", R"({"objects": []})");
    Write("scenes/Broken.json", R"({"objects": []})");
    // The file exists and is well formed, so the refusals below come from its absence in the
    // index.
    Write("scenes/Hidden.json", R"({"objects": [{"name": "X"}]})");
    Source();
    EXPECT_FALSE(engine.scenes.LoadScene("Hidden"));
    // This path leads to the file of a listed scene, but names are matched against the list and
    // not treated as paths.
    EXPECT_FALSE(engine.scenes.LoadScene("../scenes/Main"));
    EXPECT_EQ(engine.scenes.LoadSceneAsync("Hidden"), nullptr);
    EXPECT_FALSE(engine.scenes.LoadScene(17));
    EXPECT_TRUE(engine.scenes.LoadScene(1));  // "Extra"
    engine.scenes.ApplyRequests();
    EXPECT_EQ(engine.scenes.GetActiveScene()->name(), "Extra");
}

TEST_F(SceneLoad, BackgroundLoadReportsRisingProgressThenActivates) {
    std::string objs;
    for (int i = 0; i < 40; ++i) objs += std::string(i ? "," : "") + R"({"name": "O)" + std::to_string(i) + R"(", "components": [{"type": "Holder", "fields": {"count": 1}}]})";
    Write("scenes/Main.json", "{\"objects\": [" + objs + "]}");
    Write("scenes/Broken.json", R"({"objects": []})");
    JsonSceneSource* src = Source();
    // 40 roots at 4 a step take at least 10 steps, which spreads the load over enough frames to
    // watch its progress.
    src->objectsPerStep = 4;
    engine.scenes.LoadScene("Extra");
    engine.scenes.ApplyRequests();
    // Made while Extra is active and then moved to the persistent scene, so it has to outlive the
    // replacement of Extra by Main.
    GameObject* survivor = GameObject::Create("Survivor");
    DontDestroyOnLoad(survivor);

    int notified = 0;
    int key;
    engine.scenes.sceneLoaded.Add(&key, [&](Scene* s, LoadSceneMode) { notified += s->name() == "Main"; });
    AsyncOperation* op = engine.scenes.LoadSceneAsync("Main");
    ASSERT_NE(op, nullptr);
    std::vector<float> seen;
    int frames = 0;
    while (!op->isDone && frames < 100) {
        engine.Frame(1.0f / 120);
        seen.push_back(op->progress);
        ++frames;
    }
    ASSERT_TRUE(op->isDone);
    EXPECT_GT(frames, 5);
    // The last reading is left out of the 0.9 check: progress stays at or below 0.9 until the
    // scene is activated and then goes to 1.
    for (size_t i = 0; i + 1 < seen.size(); ++i) {
        EXPECT_LE(seen[i], seen[i + 1]);
        EXPECT_LE(seen[i], 0.9f);
    }
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(engine.scenes.GetActiveScene()->name(), "Main");
    EXPECT_EQ(engine.scenes.GetSceneByName("Extra"), nullptr);  // replaced
    EXPECT_EQ(engine.scenes.GetActiveScene()->roots().size(), 40u);
    EXPECT_NE(engine.scenes.persistentScene()->FindRoot("Survivor"), nullptr);

    // Additive load and background unload.
    AsyncOperation* add = engine.scenes.LoadSceneAsync("Extra", LoadSceneMode::Additive);
    while (!add->isDone) engine.Frame(1.0f / 120);
    EXPECT_NE(engine.scenes.GetSceneByName("Extra"), nullptr);
    EXPECT_EQ(engine.scenes.GetActiveScene()->name(), "Main");
    AsyncOperation* un = engine.scenes.UnloadSceneAsync("Extra");
    engine.Frame(1.0f / 120);
    EXPECT_TRUE(un->isDone);
    EXPECT_EQ(engine.scenes.GetSceneByName("Extra"), nullptr);
}

// A root with many components ahead of plain roots: the field work found while building must not
// pull the reported progress back (the loading bar would jump back).
TEST_F(SceneLoad, ProgressNeverFallsWhenOneRootCarriesMostOfTheFields) {
    // Big is one of 13 roots but holds all 30 Holders. That work is found once Big is built, when
    // the total grows; a plain ratio of done to total would drop at that point.
    std::string kids;
    for (int i = 0; i < 30; ++i)
        kids += std::string(i ? "," : "") + R"({"name": "K)" + std::to_string(i) +
                R"(", "components": [{"type": "Holder", "fields": {"count": 2}}]})";
    std::string objs = R"({"name": "Big", "children": [)" + kids + "]}";
    for (int i = 0; i < 12; ++i) objs += R"(, {"name": "P)" + std::to_string(i) + R"("})";
    Write("scenes/Main.json", "{\"objects\": [" + objs + "]}");
    Write("scenes/Broken.json", R"({"objects": []})");
    Source()->objectsPerStep = 2;
    AsyncOperation* op = engine.scenes.LoadSceneAsync("Main");
    ASSERT_NE(op, nullptr);
    std::vector<float> seen;
    for (int frames = 0; !op->isDone && frames < 200; ++frames) {
        engine.Frame(1.0f / 120);
        seen.push_back(op->progress);
    }
    ASSERT_TRUE(op->isDone);
    ASSERT_GT(seen.size(), 4u);
    for (size_t i = 0; i + 1 < seen.size(); ++i) EXPECT_LE(seen[i], seen[i + 1]) << "frame " << i;
    EXPECT_GT(seen[seen.size() / 2], 0.1f) << "the bar moves during the load";
}

// Mutated designer files never crash the loader: each gives a scene or one clean error.
TEST_F(SceneLoad, MutatedFilesGiveAnErrorNotACrash) {
    const std::string valid = R"({"objects": [{"name": "A", "id": "a", "position": {"x": 1, "y": 2, "z": 3},
        "components": [{"type": "Holder", "fields": {"count": 9, "list": [1, 2], "peer": {"ref": "hb"},
        "tint": {"r": 1, "g": 0, "b": 0, "a": 1}, "meta": "settings/Meta.json"}}],
        "children": [{"name": "B", "components": [{"type": "Holder", "id": "hb"}]},
                     {"template": "templates/T.json", "overrides": [{"path": "", "type": "Holder", "fields": {"count": 2}}]}]}]})";
    Write("templates/T.json", R"({"root": {"name": "T", "components": [{"type": "Holder"}]}})");
    Write("scenes/Main.json", R"({"objects": []})");
    Write("scenes/Extra.json", R"({"objects": []})");
    // Mostly characters that matter to JSON, with the letters of true, false and null, so many
    // edits change meaning and not just names. The - 1 where it is used leaves out the closing
    // null character.
    const char alphabet[] = "{}[]\":,0123456789abcxyz -.truefalsenull\\";
    // The fixed seed repeats the same texts on each run and platform: mt19937's output is set by
    // the standard, and the plain % avoids the distributions, whose results may differ between
    // libraries.
    std::mt19937 rng(12345);
    int errors = 0, loaded = 0;
    for (int i = 0; i < 600; ++i) {
        std::string text = valid;
        const int edits = 1 + static_cast<int>(rng() % 4);
        for (int e = 0; e < edits; ++e) {
            // The size cannot reach 0 here: four edits remove at most 4 * 8 = 32 characters, far
            // fewer than the text has.
            const size_t pos = rng() % text.size();
            switch (rng() % 3) {
                case 0: text[pos] = alphabet[rng() % (sizeof(alphabet) - 1)]; break;
                case 1: text.erase(pos, 1 + rng() % 8); break;
                default: text.insert(pos, 1, alphabet[rng() % (sizeof(alphabet) - 1)]); break;
            }
        }
        Write("scenes/Broken.json", text);
        AssetDatabase::Clear();
        const std::string err = ValidateError();
        if (err.empty()) ++loaded;
        else {
            ++errors;
            // An edit may turn a path into one that does not exist, yet the message must still
            // begin with the scene that was changed.
            EXPECT_EQ(err.find("scenes/Broken.json"), 0u) << err;
        }
    }
    EXPECT_GT(errors, 0);
    EXPECT_TRUE(engine.scenes.persistentScene()->roots().empty());
    (void)loaded;
}

// The same for a template built on another, with overrides of every kind, that a scene instances
// and reaches into: an error names the template or the scene, never anything else.
TEST_F(SceneLoad, MutatedNestedTemplatesGiveAnErrorNotACrash) {
    // M is built on T and is the file that gets edited; it renames Part to Piece, adds Extra below
    // it and refers to ids of its own and of T.
    const std::string valid = R"({"root": {"template": "templates/T.json", "name": "M", "id": "base",
        "components": [{"type": "Holder", "id": "mh", "fields": {"peer": {"ref": "base/h"}}}],
        "overrides": [{"path": "Part", "name": "Piece", "active": false, "scale": {"x": 2, "y": 2, "z": 2},
                       "children": [{"name": "Extra", "id": "extra"}]},
                      {"type": "Holder", "index": 0, "enabled": false, "fields": {"count": 3, "target": {"ref": "extra"}}}]}})";
    Write("templates/T.json", R"({"root": {"name": "T", "components": [{"type": "Holder", "id": "h"}], "children": [{"name": "Part"}]}})");
    // The scene depends on M's contents: the path Piece/Extra and the id mh. An edit that leaves M
    // readable but loses either one is an error in the scene.
    Write("scenes/Main.json", R"({"objects": [{"template": "templates/M.json", "id": "m",
        "overrides": [{"path": "Piece/Extra", "components": [{"type": "Holder", "fields": {"peer": {"ref": "m/mh"}}}]}]}]})");
    Write("scenes/Extra.json", R"({"objects": []})");
    Write("scenes/Broken.json", R"({"objects": []})");
    Write("templates/M.json", valid);
    ASSERT_EQ(ValidateError(), "");
    const char alphabet[] = "{}[]\":,0123456789abcxyz -.truefalsenull\\/";
    std::mt19937 rng(777);
    int errors = 0;
    for (int i = 0; i < 600; ++i) {
        std::string text = valid;
        const int edits = 1 + static_cast<int>(rng() % 4);
        for (int e = 0; e < edits; ++e) {
            const size_t pos = rng() % text.size();
            switch (rng() % 3) {
                case 0: text[pos] = alphabet[rng() % (sizeof(alphabet) - 1)]; break;
                case 1: text.erase(pos, 1 + rng() % 8); break;
                default: text.insert(pos, 1, alphabet[rng() % (sizeof(alphabet) - 1)]); break;
            }
        }
        Write("templates/M.json", text);
        AssetDatabase::Clear();
        const std::string err = ValidateError();
        if (err.empty()) continue;
        ++errors;
        // rfind with position 0 is a starts-with test. Either file may be named, as an edit can
        // break M itself or just what the scene expects of it.
        EXPECT_TRUE(err.rfind("templates/M.json", 0) == 0 || err.rfind("scenes/Main.json", 0) == 0) << err;
    }
    EXPECT_GT(errors, 0);
    EXPECT_TRUE(engine.scenes.persistentScene()->roots().empty());
}

TEST_F(SceneLoad, GeneratedMediaResolveBelowTheirOwnFolder) {
    const fs::path gen = root / "gen-out";
    fs::create_directories(gen / "meshes");
    // The folder lies inside the assets root but is called gen-out, which shows whether
    // "generated" is treated as a prefix or as a real folder name.
    AssetDatabase::SetGeneratedRoot(gen);
    EXPECT_EQ(AssetDatabase::Resolve("generated/meshes/A.mesh"), gen / "meshes/A.mesh");
    EXPECT_EQ(AssetDatabase::Resolve("settings/Meta.json"), root / "settings/Meta.json");
    // Climbing out of the generated folder gives an empty path, even though a scene index exists
    // under the assets root; an absolute path is refused likewise.
    EXPECT_TRUE(AssetDatabase::Resolve("generated/../scenes/index.json").empty());
    EXPECT_TRUE(AssetDatabase::Resolve("/etc/passwd").empty());
    // gen is also below the assets root, so the generated folder has to take precedence, or this
    // would come out as gen-out/meshes/A.mesh.
    EXPECT_EQ(AssetDatabase::PathOf(gen / "meshes/A.mesh"), "generated/meshes/A.mesh");
    EXPECT_EQ(AssetDatabase::PathOf(root / "settings/Meta.json"), "settings/Meta.json");
    // The setting is shared by the process, so it is put back to a relative folder before root is
    // removed.
    AssetDatabase::SetGeneratedRoot("generated");
}
