#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/Loopback.h"

// The build passes the packaged server library's own flags (TLS support changes its types' layout).
#include <httplib.h>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "framework/EventComponent.h"
#include "framework/ServiceOrder.h"
#include "framework/WebRequestComponent.h"

namespace fw {
namespace {

using namespace std::chrono_literals;

using testsupport::ClosedPort;

struct Answer {
  bool success = false;
  int serial = 0;
  std::string uri;
  int code = 0;
  std::string body;
  WebHeaders headers;
  std::string error;
  void* userData = nullptr;
};

class WebRequestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
      res.set_header("X-Greeting", "hi there");
      res.set_content("hello body", "text/plain");
    });
    server_.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
      {
        std::lock_guard lock(mutex_);
        posted_ = {req.body, req.get_header_value("X-Token"), req.has_header("X-Injected")};
      }
      res.set_content("got " + req.body, "text/plain");
    });
    // Answers only once the test lets it go (or after a few seconds), to outlast short time-outs.
    server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock lock(mutex_);
      released_.wait_for(lock, 3s, [this] { return release_; });
      res.set_content("late", "text/plain");
    });
    // Bodies at the size cap and one byte past it, with their length announced or sent in chunks.
    for (const bool chunked : {false, true}) {
      for (const std::size_t size :
           {WebRequestComponent::kMaxResponseBytes, WebRequestComponent::kMaxResponseBytes + 1}) {
        const std::string path = std::string(chunked ? "/chunked/" : "/sized/") + std::to_string(size);
        server_.Get(path, [chunked, size](const httplib::Request&, httplib::Response& res) {
          if (!chunked) {
            res.set_content(std::string(size, 'x'), "text/plain");
            return;
          }
          res.set_chunked_content_provider(
              "text/plain", [size, sent = std::size_t{0}](std::size_t, httplib::DataSink& sink) mutable {
                const std::string piece(std::min<std::size_t>(64 * 1024, size - sent), 'x');
                sent += piece.size();
                if (!sink.write(piece.data(), piece.size())) return false;
                if (sent == size) sink.done();
                return true;
              });
        });
      }
    }
    // One request per connection: a kept-alive connection would hold the server's stop() for seconds.
    server_.set_keep_alive_max_count(1);
    const int port = server_.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    base_ = "http://127.0.0.1:" + std::to_string(port);
    serverThread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() is ignored by a server that is not running yet, so wait for it before any test can end.
    for (int i = 0; i < 200 && !server_.is_running(); ++i) std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(server_.is_running());

    engine_.AddService(eng::FramePhase::Services, ServiceOrder::Event, &events_);
    engine_.AddService(eng::FramePhase::Services, ServiceOrder::WebRequest, &web_);
    events_.Subscribe<WebRequestSuccessEventArgs>([this](const void*, const WebRequestSuccessEventArgs& e) {
      order_.push_back("event");
      events.push_back(ToAnswer(e));
    });
    events_.Subscribe<WebRequestFailureEventArgs>([this](const void*, const WebRequestFailureEventArgs& e) {
      order_.push_back("event");
      events.push_back(ToAnswer(e));
    });
  }

  void TearDown() override {
    Release();
    if (server_.is_running()) server_.stop();
    if (serverThread_.joinable()) serverThread_.join();
  }

  struct Posted {
    std::string body;
    std::string token;
    bool injected = false;
  };
  Posted LastPosted() {
    std::lock_guard lock(mutex_);
    return posted_;
  }

  void Release() {
    {
      std::lock_guard lock(mutex_);
      release_ = true;
    }
    released_.notify_all();
  }

  static Answer ToAnswer(const WebRequestSuccessEventArgs& e) {
    return {true,
            e.SerialId,
            e.WebRequestUri,
            e.ResponseCode,
            std::string(e.WebResponseBytes.begin(), e.WebResponseBytes.end()),
            e.ResponseHeaders,
            "",
            e.UserData};
  }
  static Answer ToAnswer(const WebRequestFailureEventArgs& e) {
    return {false, e.SerialId, e.WebRequestUri, e.ResponseCode, "", {}, e.ErrorMessage, e.UserData};
  }

  // Options that record the callbacks in `callbacks`.
  WebRequestOptions Recorded(WebRequestMethod method = WebRequestMethod::Get) {
    WebRequestOptions options;
    options.Method = method;
    options.UserData = &token_;
    options.OnSuccess = [this](const WebRequestSuccessEventArgs& e) {
      order_.push_back("callback");
      callbacks.push_back(ToAnswer(e));
    };
    options.OnFailure = [this](const WebRequestFailureEventArgs& e) {
      order_.push_back("callback");
      callbacks.push_back(ToAnswer(e));
    };
    return options;
  }

  // Runs frames until `done` holds; false when it did not within a few seconds.
  template <class F>
  bool RunUntil(F done, std::chrono::milliseconds limit = 5s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      engine_.Tick(0.016f);
      std::this_thread::sleep_for(2ms);
    }
    return true;
  }
  bool RunUntilEvents(std::size_t count) {
    return RunUntil([&] { return events.size() >= count; });
  }

  EventComponent events_;
  WebRequestComponent web_{events_};
  eng::Engine engine_;
  std::vector<Answer> callbacks;
  std::vector<Answer> events;
  std::vector<std::string> order_;
  std::string base_;
  int token_ = 0;  // a user-data address

 private:
  httplib::Server server_;
  std::thread serverThread_;
  std::mutex mutex_;
  std::condition_variable released_;
  bool release_ = false;
  Posted posted_;
};

TEST_F(WebRequestTest, GetAnswersBodyAndHeadersThroughCallbackThenEvent) {
  const int serial = web_.AddWebRequest(base_ + "/hello", Recorded());
  EXPECT_GT(serial, 0);
  EXPECT_TRUE(callbacks.empty());
  ASSERT_TRUE(RunUntilEvents(1));

  ASSERT_EQ(callbacks.size(), 1u);
  const Answer& a = callbacks[0];
  EXPECT_TRUE(a.success) << a.error;
  EXPECT_EQ(a.serial, serial);
  EXPECT_EQ(a.uri, base_ + "/hello");
  EXPECT_EQ(a.code, 200);
  EXPECT_EQ(a.body, "hello body");
  EXPECT_EQ(a.userData, &token_);
  EXPECT_EQ(a.headers.Find("x-GREETING"), "hi there");
  EXPECT_EQ(a.headers.Find("Content-Length"), "10");
  EXPECT_EQ(a.headers.Find("X-Missing"), std::nullopt);

  EXPECT_TRUE(events[0].success);
  EXPECT_EQ(events[0].serial, serial);
  EXPECT_EQ(events[0].userData, &token_);
  EXPECT_EQ(order_, (std::vector<std::string>{"callback", "event"}));
  EXPECT_EQ(web_.Count(), 0);
}

TEST_F(WebRequestTest, HeadAnswersHeadersWithoutBody) {
  web_.AddWebRequest(base_ + "/hello", Recorded(WebRequestMethod::Head));
  ASSERT_TRUE(RunUntilEvents(1));
  ASSERT_TRUE(callbacks[0].success) << callbacks[0].error;
  EXPECT_EQ(callbacks[0].code, 200);
  EXPECT_EQ(callbacks[0].body, "");
  EXPECT_EQ(callbacks[0].headers.Find("X-Greeting"), "hi there");
}

TEST_F(WebRequestTest, PostSendsBodyAndRequestHeaders) {
  const std::string body = "{\"score\":7,\"name\":\"\xE7\x81\xB0\"}";  // UTF-8 goes as it is
  WebRequestOptions options = Recorded(WebRequestMethod::Post);
  options.Body = body;
  options.Headers = {{"X-Token", "abc"}, {"X-Bad", "a\r\nX-Injected: 1"}};
  web_.AddWebRequest(base_ + "/echo", std::move(options));
  ASSERT_TRUE(RunUntilEvents(1));
  ASSERT_TRUE(callbacks[0].success) << callbacks[0].error;
  EXPECT_EQ(callbacks[0].body, "got " + body);
  const Posted posted = LastPosted();
  EXPECT_EQ(posted.body, body);
  EXPECT_EQ(posted.token, "abc");
  EXPECT_FALSE(posted.injected);  // a header with a line break is refused, not split into two
}

TEST_F(WebRequestTest, FailuresCarryTheCodeOrZeroAndComeOnlyFromTick) {
  struct Case {
    const char* what;
    std::string url;
    float timeout;
    int code;
  };
  const Case cases[] = {
      {"not found", base_ + "/missing", 5, 404},
      {"time-out", base_ + "/slow", 0.2f, 0},
      {"unreachable", "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/hello", 5, 0},
      {"not http", "file:///etc/hostname", 5, 0},
      {"no address", "", 5, 0},
  };
  for (const Case& c : cases) {
    callbacks.clear();
    events.clear();
    WebRequestOptions options = Recorded();
    options.TimeoutSeconds = c.timeout;
    const int serial = web_.AddWebRequest(c.url, std::move(options));
    EXPECT_TRUE(callbacks.empty()) << c.what;
    ASSERT_TRUE(RunUntilEvents(1)) << c.what;
    ASSERT_EQ(callbacks.size(), 1u) << c.what;
    const Answer& a = callbacks[0];
    EXPECT_FALSE(a.success) << c.what;
    EXPECT_EQ(a.serial, serial) << c.what;
    EXPECT_EQ(a.uri, c.url) << c.what;
    EXPECT_EQ(a.code, c.code) << c.what << ": " << a.error;
    EXPECT_FALSE(a.error.empty()) << c.what;
    EXPECT_EQ(a.userData, &token_) << c.what;
    EXPECT_FALSE(events[0].success) << c.what;
    EXPECT_EQ(events[0].code, c.code) << c.what;
  }
}

TEST_F(WebRequestTest, AnswersPastTheSizeCapFailAsTooLarge) {
  const std::size_t cap = WebRequestComponent::kMaxResponseBytes;
  struct Case {
    const char* path;
    std::size_t size;
    bool fits;
  };
  const Case cases[] = {
      {"/sized/", cap, true},
      {"/sized/", cap + 1, false},
      {"/chunked/", cap, true},
      {"/chunked/", cap + 1, false},
  };
  for (const Case& c : cases) {
    const std::string what = c.path + std::to_string(c.size);
    callbacks.clear();
    events.clear();
    web_.AddWebRequest(base_ + what, Recorded());
    ASSERT_TRUE(RunUntilEvents(1)) << what;
    ASSERT_EQ(callbacks.size(), 1u) << what;
    EXPECT_EQ(callbacks[0].success, c.fits) << what << ": " << callbacks[0].error;
    if (c.fits)
      EXPECT_EQ(callbacks[0].body.size(), c.size) << what;
    else
      EXPECT_NE(callbacks[0].error.find("too large"), std::string::npos) << what << ": " << callbacks[0].error;
  }
}

// The area look-up carries the player's address in its query; a token may sit in a user part.
TEST_F(WebRequestTest, AFailedRequestIsLoggedWithoutQueryOrCredentials) {
  eng::LogCapture capture;
  const std::string port = std::to_string(ClosedPort());
  web_.AddWebRequest("http://player:pa55word@127.0.0.1:" + port + "/json?ip=203.0.113.7#frag", Recorded());
  ASSERT_TRUE(RunUntilEvents(1));
  EXPECT_TRUE(capture.Has(eng::LogLevel::Warning, "to 'http://127.0.0.1:" + port + "/json' failed"));
  for (const auto& line : capture.Lines()) {
    EXPECT_EQ(line.text.find("203.0.113.7"), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find("pa55word"), std::string::npos) << line.text;
  }

  struct Case {
    const char* url;
    const char* logged;
  };
  const Case cases[] = {
      {"https://host/path?a=1&b=2", "https://host/path"},
      {"https://u:p@host:8080/p/q#x", "https://host:8080/p/q"},
      {"http://host?ip=1", "http://host"},
      {"http://host/a@b", "http://host/a@b"},  // an @ in the path is no user part
      {"https://a@b@host/x", "https://host/x"},
      {"host/no/scheme?q", "host/no/scheme"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(WebRequestComponent::UrlForLog(c.url), c.logged) << c.url;
}

TEST_F(WebRequestTest, RemovedAndShutDownRequestsAnswerNothing) {
  const int removed = web_.AddWebRequest(base_ + "/slow", Recorded());
  const int kept = web_.AddWebRequest(base_ + "/hello", Recorded());
  EXPECT_TRUE(web_.RemoveWebRequest(removed));
  EXPECT_FALSE(web_.RemoveWebRequest(removed));
  ASSERT_TRUE(RunUntilEvents(1));
  Release();
  // Long enough for the slow answer to have arrived, were the request still alive.
  RunUntil([] { return false; }, 300ms);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].serial, kept);
  ASSERT_EQ(callbacks.size(), 1u);
  EXPECT_EQ(callbacks[0].serial, kept);

  web_.AddWebRequest(base_ + "/hello", Recorded());
  EXPECT_EQ(web_.Count(), 1);
  web_.Shutdown();
  EXPECT_EQ(web_.Count(), 0);
  RunUntil([] { return false; }, 300ms);
  EXPECT_EQ(events.size(), 1u);
  EXPECT_EQ(callbacks.size(), 1u);
}

}  // namespace
}  // namespace fw
