/*
 * Reads the host's ad status text into AdParams and builds the role record sent after login.
 * Reading is lenient: a number that is missing, unreadable or out of range leaves its field at the
 * default. The builder fills open fields in a copy, and SampleRoleRecord feeds it fixed values.
 */
#include "sdk/PellTypes.h"

#include <limits>
#include <utility>

#include "sdk/Platform.h"

namespace quorlo {
namespace {

// The range is tested on the wider value before narrowing, so 3000000000 gives no value instead of
// wrapping to -1294967296.
std::optional<std::int32_t> Int32Member(const Json& o, std::string_view key) {
  auto n = json::GetIntOrText(o, key);
  if (!n || *n < std::numeric_limits<std::int32_t>::min() || *n > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return static_cast<std::int32_t>(*n);
}

}  // namespace

std::optional<AdParams> AdParams::FromMessage(std::string_view msg) {
  auto parsed = json::Parse(msg);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  const Json& o = *parsed;
  AdParams p;
  // Set here and not read from the message.
  p.platform = "android";
  if (auto s = json::GetString(o, "adCode"); s && !s->empty()) p.adCode = *s;
  if (auto s = json::GetString(o, "error"); s && !s->empty()) p.error = *s;
  if (auto s = json::GetString(o, "adSource")) p.adSource = *s;
  if (auto n = Int32Member(o, "adType")) p.adType = *n;
  if (auto n = Int32Member(o, "adStatus")) p.adStatus = *n;
  return p;
}

Json PELLUserExtraData::ToJson() const {
  return Json{{"dataType", dataType},
              {"roleID", roleID},
              {"roleName", roleName},
              {"roleLevel", roleLevel},
              {"serverID", serverID},
              {"serverName", serverName},
              {"moneyNum", moneyNum},
              {"roleCreateTime", roleCreateTime},
              {"roleLevelUpTime", roleLevelUpTime},
              {"vip", vip},
              {"roleGender", roleGender},
              {"professionID", professionID},
              {"professionName", professionName},
              {"power", power},
              {"partyID", partyID},
              {"partyName", partyName}};
}

PELLUserExtraData PELLUserExtraDataBuilder::builder() const {
  // Works on a copy of the record part, so the builder keeps its open fields and a later call
  // takes a new time.
  PELLUserExtraData data = *this;
  // The host expects local wall-clock milliseconds, not UTC.
  const std::int64_t localNow = Platform::Device().UtcNowMs() + Platform::Device().LocalOffsetMs();
  // Both open times get the same value. With UTC at 1000000 ms and an offset of 3600000 ms, each
  // becomes 4600000.
  if (data.roleCreateTime == 0) data.roleCreateTime = localNow;
  if (data.roleLevelUpTime == 0) data.roleLevelUpTime = localNow;
  if (data.vip.empty()) data.vip = "0";
  for (std::string* field : {&data.professionID, &data.professionName, &data.power, &data.partyID, &data.partyName})
    if (field->empty()) *field = "1";
  return data;
}

PELLUserExtraData SampleRoleRecord(std::string roleID) {
  PELLUserExtraDataBuilder b;
  b.dataType = 2;
  b.roleID = std::move(roleID);
  b.roleName = "角色名称";
  b.roleLevel = "1";
  b.serverID = 12345;
  b.serverName = "1大区";
  b.moneyNum = 100;
  b.vip = "1";
  b.roleGender = 1;
  b.professionID = "123";
  b.professionName = "圣骑士";
  b.power = "123456789";
  b.partyID = "123";
  b.partyName = "宇宙无敌超级厉害帮";
  // All the texts that have defaults are set above, so builder() adds just the two times here.
  return b.builder();
}

}  // namespace quorlo
