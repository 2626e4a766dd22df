/*
 * Exercises Instantiate, which turns JSON templates into object trees inside a Scene and also
 * copies objects built that way. Small component classes are registered under "TemplateTest."
 * names, so a template's "type" strings can create them, and their Load methods store what they
 * read for the tests to inspect. The expected path is build, Load, then Awake, with Awake held
 * back while the object is inactive in its hierarchy. Bad values, throwing loads and broken
 * references are expected to leave the rest of the tree standing and to show up in a LogCapture,
 * which must exist before the calls whose messages it counts.
 */
#include "engine/Template.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/ClassRegistry.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace eng {
namespace {

using nlohmann::json;

// Reads a few properties and a reference to another object of its instance.
class Panel : public Behaviour {
 public:
  float speed = 0;
  std::string title;
  Color tint;
  Ref<GameObject> target;
  int awakes = 0;
  // Starts at a value no template here gives to speed, so an Awake that never ran can be told from
  // one that ran before Load.
  float speedAtAwake = -1;

  // ReadProperty leaves a field at its initial value when the property is absent or has the wrong
  // type, so the order of reads does not matter. Only the target needs the returned bool: without
  // it an absent "target" would send an empty path to ctx.Find, which logs a warning when it finds
  // nothing.
  void Load(const json& props, const TemplateContext& ctx) override {
    ReadProperty(props, "speed", speed);
    ReadProperty(props, "title", title);
    ReadProperty(props, "tint", tint);
    std::string path;
    if (ReadProperty(props, "target", path)) target = ctx.Find(path);
  }

 protected:
  void Awake() override {
    ++awakes;
    speedAtAwake = speed;
  }
};
// The string is what a template writes as "type", and it has to match the JSON below exactly.
// Panel derives from Behaviour, yet it is registered under Component, the base that templates
// create from.
ENG_REGISTER_CLASS(eng::Component, "TemplateTest.Panel", Panel);

// Reads strictly, as careless component code would: a wrong type throws out of Load.
class Strict : public Component {
 public:
  int count = 0;
  // at() throws when the key is absent and get<int>() throws on a string. Both happen before the
  // assignment, so count keeps its 0 after a failed load.
  void Load(const json& props, const TemplateContext&) override { count = props.at("count").get<int>(); }
};
ENG_REGISTER_CLASS(eng::Component, "TemplateTest.Strict", Strict);

// Gives the shared, read-only form that one Instantiate overload takes; other tests pass the json
// value itself. A typing error in a template makes json::parse throw, which fails the test before
// anything is built.
std::shared_ptr<const json> Parse(const char* text) { return std::make_shared<const json>(json::parse(text)); }

// References inside a template are relative to its root and leave out the root's name:
// "Content/Button", not "MainForm/Content/Button". Content is inactive, while Button does not say
// so itself, which separates an object's own flag from the state it inherits. World uses
// "transform" where the others use "rect", so it gets a plain Transform.
const char* kForm = R"({
  "name": "MainForm",
  "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
  "components": [
    {"type": "TemplateTest.Panel", "speed": 2.5, "title": "Hello", "target": "Content/Button", "tint": "#FF000080"},
    {"type": "No.Such.Class", "speed": 1}
  ],
  "children": [
    {"name": "Content", "active": false,
     "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-20, -20]},
     "children": [
       {"name": "Button", "tag": "ui", "layer": 5,
        "rect": {"anchoredPosition": [10, 20, -1], "sizeDelta": [200, 80], "pivot": [0, 1], "rotation": 15, "scale": [2, 2]},
        "components": [{"type": "TemplateTest.Panel", "enabled": false}]}
     ]},
    {"name": "World", "transform": {"position": [1, 2, 3], "rotation": 90, "scale": [2, 2]}}
  ]})";

TEST(Template, BuildsTheTreeLoadsPropertiesThenAwakes) {
  Scene scene;
  LogCapture log;
  GameObject* form = Instantiate(scene, Parse(kForm));
  ASSERT_NE(form, nullptr);
  // An unknown class costs only that one component. The object, its other components and its
  // children are still built.
  EXPECT_EQ(log.Count(LogLevel::Error, "Can not find class 'No.Such.Class'."), 1);
  EXPECT_EQ(form->GetComponents<Component>().size(), 2u) << "the transform and the panel; the unknown one is left out";

  auto* panel = form->GetComponent<Panel>();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->speed, 2.5f);
  EXPECT_EQ(panel->title, "Hello");
  // The hex pairs are red, green, blue and alpha, each divided by 255: FF is 255 and gives 1,
  // while 80 is 128 and gives 128/255.
  EXPECT_EQ(panel->tint, (Color{1, 0, 0, 128.0f / 255}));
  EXPECT_EQ(panel->target.Get(), scene.FindByPath("MainForm/Content/Button")) << "paths reach inactive objects";
  EXPECT_EQ(panel->awakes, 1);
  EXPECT_EQ(panel->speedAtAwake, 2.5f) << "Awake comes after Load";
  EXPECT_TRUE(panel->enabled());
  EXPECT_TRUE(form->activeSelf());

  GameObject* button = scene.FindByPath("MainForm/Content/Button");
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(scene.FindByPath("MainForm/Content")->activeSelf());
  EXPECT_EQ(button->tag(), "ui");
  EXPECT_EQ(button->layer(), 5);
  auto* buttonPanel = button->GetComponent<Panel>();
  // The template's "enabled": false is separate from activity: Button's panel is disabled itself
  // and also lies under an inactive parent. MainForm's panel leaves the key out and comes out
  // enabled.
  EXPECT_FALSE(buttonPanel->enabled());
  EXPECT_EQ(buttonPanel->awakes, 0) << "under an inactive parent nothing awakes";
  RectTransform* rt = button->rectTransform();
  ASSERT_NE(rt, nullptr);
  // The template gives three numbers here: the first two become the anchored position, and the
  // third, -1, becomes the local z checked on the next line.
  EXPECT_EQ(rt->anchoredPosition(), (Vector2{10, 20}));
  EXPECT_EQ(rt->localPosition().z, -1);
  EXPECT_EQ(rt->sizeDelta(), (Vector2{200, 80}));
  EXPECT_EQ(rt->pivot(), (Vector2{0, 1}));
  EXPECT_EQ(rt->anchorMin(), (Vector2{0.5f, 0.5f})) << "unset values keep their defaults";
  EXPECT_EQ(rt->localRotation(), 15);
  // A scale of two numbers covers x and y only, and z stays 1.
  EXPECT_EQ(rt->localScale(), (Vector3{2, 2, 1}));

  GameObject* world = scene.FindByPath("MainForm/World");
  EXPECT_EQ(world->rectTransform(), nullptr);
  EXPECT_EQ(world->transform()->localPosition(), (Vector3{1, 2, 3}));
  EXPECT_EQ(world->transform()->localRotation(), 90);
  EXPECT_EQ(world->transform()->localScale(), (Vector3{2, 2, 1}));
  // An object remembers the node of the template it was built from, its own part and not the
  // root's.
  EXPECT_EQ(world->templateNode()->at("name"), "World");
}

TEST(Template, AnInactiveRootWaitsForActivation) {
  Scene scene;
  GameObject* object = Instantiate(scene, json::parse(R"({"name": "Off", "active": false,
      "components": [{"type": "TemplateTest.Panel", "speed": 4}]})"));
  auto* panel = object->GetComponent<Panel>();
  EXPECT_FALSE(object->activeSelf());
  EXPECT_EQ(panel->awakes, 0);
  EXPECT_EQ(panel->speed, 4) << "loaded all the same";
  // Activation runs Awake before SetActive returns, so the count can be checked without stepping
  // the scene.
  object->SetActive(true);
  EXPECT_EQ(panel->awakes, 1);
}

// One template carries a wrong value for almost every key, so a failure in one must not stop the
// reading of the next. The layer 3000000000 is a valid JSON number but exceeds 2147483647, the
// largest 32-bit int, and is reported as a wrong type instead of wrapping round.
TEST(Template, ValuesOfTheWrongTypeAreLoggedAndDefaulted) {
  Scene scene;
  LogCapture log;
  GameObject* object = Instantiate(scene, json::parse(R"({
    "name": 5, "active": "yes", "tag": [], "layer": 3000000000,
    "rect": [1],
    "transform": {"position": "here", "rotation": "x", "scale": [1, "a"]},
    "components": [5, {"enabled": true}, {"type": 7}, {"type": "TemplateTest.Panel", "speed": "fast", "tint": "#12"}],
    "children": [3, {"name": "Ok", "children": {"name": "lost"}}]})"));
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->name(), "GameObject");
  EXPECT_TRUE(object->activeSelf());
  EXPECT_EQ(object->tag(), "");
  EXPECT_EQ(object->layer(), 0);
  EXPECT_EQ(object->rectTransform(), nullptr);
  EXPECT_EQ(object->transform()->localPosition(), Vector3::Zero());
  EXPECT_EQ(object->transform()->localRotation(), 0);
  EXPECT_EQ(object->transform()->localScale(), Vector3::One());
  auto* panel = object->GetComponent<Panel>();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->speed, 0);
  EXPECT_EQ(panel->tint, Color{});
  // The three are 5, {"enabled": true} and {"type": 7}. The last also adds a warning about 'type'
  // itself, which the loop below looks for.
  EXPECT_EQ(log.Count(LogLevel::Warning, "has no type"), 3);
  for (const char* key :
       {"name", "active", "tag", "layer", "rect", "position", "rotation", "scale", "type", "speed", "tint", "children"})
    EXPECT_TRUE(log.Has(LogLevel::Warning, std::string("'") + key + "' has the wrong type")) << key;
  // Comes from the 3 in "children". The 5 in "components" is reported as having no type, so it
  // does not add to this count.
  EXPECT_EQ(log.Count(LogLevel::Error, "not an object"), 1);
  // The 3 is skipped and "Ok" is kept. The "children" of "Ok" is an object where a list belongs,
  // so "lost" is never built.
  ASSERT_EQ(object->transform()->childCount(), 1);
  EXPECT_EQ(object->transform()->GetChild(0)->childCount(), 0);
}

TEST(Template, ANodeThatIsNotAnObjectBuildsNothing) {
  for (const char* text : {"[]", "3", "null", "\"MainForm\""}) {
    Scene scene;
    LogCapture log;
    EXPECT_EQ(Instantiate(scene, json::parse(text)), nullptr) << text;
    EXPECT_TRUE(log.Has(LogLevel::Error, "not an object")) << text;
    // A refused template must not leave a half-made object among the scene's roots.
    EXPECT_EQ(scene.rootCount(), 0) << text;
  }
  Scene scene;
  // A null document is a separate case from a JSON null: there is no value to look at, and the
  // answer is again a null object.
  EXPECT_EQ(Instantiate(scene, std::shared_ptr<const json>()), nullptr);
}

TEST(Template, NestingIsCappedWellBeyondRealLayouts) {
  json node = {{"name", "leaf"}};
  // Each round wraps the tree so far as the single child of a new node, giving 201 levels with the
  // leaf. json::array makes "children" a list of one explicitly, and the move avoids copying a
  // growing tree 200 times.
  for (int i = 0; i < 200; ++i) node = {{"name", "n"}, {"children", json::array({std::move(node)})}};
  Scene scene;
  LogCapture log;
  GameObject* root = Instantiate(scene, node);
  ASSERT_NE(root, nullptr);
  EXPECT_TRUE(log.Has(LogLevel::Error, "nested too deeply"));
  int depth = 0;
  // Counts steps down from the root, so 64 means 65 objects counting the root itself. Deeper nodes
  // are cut off, but what was built above them is kept.
  for (Transform* t = root->transform(); t->childCount() > 0; t = t->GetChild(0)) ++depth;
  EXPECT_EQ(depth, 64);
}

TEST(Template, AThrowingLoadIsLoggedWithItsObjectAndTheRestIsBuilt) {
  Scene scene;
  LogCapture log;
  // Strict stands before Panel and the child on purpose: its exception must be caught per
  // component, or neither of them would be loaded.
  GameObject* object = Instantiate(scene, json::parse(R"({"name": "Shop",
      "components": [{"type": "TemplateTest.Strict", "count": "many"}, {"type": "TemplateTest.Panel", "speed": 3}],
      "children": [{"name": "Slot"}]})"));
  ASSERT_NE(object, nullptr);
  EXPECT_TRUE(log.Has(LogLevel::Error, "Exception escaped 'Shop'"));
  EXPECT_EQ(object->GetComponent<Strict>()->count, 0);
  EXPECT_EQ(object->GetComponent<Panel>()->speed, 3);
  EXPECT_EQ(object->GetComponent<Panel>()->awakes, 1);
  EXPECT_NE(object->transform()->Find("Slot"), nullptr);
}

// Item's panel names its own icon by a path from the Form root, "Content/Item/Icon". A copy of
// Item alone has no such root, which is what makes the reference worth testing.
const char* kList = R"({
  "name": "Form",
  "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
  "children": [
    {"name": "Title", "rect": {}},
    {"name": "Content", "rect": {},
     "children": [
       {"name": "Item", "active": false, "rect": {"sizeDelta": [300, 90]},
        "components": [{"type": "TemplateTest.Panel", "target": "Content/Item/Icon", "title": "from template"}],
        "children": [{"name": "Icon", "rect": {}}]}
     ]}
  ]})";

TEST(Template, ACopyOfAPrototypeChildIsBuiltAgainWithTheOriginalsPlacement) {
  Scene scene;
  GameObject* form = Instantiate(scene, Parse(kList));
  GameObject* content = scene.FindByPath("Form/Content");
  GameObject* prototype = scene.FindByPath("Form/Content/Item");
  // These values differ from the template, so the copy can only get them from the prototype as it
  // stands now, not from the JSON.
  prototype->rectTransform()->set_anchoredPosition({0, -100});
  prototype->transform()->set_localScale({0.5f, 0.5f, 1});

  GameObject* copy = Instantiate(*prototype, content);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->transform()->parent(), content->transform());
  EXPECT_EQ(copy->name(), "Item");
  EXPECT_FALSE(copy->activeSelf()) << "a hidden prototype gives hidden copies";
  // The position and scale were changed after building and follow the prototype. The size was not
  // changed and still equals the template's 300 by 90.
  EXPECT_EQ(copy->rectTransform()->anchoredPosition(), (Vector2{0, -100}));
  EXPECT_EQ(copy->rectTransform()->sizeDelta(), (Vector2{300, 90}));
  EXPECT_EQ(copy->transform()->localScale(), (Vector3{0.5f, 0.5f, 1}));

  auto* panel = copy->GetComponent<Panel>();
  EXPECT_EQ(panel->target.Get(), copy->transform()->Find("Icon")->gameObject()) << "its own icon, not the prototype's";
  EXPECT_EQ(panel->awakes, 0);
  copy->SetActive(true);
  EXPECT_EQ(panel->awakes, 1);
  EXPECT_EQ(prototype->GetComponent<Panel>()->awakes, 0);

  // A copy of a copy, even one placed as a root, still finds its own parts.
  GameObject* second = Instantiate(*copy, nullptr);
  // The second copy has neither Form nor Content above it, so the path must be matched against the
  // part of the template it was built from, not against its place in the scene.
  EXPECT_EQ(second->GetComponent<Panel>()->target.Get(), second->transform()->Find("Icon")->gameObject());
  EXPECT_EQ(content->transform()->childCount(), 2);
  // The prototype and its copy are both called "Item" under Content. Find gives the first match,
  // and the copy was added after the prototype.
  EXPECT_EQ(form->transform()->Find("Content/Item"), prototype->transform());
}

// Copying builds again from the remembered template node, so an object made by CreateObject has
// nothing to build from. The answer is null and an error naming the object.
TEST(Template, OnlyTemplatedObjectsCanBeCopied) {
  Scene scene;
  LogCapture log;
  GameObject* plain = scene.CreateObject("Plain");
  EXPECT_EQ(Instantiate(*plain, nullptr), nullptr);
  EXPECT_TRUE(log.Has(LogLevel::Error, "'Plain' was not built from a template"));
}

// Records what a path outside the copied part of the template resolves to.
class TitleFinder : public Component {
 public:
  Ref<GameObject> title;
  // The path starts at the template's root, so a TitleFinder on Row reaches a sibling that a copy
  // of Row does not contain.
  void Load(const json&, const TemplateContext& ctx) override { title = ctx.Find("Title"); }
};
ENG_REGISTER_CLASS(eng::Component, "TemplateTest.TitleFinder", TitleFinder);

TEST(Template, PathsOutsideACopiedPartFindTheOriginalInstance) {
  Scene scene;
  GameObject* form = Instantiate(scene, json::parse(R"({"name": "Form", "children": [
      {"name": "Title"},
      {"name": "Row", "components": [{"type": "TemplateTest.TitleFinder"}]}]})"));
  GameObject* row = form->transform()->Find("Row")->gameObject();
  GameObject* copy = Instantiate(*row, nullptr);
  EXPECT_EQ(copy->transform()->parent(), nullptr);
  EXPECT_EQ(copy->GetComponent<TitleFinder>()->title.Get(), form->transform()->Find("Title")->gameObject());

  // Without the original instance around, such paths find nothing.
  LogCapture log;
  // The copy was placed as a root, so it outlives the form. Its next copy can no longer reach the
  // form's Title: the reference stays null and a warning is logged.
  scene.DestroyImmediate(form);
  GameObject* orphan = Instantiate(*copy, nullptr);
  EXPECT_EQ(orphan->GetComponent<TitleFinder>()->title.Get(), nullptr);
  EXPECT_TRUE(log.Has(LogLevel::Warning, "has no object at 'Title'"));
}

// A part other components refer to, and a component with references of every shape.
class Gauge : public Component {};
ENG_REGISTER_CLASS(eng::Component, "TemplateTest.Gauge", Gauge);
// Load keeps what Bind returns, so the tests can compare the answer with the references
// themselves. Bind accepts an absent key without an error, as the cases without "frame" show,
// while Require reports one.
class Dashboard : public Component {
 public:
  Ref<Gauge> main;
  Ref<GameObject> frame;
  std::vector<Ref<Gauge>> spares;
  Ref<Gauge> needed;
  bool mainBound = false, spareListBound = false;
  void Load(const json& props, const TemplateContext& ctx) override {
    mainBound = ctx.Bind(props, "main", main);
    ctx.Bind(props, "frame", frame);
    spareListBound = ctx.Bind(props, "spares", spares);
    ctx.Require(props, "needed", needed);
  }
};
ENG_REGISTER_CLASS(eng::Component, "TemplateTest.Dashboard", Dashboard);

TEST(Template, ReferencesBindPartsAndEachBadOneIsOneClearError) {
  // The %s is filled by snprintf with each case's references, so the tree must hold no other
  // percent sign. Paths are again relative to Board: "Left", not "Board/Left".
  const char* tree = R"({"name": "Board", "children": [
      {"name": "Left", "components": [{"type": "TemplateTest.Gauge"}]},
      {"name": "Right", "components": [{"type": "TemplateTest.Gauge"}]},
      {"name": "Plain"},
      {"name": "Host", "components": [{"type": "TemplateTest.Dashboard", %s}]}]})";
  struct Case {
    const char* name;
    const char* refs;
    const char* error;  // the one error line, or "" for none
  };
  // The offending value is quoted in the error. A path appears as it is, like 'Lft', but a value
  // of the wrong kind appears as JSON text, so a string where a list belongs keeps its own quotes.
  // Each faulty case has exactly one fault, with "needed" given wherever it is not the thing
  // tested.
  const Case cases[] = {
      {"all bound", R"("main": "Left", "frame": "Plain", "spares": ["Left", "Right"], "needed": "Right")", ""},
      {"missing object", R"("main": "Lft", "frame": "", "spares": [], "needed": "Right")",
       "Template 'Board': reference 'main' ('Lft') names no object."},
      {"mistyped object", R"("main": "Plain", "spares": [], "needed": "Right")",
       "Template 'Board': reference 'main' ('Plain') has no Gauge."},
      {"not a path", R"("main": 7, "spares": [], "needed": "Right")",
       "Template 'Board': reference 'main' ('7') is not a path."},
      {"a bad list entry", R"("main": "Left", "spares": ["Left", "Gone"], "needed": "Right")",
       "Template 'Board': reference 'spares' ('Gone') names no object."},
      {"a list that is not one", R"("main": "Left", "spares": "Left", "needed": "Right")",
       "Template 'Board': reference 'spares' ('\"Left\"') is not a list of paths."},
      {"a required part left out", R"("main": "Left", "spares": [])",
       "Template 'Board': reference 'needed' is missing."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene scene;
    LogCapture log;
    char text[1024];
    // snprintf cuts the text at the buffer's size. A longer tree or case needs a larger buffer, or
    // the cut JSON fails to parse.
    std::snprintf(text, sizeof text, tree, c.refs);
    GameObject* board = Instantiate(scene, json::parse(text));
    ASSERT_NE(board, nullptr);
    auto* dash = board->transform()->Find("Host")->gameObject()->GetComponent<Dashboard>();
    ASSERT_NE(dash, nullptr);
    const bool clean = *c.error == 0;
    EXPECT_EQ(log.Count(LogLevel::Error, ""), clean ? 0 : 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, ""), 0);
    if (!clean) {
      EXPECT_TRUE(log.Has(LogLevel::Error, c.error));
    }
    const Gauge* left = board->transform()->Find("Left")->gameObject()->GetComponent<Gauge>();
    // The name is compared through string_view because == on two const char* would compare
    // addresses.
    if (std::string_view(c.name) == "all bound") {
      EXPECT_EQ(dash->main.Get(), left);
      EXPECT_EQ(dash->frame.Get(), board->transform()->Find("Plain")->gameObject());
      ASSERT_EQ(dash->spares.size(), 2u);
      EXPECT_TRUE(dash->mainBound && dash->spareListBound);
      EXPECT_NE(dash->needed.Get(), nullptr);
    }
    if (std::string_view(c.name) == "a bad list entry") {
      // The good entries stay; the list says it is not whole.
      ASSERT_EQ(dash->spares.size(), 1u);
      EXPECT_EQ(dash->spares[0].Get(), left);
      EXPECT_FALSE(dash->spareListBound);
    }
    if (std::string_view(c.name) == "mistyped object" || std::string_view(c.name) == "missing object") {
      // An object that exists but lacks a Gauge ends like one that does not exist: a null
      // reference and false from Bind.
      EXPECT_EQ(dash->main.Get(), nullptr);
      EXPECT_FALSE(dash->mainBound);
    }
  }
}

}  // namespace
}  // namespace eng
