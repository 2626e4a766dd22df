#pragma once
// HTTP requests through libcurl's multi interface on the main thread: a request starts in
// AddWebRequest, moves on without blocking once per frame, and is answered from Tick (never inside
// AddWebRequest) through its own callbacks and then the WebRequestSuccess / WebRequestFailure events.
// An answer with a status outside 2xx, or a body above kMaxResponseBytes, is a failure.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "framework/EventComponent.h"
#include "framework/GameEventArgs.h"

namespace fw {

enum class WebRequestMethod { Get = 0, Post, Head };

// Headers in the order they came; a name may repeat.
struct WebHeaders {
  std::vector<std::pair<std::string, std::string>> Items;
  // The first value of `name`, its letter case ignored.
  std::optional<std::string> Find(std::string_view name) const;
};

class WebRequestSuccessEventArgs final : public GameEventArgs {
 public:
  FW_EVENT_ID(WebRequestSuccessEventArgs)
  int SerialId = 0;
  std::string WebRequestUri;
  int ResponseCode = 0;
  std::vector<std::uint8_t> WebResponseBytes;  // empty for HEAD
  WebHeaders ResponseHeaders;
  void* UserData = nullptr;
  void Clear() override {
    SerialId = 0;
    WebRequestUri.clear();
    ResponseCode = 0;
    WebResponseBytes.clear();
    ResponseHeaders.Items.clear();
    UserData = nullptr;
  }
};

class WebRequestFailureEventArgs final : public GameEventArgs {
 public:
  FW_EVENT_ID(WebRequestFailureEventArgs)
  int SerialId = 0;
  std::string WebRequestUri;
  std::string ErrorMessage;
  int ResponseCode = 0;  // 0 when no answer came
  void* UserData = nullptr;
  void Clear() override {
    SerialId = 0;
    WebRequestUri.clear();
    ErrorMessage.clear();
    ResponseCode = 0;
    UserData = nullptr;
  }
};

struct WebRequestOptions {
  WebRequestMethod Method = WebRequestMethod::Get;
  std::string Body;  // UTF-8 text, sent as it is with POST
  std::vector<std::pair<std::string, std::string>> Headers;
  float TimeoutSeconds = 30;  // for the whole request, connection included; must be above 0
  void* UserData = nullptr;
  // Called before the event of the same answer is fired.
  std::function<void(const WebRequestSuccessEventArgs&)> OnSuccess;
  std::function<void(const WebRequestFailureEventArgs&)> OnFailure;
};

class WebRequestComponent final : public eng::FrameService {
 public:
  // An answer body longer than this fails the request: no answer the game asks for comes near it,
  // and a server must not decide how much memory the game gives it.
  static constexpr std::size_t kMaxResponseBytes = 4 * 1024 * 1024;

  // The address without its query, fragment and user:password part, for log lines: a query can
  // carry the player's address or a token.
  static std::string UrlForLog(std::string_view url);

  explicit WebRequestComponent(EventComponent& events);
  ~WebRequestComponent() override;
  WebRequestComponent(const WebRequestComponent&) = delete;
  WebRequestComponent& operator=(const WebRequestComponent&) = delete;

  // Answers the request's serial id (from 1 up). Only http and https addresses are fetched; any other
  // address fails on the next Tick like every other failure.
  int AddWebRequest(const std::string& url, WebRequestOptions options = {});
  // Drops the request: no callback and no event follow. False when it is unknown or already answered.
  bool RemoveWebRequest(int serialId);
  // Requests not yet answered.
  int Count() const { return static_cast<int>(requests_.size()); }
  // Drops every request and its handle.
  void Shutdown();

  void Tick(const eng::Time&) override;
  std::string_view ServiceName() const override { return "WebRequest"; }

 private:
  struct Request;
  std::unique_ptr<Request> Take(int serialId);
  void Finish(Request& request, int curlResult);
  void Succeed(Request& request, int responseCode);
  void Fail(Request& request, const std::string& message, int responseCode);

  EventComponent& events_;
  void* multi_;  // CURLM*, kept out of this header
  std::map<int, std::unique_ptr<Request>> requests_;
  std::vector<int> failedAtStart_;  // requests whose handle could not be set up
  int nextSerial_ = 1;
};

}  // namespace fw
