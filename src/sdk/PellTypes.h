#pragma once
// Records of the publisher bridge: the advertisement status the host reports and the role record
// submitted after login.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "sdk/SdkText.h"

namespace quorlo {

struct AdParams {
  static constexpr int AD_TYPE_UNKNOW = 0;
  static constexpr int AD_TYPE_SPLASH = 1;
  static constexpr int AD_TYPE_BANNER = 2;
  static constexpr int AD_TYPE_INTERSTITIAL = 3;
  static constexpr int AD_TYPE_VIDEO = 4;
  static constexpr int AD_TYPE_NATIVEBIG = 5;
  static constexpr int AD_TYPE_FLOAT_ICON = 6;
  static constexpr int AD_TYPE_NATIVE_LUCENCY = 7;
  static constexpr int AD_LOAD_SUCCESS = 501;
  static constexpr int AD_LOAD_FAILED = 502;
  static constexpr int AD_SHOW_SUCCESS = 504;
  static constexpr int AD_SHOW_FAILED = 505;
  static constexpr int AD_CLICK = 506;
  static constexpr int AD_CLOSE = 507;

  std::string platform;
  std::string adCode;
  std::string adSource;
  std::int32_t adType = 0;
  std::int32_t adStatus = 0;
  std::string error;

  // From the host's status text; absent when it is not a JSON object.
  static std::optional<AdParams> FromMessage(std::string_view msg);
};

struct PELLUserExtraData {
  std::int32_t dataType = 0;
  std::string roleID;
  std::string roleName;
  std::string roleLevel;
  std::int32_t serverID = 0;
  std::string serverName;
  std::int32_t moneyNum = 0;
  std::int64_t roleCreateTime = 0;
  std::int64_t roleLevelUpTime = 0;
  std::string vip;
  std::int32_t roleGender = 0;
  std::string professionID;
  std::string professionName;
  std::string power;
  std::string partyID;
  std::string partyName;

  Json ToJson() const;
};

// Fills what a role record leaves open: times of 0 become the local time now, empty texts defaults.
class PELLUserExtraDataBuilder : public PELLUserExtraData {
 public:
  PELLUserExtraData builder() const;
};

// The publisher's sample role record, built, for the given role id.
PELLUserExtraData SampleRoleRecord(std::string roleID);

}  // namespace quorlo
