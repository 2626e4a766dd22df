#include "game/shell/DateTimeComponent.h"

#include <algorithm>

#include "engine/Log.h"
#include "framework/EventComponent.h"
#include "framework/ReferencePool.h"
#include "framework/WebRequestComponent.h"

namespace ashgrave {

std::string_view DateTimeGetTypeName(DateTimeGetTypes type) {
  switch (type) {
    case DateTimeGetTypes::Local:
      return "Local";
    case DateTimeGetTypes::Net:
      return "Net";
    case DateTimeGetTypes::Unknown:
      break;
  }
  return "Unknown";
}

DateTimeComponent::DateTimeComponent(eng::Engine& engine, fw::WebRequestComponent* webRequest,
                                     fw::EventComponent* events)
    : engine_(engine), web_(webRequest), events_(events) {}

// The pending request is left to the web service: its callbacks only touch the shared record.
DateTimeComponent::~DateTimeComponent() = default;

DateTime DateTimeComponent::UtcDateTime() const { return _utcNetStartDateTime.AddSeconds(Now()); }

DateTime DateTimeComponent::LocalDateTime() const { return _localNetStartDateTime.AddSeconds(Now()); }

// Truncating the current date-time, not adding truncated running seconds to a truncated start, keeps
// the stamp on the second the server named whatever fraction of a second the engine had run.
std::int64_t DateTimeComponent::UtcTimeStamp() const { return DateTimeUtility::ToTimeStamp(UtcDateTime()); }

std::int64_t DateTimeComponent::LocalTimeStamp() const { return DateTimeUtility::ToTimeStamp(LocalDateTime()); }

void DateTimeComponent::InitNetDateTime() {
  Abort();
  requested_ = true;
  _gotTime = false;
  _fetchTimes = 0;
  Fetch();
}

std::string DateTimeComponent::EndpointUrl() const {
  if (!inland) return publicSiteUrl;
  if (inlandBaseUrl.empty()) return {};
  std::string url = inlandBaseUrl;
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url + std::string(ServerInfoPath);
}

void DateTimeComponent::Fetch() {
  if (!mustGetNetTime && _fetchTimes >= fetchThresholdTimes) {
    Store(DateTime::FromMicros(engine_.GetClock().UtcMs() * 1000, DateTimeKind::Utc), DateTimeGetTypes::Local);
    return;
  }

  _timeOutTime = Now() + timeOut;
  ++_fetchTimes;
  auto pending = std::make_shared<Pending>();
  _request = pending;

  const std::string url = EndpointUrl();
  if (url.empty() || !web_) {
    // Nothing to ask: the try fails on the next update like an unanswered request.
    pending->done = true;
    pending->unasked = true;
    pending->error = url.empty() ? "no network time address is set" : "no web request service";
    if (!_warnedNoAddress) {
      _warnedNoAddress = true;
      if (mustGetNetTime)
        eng::log::Error("Network time is compulsory but cannot be requested: {0}.", pending->error);
      else
        eng::log::Warning("Network time cannot be requested ({0}); the device clock follows.", pending->error);
    }
    return;
  }

  // Said once per try, so a run can be checked for traffic it should not send.
  eng::log::Info("Asking '{0}' for the network time.", url);
  fw::WebRequestOptions options;
  options.Method = fw::WebRequestMethod::Head;
  // Our own time-out decides; the transfer's limit only keeps a dead connection from lingering.
  options.TimeoutSeconds = static_cast<float>(std::max(timeOut, 1) + 5);
  options.OnSuccess = [pending](const fw::WebRequestSuccessEventArgs& e) {
    pending->done = true;
    pending->success = true;
    if (auto date = e.ResponseHeaders.Find("Date")) {
      pending->hasDate = true;
      pending->date = *date;
    }
  };
  options.OnFailure = [pending](const fw::WebRequestFailureEventArgs& e) {
    pending->done = true;
    pending->error = e.ErrorMessage;
  };
  pending->serialId = web_->AddWebRequest(url, std::move(options));
}

void DateTimeComponent::Abort() {
  if (!_request) return;
  if (web_ && _request->serialId != 0 && !_request->done) web_->RemoveWebRequest(_request->serialId);
  _request.reset();
}

void DateTimeComponent::Tick(const eng::Time&) {
  if (!_request) return;
  if (_request->done) {
    const std::shared_ptr<Pending> answer = std::move(_request);
    if (answer->success) {
      // A server that answers without a readable date has not told the time: a failed try.
      const auto utc = answer->hasDate ? DateTimeUtility::ParseHttpDate(answer->date) : std::nullopt;
      const std::int64_t stamp = utc ? DateTimeUtility::ToTimeStamp(*utc) : 0;
      if (utc && stamp >= earliestNetTimeStamp && stamp <= latestNetTimeStamp) {
        Store(*utc, DateTimeGetTypes::Net);
        return;
      }
      if (utc)
        answer->error = "Date header '" + answer->date + "' is outside the plausible years " +
                        std::to_string(DateTimeUtility::ToUtcDateTime(earliestNetTimeStamp).Year()) + " to " +
                        std::to_string(DateTimeUtility::ToUtcDateTime(latestNetTimeStamp).Year());
      else
        answer->error = answer->hasDate ? "unreadable Date header '" + answer->date + "'" : "no Date header";
    }
    if (!answer->unasked) eng::log::Error("获取网络时间失败,正在尝试重新获取...,错误信息：{0}", answer->error);
    FireStatus(DateTimeStatus::GetNetTimeError);
    Fetch();
    return;
  }
  if (Now() > _timeOutTime) {
    eng::log::Error("获取网络时间超时,正在重试...");
    FireStatus(DateTimeStatus::TimeOut);
    // A late answer must not land after the next try has started.
    Abort();
    Fetch();
  }
}

void DateTimeComponent::Store(DateTime utc, DateTimeGetTypes type) {
  _gotTime = true;
  _dateTimeGotType = type;
  const DateTime local = DateTimeUtility::ToLocalTime(utc);
  const double s = Now();
  SetStart(utc.AddSeconds(-s), local.AddSeconds(-s));
  FireStatus(DateTimeStatus::GotTime);
  LogTimes();
}

void DateTimeComponent::SetTimeToNextDay() {
  SetStart(_utcNetStartDateTime.AddDays(1), _localNetStartDateTime.AddDays(1));
  LogTimes();
}

void DateTimeComponent::SetStart(DateTime utcStart, DateTime localStart) {
  _utcNetStartDateTime = utcStart;
  _localNetStartDateTime = localStart;
  _utcNetStartTimeStamp = DateTimeUtility::ToTimeStamp(utcStart);
  _localNetStartTimeStamp = DateTimeUtility::ToTimeStamp(localStart);
}

void DateTimeComponent::LogTimes() const {
  eng::log::Info("获取时间方式为：{0}", DateTimeGetTypeName(_dateTimeGotType));
  eng::log::Info("启动网络UTC时间为:{0}\n启动网络本地时间为{1}\n启动网络UTC时间戳为{2}\n启动网络本地时间戳为{3}\n",
                 _utcNetStartDateTime.ToString(), _localNetStartDateTime.ToString(), _utcNetStartTimeStamp,
                 _localNetStartTimeStamp);
  eng::log::Info("当前网络UTC时间为:{0}\n当前网络本地时间为{1}\n当前网络UTC时间戳为{2}\n当前网络本地时间戳为{3}\n",
                 UtcDateTime().ToString(), LocalDateTime().ToString(), UtcTimeStamp(), LocalTimeStamp());
}

void DateTimeComponent::FireStatus(DateTimeStatus status) {
  if (!events_) return;
  auto args = fw::ReferencePool::Acquire<DateTimeEventArgs>();
  args->Status = status;
  events_->Fire(this, std::move(args));
}

}  // namespace ashgrave
