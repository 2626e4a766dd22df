/*
 * Turns the build's JSON configuration into a stored AppConfigAsset and answers questions that
 * depend on the channel. LoadFromContent checks and parses the file, FromObject fills a record
 * that starts from its defaults, and SetAsset puts it into a function-local static that Asset and
 * the accessors of AppConfig read. A wrong member costs a warning and keeps its default, while an
 * unusable file leaves the stored state as it was. The adapter bindings are a fixed table, and the
 * platform channel ids are a second stored asset, looked up by the channel of the first, so both
 * must be set before GetChannelID can give an id.
 */
#include "sdk/AppConfig.h"

#include <array>
#include <fstream>
#include <iterator>
#include <limits>
#include <system_error>
#include <utility>

#include "engine/Format.h"
#include "sdk/HttpApi.h"
#include "sdk/Platform.h"
#include "sdk/SdkText.h"

namespace quorlo {
namespace {

// Serves three readers: ToString, IsKnownChannel and the parsing of CHANNEL by name. A new channel
// needs a row here, or its name is refused in the configuration and it prints as a number.
constexpr std::array<std::pair<AppChannel, std::string_view>, 24> kChannels = {{
    {AppChannel::Pell, "Pell"},
    {AppChannel::Google, "Google"},
    {AppChannel::IOSInland, "IOSInland"},
    {AppChannel::IOSOverseas, "IOSOverseas"},
    {AppChannel::ByteDanceMiniGame, "ByteDanceMiniGame"},
    {AppChannel::Test, "Test"},
    {AppChannel::WeChat, "WeChat"},
    {AppChannel::ByteDanceMiniGameIOS, "ByteDanceMiniGameIOS"},
    {AppChannel::OppoMini, "OppoMini"},
    {AppChannel::VivoMini, "VivoMini"},
    {AppChannel::VellGoogle, "VellGoogle"},
    {AppChannel::WeChat_LYR, "WeChat_LYR"},
    {AppChannel::Vivo_LYR, "Vivo_LYR"},
    {AppChannel::Oppo_LYR, "Oppo_LYR"},
    {AppChannel::WeChat_QSDK, "WeChat_QSDK"},
    {AppChannel::Vivo_QSDK, "Vivo_QSDK"},
    {AppChannel::Oppo_QSDK, "Oppo_QSDK"},
    {AppChannel::Douyin_QSDK_Android, "Douyin_QSDK_Android"},
    {AppChannel::Douyin_QSDK_IOS, "Douyin_QSDK_IOS"},
    {AppChannel::IOS_Brindle_China, "IOS_Brindle_China"},
    {AppChannel::IOS_Brindle_Sea, "IOS_Brindle_Sea"},
    {AppChannel::Android_Light, "Android_Light"},
    {AppChannel::Kuaishou_QSDK_Android, "Kuaishou_QSDK_Android"},
    {AppChannel::Huawei_QSDK, "Huawei_QSDK"},
}};

// The names accepted for BUILD_TYPE. FromObject also checks the number against 0 to 4, so a new
// build type needs both places changed.
constexpr std::array<std::pair<BuildType, std::string_view>, 5> kBuildTypes = {{
    {BuildType::Base, "Base"},
    {BuildType::Alpha, "Alpha"},
    {BuildType::Beta, "Beta"},
    {BuildType::RC, "RC"},
    {BuildType::Release, "Release"},
}};

// Used for printing through ToString; no configuration member is parsed against this table.
constexpr std::array<std::pair<ChannelName, std::string_view>, 57> kChannelNames = {{
    {ChannelName::Unknown, "Unknown"},
    {ChannelName::Pellar, "Pellar"},
    {ChannelName::UC, "UC"},
    {ChannelName::_360, "_360"},
    {ChannelName::Baidu, "Baidu"},
    {ChannelName::XiaoMi, "XiaoMi"},
    {ChannelName::_4399, "_4399"},
    {ChannelName::Oppo, "Oppo"},
    {ChannelName::Vivo, "Vivo"},
    {ChannelName::Huawei, "Huawei"},
    {ChannelName::Meizu, "Meizu"},
    {ChannelName::YingYongBao, "YingYongBao"},
    {ChannelName::XiaoQi, "XiaoQi"},
    {ChannelName::Nubia, "Nubia"},
    {ChannelName::UCSingle, "UCSingle"},
    {ChannelName::KuaiShou, "KuaiShou"},
    {ChannelName::HuaWei_Sea, "HuaWei_Sea"},
    {ChannelName::YiJiaEPSDK, "YiJiaEPSDK"},
    {ChannelName::_233LeYuan, "_233LeYuan"},
    {ChannelName::GuangGaoQuDao, "GuangGaoQuDao"},
    {ChannelName::TapTap, "TapTap"},
    {ChannelName::BanHaoZhuanYong, "BanHaoZhuanYong"},
    {ChannelName::DouYinFaXingRen_AD, "DouYinFaXingRen_AD"},
    {ChannelName::HaoYouKuaiBao_AD, "HaoYouKuaiBao_AD"},
    {ChannelName::KuaiShou_AD, "KuaiShou_AD"},
    {ChannelName::JvLiang_AD, "JvLiang_AD"},
    {ChannelName::Sigmob_AD, "Sigmob_AD"},
    {ChannelName::Mintegral_AD, "Mintegral_AD"},
    {ChannelName::MoMoYu_AD, "MoMoYu_AD"},
    {ChannelName::KuKuPao_AD, "KuKuPao_AD"},
    {ChannelName::_233_AD, "_233_AD"},
    {ChannelName::KuaiShou_EPSDK, "KuaiShou_EPSDK"},
    {ChannelName::JinRiTouTiao_EPSDK, "JinRiTouTiao_EPSDK"},
    {ChannelName::Sigmob_EPSDK, "Sigmob_EPSDK"},
    {ChannelName::Mintegral_EPSDK, "Mintegral_EPSDK"},
    {ChannelName::Tencent_EPSDK, "Tencent_EPSDK"},
    {ChannelName::_7723_EPSDK, "_7723_EPSDK"},
    {ChannelName::_7723_AD, "_7723_AD"},
    {ChannelName::_4399_AD, "_4399_AD"},
    {ChannelName::TapTap_EPSDK, "TapTap_EPSDK"},
    {ChannelName::MoMoYu_EPSDK, "MoMoYu_EPSDK"},
    {ChannelName::HaoYouKuaiBao_EPSDK, "HaoYouKuaiBao_EPSDK"},
    {ChannelName::YingYongHui_EPSDK, "YingYongHui_EPSDK"},
    {ChannelName::KuKuPao_EPSDK, "KuKuPao_EPSDK"},
    {ChannelName::DouYinFaXingRen_EPSDK, "DouYinFaXingRen_EPSDK"},
    {ChannelName::_233_EPSDK, "_233_EPSDK"},
    {ChannelName::HuaWeiYingYong, "HuaWeiYingYong"},
    {ChannelName::TapTap_AD, "TapTap_AD"},
    {ChannelName::DouYinZhiBo_Unite, "DouYinZhiBo_Unite"},
    {ChannelName::BaiZeHuDong, "BaiZeHuDong"},
    {ChannelName::MiGu_EPSDK, "MiGu_EPSDK"},
    {ChannelName::Ohayoo_AD, "Ohayoo_AD"},
    {ChannelName::Honor_Sea, "Honor_Sea"},
    {ChannelName::BiliBili, "BiliBili"},
    {ChannelName::MoMoYu_Unite, "MoMoYu_Unite"},
    {ChannelName::WuFanYouXiTing, "WuFanYouXiTing"},
}};

// Linear search by value, shared by the ToString overloads; the tables are small enough that no
// index is kept.
template <class E, std::size_t N>
std::string NameOf(const std::array<std::pair<E, std::string_view>, N>& table, E value) {
  for (const auto& [v, name] : table)
    if (v == value) return std::string(name);
  // A value without a row still gives a readable text: channel 99 prints as "99".
  return std::to_string(static_cast<int>(value));
}

// A member holding either the enumerator's number or its name.
template <class E, std::size_t N>
std::optional<int> EnumMember(const Json& object, std::string_view key,
                              const std::array<std::pair<E, std::string_view>, N>& table) {
  // The number form is tried first and is not compared with the table, so callers that need a
  // listed value must check it themselves.
  if (auto n = json::GetInt64(object, key)) {
    // Checked before the cast, because narrowing could turn a wrong number into a valid one:
    // 4294967303 is 2^32 + 7 and would wrap to 7, which is WeChat.
    if (*n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(*n);
  }
  // Names must match exactly, including case: "WeChat" gives 7, "wechat" falls through to the
  // empty answer.
  if (auto s = json::GetString(object, key))
    for (const auto& [v, name] : table)
      if (name == *s) return static_cast<int>(v);
  return std::nullopt;
}

// Writes to the field only on success, so the caller's default survives both an absent member and
// a bad one. FromObject and QlinkChannels::FromJson both rely on this.
void ReadInt32(const Json& object, std::string_view key, std::int32_t& field) {
  // An absent member is normal and stays silent; a warning is kept for members that are present
  // but unusable.
  if (!object.contains(key)) return;
  auto n = json::GetInt64(object, key);
  // The value is read as 64 bits so that an oversized number is seen and not cut: 3000000000 is
  // above 2147483647, so the field keeps its default.
  if (n && *n >= std::numeric_limits<std::int32_t>::min() && *n <= std::numeric_limits<std::int32_t>::max()) {
    field = static_cast<std::int32_t>(*n);
    return;
  }
  Platform::Warning(eng::Format("[AppConfig] '{0}' is not a 32-bit integer; the default is kept.", key));
}

// The warning names the key and never the value, which matters because access tokens and keys are
// read through here too.
void ReadText(const Json& object, std::string_view key, std::string& field) {
  if (!object.contains(key)) return;
  if (auto s = json::GetString(object, key))
    field = *s;
  else
    Platform::Warning(eng::Format("[AppConfig] '{0}' is not a text; the default is kept.", key));
}

// Same contract as ReadInt32 and ReadText: silent when absent, a warning and an unchanged field
// when the type is wrong.
void ReadBool(const Json& object, std::string_view key, bool& field) {
  if (!object.contains(key)) return;
  if (auto b = json::GetBool(object, key))
    field = *b;
  else
    Platform::Warning(eng::Format("[AppConfig] '{0}' is not a boolean; the default is kept.", key));
}

// A function-local static is built on first use, so it can be reached even while other statics are
// still being initialised. It is empty until SetAsset fills it.
std::optional<AppConfigAsset>& StoredAsset() {
  static std::optional<AppConfigAsset> asset;
  return asset;
}

// Kept apart from the configuration asset: setting or clearing one does not touch the other.
std::optional<QlinkChannels>& StoredChannels() {
  static std::optional<QlinkChannels> channels;
  return channels;
}

}  // namespace

std::string ToString(AppChannel channel) { return NameOf(kChannels, channel); }
// AppChannel can hold any int, and FromObject keeps unlisted numbers, so a configured channel is
// not known merely because it has the enum type.
bool IsKnownChannel(AppChannel channel) {
  for (const auto& [v, name] : kChannels)
    if (v == channel) return true;
  return false;
}
std::string ToString(BuildType type) { return NameOf(kBuildTypes, type); }
std::string ToString(ChannelName name) { return NameOf(kChannelNames, name); }

// Text that does not parse is reported here; parsed JSON of another kind, such as an array, is
// reported by FromObject.
std::optional<AppConfigAsset> AppConfigAsset::FromJson(std::string_view text) {
  auto parsed = json::Parse(text);
  if (!parsed) {
    Platform::Error("[AppConfig] the build configuration is not a JSON object; the defaults are used.");
    return std::nullopt;
  }
  return FromObject(*parsed);
}

// Fails only when the value is not an object. Past that check a record is always returned, made of
// the defaults overwritten by the members that could be read.
std::optional<AppConfigAsset> AppConfigAsset::FromObject(const Json& o) {
  if (!o.is_object()) {
    Platform::Error("[AppConfig] the build configuration is not a JSON object; the defaults are used.");
    return std::nullopt;
  }
  // Starts with the member defaults of AppConfigAsset; the readers below replace them one by one.
  AppConfigAsset a;
  // Both 7 and "WeChat" select WeChat. The number 99 is stored as it is, and FindBinding then
  // answers null for it.
  if (o.contains("CHANNEL")) {
    // Kept even outside the enumeration: such a channel is simply unbound.
    if (auto v = EnumMember(o, "CHANNEL", kChannels))
      a.CHANNEL = static_cast<AppChannel>(*v);
    else
      Platform::Warning("[AppConfig] 'CHANNEL' is not a channel; the default is kept.");
  }
  if (o.contains("BUILD_TYPE")) {
    auto v = EnumMember(o, "BUILD_TYPE", kBuildTypes);
    // EnumMember lets unlisted numbers through, so the range is checked here: 7 is refused and the
    // default Release stays.
    if (v && *v >= 0 && *v <= 4)
      a.BUILD_TYPE = static_cast<BuildType>(*v);
    else
      Platform::Warning("[AppConfig] 'BUILD_TYPE' is not a build type; the default is kept.");
  }
  ReadText(o, "BYTE_DANCE_VIDEO_AD_ID", a.BYTE_DANCE_VIDEO_AD_ID);
  ReadText(o, "BYTE_DANCE_INTERS_AD_ID", a.BYTE_DANCE_INTERS_AD_ID);
  ReadText(o, "VERSION", a.VERSION);
  ReadText(o, "BUILD_DATE_TIME", a.BUILD_DATE_TIME);
  ReadInt32(o, "BYTE_DANCE_ANDROID_CHANNEL_ID", a.BYTE_DANCE_ANDROID_CHANNEL_ID);
  ReadInt32(o, "DOUYIN_QSDK_CHANNEL_ID", a.DOUYIN_QSDK_CHANNEL_ID);
  ReadInt32(o, "KUAISHOU_QSDK_CHANNEL_ID", a.KUAISHOU_QSDK_CHANNEL_ID);
  ReadText(o, "KUAISHOU_APP_ID", a.KUAISHOU_APP_ID);
  ReadBool(o, "KUAISHOU_GE_IS_ON", a.KUAISHOU_GE_IS_ON);
  ReadText(o, "KUAISHOU_GE_ACCESS_TOKEN", a.KUAISHOU_GE_ACCESS_TOKEN);
  ReadInt32(o, "KUAISHOU_GE_VERSION", a.KUAISHOU_GE_VERSION);
  ReadBool(o, "BYTE_DANCE_GE_IS_ON", a.BYTE_DANCE_GE_IS_ON);
  ReadText(o, "BYTE_DANCE_GE_ACCESS_TOKEN", a.BYTE_DANCE_GE_ACCESS_TOKEN);
  ReadText(o, "BYTE_DANCE_GE_AES_KEY", a.BYTE_DANCE_GE_AES_KEY);
  ReadInt32(o, "BYTE_DANCE_GE_VERSION", a.BYTE_DANCE_GE_VERSION);
  ReadInt32(o, "HUAWEI_QSDK_CHANNEL_ID", a.HUAWEI_QSDK_CHANNEL_ID);
  ReadText(o, "HUAWEI_APP_ID", a.HUAWEI_APP_ID);
  return a;
}

// Every failure returns before SetAsset, so an asset stored earlier remains in use and the
// defaults apply only if there was none.
bool AppConfig::LoadFromContent(const std::filesystem::path& contentDir) {
  const std::filesystem::path file = contentDir / AppConfigAsset::kContentPath;
  // The error_code overloads report a missing file through ec and do not throw.
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  // The size alone is not enough, since for something like a directory its result depends on the
  // platform; the second test accepts only a regular file.
  if (ec || !std::filesystem::is_regular_file(file, ec)) {
    Platform::Error("[AppConfig] the build configuration '" + file.string() + "' is missing; the defaults are used.");
    return false;
  }
  // Tested before opening, so a huge file is never read into memory. Exactly 65536 bytes is still
  // accepted.
  if (size > AppConfigAsset::kMaxFileBytes) {
    Platform::Error("[AppConfig] the build configuration '" + file.string() + "' is too large; the defaults are used.");
    return false;
  }
  // Binary mode keeps the bytes as they are on disk. If the open fails, the text is simply empty
  // and goes on to the parse.
  std::ifstream in(file, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The parsed object is kept beside the asset because the "HttpApi" member is read from it
  // further down.
  auto parsed = json::Parse(text);
  auto asset = parsed ? AppConfigAsset::FromObject(*parsed) : std::nullopt;
  if (!asset) {
    Platform::Error("[AppConfig] the build configuration '" + file.string() +
                    "' is unreadable; the defaults are used.");
    return false;
  }
  // An asset exists here only if the parse succeeded and gave an object, so using parsed without
  // another check is sound.
  if (auto it = parsed->find("HttpApi"); it != parsed->end()) {
    // A bad "HttpApi" member gives a warning and does not fail the load; an absent one is passed
    // over silently.
    if (auto endpoints = HttpApiEndpoints::FromObject(*it))
      HttpApi::SetEndpoints(std::move(*endpoints));
    else
      Platform::Warning("[AppConfig] 'HttpApi' is not an object; the service addresses stay unset.");
  }
  // Logs four harmless fields and leaves the tokens and keys out. It must stay before SetAsset,
  // which moves the record away.
  Platform::Info(eng::Format("[AppConfig] build configuration: channel {0}, version {1}, build {2} ({3})",
                             ToString(asset->CHANNEL), asset->VERSION, ToString(asset->BUILD_TYPE),
                             asset->BUILD_DATE_TIME));
  SetAsset(std::move(asset));
  return true;
}

// Replaces the whole record; an empty optional goes back to the defaults. References taken earlier
// from Asset or its accessors must not be used after such a reset, as the record they point into
// is destroyed.
void AppConfig::SetAsset(std::optional<AppConfigAsset> asset) { StoredAsset() = std::move(asset); }

// Always returns a usable reference: the stored record, or a constant default one that lives as
// long as the program.
const AppConfigAsset& AppConfig::Asset() {
  static const AppConfigAsset defaults;
  return StoredAsset() ? *StoredAsset() : defaults;
}

// Each row gives class name, cloud archive support and abbreviation, in the order of the fields of
// SDKBindingItem. Channels may share a class, as the two ByteDance mini-game channels do, but each
// abbreviation here is different, so it still tells them apart.
const std::map<AppChannel, SDKBindingItem>& SdkBindings() {
  static const std::map<AppChannel, SDKBindingItem> bindings = {
      {AppChannel::WeChat, {"Quorlo.WeChatSdk", true, "w"}},
      {AppChannel::WeChat_LYR, {"Quorlo.WXLYRSdk", false, "w2"}},
      {AppChannel::WeChat_QSDK, {"Quorlo.WXQSDK", true, "w3"}},
      {AppChannel::VivoMini, {"Quorlo.VivoMiniSdk", true, "v"}},
      {AppChannel::Vivo_LYR, {"Quorlo.VivoLyrSdk", false, "v2"}},
      {AppChannel::Vivo_QSDK, {"Quorlo.VivoQSDK", true, "v3"}},
      {AppChannel::OppoMini, {"Quorlo.OppoMiniSdk", true, "o"}},
      {AppChannel::Oppo_LYR, {"Quorlo.OppoLyrSdk", false, "o2"}},
      {AppChannel::Oppo_QSDK, {"Quorlo.OppoQSDK", true, "o3"}},
      {AppChannel::Google, {"Quorlo.TarnGoogleSdk", false, "g"}},
      {AppChannel::VellGoogle, {"Quorlo.VellGoogleSdk", true, "g2"}},
      {AppChannel::Pell, {"Quorlo.PellSdk", false, "a"}},
      {AppChannel::Android_Light, {"Quorlo.LightSdk", false, "a2"}},
      {AppChannel::ByteDanceMiniGame, {"Quorlo.ByteDanceSdk", true, "d"}},
      {AppChannel::ByteDanceMiniGameIOS, {"Quorlo.ByteDanceSdk", true, "di"}},
      {AppChannel::Douyin_QSDK_Android, {"Quorlo.DouyinQSDK", true, "d2"}},
      {AppChannel::Douyin_QSDK_IOS, {"Quorlo.DouyinQSDK", true, "di2"}},
      {AppChannel::IOSInland, {"Quorlo.IOSSdkInstance", false, "ii"}},
      {AppChannel::IOSOverseas, {"Quorlo.IOSSdkInstance", false, "io"}},
      {AppChannel::IOS_Brindle_China, {"Quorlo.IOSBrindleSdk", false, "ixc"}},
      {AppChannel::IOS_Brindle_Sea, {"Quorlo.IOSBrindleSdk", false, "ixs"}},
      {AppChannel::Kuaishou_QSDK_Android, {"Quorlo.KuaishouQSDK", true, "k"}},
      {AppChannel::Huawei_QSDK, {"Quorlo.HuaweiQSDK", true, "h"}},
      {AppChannel::Test, {"Quorlo.QuorloTestSdk", false, "t"}},
  };
  return bindings;
}

// The pointer leads into the constant static map, so callers may keep it and must not delete it.
// WeChat gives "Quorlo.WeChatSdk" with "w"; 99 gives null.
const SDKBindingItem* FindBinding(AppChannel channel) {
  const auto& bindings = SdkBindings();
  auto it = bindings.find(channel);
  return it == bindings.end() ? nullptr : &it->second;
}

// Only text that is not a JSON object gives an empty answer. A missing or unusable id stays -1,
// which GetChannelID passes on as it is.
std::optional<QlinkChannels> QlinkChannels::FromJson(std::string_view text) {
  auto parsed = json::Parse(text);
  if (!parsed || !parsed->is_object()) {
    Platform::Error("[QlinkChannels] the channel ids are not a JSON object.");
    return std::nullopt;
  }
  const Json& o = *parsed;
  QlinkChannels c;
  ReadInt32(o, "ByteDanceChannelID", c.ByteDanceChannelID);
  ReadInt32(o, "DouyinQSDKChannelID", c.DouyinQSDKChannelID);
  ReadInt32(o, "WechatChannelID", c.WechatChannelID);
  ReadInt32(o, "WechatQSDKChannelID", c.WechatQSDKChannelID);
  ReadInt32(o, "WechatLYRChannelID", c.WechatLYRChannelID);
  ReadInt32(o, "OppoChannelID", c.OppoChannelID);
  ReadInt32(o, "OppoLYRChannelID", c.OppoLYRChannelID);
  ReadInt32(o, "OppoQSDKChannelID", c.OppoQSDKChannelID);
  ReadInt32(o, "VivoChannelID", c.VivoChannelID);
  ReadInt32(o, "VivoLYRChannelID", c.VivoLYRChannelID);
  ReadInt32(o, "VivoQSDKChannelID", c.VivoQSDKChannelID);
  return c;
}

void QlinkChannels::SetAsset(std::optional<QlinkChannels> asset) { StoredChannels() = std::move(asset); }

// The answer follows the configured channel at the time of the call, so it changes when
// AppConfig::SetAsset does. Before a configuration is loaded the channel is Pell, which has no id
// here and gives -1.
std::int32_t QlinkChannels::GetChannelID() {
  const auto& stored = StoredChannels();
  if (!stored) return -1;
  const QlinkChannels& c = *stored;
  switch (AppConfig::CHANNEL()) {
    // The Android and iOS variants of a platform share one id, here and for Douyin_QSDK below.
    case AppChannel::ByteDanceMiniGame:
    case AppChannel::ByteDanceMiniGameIOS:
      return c.ByteDanceChannelID;
    case AppChannel::Douyin_QSDK_Android:
    case AppChannel::Douyin_QSDK_IOS:
      return c.DouyinQSDKChannelID;
    case AppChannel::WeChat:
      return c.WechatChannelID;
    case AppChannel::WeChat_QSDK:
      return c.WechatQSDKChannelID;
    case AppChannel::WeChat_LYR:
      return c.WechatLYRChannelID;
    case AppChannel::OppoMini:
      return c.OppoChannelID;
    case AppChannel::Oppo_LYR:
      return c.OppoLYRChannelID;
    case AppChannel::Oppo_QSDK:
      return c.OppoQSDKChannelID;
    case AppChannel::VivoMini:
      return c.VivoChannelID;
    case AppChannel::Vivo_LYR:
      return c.VivoLYRChannelID;
    case AppChannel::Vivo_QSDK:
      return c.VivoQSDKChannelID;
    // Covers channels without a field in this record, including Kuaishou_QSDK_Android and
    // Huawei_QSDK, whose ids are in AppConfigAsset. A caller cannot tell this -1 from an id left
    // unset.
    default:
      return -1;
  }
}

}  // namespace quorlo
