#pragma once
// The host application around the game: the calls the publisher bridge makes on it, and the way
// its messages come back. A phone host answers through recieveMessageFromAndroid on "PellReceive";
// here the bridge hands the host one receiver to call with each message text. Hosts deliver their
// messages from the frame loop (a scripted host in tests may also answer from inside a call).

#include <cstdint>
#include <functional>
#include <string>

namespace quorlo {

class HostActivity {
 public:
  using Receiver = std::function<void(const std::string& message)>;

  virtual ~HostActivity() = default;

  // Coded messages, game to host.
  virtual void ReciveMessageFromVantor(int code, const std::string& text) = 0;
  // Analytics events: one JSON text {"eventName", "data", "level"}.
  virtual void ReportEvent(const std::string& json) = 0;

  // Answered at once.
  virtual bool getIntersFlag() = 0;
  virtual bool getVideoFlag() = 0;
  virtual bool getHiddenVideoFlag() = 0;
  virtual bool getBigNativeFlag() = 0;
  virtual bool getFloatIconFlag() = 0;
  virtual bool getNativeLucencyFlag() = 0;
  virtual bool isSupportExit() = 0;
  virtual bool isSingleGame() = 0;
  virtual bool getCustomSwitch() = 0;
  virtual std::int32_t requestChannelValue() = 0;
  virtual std::int64_t getNewTime() = 0;

  // Where the host's messages go ({"type": number or decimal text, "msg": text}); an empty receiver
  // disconnects.
  virtual void SetReceiver(Receiver receiver) = 0;
};

}  // namespace quorlo
