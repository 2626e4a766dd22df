#pragma once
// The clock of every day-based limit: the current time asked of a web server once at launch, kept as
// the calendar time at which the engine started, and advanced from then on by the engine's unscaled
// time, so moving the device clock changes nothing during a run (pausing does not stop it either).
// After `fetchThresholdTimes` requests without an answer the device clock is taken instead, unless
// the network time is compulsory.
//
// The endpoint addresses are settings: `inlandBaseUrl` is the mini-game service's address (its
// server-info path is appended), `publicSiteUrl` a public web site asked as it is. The app sets them
// from its command line or settings before the launch procedure runs. An empty address makes no
// request: each try counts as failed, so the device clock is taken after the threshold.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Engine.h"
#include "framework/GameEventArgs.h"
#include "game/util/DateTimeUtility.h"

namespace fw {
class EventComponent;
class WebRequestComponent;
}  // namespace fw

namespace ashgrave {

enum class DateTimeStatus { None = 0, GotTime = 1, GetNetTimeError = 2, TimeOut = 3 };
// How the time was obtained.
enum class DateTimeGetTypes { Unknown = 0, Local = 1, Net = 2 };

std::string_view DateTimeGetTypeName(DateTimeGetTypes type);

class DateTimeEventArgs final : public fw::GameEventArgs {
 public:
  FW_EVENT_ID(DateTimeEventArgs)
  DateTimeStatus Status = DateTimeStatus::None;
  void Clear() override { Status = DateTimeStatus::None; }
};

class DateTimeComponent final : public eng::FrameService {
 public:
  static constexpr std::string_view ServerInfoPath = "/api/game_content/server_info";

  // Seconds to wait for one answer.
  int timeOut = 10;
  // Never fall back to the device clock.
  bool mustGetNetTime = false;
  // Requests after which the device clock is used.
  int fetchThresholdTimes = 3;
  // Ask the mini-game service (true) or the public web site (false).
  bool inland = true;
  std::string inlandBaseUrl;
  std::string publicSiteUrl;

  // 2026-12-01 00:00:00 UTC: this build cannot run before it.
  static constexpr std::int64_t BuildTimeStamp = 1796083200;
  // A "Date" outside these Unix seconds is a server clock gone wrong (reset to year 1, or far ahead),
  // not the time: the try counts as failed, so the device clock follows as after any failed tries.
  std::int64_t earliestNetTimeStamp = BuildTimeStamp;
  std::int64_t latestNetTimeStamp = BuildTimeStamp + 10 * 366 * DateTime::SecondsPerDay;

  // The services are used, not owned; a missing web or event service counts every try as failed and
  // announces nothing.
  DateTimeComponent(eng::Engine& engine, fw::WebRequestComponent* webRequest, fw::EventComponent* events);
  ~DateTimeComponent() override;
  DateTimeComponent(const DateTimeComponent&) = delete;
  DateTimeComponent& operator=(const DateTimeComponent&) = delete;

  bool GotTime() const { return _gotTime; }
  DateTimeGetTypes DateTimeGotType() const { return _dateTimeGotType; }
  int FetchTimes() const { return _fetchTimes; }
  // Whether InitNetDateTime has run, so that the time is on its way or known.
  bool Requested() const { return requested_; }
  // Before the time is known these run from 0001-01-01.
  DateTime UtcDateTime() const;
  DateTime LocalDateTime() const;
  // Whole seconds of the current UTC and local date-times.
  std::int64_t UtcTimeStamp() const;
  std::int64_t LocalTimeStamp() const;

  // Starts over: forgets the time and asks for it again (the launch procedure calls it once).
  void InitNetDateTime();
  // Developer command: the clock moves one day ahead, in memory only.
  void SetTimeToNextDay();

  void Tick(const eng::Time& time) override;
  std::string_view ServiceName() const override { return "DateTime"; }

 private:
  // Filled by the web request's callbacks; shared so that a late callback never outlives its target.
  struct Pending {
    int serialId = 0;
    bool done = false;
    bool success = false;
    std::string date;
    bool hasDate = false;
    std::string error;
    bool unasked = false;  // no address: nothing was sent, and the warning has been given
  };

  void Fetch();
  void Store(DateTime utc, DateTimeGetTypes type);
  void SetStart(DateTime utcStart, DateTime localStart);
  void LogTimes() const;
  void FireStatus(DateTimeStatus status);
  void Abort();
  std::string EndpointUrl() const;
  double Now() const { return engine_.GetTime().unscaledTime; }

  eng::Engine& engine_;
  fw::WebRequestComponent* web_;
  fw::EventComponent* events_;

  std::shared_ptr<Pending> _request;
  double _timeOutTime = 0;
  DateTime _utcNetStartDateTime;
  DateTime _localNetStartDateTime;
  std::int64_t _utcNetStartTimeStamp = 0;
  std::int64_t _localNetStartTimeStamp = 0;
  bool _gotTime = false;
  int _fetchTimes = 0;
  DateTimeGetTypes _dateTimeGotType = DateTimeGetTypes::Unknown;
  bool _warnedNoAddress = false;
  bool requested_ = false;
};

}  // namespace ashgrave
