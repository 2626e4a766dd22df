/*
 * Keeps one toast object, made on first use, and runs it as a small state machine. ShowToast
 * stores the text, lays it out and restarts the clock; Update ages it, and OnGUI draws it while
 * IsPlaying holds. The lock guards only the pointer to the object, not its fields.
 */
#include "sdk/ToastGUI.h"

#include <algorithm>
#include <memory>

#include "sdk/QuorloSdk.h"

namespace quorlo {
namespace {

std::mutex g_toastLock;
std::unique_ptr<ToastGUI> g_toast;

}  // namespace

ToastGUI& ToastGUI::Instance() {
  std::lock_guard lock(g_toastLock);
  if (!g_toast) g_toast = std::make_unique<ToastGUI>();
  return *g_toast;
}

bool ToastGUI::HasInstance() {
  std::lock_guard lock(g_toastLock);
  return g_toast != nullptr;
}

// Ends the life of references handed out by Instance; the next object counts its ids from 1 again.
void ToastGUI::ResetInstance() {
  std::lock_guard lock(g_toastLock);
  g_toast.reset();
}

int ToastGUI::ShowToast(const std::string& text, float duration) {
  TxtContent = text;
  Layout();
  IsPlaying = true;
  PlayingTime = 0;
  Duration = duration;
  return ++PopUpID;
}

void ToastGUI::Layout() {
  IToastGui& gui = Platform::ToastGui();
  const float screenWidth = static_cast<float>(Platform::Device().ScreenWidth());
  const float screenHeight = static_cast<float>(Platform::Device().ScreenHeight());
  // A 1080 px wide screen gives 864 px.
  const float bgWidth = std::clamp(screenWidth * 0.8f, 600.0f, 1920.0f);

  GuiSize size{};
  for (int fontSize : FontSizeOptions) {
    FontSize = fontSize;
    size = gui.MeasureText(TxtContent, fontSize);
    // Sizes are tried from large to small. At a background of 864 px the text must stay under
    // 691.2 px; if none fits, the last and smallest size remains.
    if (size.width < 0.8f * bgWidth) break;
  }
  const float bgHeight = size.height + 44;
  const float centreX = screenWidth / 2, centreY = screenHeight / 2;
  RectBg = {centreX - bgWidth / 2, centreY - bgHeight / 2, bgWidth, bgHeight};
  RectLabel = {centreX - size.width / 2, centreY - size.height / 2, size.width, size.height};
}

void ToastGUI::Update(float unscaledDeltaTime) {
  if (!IsPlaying) return;
  PlayingTime += unscaledDeltaTime;
  if (PlayingTime > Duration) IsPlaying = false;
}

void ToastGUI::OnGUI() {
  if (!IsPlaying) return;
  IToastGui& gui = Platform::ToastGui();
  // The depth is put back afterwards so that other drawing keeps its own.
  const int depth = gui.GetDepth();
  gui.SetDepth(kDepth);
  gui.DrawBackground(RectBg);
  gui.DrawLabel(RectLabel, TxtContent, FontSize);
  gui.SetDepth(depth);
}

int SdkToast::Toast(const std::string& text, bool blocksRaycasts, float duration) {
  return QuorloSdk::Instance().ShowToast(text, blocksRaycasts, duration);
}

}  // namespace quorlo
