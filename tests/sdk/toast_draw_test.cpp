/*
 * Draws toasts through the real frame loop into an offscreen window and checks the pixels that
 * come back. A test calls ShowToast on the facade, then Frame, which ticks the engine and copies
 * the drawn picture into rgba_; the pixel helpers compare that copy with the rectangles ToastGUI
 * holds. The facade, ToastGUI and the platform backends are reached through statics, so the
 * fixture resets them around each test and installs its own backends before the first toast.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ProbeSdk.h"
#include "SdkFixture.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Window.h"
#include "framework/EventComponent.h"
#include "framework/SettingComponent.h"
#include "framework/WebRequestComponent.h"
#include "sdk/DemoSdk.h"
#include "sdk/FrameworkBackends.h"

namespace quorlo::testing {
namespace {

namespace fs = std::filesystem;

// Window size, pixel indexing and expected layout all share these. At 800 wide the box takes 640,
// so it spans x 80 to 720.
constexpr int kWidth = 800, kHeight = 600;

// The facade's own toast over the real frame loop, drawn by the renderer into an offscreen window.
class ToastDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSdkStatics();
    // mkdtemp writes the final name over the X's, so it needs a writable string buffer.
    std::string pattern = (fs::temp_directory_path() / "quorlo-toast-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    settings_.Init(dir_);
    window_ = eng::Window::OpenOffscreen(kWidth, kHeight);
    ASSERT_NE(window_, nullptr);
    renderer_ = std::make_unique<eng::Renderer>(engine_.GetScene(), window_.get());
    // As a service of the Draw phase the renderer runs inside engine_.Tick, so Frame need not call
    // it.
    engine_.AddService(eng::FramePhase::Draw, 0, renderer_.get());
    backends_ = std::make_unique<FrameworkBackends>(engine_, web_, settings_, dir_);
    backends_->SetRenderer(renderer_.get());
    backends_->Install();
    AppConfigAsset asset;
    // With this channel the facade ends up on DemoSdk, which the first test asserts before it
    // relies on the fallback toast.
    asset.CHANNEL = kNoAdapterChannel;
    AppConfig::SetAsset(asset);
  }

  // The backends go first because they hold the renderer's pointer, and the renderer leaves the
  // engine while it still exists. The error_code overload keeps a failed clean-up from throwing.
  void TearDown() override {
    ResetSdkStatics();
    backends_.reset();
    engine_.RemoveService(renderer_.get());
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // One frame of `seconds` real time; the frame as drawn.
  void Frame(float seconds) {
    engine_.Tick(seconds);
    ASSERT_TRUE(window_->ReadPixels(rgba_).has_value());
  }
  // Rows run from the top, four bytes a pixel: (90, 300) starts at byte (300 * 800 + 90) * 4 =
  // 960360. The pointer holds until the next Frame refills rgba_.
  const unsigned char* At(int x, int y) const {
    return &rgba_[(static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4];
  }
  bool Black(int x, int y) const {
    const unsigned char* p = At(x, y);
    return p[0] == 0 && p[1] == 0 && p[2] == 0;
  }
  // The right and bottom bounds are exclusive, so adjoining areas share no pixel.
  int Count(int x0, int y0, int x1, int y1, bool (*pick)(const unsigned char*)) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += pick(At(x, y)) ? 1 : 0;
    return n;
  }
  // Over 200 in all three channels takes in the white text but not the box, whose channels stay
  // near 17, 22 and 31.
  static bool Bright(const unsigned char* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; }
  static bool NotBlack(const unsigned char* p) { return p[0] || p[1] || p[2]; }

  // Declaration order matters: web_ is built from events_, and the renderer must be destroyed
  // before the window and engine it was given.
  fs::path dir_;
  eng::Engine engine_;
  fw::EventComponent events_;
  fw::WebRequestComponent web_{events_};
  fw::SettingComponent settings_;
  std::unique_ptr<eng::Window> window_;
  std::unique_ptr<eng::Renderer> renderer_;
  std::unique_ptr<FrameworkBackends> backends_;
  eng::LogCapture capture_;
  std::vector<unsigned char> rgba_;
};

TEST_F(ToastDrawTest, TheFallbackToastDrawsCentredAndGoesAfterItsDurationInRealTime) {
  QuorloSdk& sdk = QuorloSdk::Instance();
  ASSERT_NE(dynamic_cast<DemoSdk*>(sdk.Sdk()), nullptr);
  EXPECT_EQ(Platform::Device().ScreenWidth(), kWidth) << "the layout follows the window";
  EXPECT_EQ(Platform::Device().ScreenHeight(), kHeight);
  engine_.SetTimeScale(0);  // a paused game still shows and ends its toast

  sdk.ShowToast("Saved", false, 0.5f);
  Frame(0.1f);
  // The box is 0.8 of the window wide (640 px), centred; the text white in its middle.
  const ToastGUI& toast = ToastGUI::Instance();
  ASSERT_TRUE(toast.IsPlaying);
  // The edges are cut to whole pixels, so the checks below stay two pixels clear of them.
  const int top = static_cast<int>(toast.RectBg.y), bottom = static_cast<int>(toast.RectBg.y + toast.RectBg.height);
  EXPECT_FLOAT_EQ(toast.RectBg.width, 640);
  EXPECT_NEAR(toast.RectBg.y + toast.RectBg.height / 2, kHeight / 2, 1);
  // x = 90 lies just inside the left edge at 80, clear of the centred text.
  const unsigned char* bg = At(90, kHeight / 2);
  // The box colour is expected at 0.85 strength over black: 20 * 0.85 = 17, 26 * 0.85 = 22.1, 36 *
  // 0.85 = 30.6.
  EXPECT_NEAR(bg[0], 0x14 * 0.85, 2);
  EXPECT_NEAR(bg[1], 0x1A * 0.85, 2);
  EXPECT_NEAR(bg[2], 0x24 * 0.85, 2);
  EXPECT_TRUE(Black(75, kHeight / 2)) << "left of the box";
  EXPECT_TRUE(Black(725, kHeight / 2)) << "right of the box";
  EXPECT_TRUE(Black(kWidth / 2, top - 2)) << "above the box";
  EXPECT_TRUE(Black(kWidth / 2, bottom + 2)) << "below the box";
  EXPECT_GT(Count(static_cast<int>(toast.RectLabel.x), static_cast<int>(toast.RectLabel.y),
                  static_cast<int>(toast.RectLabel.x + toast.RectLabel.width),
                  static_cast<int>(toast.RectLabel.y + toast.RectLabel.height), Bright),
            100)
      << "the text";
  EXPECT_EQ(Count(0, 0, kWidth, top - 1, NotBlack), 0) << "nothing else on screen";

  // These bring the total to 0.3 s, short of the 0.5 s duration; the three frames further down
  // take it to 0.6 s.
  Frame(0.1f);
  Frame(0.1f);
  EXPECT_TRUE(toast.IsPlaying);
  EXPECT_EQ(Count(0, 0, kWidth, kHeight, Bright), Count(0, top, kWidth, bottom, Bright)) << "still showing";
  for (int i = 0; i < 3; ++i) Frame(0.1f);
  EXPECT_FALSE(toast.IsPlaying) << "0.6 s of real time have passed";
  EXPECT_EQ(Count(0, 0, kWidth, kHeight, NotBlack), 0) << "the toast is gone from the frame";
  EXPECT_EQ(capture_.Count(eng::LogLevel::Info, "[Toast] Saved"), 1) << "logged once, not once a frame";
}

TEST_F(ToastDrawTest, ANewToastReplacesTheOneOnScreenAndIsLoggedToo) {
  QuorloSdk& sdk = QuorloSdk::Instance();
  // Five seconds outlasts both frames, so the first toast can only go by being replaced.
  sdk.ShowToast("first", false, 5);
  Frame(0.1f);
  sdk.ShowToast("a much longer second toast", false, 5);
  Frame(0.1f);
  const ToastGUI& toast = ToastGUI::Instance();
  EXPECT_EQ(Count(0, 0, kWidth, kHeight, Bright),
            Count(static_cast<int>(toast.RectBg.x), static_cast<int>(toast.RectBg.y),
                  static_cast<int>(toast.RectBg.x + toast.RectBg.width),
                  static_cast<int>(toast.RectBg.y + toast.RectBg.height), Bright));
  EXPECT_EQ(capture_.Count(eng::LogLevel::Info, "[Toast] first"), 1);
  EXPECT_EQ(capture_.Count(eng::LogLevel::Info, "[Toast] a much longer second toast"), 1);
}

TEST_F(ToastDrawTest, WithoutTheRendererTheToastIsOnlyLogged) {
  // Only the backends lose the renderer. The engine still draws every frame, so the black picture
  // checked below is really rendered.
  backends_->SetRenderer(nullptr);
  EXPECT_EQ(Platform::Device().ScreenWidth(), 1080) << "the default size without a window";
  QuorloSdk::Instance().ShowToast("headless", false, 0.2f);
  for (int i = 0; i < 5; ++i) Frame(0.1f);
  EXPECT_FALSE(ToastGUI::Instance().IsPlaying);
  EXPECT_EQ(Count(0, 0, kWidth, kHeight, NotBlack), 0);
  EXPECT_EQ(capture_.Count(eng::LogLevel::Info, "[Toast] headless"), 1);
}

}  // namespace
}  // namespace quorlo::testing
