// The small shared helpers: localisation keys, ability descriptions, colours, the random split,
// device class, camps, expressions and the hint tree.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Physics2D.h"
#include "engine/Random.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/TweenManager.h"
#include "framework/EventComponent.h"
#include "framework/Framework.h"
#include "game/shell/GameEntry.h"
#include "game/util/CampUtility.h"
#include "game/util/EnumerableExtension.h"
#include "game/util/ExpressionHelper.h"
#include "game/util/HintUtility.h"
#include "game/util/LocalizationUtility.h"
#include "game/util/MMColors.h"
#include "game/util/MathUtility.h"
#include "game/util/RaycastUtility.h"
#include "game/util/SystemUtility.h"
#include "game/util/VantorExtension.h"

namespace ashgrave {
namespace {

// A key is a fixed prefix, a dot and the row's name or number, with the number written in plain
// digits.
TEST(LocalizationUtilityTest, KeysOfTableRows) {
  EXPECT_EQ(LocalizationUtility::GetItemNameKey("Sword"), "ItemName.Sword");
  EXPECT_EQ(LocalizationUtility::GetAbilityDescriptionKey("Poison"), "Ability.Des.Poison");
  EXPECT_EQ(LocalizationUtility::GetChallengeBuffDescriptionKey("Haste"), "ChallengeBuff.Des.Haste");
  EXPECT_EQ(LocalizationUtility::GetLevelNameKey(10003), "LevelName.10003");
}

TEST(LocalizationUtilityTest, AbilityDescriptionsColourEachValueAndKeepOddCountsUnchanged) {
  const std::string content = "Deals {0} damage, {1}% more";
  const std::vector<float> two = {0.2f, 15};
  // The colour tag wraps the value alone, so the percent sign stays outside it, and 0.2f prints in
  // its short form.
  EXPECT_EQ(LocalizationUtility::GetAbilityDescriptionFormat(content, two),
            "Deals <#ED5CD1>0.2</color> damage, <#ED5CD1>15</color>% more");

  const std::string six = "{0}{1}{2}{3}{4}{5}";
  const std::vector<float> sixValues = {1, 2, 3, 4, 5, 6.5f};
  EXPECT_EQ(LocalizationUtility::GetAbilityDescriptionFormat(six, sixValues),
            "<#ED5CD1>1</color><#ED5CD1>2</color><#ED5CD1>3</color><#ED5CD1>4</color><#ED5CD1>5</color>"
            "<#ED5CD1>6.5</color>");
  // A placeholder without its value stays as written.
  const std::vector<float> one = {3};
  EXPECT_EQ(LocalizationUtility::GetAbilityDescriptionFormat(content, one),
            "Deals <#ED5CD1>3</color> damage, {1}% more");

  // Zero and seven values are outside the range that gets filled in, so the text comes back
  // untouched. With seven, not even the first six placeholders are replaced.
  const std::vector<float> none;
  const std::vector<float> seven = {1, 2, 3, 4, 5, 6, 7};
  EXPECT_EQ(LocalizationUtility::GetAbilityDescriptionFormat(content, none), content);
  EXPECT_EQ(LocalizationUtility::GetAbilityDescriptionFormat(six, seven), six);
}

TEST(EnumerableExtensionTest, SequencesBecomeFormatArgumentsOrNone) {
  const std::vector<float> values = {0.5f, 2};
  // Format takes a pointer or a reference, and both give optional arguments that are empty when
  // there is nothing to format.
  const auto args = EnumerableExtension::Format(&values);
  ASSERT_TRUE(args);
  EXPECT_EQ(eng::FormatArgs("{0}/{1}", *args), "0.5/2");
  EXPECT_EQ(eng::FormatArgs("{1}", *EnumerableExtension::Format(values)), "2");
  const std::vector<float> empty;
  EXPECT_FALSE(EnumerableExtension::Format(empty));
  // The cast gives the null a type, so the pointer form can be chosen.
  EXPECT_FALSE(EnumerableExtension::Format(static_cast<const std::vector<float>*>(nullptr)));
}

TEST(MMColorsTest, HexStringsAndTheNamedColours) {
  // The digits run red, green, blue, alpha, two for each, in upper case and without a leading
  // hash.
  EXPECT_EQ(MMColors::ToHexString(MMColors::LimeGreen), "32CD32FF");
  EXPECT_EQ(MMColors::ToHexString(MMColors::TarvoYellow), "FFC400FF");
  EXPECT_EQ(MMColors::ToHexString(MMColors::BestRed), "FF1800FF");
  EXPECT_EQ(MMColors::ToHexString(MMColors::YellowGreen), "9ACD32FF");
  // 2 is held to 1 and gives FF, -1 gives 00, and 0.5 * 255 becomes 128, which is 80 in hex.
  EXPECT_EQ(MMColors::ToHexString({2, -1, 0.5f, 0}), "FF008000") << "clamped, and 127.5 rounds to even";
  // This is the colour the ability descriptions above put around each value.
  EXPECT_EQ(MMColors::ToHexString(*eng::Color::FromHex(MMColors::ItemDetailAbilityParam)), "ED5CD1FF");
}

TEST(MathUtilityTest, RandomAllotValuesDrawsOneShareIndexPerUnit) {
  eng::ScriptedRandom random;
  // RandomAllotValues takes no generator argument and draws from the one the engine holds, so the
  // engine has to exist before the calls.
  eng::Engine engine(nullptr, &random);
  for (int index : {2, 0, 2, 2, 9}) random.PushInt(index);  // 9 is clamped to the last share
  // The draws 2, 0, 2, 2 and 9 (held to 2) put one unit in share 0, none in share 1 and four in
  // share 2.
  EXPECT_EQ(MathUtility::RandomAllotValues(5, 3), (std::vector<int>{1, 0, 4}));
  EXPECT_EQ(random.PendingInts(), 0u);

  // Without units each share is still present as zero. Without shares the result is empty,
  // whatever the number of units.
  EXPECT_EQ(MathUtility::RandomAllotValues(0, 3), (std::vector<int>{0, 0, 0}));
  EXPECT_TRUE(MathUtility::RandomAllotValues(4, 0).empty());

  eng::SeededRandom seeded(7);
  engine.SetRandom(&seeded);
  const std::vector<int> shares = MathUtility::RandomAllotValues(1000, 4);
  EXPECT_EQ(std::accumulate(shares.begin(), shares.end(), 0), 1000);
  // An even split would be 250 each, so 150 leaves wide room, and the fixed seed makes the outcome
  // repeatable.
  for (int share : shares) EXPECT_GT(share, 150) << "uniform over the shares";
}

TEST(SystemUtilityTest, QualityFollowsTheDeviceMemory) {
  struct Case {
    std::int64_t mb;
    QualityLevel level;
  };
  // The cases sit on both sides of each limit: 4096 is still Low, 4097 is Middle, and 8192 is the
  // first High.
  for (const Case& c : {Case{2048, QualityLevel::Low}, Case{4096, QualityLevel::Low}, Case{4097, QualityLevel::Middle},
                        Case{8191, QualityLevel::Middle}, Case{8192, QualityLevel::High}})
    EXPECT_EQ(SystemUtility::QualityLevelFromMemory(c.mb), c.level) << c.mb;

  // The level is cached in static state, so it is cleared here to make the computation and its log
  // line happen under this capture.
  SystemUtility::ResetCache();
  eng::LogCapture log;
  const QualityLevel level = SystemUtility::GetQualityLevel();
  EXPECT_NE(level, QualityLevel::None);
  EXPECT_EQ(SystemUtility::GetQualityLevel(), level);
  EXPECT_EQ(log.Count(eng::LogLevel::Debug, "MemorySize:"), 1) << "computed and logged once";
}

TEST(SystemUtilityTest, ScreenHeightInReferenceUnits) {
  EXPECT_EQ(SystemUtility::getScreenWidth(), 1080);
  // The height is scaled to the reference width: 960 * 1080 / 540 = 1920. A width of zero answers
  // 0 below instead of dividing by it.
  EXPECT_FLOAT_EQ(SystemUtility::getScreenHeight(540, 960), 1920);
  EXPECT_FLOAT_EQ(SystemUtility::getScreenHeight(0, 960), 0);
}

// A stand-alone type with just a colour getter and setter, which is all SetAlpha needs from its
// target.
struct Sprite {
  eng::Color c{0.2f, 0.4f, 0.6f, 1};
  eng::Color color() const { return c; }
  void set_color(eng::Color v) { c = v; }
};

TEST(VantorExtensionTest, SetAlphaKeepsTheColour) {
  Sprite sprite;
  VantorExtension::SetAlpha(sprite, 0.25f);
  EXPECT_EQ(sprite.c, (eng::Color{0.2f, 0.4f, 0.6f, 0.25f}));
}

TEST(CampUtilityTest, RelationsOfUnorderedPairs) {
  using C = CampTypes;
  using R = RelationTypes;
  struct Case {
    C a, b;
    R relation;
  };
  // Player and Enemy are tried in both orders, as the answer must not depend on who comes first.
  // Neutral stays neutral even toward itself, and Unknown on either side makes the relation
  // unknown.
  for (const Case& c : {Case{C::Player, C::Player, R::Friendly}, Case{C::Player, C::Enemy, R::Hostile},
                        Case{C::Enemy, C::Player, R::Hostile}, Case{C::Neutral, C::Player, R::Neutral},
                        Case{C::Enemy, C::Enemy, R::Friendly}, Case{C::Neutral, C::Enemy, R::Neutral},
                        Case{C::Neutral, C::Neutral, R::Neutral}, Case{C::Unknown, C::Player, R::Unknown},
                        Case{C::Unknown, C::Unknown, R::Unknown}})
    EXPECT_EQ(CampUtility::GetRelation(c.a, c.b), c.relation) << int(c.a) << " " << int(c.b);
  // The first argument is the set and the second is what is looked for in it, so swapping them
  // changes the answer.
  EXPECT_TRUE(CampUtility::Contain(R::All, R::Hostile));
  EXPECT_FALSE(CampUtility::Contain(R::Friendly, R::Hostile));
  EXPECT_FALSE(CampUtility::Contain(R::Unknown, R::All));
}

TEST(ExpressionHelperTest, ArithmeticOnlyAndBadInputAnswersNone) {
  struct Case {
    const char* text;
    double value;
  };
  // Equal operators group from the left: "8 - 2 - 1" is 5, not 7, and "12/3/2" is 2, not 8. A sign
  // may follow an operator or another sign, so "-3--2" is -3 minus -2, which is -1.
  for (const Case& c :
       {Case{"1+2*3", 7}, Case{"(1+2)*3", 9}, Case{"10/4", 2.5}, Case{"-3--2", -1}, Case{"2*-(1+1)", -4},
        Case{" 8 - 2 - 1 ", 5}, Case{"12/3/2", 2}, Case{"1.5e2", 150}, Case{"--4", 4}, Case{"0.1+0.2", 0.1 + 0.2}}) {
    const auto value = ExpressionHelper::TryEvaluate(c.text);
    ASSERT_TRUE(value) << c.text;
    EXPECT_DOUBLE_EQ(*value, c.value) << c.text;
  }
  // Nesting this deep has to end in a refusal and an error, not in an exhausted call stack.
  const std::string deep = std::string(5000, '(') + "1" + std::string(5000, ')');
  // Dividing by zero and a number beyond the range of a double are failures too, so callers never
  // receive an infinity. Names and function calls are refused because only arithmetic is accepted.
  for (const std::string& bad : {std::string(""), std::string("1+"), std::string("(1"), std::string("1)"),
                                 std::string("2**3"), std::string("1/0"), std::string("1/(2-2)"), std::string("x+1"),
                                 std::string("pow(2,3)"), std::string("1..2"), std::string("1e400*10"), deep}) {
    // A fresh capture for each input, so the count of one means a single error per failed
    // expression.
    eng::LogCapture log;
    // Cutting the text to 20 characters keeps the 10001-character input out of a failure message.
    EXPECT_FALSE(ExpressionHelper::TryEvaluate(bad)) << bad.substr(0, 20);
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "Evaluate expression"), 1) << bad.substr(0, 20);
  }
}

class HintUtilityTest : public ::testing::Test {
 protected:
  HintUtilityTest() { Boot(); }
  // GameEntry was started with a reference to the framework, so it shuts down before the framework
  // is destroyed. The directory goes last, once nothing uses it.
  ~HintUtilityTest() override {
    GameEntry::Shutdown();
    framework_.reset();
    HintUtility::ResetCache();
    std::filesystem::remove_all(dir_);
  }
  // Runs once from the constructor and again inside a test to act as a restart. The same directory
  // is reused and the static hint cache is dropped, so what is still known afterwards comes from
  // saved data.
  void Boot() {
    if (framework_) {
      GameEntry::Shutdown();
      framework_.reset();
    }
    HintUtility::ResetCache();
    fw::FrameworkOptions options;
    options.dataDir = dir_;
    options.contentDir = dir_;
    framework_ = std::make_unique<fw::Framework>(engine_, options);
    GameEntry::Start(engine_, *framework_);
  }

  // A field initialiser runs before the constructor's body, so the directory exists when Boot
  // passes it to the framework.
  std::filesystem::path dir_ = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "ashgrave-hint-XXXXXX").string();
    return mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path();
  }();
  eng::ManualClock clock_{0};
  eng::Engine engine_{&clock_};
  // Declared after engine_, which it refers to, so it is destroyed first.
  std::unique_ptr<fw::Framework> framework_;
};

TEST_F(HintUtilityTest, GroupsCountTheirLitChildrenAndStateSurvivesARestart) {
  std::vector<std::pair<std::string, bool>> changes;
  // The handler fills the list when Dispatch runs below, so the checks on counts in between do not
  // depend on events.
  GameEntry::Event()->Subscribe<HintChangeEventArgs>(
      [&](const void*, const HintChangeEventArgs& e) { changes.emplace_back(e.ElementKey, e.State); });

  // The groups are listed from the nearest outward: the chest lies in Shop, and Shop lies in Menu.
  HintUtility::ActiveHint("Shop.Chest", {"Shop", "Menu"});
  HintUtility::ActiveHint("Shop.Daily", {"Shop", "Menu"});
  HintUtility::ActiveHint("Bag.New", {"Bag", "Menu"});
  HintUtility::ActiveHint("Bag.New", {"Bag", "Menu"});  // no change, no event
  // A lit element without children counts as one.
  EXPECT_EQ(HintUtility::GetHintCount("Shop.Chest"), 1);
  EXPECT_EQ(HintUtility::GetHintCount("Shop"), 2);
  EXPECT_EQ(HintUtility::GetHintCount("Menu"), 2) << "two lit groups, not three elements";
  // Only the key is needed here, as the groups were given when it was lit. Bag then has no lit
  // child and goes dark, so Menu counts Shop alone.
  HintUtility::InactiveHint("Bag.New");
  EXPECT_EQ(HintUtility::GetHintCount("Menu"), 1);
  EXPECT_EQ(HintUtility::GetHintCount("Nothing"), 0);
  GameEntry::Event()->Dispatch();
  // Only elements raise events, not the groups above them. The repeated Bag.New adds no entry, and
  // the order is that of the changes.
  EXPECT_EQ(changes, (std::vector<std::pair<std::string, bool>>{
                         {"Shop.Chest", true}, {"Shop.Daily", true}, {"Bag.New", true}, {"Bag.New", false}}));

  Boot();
  // Bag.New was put out before the restart, so Menu still counts only Shop. The groups must
  // therefore be restored along with the elements.
  EXPECT_EQ(HintUtility::GetHintCount("Menu"), 1);
  EXPECT_EQ(HintUtility::GetHintCount("Shop.Daily"), 1);
}

TEST_F(HintUtilityTest, AGroupThatContainsItselfDoesNotRecurseForEver) {
  // The chain puts A inside B and B inside A again, a loop that a plain walk over the children
  // would never leave.
  HintUtility::ActiveHint("Loop", {"A", "B", "A"});
  // The count itself is left open. What matters is that the call returns.
  EXPECT_GE(HintUtility::GetHintCount("A"), 0);
}

}  // namespace
}  // namespace ashgrave

namespace ashgrave {
namespace {

TEST(VantorExtensionTest, DoFadeMovesOnlyTheAlphaOnGameTimeAndDiesWithTheSprite) {
  eng::Engine engine;
  eng::TweenManager tweens;
  eng::GameObject* object = engine.GetScene().CreateObject("Enemy");
  auto* sprite = object->AddComponent<eng::SpriteRenderer>();
  sprite->color = {0.9f, 0.5f, 0.1f, 1};
  // Fades to an alpha of 0 over one second. The returned handle lets the test ask whether the
  // tween still runs.
  const eng::Tween fade = VantorExtension::DoFade(*sprite, 0, 1);
  ASSERT_TRUE(fade.IsActive());
  // The first argument is game time and the second is unscaled time.
  tweens.Update(0.5f, 0.5f);
  // A straight fade would be at 0.5 here, and the tolerance of 0.3 leaves room for the easing
  // curve.
  EXPECT_NEAR(sprite->color.a, 0.5f, 0.3f);  // eased, but on its way
  EXPECT_GT(sprite->color.a, 0);
  EXPECT_FLOAT_EQ(sprite->color.r, 0.9f);
  // Five unscaled seconds would have finished a fade that ran on real time, so an alpha above 0
  // proves it waits for game time.
  tweens.Update(0, 5);  // unscaled time alone does not move it
  EXPECT_GT(sprite->color.a, 0);
  // Game time is now 0.5 + 0.6 = 1.1 seconds, past the end, so alpha must stop at exactly 0.
  tweens.Update(0.6f, 0.6f);
  EXPECT_FLOAT_EQ(sprite->color.a, 0);
  EXPECT_EQ(sprite->color.g, 0.5f);

  // Destroyed mid-fade: the tween goes quietly.
  sprite->color.a = 1;
  const eng::Tween again = VantorExtension::DoFade(*sprite, 0, 1);
  // The object goes while the tween still targets its sprite, so the next update must end the
  // tween without writing to the destroyed component.
  engine.GetScene().DestroyImmediate(object);
  tweens.Update(0.5f, 0.5f);
  EXPECT_FALSE(again.IsActive());
}

TEST(RaycastUtilityTest, ThePointerFindsTheInterfaceAndTheWorldUnderIt) {
  eng::RegisterWidgets();
  eng::Engine engine;
  eng::Input input;
  // Headless the screen is the canvas, unscaled: only y turns round.
  engine.AddService(eng::FramePhase::Input, 0, &input);
  eng::Scene& scene = engine.GetScene();
  eng::GameObject* cameraObject = scene.CreateObject("Camera");
  auto* camera = cameraObject->AddComponent<eng::Camera>();
  // The size is half the visible height, so 19.2 world units fill the 1920 pixels.
  camera->set_orthographicSize(9.6f);  // 100 pixels a world unit
  eng::GameObject* enemy = scene.CreateObject("Enemy");
  enemy->transform()->set_position({2, 0, 0});
  enemy->AddComponent<eng::BoxCollider2D>();
  enemy->AddComponent<eng::SpriteRenderer>();
  // A button-sized image in the lower left of the canvas.
  eng::GameObject* canvas = scene.CreateObject("Canvas", nullptr, true);
  canvas->rectTransform()->set_sizeDelta({1080, 1920});
  canvas->AddComponent<eng::Canvas>();
  eng::GameObject* button = scene.CreateObject("Button", canvas, true);
  // With anchors and pivot all at zero, the button's lower left corner sits in the canvas's
  // corner. It covers x from 0 to 200 and, in window pixels counted from the top, y from 1720 to
  // 1920.
  button->rectTransform()->set_anchorMin({0, 0});
  button->rectTransform()->set_anchorMax({0, 0});
  button->rectTransform()->set_pivot({0, 0});
  button->rectTransform()->set_sizeDelta({200, 200});
  button->AddComponent<eng::Image>();
  button->AddComponent<eng::Button>();

  // Before the first input the pointer has no position: the pixel form answers empty, the world
  // form falls back to the origin, and nothing counts as a click.
  EXPECT_FALSE(RaycastUtility::GetCurrentMousePosition().has_value());
  EXPECT_EQ(RaycastUtility::GetCurrentMouseWorldPosition(), (eng::Vector2{0, 0}));
  EXPECT_FALSE(RaycastUtility::IsMouseClick(0, true));

  // A touch on the enemy: (740, 960) in window pixels is world (2, 0).
  input.PushMouseButton(740, 960, true);
  // Pushed input takes effect on the next tick, so every push here is followed by one.
  engine.Tick(1.0f / 60);
  EXPECT_EQ(RaycastUtility::GetCurrentMousePosition(), (eng::Vector2{740, 960}));
  // The screen's centre is (540, 960), so x is (740 - 540) / 100 = 2 and y is 0.
  const eng::Vector2 world = RaycastUtility::GetCurrentMouseWorldPosition();
  EXPECT_NEAR(world.x, 2, 1e-3f);
  EXPECT_NEAR(world.y, 0, 1e-3f);
  // The second argument says whether a click over the interface counts too. No interface lies
  // under this point, so false does not hold it back.
  EXPECT_TRUE(RaycastUtility::IsMouseClick(0, false));
  EXPECT_FALSE(RaycastUtility::IsMouseClick(1, true));
  EXPECT_EQ(RaycastUtility::CheckCurrentMouseGameObject<eng::SpriteRenderer>(),
            enemy->GetComponent<eng::SpriteRenderer>());
  EXPECT_EQ(RaycastUtility::CheckCurrentMouseUI<eng::Button>(), nullptr);
  // The first tick delivers the release and the second passes without input, so the next touch
  // starts from a clean state.
  input.PushMouseButton(740, 960, false);
  engine.Tick(1.0f / 60);
  engine.Tick(1.0f / 60);

  // A touch on the button: over the interface, so not a click of the world.
  input.PushMouseButton(100, 1820, true);
  engine.Tick(1.0f / 60);
  // The window point (100, 1820) is (100, 100) from the canvas's lower left, the middle of the
  // button. The click is therefore refused here and accepted when interface clicks are allowed.
  EXPECT_FALSE(RaycastUtility::IsMouseClick(0, false));
  EXPECT_TRUE(RaycastUtility::IsMouseClick(0, true));
  EXPECT_EQ(RaycastUtility::CheckCurrentMouseUI<eng::Button>(), button->GetComponent<eng::Button>());
  EXPECT_EQ(RaycastUtility::CheckCurrentMouseGameObject<eng::SpriteRenderer>(), nullptr);
  // input is declared after engine and so is destroyed before it. Removing it first keeps the
  // engine from holding a pointer to a dead service.
  engine.RemoveService(&input);
}

}  // namespace
}  // namespace ashgrave
