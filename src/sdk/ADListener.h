/*
 * Gives the four outcomes of an ad two faces: one interface hands out the events to subscribe to,
 * the other raises them. ADResultHandler implements both over the same four event members, so what
 * an adapter invokes reaches whoever subscribed to that handler, and QuorloADListener gives access
 * to the shared handlers.
 */
#pragma once
// Named listeners of advertisement results. Adapters report each ad's show, failure, click and close
// to the handler of its kind; the game may listen.

#include <string>

#include "sdk/SdkEvent.h"

namespace quorlo {

class IADResultHandler {
 public:
  virtual ~IADResultHandler() = default;
  virtual SdkEvent<>& OnShowSuccess() = 0;
  virtual SdkEvent<>& OnShowFail() = 0;
  virtual SdkEvent<>& OnAdClicked() = 0;
  virtual SdkEvent<>& OnAdClosed() = 0;
};

class IADResultHandlerInvoker {
 public:
  virtual ~IADResultHandlerInvoker() = default;
  virtual void InvokeOnShowSuccess() = 0;
  virtual void InvokeOnShowFail() = 0;
  virtual void InvokeOnAdClicked() = 0;
  virtual void InvokeOnAdClosed() = 0;
};

class ADResultHandler final : public IADResultHandler, public IADResultHandlerInvoker {
 public:
  explicit ADResultHandler(std::string name) : _handlerName(std::move(name)) {}
  const std::string& Name() const { return _handlerName; }

  SdkEvent<>& OnShowSuccess() override { return onShowSuccess_; }
  SdkEvent<>& OnShowFail() override { return onShowFail_; }
  SdkEvent<>& OnAdClicked() override { return onAdClicked_; }
  SdkEvent<>& OnAdClosed() override { return onAdClosed_; }

  void InvokeOnShowSuccess() override { onShowSuccess_.Invoke(); }
  void InvokeOnShowFail() override { onShowFail_.Invoke(); }
  void InvokeOnAdClicked() override { onAdClicked_.Invoke(); }
  void InvokeOnAdClosed() override { onAdClosed_.Invoke(); }

  // Empties the four events but keeps the handler and its name, so references already held to it
  // still work and new listeners can subscribe.
  void ClearListeners() {
    onShowSuccess_.Clear();
    onShowFail_.Clear();
    onAdClicked_.Clear();
    onAdClosed_.Clear();
  }

 private:
  std::string _handlerName = "unknown";
  SdkEvent<> onShowSuccess_, onShowFail_, onAdClicked_, onAdClosed_;
};

// Returns references to shared handlers; bind the result to a reference.
struct QuorloADListener {
  static ADResultHandler& BannerHandler();
  static ADResultHandler& VideoHandler();
  static ADResultHandler& InterHandler();
  static ADResultHandler& BigNativeHandler();
  static ADResultHandler& FloatIconHandler();
};

}  // namespace quorlo
