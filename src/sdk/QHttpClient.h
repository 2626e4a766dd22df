#pragma once
// The SDK layer's own HTTP client: GET and POST with success and failure callbacks over the HTTP
// backend. Answers arrive from the frame loop. An answer outside 2xx, or none, goes to `fail` with
// the request's error text; so does a body above kMaxAnswerBytes.

#include <functional>
#include <memory>
#include <string>

#include "sdk/SdkTypes.h"

namespace quorlo {

class QHttpClient {
 public:
  // A longer answer body fails its request, whatever backend carried it.
  static constexpr std::size_t kMaxAnswerBytes = 4 * 1024 * 1024;
  // The failure text of such an answer.
  static std::string TooLargeError();

  using Routine = std::function<void()>;
  using GetSuccess = std::function<void(const HttpGetSuccessResult&)>;
  using PostSuccess = std::function<void(const HttpPostSuccessResult&)>;

  static std::unique_ptr<QHttpClient> CreateInstance() { return std::make_unique<QHttpClient>(); }

  // Build the request; it is sent when the routine runs. A time-out below 1 second leaves the
  // backend's own limit. Headers with a line break are refused by the backend.
  Routine IEVantorHttpGet(const std::string& url, GetSuccess success, TextAction fail, const HeaderMap& header,
                          int timeOut);
  // The body is sent as UTF-8; without a Content-Type header it is sent as JSON.
  Routine IEVantorHttpPost(const std::string& url, const std::string& data, PostSuccess success, TextAction fail,
                           const HeaderMap& header, int timeOut);

  void Get(const std::string& url, GetSuccess success, TextAction fail, const HeaderMap& header = {}, int timeOut = 0);
  void Post(const std::string& url, const std::string& data, PostSuccess success, TextAction fail,
            const HeaderMap& header = {}, int timeOut = 0);
};

// Header names and a mark in place of each value, for log lines.
std::string MaskedHeaders(const HeaderMap& header);

}  // namespace quorlo
