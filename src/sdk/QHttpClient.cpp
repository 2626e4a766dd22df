/*
 * Turns a GET or POST into a routine that sends it through the platform's HTTP backend and passes
 * the answer to one of two callbacks. The request is built at once, but nothing is sent until the
 * routine runs; Get and Post run it immediately. Refusal is the one place that decides whether an
 * answer counts as failed.
 */
#include "sdk/QHttpClient.h"

#include "sdk/Platform.h"

namespace quorlo {
namespace {

HttpHeaderList ToList(const HeaderMap& header) {
  HttpHeaderList list;
  for (const auto& [name, value] : header) list.emplace_back(name, value);
  return list;
}

// The first value of a repeated response header wins.
HeaderMap ToMap(const HttpHeaderList& list) {
  HeaderMap map;
  // emplace leaves an existing entry alone, where an assignment through operator[] would let the
  // last value win.
  for (const auto& [name, value] : list) map.emplace(name, value);
  return map;
}

// A scan instead of a map lookup, because header names ignore case: a caller's "content-type" must
// count as Content-Type.
bool HasHeader(const HeaderMap& header, std::string_view name) {
  for (const auto& entry : header)
    if (text::EqualsIgnoreCase(entry.first, name)) return true;
  return false;
}

// Without an error text the status stands in: 404 gives "HTTP error 404", and a request that got
// no answer gives "HTTP error 0".
std::string ErrorText(const HttpResponse& response) {
  if (!response.error.empty()) return response.error;
  return "HTTP error " + std::to_string(response.status);
}

// The answer's error text, or empty when it may go to `success`.
std::string Refusal(const HttpResponse& response) {
  if (!response.ok) return ErrorText(response);
  // The limit itself still passes: 4194304 bytes are accepted and 4194305 are refused.
  if (response.body.size() > QHttpClient::kMaxAnswerBytes) return QHttpClient::TooLargeError();
  return "";
}

}  // namespace

std::string QHttpClient::TooLargeError() {
  return "the answer was too large (more than " + std::to_string(kMaxAnswerBytes) + " bytes)";
}

std::string MaskedHeaders(const HeaderMap& header) {
  Json masked = Json::object();
  for (const auto& entry : header) masked[entry.first] = "***";
  return json::Dump(masked);
}

QHttpClient::Routine QHttpClient::IEVantorHttpGet(const std::string& url, GetSuccess success, TextAction fail,
                                                  const HeaderMap& header, int timeOut) {
  HttpRequest request;
  request.method = HttpMethod::Get;
  request.url = url;
  request.headers = ToList(header);
  if (timeOut >= 1) request.timeoutSeconds = static_cast<float>(timeOut);
  // The routine owns the request and both callbacks and does not capture the client, so it may run
  // after the client is gone. Send gets a copy of the request, so running the routine twice sends
  // it twice.
  return [request = std::move(request), success = std::move(success), fail = std::move(fail)] {
    Platform::Http().Send(request, [success, fail](const HttpResponse& response) {
      if (std::string error = Refusal(response); !error.empty()) {
        if (fail) fail(error);
        return;
      }
      if (success) success(HttpGetSuccessResult{response.body, ToMap(response.headers), response.status});
    });
  };
}

QHttpClient::Routine QHttpClient::IEVantorHttpPost(const std::string& url, const std::string& data, PostSuccess success,
                                                   TextAction fail, const HeaderMap& header, int timeOut) {
  HttpRequest request;
  request.method = HttpMethod::Post;
  request.url = url;
  request.body = data;
  request.headers = ToList(header);
  // Added just when the caller gave no type, so the request does not carry two.
  if (!HasHeader(header, "Content-Type")) request.headers.emplace_back("Content-Type", "application/json");
  if (timeOut >= 1) request.timeoutSeconds = static_cast<float>(timeOut);
  return [request = std::move(request), success = std::move(success), fail = std::move(fail)] {
    Platform::Http().Send(request, [success, fail](const HttpResponse& response) {
      if (std::string error = Refusal(response); !error.empty()) {
        if (fail) fail(error);
        return;
      }
      if (success) success(HttpPostSuccessResult{response.body, ToMap(response.headers), response.status});
    });
  };
}

void QHttpClient::Get(const std::string& url, GetSuccess success, TextAction fail, const HeaderMap& header,
                      int timeOut) {
  // The trailing parentheses run the routine, which is what sends the request.
  IEVantorHttpGet(url, std::move(success), std::move(fail), header, timeOut)();
}

void QHttpClient::Post(const std::string& url, const std::string& data, PostSuccess success, TextAction fail,
                       const HeaderMap& header, int timeOut) {
  IEVantorHttpPost(url, data, std::move(success), std::move(fail), header, timeOut)();
}

}  // namespace quorlo
