/*
 * Plays the host's side of the bridge in memory. Calls coming in pass through Record, which logs
 * them and then runs OnCall; messages going out pass through Send, directly or from the queue, and
 * are dropped while no receiver is set.
 */
#include "sdk/ScriptedHost.h"

#include "sdk/SdkText.h"

namespace quorlo {

// OnCall gets the local copy, not the element of calls_, so its reference survives a nested call
// that grows or clears the log.
void ScriptedHost::Record(Call call) {
  calls_.push_back(call);
  if (OnCall) OnCall(*this, call);
}

void ScriptedHost::ReciveMessageFromVantor(int code, const std::string& text) {
  Record({"ReciveMessageFromVantor", code, text});
}

void ScriptedHost::ReportEvent(const std::string& json) { Record({"ReportEvent", 0, json}); }

bool ScriptedHost::Flag(const std::string& name) {
  // Recorded before the lookup, so OnCall can still set the flag this query returns.
  Record({name, 0, ""});
  auto it = flags.find(name);
  return it != flags.end() && it->second;
}

std::int32_t ScriptedHost::requestChannelValue() {
  Record({"requestChannelValue", 0, ""});
  return channelValue;
}

std::int64_t ScriptedHost::getNewTime() {
  Record({"getNewTime", 0, ""});
  return newTime;
}

void ScriptedHost::Send(const std::string& message) {
  if (receiver_) {
    Receiver receiver = receiver_;  // the receiver may disconnect itself
    receiver(message);
  }
}

void ScriptedHost::SendMessage(int type, const std::string& msg) {
  Send(json::Dump(Json{{"type", type}, {"msg", msg}}));
}

int ScriptedHost::DeliverQueued() {
  // Only what was queued before the call: a message that queues another waits for the next call.
  int delivered = 0;
  for (std::size_t n = queued_.size(); n > 0 && !queued_.empty(); --n) {
    // Taken off the queue before sending, so a receiver that calls DeliverQueued again cannot get
    // it twice.
    std::string message = std::move(queued_.front());
    queued_.pop_front();
    Send(message);
    ++delivered;
  }
  return delivered;
}

std::vector<ScriptedHost::Call> ScriptedHost::Messages(int code) const {
  std::vector<Call> found;
  for (const auto& c : calls_)
    if (c.method == "ReciveMessageFromVantor" && c.code == code) found.push_back(c);
  return found;
}

int ScriptedHost::CountOf(const std::string& method) const {
  int n = 0;
  for (const auto& c : calls_)
    if (c.method == method) ++n;
  return n;
}

}  // namespace quorlo
