/*
 * Holds one handler per kind of ad as a function-local static, built on the first call and
 * returned by reference afterwards, so a listener and a reporter asking for the same kind meet on
 * one object.
 */
#include "sdk/ADListener.h"

namespace quorlo {

ADResultHandler& QuorloADListener::BannerHandler() {
  static ADResultHandler handler("BannerHandler");
  return handler;
}
ADResultHandler& QuorloADListener::VideoHandler() {
  static ADResultHandler handler("VideoHandler");
  return handler;
}
ADResultHandler& QuorloADListener::InterHandler() {
  static ADResultHandler handler("InterHandler");
  return handler;
}
ADResultHandler& QuorloADListener::BigNativeHandler() {
  static ADResultHandler handler("BigNativeHandler");
  return handler;
}
ADResultHandler& QuorloADListener::FloatIconHandler() {
  static ADResultHandler handler("FloatIconHandler");
  return handler;
}

}  // namespace quorlo
