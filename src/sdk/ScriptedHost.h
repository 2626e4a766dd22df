#pragma once
// A host for tests: records every call the bridge makes, answers the flag and value queries from its
// fields, and sends whatever messages the test wants: at once, late, twice, never, malformed, or
// from inside a call (through OnCall).

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "sdk/HostActivity.h"

namespace quorlo {

class ScriptedHost final : public HostActivity {
 public:
  struct Call {
    std::string method;  // "ReciveMessageFromVantor", "ReportEvent", "getVideoFlag", ...
    int code = 0;        // for "ReciveMessageFromVantor"
    std::string text;    // the text argument, if any
  };

  void ReciveMessageFromVantor(int code, const std::string& text) override;
  void ReportEvent(const std::string& json) override;
  bool getIntersFlag() override { return Flag("getIntersFlag"); }
  bool getVideoFlag() override { return Flag("getVideoFlag"); }
  bool getHiddenVideoFlag() override { return Flag("getHiddenVideoFlag"); }
  bool getBigNativeFlag() override { return Flag("getBigNativeFlag"); }
  bool getFloatIconFlag() override { return Flag("getFloatIconFlag"); }
  bool getNativeLucencyFlag() override { return Flag("getNativeLucencyFlag"); }
  bool isSupportExit() override { return Flag("isSupportExit"); }
  bool isSingleGame() override { return Flag("isSingleGame"); }
  bool getCustomSwitch() override { return Flag("getCustomSwitch"); }
  std::int32_t requestChannelValue() override;
  std::int64_t getNewTime() override;
  void SetReceiver(Receiver receiver) override { receiver_ = std::move(receiver); }

  // Answers of the queries; a flag not set here answers false.
  std::map<std::string, bool> flags;
  std::int32_t channelValue = 1000;
  std::int64_t newTime = 0;
  // Runs inside every recorded call, after it is recorded: a host answering at once.
  std::function<void(ScriptedHost&, const Call&)> OnCall;

  // Sends a message now, as the frame loop would.
  void Send(const std::string& message);
  // {"type": type, "msg": msg}, the type as a number.
  void SendMessage(int type, const std::string& msg = "");
  // Keeps a message for DeliverQueued (an answer that comes late).
  void Queue(const std::string& message) { queued_.push_back(message); }
  int DeliverQueued();

  bool Connected() const { return static_cast<bool>(receiver_); }
  const std::vector<Call>& Calls() const { return calls_; }
  // The recorded coded messages with this code.
  std::vector<Call> Messages(int code) const;
  int CountOf(const std::string& method) const;
  void ClearCalls() { calls_.clear(); }

 private:
  bool Flag(const std::string& name);
  void Record(Call call);

  Receiver receiver_;
  std::vector<Call> calls_;
  std::deque<std::string> queued_;
};

}  // namespace quorlo
