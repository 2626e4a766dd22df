/*
 * Runs HTTP requests on one libcurl multi handle, driven from Tick without blocking. AddWebRequest
 * registers a request and hands it to libcurl; Tick moves the transfers along, collects the
 * finished ones, takes each out of requests_ and reports it through its own callback and then an
 * event. Requests that could not be started wait in failedAtStart_ and are reported by the next
 * Tick, so the caller has the serial id before an outcome arrives. Take is the one way out of
 * requests_, which keeps a request from being reported twice.
 */
#include "framework/WebRequestComponent.h"

#include <curl/curl.h>

#include <algorithm>

#include "engine/Log.h"
#include "engine/Numbers.h"
#include "engine/Text.h"

namespace fw {
namespace {

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

}  // namespace

// Items keeps repeated headers in order of arrival, and the first match wins: of two Set-Cookie
// lines only the earlier is answered. Read Items directly to see them all.
std::optional<std::string> WebHeaders::Find(std::string_view name) const {
  for (const auto& [key, value] : Items)
    if (eng::text::EqualsIgnoreCase(key, name)) return value;
  return std::nullopt;
}

// One transfer with everything libcurl points back into: the error buffer, the header list and the
// object itself as callback data. It must therefore stay at one address while the handle lives,
// which is why it can not be copied and is held by unique_ptr.
struct WebRequestComponent::Request {
  int serial = 0;
  std::string url;
  void* userData = nullptr;
  std::function<void(const WebRequestSuccessEventArgs&)> onSuccess;
  std::function<void(const WebRequestFailureEventArgs&)> onFailure;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::vector<std::uint8_t> body;
  bool tooLarge = false;
  WebHeaders responseHeaders;
  char error[CURL_ERROR_SIZE] = {};

  Request() = default;
  Request(const Request&) = delete;
  Request& operator=(const Request&) = delete;
  ~Request() {
    // The handle goes before the list, because libcurl keeps only a pointer to the list given as
    // CURLOPT_HTTPHEADER. Freeing a null list does nothing.
    if (easy) curl_easy_cleanup(easy);
    curl_slist_free_all(headers);
  }

  static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self) {
    const std::size_t n = size * count;
    auto* request = static_cast<Request*>(self);
    // The check below subtracts rather than adds, so a huge n can not overflow it. The subtraction
    // can not wrap either, since the same check has kept bytes.size() within the limit.
    auto& bytes = request->body;
    // Answering less than was given makes libcurl stop the transfer.
    if (n > kMaxResponseBytes - bytes.size()) {
      request->tooLarge = true;
      return 0;
    }
    bytes.insert(bytes.end(), reinterpret_cast<const std::uint8_t*>(data),
                 reinterpret_cast<const std::uint8_t*>(data) + n);
    return n;
  }

  // Called once per header line, status lines included.
  static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self) {
    // The data is not null-terminated, so the length has to come from size and count. Every path
    // answers n, as any other value would abort the transfer.
    const std::size_t n = size * count;
    const std::string_view line(data, n);
    auto& items = static_cast<Request*>(self)->responseHeaders.Items;
    // A new status line starts another response (after "100 Continue", say): keep only the last one's headers.
    if (line.starts_with("HTTP/")) {
      items.clear();
      return n;
    }
    // Only the first colon splits the line, so "Host: a:80" gives the name "Host" and keeps "a:80"
    // whole as the value.
    const auto colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0) return n;  // the blank line at the end, or junk
    const std::string_view name = eng::num::Trim(line.substr(0, colon));
    if (!name.empty()) items.emplace_back(std::string(name), std::string(eng::num::Trim(line.substr(colon + 1))));
    return n;
  }
};

// Drops the query, the fragment and any user info, so that these do not reach the log. For
// "user:pw@host/a?k=1" the cut at '?' leaves "user:pw@host/a"; with no scheme, start is 0, end is
// 12 (the slash) and at is 7, which gives "host/a". An '@' after the first slash of the path is
// kept.
std::string WebRequestComponent::UrlForLog(std::string_view url) {
  url = url.substr(0, url.find_first_of("?#"));
  const std::size_t scheme = url.find("://");
  const std::size_t start = scheme == std::string_view::npos ? 0 : scheme + 3;
  const std::size_t end = std::min(url.find('/', start), url.size());
  const std::size_t at = url.substr(start, end - start).rfind('@');
  if (at == std::string_view::npos) return std::string(url);
  return std::string(url.substr(0, start)) + std::string(url.substr(start + at + 1));
}

WebRequestComponent::WebRequestComponent(EventComponent& events) : events_(events) {
  // Counted by libcurl: each call is paired with the cleanup in the destructor.
  curl_global_init(CURL_GLOBAL_DEFAULT);
  // Without a multi handle the component still accepts requests; each is queued as failed and
  // reported by Tick.
  multi_ = curl_multi_init();
  if (!multi_) eng::log::Error("Can not create the web request handle.");
}

WebRequestComponent::~WebRequestComponent() {
  // Every easy handle has to leave the multi handle before that is cleaned up, and the global
  // cleanup comes last.
  Shutdown();
  if (multi_) curl_multi_cleanup(multi_);
  curl_global_cleanup();
}

int WebRequestComponent::AddWebRequest(const std::string& url, WebRequestOptions options) {
  auto request = std::make_unique<Request>();
  Request& r = *request;
  r.serial = nextSerial_++;
  r.url = url;
  r.userData = options.UserData;
  r.onSuccess = std::move(options.OnSuccess);
  r.onFailure = std::move(options.OnFailure);
  // Registered before any step that can fail, so that Tick finds the request and can report it.
  // The move transfers only the pointer, so r stays valid below.
  requests_.emplace(r.serial, std::move(request));

  r.easy = curl_easy_init();
  if (!r.easy || !multi_) {
    failedAtStart_.push_back(r.serial);
    return r.serial;
  }

  float timeout = options.TimeoutSeconds;
  // Written as a negation so that NaN is caught along with zero and negative values.
  if (!(timeout > 0)) {
    eng::log::Warning("Web request time-out '{0}' is invalid, using 30 seconds.", timeout);
    timeout = 30;
  }

  CURL* easy = r.easy;
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_PRIVATE, &r);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, r.error);
  // No signals: the process is the game's, and a time-out must not raise SIGALRM in it.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // Rounded up because libcurl reads 0 as no time-out: 0.0004 seconds becomes 1 ms, not 0.
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(eng::num::CeilToInt(timeout * 1000.0)));
  // Refused before the body comes when the server announces its length.
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxResponseBytes));
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Request::OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &r);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Request::OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &r);

  switch (options.Method) {
    case WebRequestMethod::Get:
      curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
      break;
    case WebRequestMethod::Head:
      curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
      break;
    case WebRequestMethod::Post:
      // The size must be set before the copy: libcurl would otherwise measure the body as a C
      // string and cut it at the first zero byte. It keeps its own copy, so options may go away
      // after this call.
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(options.Body.size()));
      curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, options.Body.c_str());
      break;
  }
  if (options.Method != WebRequestMethod::Post && !options.Body.empty())
    eng::log::Warning("Web request '{0}' has a body but is not a POST; the body is not sent.", url);

  for (const auto& [name, value] : options.Headers) {
    // A line break would start a header of its own.
    if (name.empty() || HasLineBreak(name) || HasLineBreak(value) || name.find(':') != std::string::npos) {
      eng::log::Error("Web request header '{0}' is invalid and is not sent.", name);
      continue;
    }
    const std::string line = name + ": " + value;
    // A failed append answers null and leaves the old list intact, so r.headers is replaced only
    // on success and is not leaked.
    curl_slist* appended = curl_slist_append(r.headers, line.c_str());
    if (appended) r.headers = appended;
  }
  if (r.headers) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, r.headers);

  if (curl_multi_add_handle(multi_, easy) != CURLM_OK) failedAtStart_.push_back(r.serial);
  return r.serial;
}

// Cancels silently: neither callback nor event follows. Answers false for an id that is unknown or
// already reported.
bool WebRequestComponent::RemoveWebRequest(int serialId) { return Take(serialId) != nullptr; }

// Hands ownership to the caller, or null for an absent id. The easy handle is detached here
// because it must leave the multi handle before the Request destructor cleans it up.
std::unique_ptr<WebRequestComponent::Request> WebRequestComponent::Take(int serialId) {
  auto it = requests_.find(serialId);
  if (it == requests_.end()) return nullptr;
  std::unique_ptr<Request> request = std::move(it->second);
  requests_.erase(it);
  // Removing a handle the multi handle does not hold is harmless.
  if (request->easy && multi_) curl_multi_remove_handle(multi_, request->easy);
  return request;
}

// Drops all requests without reporting them. Calling it again finds nothing to do.
void WebRequestComponent::Shutdown() {
  while (!requests_.empty()) Take(requests_.begin()->first);
  failedAtStart_.clear();
}

void WebRequestComponent::Tick(const eng::Time&) {
  // The list is swapped out first, so a failure callback may add requests while this loop runs;
  // one that fails to start goes into the fresh list and waits for the next Tick. Ids removed in
  // the meantime are skipped.
  for (int serial : std::exchange(failedAtStart_, {}))
    if (auto request = Take(serial)) Fail(*request, "Can not start the web request.", 0);
  if (requests_.empty()) return;

  int running = 0;
  curl_multi_perform(multi_, &running);
  // Collect first: callbacks may add or remove requests, which must not happen while the queue is read.
  std::vector<std::pair<int, CURLcode>> done;
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    char* owner = nullptr;
    // The serial is stored instead of the Request pointer, since an earlier callback may destroy
    // that request. The result is copied too, because the message does not outlive the handle's
    // removal from the multi handle.
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &owner);
    if (owner) done.emplace_back(reinterpret_cast<Request*>(owner)->serial, message->data.result);
  }
  for (const auto& [serial, result] : done)
    if (auto request = Take(serial)) Finish(*request, result);  // absent: removed by an earlier callback
}

// Sorts the outcome from most to least specific. The size limit is tested first because a transfer
// stopped by OnBody ends in a plain write error that would hide the reason. An HTTP error status
// is still CURLE_OK to libcurl, so the range test turns a 404 into a failure while 204 succeeds.
// The code stays 0 when no response came.
void WebRequestComponent::Finish(Request& request, int curlResult) {
  long code = 0;
  curl_easy_getinfo(request.easy, CURLINFO_RESPONSE_CODE, &code);
  const int responseCode = static_cast<int>(code);
  if (request.tooLarge || curlResult == CURLE_FILESIZE_EXCEEDED) {
    Fail(request, eng::Format("The answer was too large (more than {0} bytes).", kMaxResponseBytes), responseCode);
  } else if (curlResult != CURLE_OK) {
    // libcurl does not fill the error buffer for every failure, hence the generic text as a
    // fallback.
    const std::string message =
        request.error[0] ? std::string(request.error) : curl_easy_strerror(static_cast<CURLcode>(curlResult));
    Fail(request, message, responseCode);
  } else if (responseCode < 200 || responseCode > 299) {
    Fail(request, eng::Format("Web request answered with response code '{0}'.", responseCode), responseCode);
  } else {
    Succeed(request, responseCode);
  }
}

// The body and headers are moved out, so the request is spent afterwards. The callback runs before
// Fire because Fire takes ownership of args; the guard keeps a throwing callback from stopping the
// event.
void WebRequestComponent::Succeed(Request& request, int responseCode) {
  auto args = ReferencePool::Acquire<WebRequestSuccessEventArgs>();
  args->SerialId = request.serial;
  args->WebRequestUri = request.url;
  args->ResponseCode = responseCode;
  args->WebResponseBytes = std::move(request.body);
  args->ResponseHeaders = std::move(request.responseHeaders);
  args->UserData = request.userData;
  if (request.onSuccess) eng::Engine::Guard("WebRequest", [&] { request.onSuccess(*args); });
  events_.Fire(this, std::move(args));
}

// The log gets the shortened URL, whereas the event carries the full one. As on success, the
// request's own callback comes before the event.
void WebRequestComponent::Fail(Request& request, const std::string& message, int responseCode) {
  eng::log::Warning("Web request '{0}' to '{1}' failed: {2}", request.serial, UrlForLog(request.url), message);
  auto args = ReferencePool::Acquire<WebRequestFailureEventArgs>();
  args->SerialId = request.serial;
  args->WebRequestUri = request.url;
  args->ErrorMessage = message;
  args->ResponseCode = responseCode;
  args->UserData = request.userData;
  if (request.onFailure) eng::Engine::Guard("WebRequest", [&] { request.onFailure(*args); });
  events_.Fire(this, std::move(args));
}

}  // namespace fw
