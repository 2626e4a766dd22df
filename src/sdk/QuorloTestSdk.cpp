/*
 * Answers SDK calls on the spot: the two queries return true, and each request runs its success
 * callback, if one was given, before it returns, so a caller must have its own state ready before
 * calling. The fail and cancel parameters are unnamed because no path uses them. These methods
 * keep no state, so they need no order of calls.
 */
#include "sdk/QuorloTestSdk.h"

#include "engine/ClassRegistry.h"
#include "sdk/Platform.h"

namespace quorlo {

ENG_REGISTER_CLASS(BaseSdk, QuorloTestSdk::kClassName, QuorloTestSdk);

void QuorloTestSdk::OnCreate() {
  Platform::Info("[QuorloTestSdk] OnCreate...");
  Platform::Info("[QuorloTestSdk] OnCreate Done!");
}

void QuorloTestSdk::InitSdk(Action success, Action) {
  Platform::Info("[QuorloTestSdk] InitSdk 成功！");
  if (success) success();
}

// Passes the same two fixed strings on each call, so repeated logins give equal results.
void QuorloTestSdk::LoginGoogle(LoginGoogleSuccess success, Action) {
  Platform::Info("[QuorloTestSdk] Login 成功！");
  if (success) success("68920042a3", "qokmrdwe");
}

void QuorloTestSdk::Login(Action success, Action) {
  if (success) success();
}

void QuorloTestSdk::ShowVideo(const std::string&, Action success, Action) {
  Platform::Info("[QuorloTestSdk] ShowVideo 成功！");
  if (success) success();
}

bool QuorloTestSdk::HasVideo() {
  Platform::Info("[QuorloTestSdk] HasVideo 返回true");
  return true;
}

bool QuorloTestSdk::CanShareRecord() {
  Platform::Info("[QuorloTestSdk] CanShareRecord 返回true");
  return true;
}

void QuorloTestSdk::ShareRecord(Action success, TextAction, Action, const std::string&,
                                const std::vector<std::string>&) {
  Platform::Info("[QuorloTestSdk] ShareRecord 分享成功!");
  if (success) success();
}

void QuorloTestSdk::ShareApp(const std::string&, const std::string&, const std::string&, ShareResultAction result) {
  Platform::Info("[QuorloTestSdk] ShareApp 分享成功!");
  if (result) result(ShareAppSuccessResult{});
}

}  // namespace quorlo
