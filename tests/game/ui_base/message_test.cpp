/*
 * Runs toast messages over a real engine, tween manager and resource service, with one small
 * template in a temporary folder. A message goes through the component to a group, which waits for
 * its template, then takes or makes an item, places it and lets it leave after its stay. Groups
 * that are not linked time each toast separately and fill free places; linked groups share one
 * stay, push the oldest out when full and move the rest along. Time passes only through Frame,
 * which keeps the clock, the tick and now_ in step, so departures can be checked almost to the
 * frame.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Canvas.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/TweenManager.h"
#include "framework/EventComponent.h"
#include "framework/LocalizationComponent.h"
#include "framework/ResourceComponent.h"
#include "framework/ServiceOrder.h"
#include "game/ui_base/AssetUtility.h"
#include "game/ui_base/MessageComponent.h"
#include "game/ui_base/MessageExtension.h"
#include "game/ui_base/MessageGroup.h"
#include "game/ui_base/MessageItem.h"

namespace ashgrave {
namespace {

namespace fs = std::filesystem;
using eng::LogLevel;

// An item 80 units high: stacked toasts sit 80 + padding apart.
constexpr float kHeight = 80;
constexpr float kPadding = 8;
constexpr float kStep = kHeight + kPadding;
constexpr float kFrame = 1.0f / 64.0f;  // exact in binary, so 2 s is exactly 128 frames
const eng::Vector2 kSpot{0, 576};

// The root starts inactive, so a toast becomes visible only when the group activates it. The name
// must match messageItemName, from which both the file path and the load are derived.
const char* const kTemplate = R"({
  "name": "TestToast",
  "active": false,
  "rect": {"sizeDelta": [600, 80]},
  "components": [
    {"type": "CanvasGroup"},
    {"type": "Ashgrave.MessageItem", "canvasGroup": "", "messageText": "Text"}
  ],
  "children": [
    {"name": "Text", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
     "components": [{"type": "Label"}]}
  ]
})";

// Three toasts at most and a stay of 2 s; the counts and times in the tests are built on these two
// values.
MessageGroup::Settings Group(bool linked, bool pushDown = true) {
  MessageGroup::Settings settings;
  settings.linked = linked;
  settings.messageMaximum = 3;
  settings.pushDown = pushDown;
  settings.padding = kPadding;
  settings.messageStayTime = 2;
  settings.messageItemName = "TestToast";
  return settings;
}

float Y(const MessageItem* item) { return item->gameObject()->rectTransform()->anchoredPosition().y; }
float Alpha(const MessageItem* item) { return item->canvasGroup->alpha; }
std::string Text(const MessageItem* item) { return item->messageText->text(); }

class MessageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::RegisterWidgets();
    std::string pattern = (fs::temp_directory_path() / "ashgrave-message-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    const fs::path file = dir_ / AssetUtility::GetTemplateAsset("TestToast");
    fs::create_directories(file.parent_path());
    // Written to the path the game builds from the name, so a group finds the template by its
    // ordinary lookup.
    std::ofstream(file) << kTemplate;
    resources_.SetContentRoot(dir_);
    engine_.AddService(eng::FramePhase::Services, fw::ServiceOrder::Resource, &resources_);
    engine_.AddService(eng::FramePhase::Services, fw::ServiceOrder::Tween, &tweens_);
    root_ = engine_.GetScene().CreateObject("Toasts", nullptr, true);
    // The shared loader lives for the process; nothing cached by another test may answer here.
    AssetUtility::ClearCommonAsset(resources_);
  }
  void TearDown() override {
    // The engine holds a plain pointer to the component, so it has to be removed before it is
    // destroyed.
    if (message_) engine_.RemoveService(message_.get());
    message_.reset();
    // Has to run while resources_ is alive, and leaves nothing cached for the next test.
    AssetUtility::ClearCommonAsset(resources_);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  MessageComponent& Make(std::vector<MessageGroup::Settings> groups, bool init = true) {
    // A test may call this twice; the old component leaves the engine before the assignment below
    // destroys it.
    if (message_) engine_.RemoveService(message_.get());
    message_ = std::make_unique<MessageComponent>(root_, std::move(groups), resources_, tweens_);
    engine_.AddService(eng::FramePhase::Services, fw::ServiceOrder::Timer, message_.get());
    // Without Init a test can ask for toasts earlier than the component is ready.
    if (init) message_->Init();
    return *message_;
  }
  // Makes the component and lets its templates load.
  MessageGroup& Ready(const MessageGroup::Settings& settings) {
    Make({settings});
    // One frame is enough for the template to arrive. The returned group belongs to the component
    // and must not be used after another Make.
    Frame();
    MessageGroup* group = message_->GetGroup(0);
    EXPECT_TRUE(group->Initialized());
    return *group;
  }
  void Frame() {
    clock_.AdvanceSeconds(kFrame);
    engine_.Tick(kFrame);
    now_ += kFrame;
  }
  void RunFor(double seconds) {
    // Stopping half a frame early rounds to whole frames: 0.5 s ends at 31.5 frames, so exactly 32
    // run, and 1.9 s gives 122, still short of the 128 of a full stay.
    const double end = now_ + seconds - kFrame / 2;
    while (now_ < end) Frame();
  }
  std::vector<MessageItem*> Shown(int group = 0) const { return message_->GetGroup(group)->ShownItems(); }

  fs::path dir_;
  eng::ManualClock clock_{0};
  eng::Engine engine_{&clock_};
  fw::ResourceComponent resources_;
  eng::TweenManager tweens_;
  eng::GameObject* root_ = nullptr;
  std::unique_ptr<MessageComponent> message_;
  double now_ = 0;
  eng::LogCapture log_;
};

TEST_F(MessageTest, InitMakesOneStretchedLayerPerGroupNamedByTheRootsChildCount) {
  // This child comes before the layers, so the numbering starts at 1 and not at 0.
  engine_.GetScene().CreateObject("Other", root_, true);
  Make({Group(false), Group(true)});
  ASSERT_EQ(root_->transform()->childCount(), 3);
  for (int i = 0; i < 2; ++i) {
    eng::GameObject* layer = message_->GetGroup(i)->ItemRoot();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->name(), "MessageGroup_" + std::to_string(i + 1));
    EXPECT_EQ(layer->transform()->parent(), root_->transform());
    const eng::RectTransform* rect = layer->rectTransform();
    EXPECT_EQ(rect->anchorMin(), eng::Vector2(0, 0));
    EXPECT_EQ(rect->anchorMax(), eng::Vector2(1, 1));
    EXPECT_EQ(rect->sizeDelta(), eng::Vector2(0, 0));
    EXPECT_EQ(rect->anchoredPosition(), eng::Vector2(0, 0));
  }
  // Init only starts the loading; the groups are ready a frame later.
  EXPECT_FALSE(message_->GetGroup(0)->Initialized());
  Frame();
  EXPECT_TRUE(message_->GetGroup(0)->Initialized());
  EXPECT_TRUE(message_->GetGroup(1)->Initialized());
}

TEST_F(MessageTest, ToastsAtOneSpotStackAndEachLeavesTwoSecondsAfterItAppeared) {
  MessageGroup& group = Ready(Group(false));
  message_->ShowMessage("a", kSpot, 0);
  RunFor(0.5);
  message_->ShowMessage("b", kSpot, 0);
  RunFor(0.5);
  message_->ShowMessage("c", kSpot, 0);
  const std::vector<MessageItem*> items = Shown();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(Text(items[0]), "a");
  EXPECT_EQ(Text(items[2]), "c");
  // With a step of 88 the three heights are 576, 664 and 752.
  EXPECT_FLOAT_EQ(Y(items[0]), kSpot.y);
  EXPECT_FLOAT_EQ(Y(items[1]), kSpot.y + kStep);
  EXPECT_FLOAT_EQ(Y(items[2]), kSpot.y + 2 * kStep);
  EXPECT_EQ(items[0]->gameObject()->transform()->parent(), group.ItemRoot()->transform());

  // Watch each toast: when its fade out begins and when it is hidden, from its appearance.
  const double appeared[3] = {now_ - 1.0, now_ - 0.5, now_};
  // The value -1 means not seen yet, so only the first time is recorded for each event.
  double fadeStart[3] = {-1, -1, -1}, hidden[3] = {-1, -1, -1};
  // The last toast appeared about a second in, which leaves it nearly 3 s, enough for its stay and
  // fade.
  while (now_ < 4.0) {
    Frame();
    for (int i = 0; i < 3; ++i) {
      // The alpha is also below 1 during the fade in, so the first second of a toast is left out.
      if (fadeStart[i] < 0 && items[i]->IsActive() && Alpha(items[i]) < 0.999f && now_ - appeared[i] > 1)
        fadeStart[i] = now_ - appeared[i];
      if (hidden[i] < 0 && !items[i]->IsActive()) hidden[i] = now_ - appeared[i];
    }
  }
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // Changes are noticed only after a whole frame, hence a tolerance of 2.5 frames, about 0.04 s.
    EXPECT_NEAR(fadeStart[i], 2.0, 2.5 * kFrame);
    EXPECT_NEAR(hidden[i], 2.0 + MessageItem::FadeTime, 2.5 * kFrame);
    EXPECT_FALSE(items[i]->gameObject()->activeSelf());
  }
  EXPECT_TRUE(Shown().empty()) << "hidden toasts leave the shown list";

  // Items are reused: a new toast takes a hidden one, at the asked spot, and fades in.
  const int made = group.ItemRoot()->transform()->childCount();
  message_->ShowMessage("d", kSpot, 0);
  ASSERT_EQ(Shown().size(), 1u);
  MessageItem* d = Shown()[0];
  // An unchanged child count proves that no new item was made.
  EXPECT_EQ(group.ItemRoot()->transform()->childCount(), made);
  EXPECT_FLOAT_EQ(Y(d), kSpot.y);
  // A reused item must start transparent again, not with the alpha of its last use.
  EXPECT_LT(Alpha(d), 0.01f);
  RunFor(MessageItem::FadeTime + 2 * kFrame);
  EXPECT_FLOAT_EQ(Alpha(d), 1);
}

TEST_F(MessageTest, AToastOutlivingAnEarlierOneNeverLandsOnALaterOne) {
  Ready(Group(false));
  message_->ShowMessage("a", kSpot, 0);
  RunFor(0.5);
  message_->ShowMessage("b", kSpot, 0);
  RunFor(0.5);
  message_->ShowMessage("c", kSpot, 0);
  // By now "a" appeared 2.5 s ago, "b" 2 s and "c" 1.5 s.
  RunFor(1.5);  // "a" has gone; "b" and "c" stay in their places
  ASSERT_EQ(Shown().size(), 2u);
  message_->ShowMessage("d", kSpot, 0);
  const std::vector<MessageItem*> items = Shown();
  ASSERT_EQ(items.size(), 3u);
  // The list follows the order of appearance, not the height: "d" comes last but takes the lowest
  // place. Placed by the count of two shown toasts, it would land at 576 + 2 * 88 = 752, on top of
  // "c".
  EXPECT_FLOAT_EQ(Y(items[0]), kSpot.y + kStep);
  EXPECT_FLOAT_EQ(Y(items[1]), kSpot.y + 2 * kStep);
  EXPECT_FLOAT_EQ(Y(items[2]), kSpot.y) << "the free place of the toast that left";
}

TEST_F(MessageTest, ToastsAtAnotherSpotStartANewStack) {
  Ready(Group(false));
  message_->ShowMessage("a", kSpot, 0);
  message_->ShowMessage("b", {100, 100}, 0);
  message_->ShowMessage("c", {100, 100}, 0);
  const std::vector<MessageItem*> items = Shown();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_FLOAT_EQ(Y(items[0]), kSpot.y);
  // Places are counted per spot, so "b" is not raised by "a", and "c" sits at 188.
  EXPECT_FLOAT_EQ(Y(items[1]), 100);
  EXPECT_FLOAT_EQ(Y(items[2]), 100 + kStep);
}

struct LinkedCase {
  bool pushDown;
  // Multiplies the step, so one set of expectations serves both directions.
  float up;  // the direction the stack grows in
};
// Found by the test library through its name and argument types, and used to print the parameter
// in messages.
void PrintTo(const LinkedCase& c, std::ostream* os) { *os << (c.pushDown ? "pushDown" : "pushDown off"); }

class LinkedMessageTest : public MessageTest, public ::testing::WithParamInterface<LinkedCase> {};

TEST_P(LinkedMessageTest, AFourthPushesTheOldestOutAtOnceThenOneLeavesEveryStayWhileTheOthersMove) {
  const LinkedCase c = GetParam();
  Ready(Group(true, c.pushDown));
  for (const char* text : {"a", "b", "c"}) message_->ShowMessage(text, kSpot, 0);
  std::vector<MessageItem*> items = Shown();
  ASSERT_EQ(items.size(), 3u);
  // Upward the toasts stand at 576, 664 and 752, downward at 576, 488 and 400.
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(Y(items[i]), kSpot.y + c.up * kStep * i);
  MessageItem* a = items[0];

  message_->ShowMessage("d", kSpot, 0);
  const double pushedAt = now_;
  items = Shown();
  // The oldest leaves the list in the same call, although its object stays active for its fade.
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(Text(items[0]), "b");
  EXPECT_EQ(Text(items[2]), "d");
  EXPECT_TRUE(a->IsActive()) << "fading out";
  // Waits until the fade and the moves are over, so final positions are compared.
  RunFor(MessageItem::FadeTime + 2 * kFrame);
  EXPECT_FALSE(a->IsActive());
  // The pushed toast moves one step past the spot, to 488 when the stack grows upward, while the
  // others each close up by one place.
  EXPECT_FLOAT_EQ(Y(a), kSpot.y - c.up * kStep);
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(Y(items[i]), kSpot.y + c.up * kStep * i);

  // The push restarted the stay: the next toast leaves 2 s after it.
  for (int left = 1; left <= 3; ++left) {
    SCOPED_TRACE(left);
    // Stops one frame before the deadline, so the single frame after it must bring the change: for
    // the first toast, from three shown to two.
    RunFor(pushedAt + 2.0 * left - now_ - kFrame);
    EXPECT_EQ(Shown().size(), 4u - left);
    Frame();
    EXPECT_EQ(Shown().size(), 3u - left);
    RunFor(MessageItem::FadeTime + 2 * kFrame);
    EXPECT_FALSE(items[left - 1]->IsActive());
    // The next toast in line stands at the spot again, so its place is counted from the number
    // that have left.
    for (int i = left; i < 3; ++i) EXPECT_FLOAT_EQ(Y(items[i]), kSpot.y + c.up * kStep * (i - left));
  }
}

// The names become part of the test names, so a failure tells the direction.
INSTANTIATE_TEST_SUITE_P(Directions, LinkedMessageTest, ::testing::Values(LinkedCase{true, 1}, LinkedCase{false, -1}),
                         [](const auto& info) { return info.param.pushDown ? "PushDown" : "PushUp"; });

TEST_F(MessageTest, AToastAskedForBeforeTheTemplateHasLoadedIsShownOnceItHas) {
  Make({Group(false)}, false);
  message_->ShowMessage("before init", kSpot, 0);
  message_->Init();
  message_->ShowMessage("while loading", kSpot, 0);
  MessageGroup* group = message_->GetGroup(0);
  // The message sent before Init is kept as well, and both wait in the order they were asked for.
  EXPECT_EQ(group->PendingCount(), 2);
  EXPECT_TRUE(Shown().empty());
  // Nothing is created while the template is missing.
  EXPECT_EQ(group->ItemRoot()->transform()->childCount(), 0);

  Frame();
  const std::vector<MessageItem*> items = Shown();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(group->PendingCount(), 0);
  EXPECT_EQ(Text(items[0]), "before init");
  EXPECT_EQ(Text(items[1]), "while loading");
  EXPECT_FLOAT_EQ(Y(items[1]), kSpot.y + kStep);
  // They stay their full time from being shown, not from being asked for.
  RunFor(1.9);
  EXPECT_EQ(Shown().size(), 2u);
}

TEST_F(MessageTest, AGroupIndexOutsideTheListIsLoggedAndTheToastDropped) {
  Ready(Group(false));
  // With one group only index 0 is valid; these are one below, one just past the end and one far
  // beyond.
  for (int index : {-1, 1, 7}) {
    SCOPED_TRACE(index);
    log_.Clear();
    message_->ShowMessage("x", kSpot, index);
    EXPECT_EQ(log_.Count(LogLevel::Error, "message group index error :" + std::to_string(index)), 1);
    // Hiding checks the index in the same way, so the count rises to two for this index.
    message_->HideMessage(index);
    EXPECT_EQ(log_.Count(LogLevel::Error, "message group index error :" + std::to_string(index)), 2);
  }
  EXPECT_TRUE(Shown().empty());
}

TEST_F(MessageTest, ATemplateWithoutTheItemComponentIsLoggedAndShowsNothing) {
  const fs::path file = dir_ / AssetUtility::GetTemplateAsset("BrokenToast");
  std::ofstream(file) << R"({"name": "BrokenToast", "rect": {}, "components": [{"type": "CanvasGroup"}]})";
  MessageGroup::Settings settings = Group(false);
  settings.messageItemName = "BrokenToast";
  // The template itself loads, so the group counts as initialized; the missing component shows
  // only when an item is made.
  MessageGroup& group = Ready(settings);
  message_->ShowMessage("x", kSpot, 0);
  message_->ShowMessage("y", kSpot, 0);
  // Two errors for two messages: the failure is met anew with each toast.
  EXPECT_EQ(log_.Count(LogLevel::Error, "has no Ashgrave.MessageItem"), 2);
  EXPECT_TRUE(Shown().empty());
  // The destroyed objects are counted only after a frame, by which time their removal has taken
  // effect.
  Frame();
  EXPECT_EQ(group.ItemRoot()->transform()->childCount(), 0) << "the failed instances are destroyed";
}

TEST_F(MessageTest, HideMessageHidesEveryShownToastAtOnce) {
  Ready(Group(true));
  message_->ShowMessage("a", kSpot, 0);
  message_->ShowMessage("b", kSpot, 0);
  RunFor(1.5);
  // Taken before hiding, because the group's list is empty afterwards.
  const std::vector<MessageItem*> items = Shown();
  message_->HideAllMessage();
  EXPECT_TRUE(Shown().empty());
  for (const MessageItem* item : items) EXPECT_FALSE(item->gameObject()->activeSelf());
  // The next toast has its whole stay.
  message_->ShowMessage("c", kSpot, 0);
  // The earlier toasts had used 1.5 s of their stay. Had that timer gone on, "c" would leave after
  // 0.5 s.
  RunFor(1.9);
  EXPECT_EQ(Shown().size(), 1u);
  EXPECT_FLOAT_EQ(Y(Shown()[0]), kSpot.y);
}

TEST_F(MessageTest, TitleMessageShowsTheDictionaryTextOfAKeyAndOtherTextsAsWritten) {
  fw::EventComponent events;
  // The dictionary is given the event component by reference, so that one is declared first and
  // destroyed last.
  fw::LocalizationComponent dictionary(events, resources_);
  dictionary.AddRawString("Common.AdNotYet", "No video is ready");
  Ready(Group(false));
  // True marks the text as a key to look up; false shows it as written, even with a dictionary at
  // hand.
  message_->ShowTitleMessage("Common.AdNotYet", true, &dictionary);
  message_->ShowTitleMessage("Server login failure, please try again later...", false, &dictionary);
  const std::vector<MessageItem*> items = Shown();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(Text(items[0]), "No video is ready");
  EXPECT_EQ(Text(items[1]), "Server login failure, please try again later...");
  // Title messages appear at 0.3 * 1920 = 576, centered at x = 0.
  EXPECT_FLOAT_EQ(Y(items[0]), 0.3f * 1920);
  EXPECT_FLOAT_EQ(items[0]->gameObject()->rectTransform()->anchoredPosition().x, 0);
}

TEST_F(MessageTest, WithoutAToastComponentTheTitleMessageGoesToTheLog) {
  // No component is made in this test, so the call falls back to the log, where the prefix tells a
  // key from plain text. The key is written as it is, not looked up.
  MessageExtension::ShowTitleMessage("Common.AdNotYet", true);
  MessageExtension::ShowTitleMessage("plain", false);
  EXPECT_EQ(log_.Count(LogLevel::Info, "Toast (key): Common.AdNotYet"), 1);
  EXPECT_EQ(log_.Count(LogLevel::Info, "Toast: plain"), 1);
}

TEST_F(MessageTest, ToastsMoveFadeAndLeaveWhileTheGameIsStopped) {
  Ready(Group(true));
  // The frames still advance the clock and tick the engine; only scaled time stands still.
  engine_.SetTimeScale(0);
  message_->ShowMessage("a", kSpot, 0);
  message_->ShowMessage("b", kSpot, 0);
  const std::vector<MessageItem*> items = Shown();
  ASSERT_EQ(items.size(), 2u);
  RunFor(MessageItem::FadeTime + 2 * kFrame);
  EXPECT_FLOAT_EQ(Alpha(items[1]), 1);
  RunFor(2.1);
  EXPECT_FALSE(items[0]->IsActive());
  // Starting one step up at 664, "b" has moved down to 576 after "a" left.
  EXPECT_FLOAT_EQ(Y(items[1]), kSpot.y);

  // A group with its own timers too.
  Ready(Group(false));
  message_->ShowMessage("c", kSpot, 0);
  MessageItem* c = Shown()[0];
  // The full stay and the fade, with two frames to spare, while the time scale is still zero.
  RunFor(2.0 + MessageItem::FadeTime + 2 * kFrame);
  EXPECT_FALSE(c->IsActive());
}

}  // namespace
}  // namespace ashgrave
