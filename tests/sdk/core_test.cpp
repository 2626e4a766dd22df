/*
 * Checks the building blocks under the SDK layer: key-value items and their JSON form, callbacks
 * that answer once, the frame-driven dispatcher, text helpers and the toast. Most tests need no
 * backend and use plain TEST, while the toast tests go through the fixture for its screen and GUI
 * doubles. Time passes just through the seconds given to Tick and Update, so no test has to sleep.
 */
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "SdkFixture.h"
#include "sdk/ActionHandler.h"
#include "sdk/KVItems.h"
#include "sdk/SdkText.h"

namespace quorlo::testing {
namespace {

TEST(KVItemsTest, TrackDictionaryData) {
  struct Case {
    const char* what;
    KVItems items;
    const char* expected;
  };
  // An absent value is written as the number 1 and a flag as text, while numbers stay numbers. 1
  // << 40 does not fit 32 bits and must come out whole; 0.1f must read 0.1, not the longer digits
  // it gets when widened to double. Keys of other kinds turn into text.
  const Case cases[] = {
      {"absent, flag and number",
       {{KV("a"), KVValue(3)}, {KV("b"), KVValue(true)}, {KV("c"), KVValue{}}},
       R"({"a":3,"b":"true","c":1})"},
      {"numbers keep their kind",
       {{KV("i"), KVValue(std::int64_t{1} << 40)}, {KV("f"), KVValue(0.1f)}, {KV("d"), KVValue(2.5)}},
       R"({"i":1099511627776,"f":0.1,"d":2.5})"},
      {"texts and keys of other kinds",
       {{KVValue(7), KV("x")}, {KVValue(false), KVValue(false)}},
       R"({"7":"x","false":"false"})"},
      {"empty", {}, "{}"},
  };
  for (const Case& c : cases) EXPECT_EQ(json::Dump(ToTrackDictionaryData(c.items)), c.expected) << c.what;
}

TEST(KVItemsTest, AlternatingListsAndRepeatedKeys) {
  // Elements are taken two at a time as key and value, so the trailing "b" without a value is
  // dropped.
  EXPECT_EQ(ObjectsToKvItems({KV("a"), KVValue(1), KV("b")}), (KVItems{{KV("a"), KVValue(1)}}));
  EXPECT_TRUE(ObjectsToKvItems({}).Empty());

  KVItems items;
  EXPECT_TRUE(items.Add(KV("a"), KVValue(1)));
  EXPECT_FALSE(items.Add(KV("a"), KVValue(2)));  // a key occurs once
  EXPECT_TRUE(items.Set(KV("b"), KVValue(3)));
  EXPECT_TRUE(items.Set(KV("a"), KVValue(4)));  // in place
  EXPECT_FALSE(items.Set(KVValue{}, KVValue(5)));
  // The refused Add left 1 in place and Set then made it 4; "a" keeps its position ahead of "b".
  EXPECT_EQ(json::Dump(items.ToJson()), R"({"a":4,"b":3})");
}

TEST(ActionHandlerTest, OneShotAcrossRacesAndReentry) {
  std::vector<std::string> got;
  ActionHandler<std::string> handler([&](std::string t) { got.push_back(t); });
  // The last argument true makes this the final call: the callback is given up, so the late answer
  // returns false and runs nothing.
  EXPECT_TRUE(handler.Invoke("first", true));
  EXPECT_FALSE(handler.Invoke("late", true));
  EXPECT_EQ(got, (std::vector<std::string>{"first"}));

  // The callback answers again from inside itself: still once.
  ActionHandler<std::string> reentrant;
  // Set after construction, because the callback refers to its own handler. The inner call finds
  // nothing to run only if the callback was taken out before being run.
  reentrant.Complete = [&](std::string t) {
    got.push_back(t);
    reentrant.Invoke("inner", true);
  };
  got.clear();
  reentrant.Invoke("outer", true);
  EXPECT_EQ(got, (std::vector<std::string>{"outer"}));

  int runs = 0;
  ActionHandler<> keep([&] { ++runs; });
  // With false the callback stays for further calls, hence two runs; after Clear there is nothing
  // to invoke and the result is false.
  keep.Invoke(false);
  keep.Invoke(false);
  keep.Clear();
  EXPECT_FALSE(keep.Invoke(true));
  EXPECT_EQ(runs, 2);
}

TEST(DispatcherTest, PostedAndDelayedActions) {
  Dispatcher d;
  std::vector<std::string> ran;
  // The unscaled clock stands at 0.2 after the first tick and 0.3 after the second, passing 0.25
  // there. The scaled clock stays at 0 for both ticks and passes 0.25 only with the third one's
  // 0.3.
  d.Delay(0.25, DelayClock::Scaled, [&] { ran.push_back("scaled"); });
  d.Delay(0.25, DelayClock::Unscaled, [&] { ran.push_back("unscaled"); });
  const int cancelled = d.Delay(0.1, DelayClock::Unscaled, [&] { ran.push_back("cancelled"); });
  EXPECT_TRUE(d.Cancel(cancelled));
  d.Post([&] {
    ran.push_back("posted");
    // Added while a frame runs: this frame's time does not count for it.
    d.Delay(0.1, DelayClock::Unscaled, [&] { ran.push_back("nested"); });
  });
  EXPECT_TRUE(ran.empty());
  d.Tick(0, 0.2);
  EXPECT_EQ(ran, (std::vector<std::string>{"posted"}));
  d.Tick(0, 0.1);
  EXPECT_EQ(ran, (std::vector<std::string>{"posted", "unscaled", "nested"}));
  d.Tick(0.3, 0.3);
  EXPECT_EQ(ran.back(), "scaled");
  EXPECT_EQ(d.PendingCount(), 0u);
}

TEST(DispatcherTest, PostsFromOtherThreadsRunOnTheTickingThread) {
  Dispatcher d;
  std::atomic<int> posted{0};
  // A plain int is enough, since the actions run just on the thread that ticks; the posted counter
  // is atomic because four threads raise it.
  int ran = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 250; ++i) {
        d.Post([&] { ++ran; });
        ++posted;
      }
    });
  // Ticks while the threads are still posting, with a frame limit so that it can't spin forever.
  // Whatever is left in the queue after the joins is run by the final tick: 4 times 250 makes
  // 1000.
  for (int frame = 0; frame < 10000 && posted < 1000; ++frame) d.Tick(0, 0);
  for (auto& t : threads) t.join();
  d.Tick(0, 0);
  EXPECT_EQ(ran, 1000);
}

TEST(TextTest, ShortenMaskAndEncode) {
  // The limit counts bytes: 4 would fall inside the second three-byte character, so the cut moves
  // back to 3.
  EXPECT_EQ(text::Shorten("abcdef", 3), "abc...");
  EXPECT_EQ(text::Shorten("\xE7\x81\xB0\xE7\x81\xB0", 4), "\xE7\x81\xB0...");  // not inside a character
  EXPECT_EQ(text::MaskId("abcdef"), "abcd***");
  // An id this short is hidden whole, as showing its first characters would give all of it away.
  EXPECT_EQ(text::MaskId("ab"), "***");
  EXPECT_EQ(text::UrlEncode("1.2.3.4&x=y /"), "1.2.3.4%26x%3Dy%20%2F");
  EXPECT_FALSE(json::Parse("{\"a\":"));
  EXPECT_EQ(json::Dump(Json("\xFF")), "\"\xEF\xBF\xBD\"");  // invalid UTF-8 is replaced, never thrown
}

class ToastTest : public SdkTest {};

TEST_F(ToastTest, LongTextShrinksTheFontAndTheToastLastsInRealTime) {
  const std::string text(40, 'w');  // 40 half-size characters
  ToastGUI& toast = ToastGUI::Instance();
  const int id = toast.ShowToast(text, 2);
  EXPECT_EQ(id, 1);
  EXPECT_FLOAT_EQ(toast.RectBg.width, 864);
  // 40 * size / 2 < 691.2 first holds at 32.
  EXPECT_EQ(toast.FontSize, 32);
  // At size 32 a half-size character takes 16, and 40 of them make 640.
  EXPECT_FLOAT_EQ(toast.RectLabel.width, 640);
  EXPECT_FLOAT_EQ(toast.RectBg.height, 32 * 1.2f + 44);
  EXPECT_FLOAT_EQ(toast.RectBg.x + toast.RectBg.width / 2, 540);

  // OnGUI has to leave the depth as it found it, whatever it draws with.
  gui.SetDepth(5);
  toast.OnGUI();
  EXPECT_EQ(gui.GetDepth(), 5);
  // 19 steps reach about 1.9 of the 2 seconds, and three more about 2.2. Stopping short of 2 and
  // then going past it keeps the rounding of 0.1f from deciding the result.
  for (int frame = 0; frame < 19; ++frame) toast.Update(0.1f);
  EXPECT_TRUE(toast.IsPlaying);
  for (int frame = 0; frame < 3; ++frame) toast.Update(0.1f);
  EXPECT_FALSE(toast.IsPlaying);

  // Nothing fits: the smallest size stays.
  toast.ShowToast(std::string(200, 'w'), 1);
  // Even at 24 the text would need 200 * 24 / 2 = 2400, far wider than the toast.
  EXPECT_EQ(toast.FontSize, 24);
  // A narrow screen still gets a 600-wide toast.
  device.screenWidth = 320;
  toast.ShowToast("hi", 1);
  EXPECT_FLOAT_EQ(toast.RectBg.width, 600);
  EXPECT_EQ(toast.FontSize, 118);
}

}  // namespace
}  // namespace quorlo::testing
