/*
 * Puts advertisement requests behind the `OpenSdk` switch and hands them to the SDK singleton. Two
 * flags track the banner, one for shown and one for paused, so a pause can hide it without
 * forgetting that it was showing. A counter spaces out the menu interstitials.
 */
#include "game/services/AdHelper.h"

#include <algorithm>
#include <climits>
#include <string>
#include <utility>

#include "game/data/RemoteConfigHelper.h"
#include "game/shell/Constant.h"
#include "game/shell/GameEntry.h"
#include "game/ui_base/MessageExtension.h"
#include "sdk/QuorloSdk.h"

namespace ashgrave {
namespace {

constexpr float kBannerHeight = 200;

quorlo::QuorloSdk& Sdk() { return quorlo::QuorloSdk::Instance(); }

}  // namespace

void AdHelper::ShowVideoAd(std::string_view sceneName, std::function<void()> success, std::function<void()> fail) {
  // With the SDK off, `success` runs at once, before this call returns.
  if (!GameEntry::OpenSdk) {
    if (success) success();
    return;
  }
  if (Sdk().GetVideoFlag()) {
    Sdk().ShowVideo(std::string(sceneName), std::move(success), std::move(fail));
    return;
  }
  // Neither callback runs on this path; the player only sees the message.
  MessageExtension::ShowTitleMessage("Common.AdNotYet", true);
}

bool AdHelper::ShowIntersAd(std::string_view sceneName) {
  if (!GameEntry::OpenSdk || !Sdk().GetIntersFlag()) return false;
  Sdk().ShowInters(std::string(sceneName), nullptr);
  return true;
}

bool AdHelper::NeedShowBanner() { return GameEntry::OpenSdk && GameEntry::OpenBanner; }

void AdHelper::ShowBanner() {
  if (!GameEntry::OpenSdk || _bannerShowing) return;
  _bannerShowing = true;
  Sdk().ShowBanner(quorlo::BannerType::Bottom);
}

void AdHelper::HideBanner() {
  if (!GameEntry::OpenSdk || !_bannerShowing) return;
  _bannerShowing = false;
  Sdk().HideBanner();
}

void AdHelper::PauseBanner() {
  if (!GameEntry::OpenSdk) return;
  _bannerPaused = true;
  Sdk().HideBanner();
}

void AdHelper::ResumeBanner() {
  if (!GameEntry::OpenSdk || !_bannerPaused) return;
  _bannerPaused = false;
  // A `HideBanner` during the pause has cleared `_bannerShowing`, so the banner then stays hidden.
  if (_bannerShowing) Sdk().ShowBanner(quorlo::BannerType::Bottom);
}

float AdHelper::GetBannerHeight() { return GameEntry::OpenSdk ? kBannerHeight : 0; }

void AdHelper::ShowMenuIntersAd() {
  if (!GameEntry::OpenSdk) return;
  if (MenuIntersAdCounter < INT_MAX) ++MenuIntersAdCounter;
  // With an interval of 3, the fourth call from 0 is the first to ask. The count restarts only
  // when an ad was requested from the SDK; if none was ready, it stays above the interval and the
  // next call tries again.
  if (MenuIntersAdCounter > RemoteConfigHelper::getMenuIntersAdInterval() && ShowIntersAd(Constant::Sdk::MenuInters))
    MenuIntersAdCounter = 0;
}

void AdHelper::MinusMenuIntersAdCount() {
  // A positive count drops to 0 and 0 goes below, so the next interstitial waits one switch longer.
  if (MenuIntersAdCounter > INT_MIN) MenuIntersAdCounter = std::min(MenuIntersAdCounter - 1, 0);
}

void AdHelper::ResetRun() {
  MenuIntersAdCounter = 0;
  _bannerShowing = false;
  _bannerPaused = false;
}

}  // namespace ashgrave
