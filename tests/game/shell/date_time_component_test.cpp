// Network time against a loopback server: good and bad answers, failures, time-outs, the fallback to
// the device clock and the compulsory mode.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "game/shell/DateTimeComponent.h"
#include "support/Loopback.h"

// The build passes the packaged server library's own flags (TLS support changes its types' layout).
#include <httplib.h>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "framework/EventComponent.h"
#include "framework/ServiceOrder.h"
#include "framework/WebRequestComponent.h"

namespace ashgrave {
namespace {

using namespace std::chrono_literals;

// The same instant twice, as an HTTP date and as seconds since 1970. Change one and the other has
// to follow, as do the log texts written out in the tests below.
constexpr const char* kGoodDate = "Tue, 15 Nov 1994 08:12:31 GMT";
constexpr std::int64_t kGoodStamp = 784887151;
// 2026-01-01 00:00:00 UTC, the manual clock's calendar.
constexpr std::int64_t kDeviceStamp = 1767225600;

using testsupport::ClosedPort;

// How the server answers one request.
enum class Reply { Good, BadDate, NoDate, ServerError, Slow };

// Runs a real HTTP server on its own thread while the engine, the web requests and the component
// under test are driven by hand from the test thread. The handler shares script_, methods_,
// goodDate_ and release_ with the tests, so access to them goes through mutex_ once the server
// runs.
class DateTimeComponentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Fixes local time at UTC+8, so the expected local stamps do not depend on the time zone of
    // the machine.
    DateTimeUtility::SetUtcOffsetOverride(8 * 3600);
    server_.Get(std::string(DateTimeComponent::ServerInfoPath),
                [this](const httplib::Request& req, httplib::Response& res) {
                  Reply reply = Reply::Good;
                  {
                    std::lock_guard lock(mutex_);
                    methods_.push_back(req.method);
                    // Each request uses up one scripted reply; with the script empty the server
                    // answers Good.
                    if (!script_.empty()) {
                      reply = script_.front();
                      script_.pop_front();
                    }
                  }
                  switch (reply) {
                    case Reply::Good: {
                      std::lock_guard lock(mutex_);
                      res.set_header("Date", goodDate_);
                      break;
                    }
                    case Reply::BadDate:
                      res.set_header("Date", "1994-11-15T08:12:31Z");
                      break;
                    case Reply::NoDate:
                      break;
                    case Reply::ServerError:
                      // The date is a valid one on purpose, so that the status 500 alone has to
                      // make the try fail.
                      res.set_header("Date", kGoodDate);
                      res.status = 500;
                      break;
                    case Reply::Slow: {
                      std::unique_lock lock(mutex_);
                      // Waiting gives up mutex_, so the test can still call Methods() while this
                      // request is held. The wait ends when TearDown sets release_, or after 5 s
                      // at the latest.
                      released_.wait_for(lock, 5s, [this] { return release_; });
                      res.set_header("Date", kGoodDate);
                      break;
                    }
                  }
                });
    // One request per connection, so each retry opens a new connection and does not lean on the
    // previous one.
    server_.set_keep_alive_max_count(1);
    const int port = server_.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    base_ = "http://127.0.0.1:" + std::to_string(port);
    serverThread_ = std::thread([this] { server_.listen_after_bind(); });
    // Waits up to 200 times 10 ms, about 2 s, for the thread to begin listening; a request sent
    // sooner could fail for a reason the test does not mean.
    for (int i = 0; i < 200 && !server_.is_running(); ++i) std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(server_.is_running());

    engine_.AddService(eng::FramePhase::Services, fw::ServiceOrder::Event, &events_);
    engine_.AddService(eng::FramePhase::Services, fw::ServiceOrder::WebRequest, &web_);
    engine_.AddService(eng::FramePhase::Services, fw::ServiceOrder::WebRequest + 10, &dateTime_);
    events_.Subscribe<DateTimeEventArgs>(
        [this](const void*, const DateTimeEventArgs& e) { statuses_.push_back(e.Status); });
    dateTime_.inlandBaseUrl = base_;
    // This server's clock reads 1994, long before any build of ours: allow it for the tests of the rules
    // that do not care about the year.
    dateTime_.earliestNetTimeStamp = 0;
  }

  void TearDown() override {
    {
      std::lock_guard lock(mutex_);
      // The flag is set under the mutex and before the notify, so a held handler cannot miss it.
      // The order after that matters too: the client side is shut down first, then the server is
      // stopped, and last its thread is joined, which would block for as long as the server kept
      // listening.
      release_ = true;
    }
    released_.notify_all();
    web_.Shutdown();
    if (server_.is_running()) server_.stop();
    if (serverThread_.joinable()) serverThread_.join();
    // The offset is global state, so it is taken back for the tests that follow.
    DateTimeUtility::SetUtcOffsetOverride(std::nullopt);
  }

  void Script(std::initializer_list<Reply> replies) {
    std::lock_guard lock(mutex_);
    // Replies are added behind those still waiting, so a test should script as many as it will use
    // up.
    script_.insert(script_.end(), replies);
  }
  std::vector<std::string> Methods() {
    std::lock_guard lock(mutex_);
    return methods_;
  }

  // Runs frames of `dt` unscaled seconds until `done` holds (and the events it fired are dispatched),
  // for at most a few real seconds.
  bool RunUntil(const std::function<bool()>& done, float dt = 0.1f) {
    // The limit is in real time because the server answers in real time, while the engine's time
    // moves by dt per frame. With dt 0 the game time stands still during the wait, which lets
    // tests compare stamps exactly.
    const auto deadline = std::chrono::steady_clock::now() + 8s;
    while (std::chrono::steady_clock::now() < deadline) {
      clock_.AdvanceSeconds(dt);
      engine_.Tick(dt);
      if (done()) {
        engine_.Tick(0);
        return true;
      }
      // Leaves the network threads some time to run between frames.
      std::this_thread::sleep_for(1ms);
    }
    return false;
  }
  bool RunUntilGotTime(float dt = 0.1f) {
    return RunUntil([this] { return dateTime_.GotTime(); }, dt);
  }

  httplib::Server server_;
  std::thread serverThread_;
  std::string base_;
  std::mutex mutex_;
  std::condition_variable released_;
  bool release_ = false;
  std::deque<Reply> script_;
  std::vector<std::string> methods_;
  std::string goodDate_ = kGoodDate;

  // The order of these members matters: web_ is built from events_, and dateTime_ from the three
  // before it, so each must be declared after what it uses. They are destroyed in reverse, users
  // first.
  eng::ManualClock clock_{0};
  eng::Engine engine_{&clock_};
  fw::EventComponent events_;
  fw::WebRequestComponent web_{events_};
  DateTimeComponent dateTime_{engine_, &web_, &events_};
  std::vector<DateTimeStatus> statuses_;
};

TEST_F(DateTimeComponentTest, AServerDateStartsTheClockWhichThenRunsOnUnscaledTime) {
  // A fraction of a second has run before the answer: the stamp still names the server's second.
  clock_.AdvanceSeconds(0.35);
  engine_.Tick(0.35f);
  engine_.SetTimeScale(0);  // paused: the clock goes on
  eng::LogCapture log;
  dateTime_.InitNetDateTime();
  ASSERT_TRUE(RunUntilGotTime(0.0f));

  EXPECT_EQ(dateTime_.DateTimeGotType(), DateTimeGetTypes::Net);
  EXPECT_EQ(dateTime_.FetchTimes(), 1);
  EXPECT_EQ(Methods(), (std::vector<std::string>{"HEAD"}));
  EXPECT_EQ(statuses_, (std::vector<DateTimeStatus>{DateTimeStatus::GotTime}));
  EXPECT_EQ(dateTime_.UtcTimeStamp(), kGoodStamp);
  EXPECT_EQ(dateTime_.LocalTimeStamp(), kGoodStamp + 8 * 3600);
  EXPECT_EQ(dateTime_.UtcDateTime().ToString(), "1994-11-15 08:12:31");
  EXPECT_EQ(dateTime_.LocalDateTime().ToString(), "1994-11-15 16:12:31");
  EXPECT_TRUE(log.Has(eng::LogLevel::Info, "获取时间方式为：Net"));
  // The logged start is the server's second less the 0.35 s already run: 31 - 0.35 = 30.65, cut to
  // 30. Adding the running time again gives 31, the second the server named, which the stamps
  // show.
  EXPECT_TRUE(
      log.Has(eng::LogLevel::Info, "启动网络UTC时间为:1994-11-15 08:12:30\n启动网络本地时间为1994-11-15 16:12:30\n"));
  EXPECT_TRUE(log.Has(eng::LogLevel::Info, "当前网络UTC时间戳为784887151\n当前网络本地时间戳为784915951\n"));

  // Moving the device clock changes nothing; 90 s of running add 90 whole seconds.
  clock_.SetUtcMs(0);
  // Ticks the engine alone, 900 times 0.1 s, with the device clock left at zero and the time scale
  // at 0. The 90 s can therefore come only from unscaled engine time.
  for (int i = 0; i < 900; ++i) engine_.Tick(0.1f);
  EXPECT_EQ(dateTime_.UtcTimeStamp(), kGoodStamp + 90);
  EXPECT_EQ(dateTime_.LocalTimeStamp(), kGoodStamp + 8 * 3600 + 90);
  engine_.Tick(0.5f);
  EXPECT_EQ(dateTime_.UtcTimeStamp(), kGoodStamp + 90) << "whole seconds, truncated";
}

TEST_F(DateTimeComponentTest, FailedOrDatelessAnswersAreRetriedAndThenTheDeviceClockIsTaken) {
  struct Case {
    const char* name;
    Reply reply;
    const char* error;
  };
  for (const Case& c : {Case{"server error", Reply::ServerError, "获取网络时间失败,正在尝试重新获取...,错误信息："},
                        Case{"bad date", Reply::BadDate, "unreadable Date header '1994-11-15T08:12:31Z'"},
                        Case{"no date", Reply::NoDate, "no Date header"}}) {
    SCOPED_TRACE(c.name);
    statuses_.clear();
    // Three replies match the three tries made before the fallback, so the script is empty again
    // when the next case begins.
    Script({c.reply, c.reply, c.reply});
    eng::LogCapture log;
    dateTime_.InitNetDateTime();
    ASSERT_TRUE(RunUntilGotTime());
    EXPECT_EQ(dateTime_.FetchTimes(), 3);
    EXPECT_EQ(dateTime_.DateTimeGotType(), DateTimeGetTypes::Local);
    // Each failed try reports its own error, and the device clock then ends the sequence with the
    // same GotTime that a server answer would give.
    EXPECT_EQ(statuses_, (std::vector<DateTimeStatus>{DateTimeStatus::GetNetTimeError, DateTimeStatus::GetNetTimeError,
                                                      DateTimeStatus::GetNetTimeError, DateTimeStatus::GotTime}));
    EXPECT_EQ(log.Count(eng::LogLevel::Error, c.error), 3);
    EXPECT_TRUE(log.Has(eng::LogLevel::Info, "获取时间方式为：Local"));
    // The device clock at the fallback, run on since then like the engine's time.
    EXPECT_NEAR(static_cast<double>(dateTime_.UtcTimeStamp()), static_cast<double>(clock_.UtcMs() / 1000), 1);
  }
}

TEST_F(DateTimeComponentTest, AnUnreachableServerFallsBackToTheDeviceClockAfterTheThreshold) {
  dateTime_.inlandBaseUrl = "http://127.0.0.1:" + std::to_string(ClosedPort());
  // A known device time, given in milliseconds, and frames of zero length below make the fallback
  // stamp exact.
  clock_.SetUtcMs(kDeviceStamp * 1000);
  dateTime_.InitNetDateTime();
  ASSERT_TRUE(RunUntilGotTime(0.0f));
  EXPECT_EQ(dateTime_.FetchTimes(), 3);
  EXPECT_EQ(dateTime_.DateTimeGotType(), DateTimeGetTypes::Local);
  EXPECT_EQ(dateTime_.UtcTimeStamp(), kDeviceStamp);
  EXPECT_EQ(dateTime_.LocalTimeStamp(), kDeviceStamp + 8 * 3600);
}

TEST_F(DateTimeComponentTest, ATimedOutRequestIsAbortedBeforeTheNextTry) {
  // With a threshold of one, a single time-out leads straight to the device clock, so no second
  // request blurs the count of open ones.
  dateTime_.fetchThresholdTimes = 1;
  Script({Reply::Slow});
  eng::LogCapture log;
  dateTime_.InitNetDateTime();
  // Wait until the server holds the request, so the time-out is ours and not the connection's.
  ASSERT_TRUE(RunUntil([this] { return !Methods().empty(); }, 0.0f));
  EXPECT_EQ(web_.Count(), 1);
  // The frames until now had length zero, so the time-out is measured from nothing: ten frames
  // reach exactly 10 s, which is still in time, and the next half second passes the limit.
  for (int i = 0; i < 10; ++i) engine_.Tick(1.0f);
  EXPECT_FALSE(dateTime_.GotTime()) << "10 s is not yet past the time-out";
  engine_.Tick(0.5f);
  // A frame of no length lets the events fired in the last one reach statuses_ before they are
  // compared.
  engine_.Tick(0);
  EXPECT_TRUE(log.Has(eng::LogLevel::Error, "获取网络时间超时,正在重试..."));
  EXPECT_EQ(web_.Count(), 0) << "the late request was dropped";
  EXPECT_TRUE(dateTime_.GotTime());
  EXPECT_EQ(dateTime_.DateTimeGotType(), DateTimeGetTypes::Local);
  EXPECT_EQ(statuses_, (std::vector<DateTimeStatus>{DateTimeStatus::TimeOut, DateTimeStatus::GotTime}));
}

TEST_F(DateTimeComponentTest, CompulsoryNetworkTimeRetriesUntilTheServerAnswers) {
  dateTime_.mustGetNetTime = true;
  // Five failures of mixed kinds, more than the three tries that would otherwise bring in the
  // device clock, and then a good answer on the sixth.
  Script({Reply::ServerError, Reply::NoDate, Reply::ServerError, Reply::BadDate, Reply::ServerError, Reply::Good});
  dateTime_.InitNetDateTime();
  ASSERT_TRUE(RunUntilGotTime(0.0f));
  EXPECT_EQ(dateTime_.FetchTimes(), 6);
  EXPECT_EQ(dateTime_.DateTimeGotType(), DateTimeGetTypes::Net);
  EXPECT_EQ(dateTime_.UtcTimeStamp(), kGoodStamp);
  // Five failed tries and the final GotTime make six.
  EXPECT_EQ(statuses_.size(), 6u);
  EXPECT_EQ(statuses_.back(), DateTimeStatus::GotTime);
}

TEST_F(DateTimeComponentTest, WithoutAnAddressNoRequestIsMadeAndTheDeviceClockFollows) {
  for (bool inland : {true, false}) {
    SCOPED_TRACE(inland ? "inland" : "public site");
    DateTimeComponent dateTime(engine_, &web_, nullptr);
    dateTime.inland = inland;
    // In the second round the inland address is filled in but inland is false, so an empty
    // Methods() also shows that this address is not used for the public site.
    dateTime.inlandBaseUrl = inland ? "" : base_;
    engine_.AddService(eng::FramePhase::Services, fw::ServiceOrder::WebRequest + 10, &dateTime);
    eng::LogCapture log;
    dateTime.InitNetDateTime();
    ASSERT_TRUE(RunUntil([&] { return dateTime.GotTime(); }));
    // The component is local to this round, so the engine must let go of it before it is
    // destroyed.
    engine_.RemoveService(&dateTime);
    EXPECT_EQ(dateTime.DateTimeGotType(), DateTimeGetTypes::Local);
    // The tries are counted up to the threshold although no request leaves, and the warning
    // checked below appears once, not once per try.
    EXPECT_EQ(dateTime.FetchTimes(), 3);
    EXPECT_TRUE(Methods().empty());
    EXPECT_EQ(log.Count(eng::LogLevel::Error, ""), 0);
    EXPECT_EQ(log.Count(eng::LogLevel::Warning, "Network time cannot be requested"), 1);
  }
}

// A server clock reset to year 1 or set far ahead has not told the time: with the shipped bounds such a
// "Date" fails the try like an unreadable one, and the device clock follows.
TEST_F(DateTimeComponentTest, ADateBeforeTheBuildOrFarAheadIsNoNetworkTime) {
  struct Case {
    const char* date;
    bool accepted;
  };
  // The device clock is set to January 2026 for each row, yet dates from December 2026 are
  // accepted. The window is therefore measured from the build and not from the device's own time.
  const Case cases[] = {
      {"Mon, 01 Jan 0001 00:00:00 GMT", false}, {"Fri, 31 Dec 9999 23:59:59 GMT", false}, {kGoodDate, false},  // 1994
      {"Mon, 30 Nov 2026 23:59:59 GMT", false},                                           // a second before the build
      {"Sun, 27 Dec 2026 17:00:00 GMT", true},  {"Tue, 01 Dec 2026 00:00:00 GMT", true},  // the build's own second
      {"Sat, 01 Dec 2040 00:00:00 GMT", false},                                           // years after the build
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date);
    {
      // The handler reads this date on the server's thread, so it is changed under the same mutex.
      std::lock_guard lock(mutex_);
      goodDate_ = c.date;
    }
    // A component of its own keeps the shipped lower bound, which the fixture sets to 0 on its
    // shared one.
    DateTimeComponent dateTime(engine_, &web_, nullptr);
    dateTime.inlandBaseUrl = base_;
    clock_.SetUtcMs(kDeviceStamp * 1000);
    engine_.AddService(eng::FramePhase::Services, fw::ServiceOrder::WebRequest + 10, &dateTime);
    eng::LogCapture log;
    dateTime.InitNetDateTime();
    const bool got = RunUntil([&] { return dateTime.GotTime(); }, 0.0f);
    // Removed before the assertion below, because a failed ASSERT leaves the function and the
    // engine would keep a pointer to a destroyed object.
    engine_.RemoveService(&dateTime);
    ASSERT_TRUE(got);
    if (c.accepted) {
      EXPECT_EQ(dateTime.DateTimeGotType(), DateTimeGetTypes::Net);
      EXPECT_EQ(dateTime.FetchTimes(), 1);
      EXPECT_EQ(DateTimeUtility::ParseHttpDate(c.date), dateTime.UtcDateTime());
    } else {
      EXPECT_EQ(dateTime.DateTimeGotType(), DateTimeGetTypes::Local);
      // A date outside the window counts as a failed try, so it is asked for three times before
      // the device clock is taken.
      EXPECT_EQ(dateTime.FetchTimes(), 3);
      EXPECT_EQ(dateTime.UtcTimeStamp(), kDeviceStamp);
      EXPECT_EQ(log.Count(eng::LogLevel::Error, "is outside the plausible years 2026 to 2036"), 3);
    }
  }
}

TEST_F(DateTimeComponentTest, NextDayMovesBothClocksByOneDayInMemory) {
  dateTime_.InitNetDateTime();
  ASSERT_TRUE(RunUntilGotTime(0.0f));
  // The day start and both stamps are read before the jump, and no frame runs in between, so the
  // difference is exactly 86400 s.
  const DateTime localDay = DateTimeUtility::TodayBeginning(dateTime_.LocalDateTime());
  const std::int64_t utc = dateTime_.UtcTimeStamp();
  const std::int64_t local = dateTime_.LocalTimeStamp();
  eng::LogCapture log;
  dateTime_.SetTimeToNextDay();
  EXPECT_EQ(dateTime_.UtcTimeStamp(), utc + 86400);
  EXPECT_EQ(dateTime_.LocalTimeStamp(), local + 86400);
  // A day-based check comparing day starts sees a new day.
  EXPECT_EQ(DateTimeUtility::TodayBeginning(dateTime_.LocalDateTime()), localDay.AddDays(1));
  // The start stamp moves with the current one: 784887151 + 86400 = 784973551. Each line must
  // appear once, so the jump logs the state a single time.
  for (const char* line : {"获取时间方式为：Net", "启动网络UTC时间戳为784973551", "当前网络UTC时间戳为784973551"})
    EXPECT_EQ(log.Count(eng::LogLevel::Info, line), 1) << line;
  // A new start reads the real time again.
  dateTime_.InitNetDateTime();
  ASSERT_TRUE(RunUntilGotTime(0.0f));
  // The added day is gone after a new start, which shows that the shift was not kept anywhere.
  EXPECT_EQ(dateTime_.UtcTimeStamp(), kGoodStamp);
}

TEST(DateTimeEventArgsTest, ClearResetsTheStatus) {
  DateTimeEventArgs args;
  args.Status = DateTimeStatus::TimeOut;
  args.Clear();
  EXPECT_EQ(args.Status, DateTimeStatus::None);
  // The id is derived from this text, so sender and subscriber agree only while the name stays the
  // same.
  EXPECT_EQ(args.Id(), fw::EventIdFromName("DateTimeEventArgs"));
}

}  // namespace
}  // namespace ashgrave
