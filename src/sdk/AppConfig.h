#pragma once
// The build's configuration: which distribution channel this build serves, its version and build
// type, and a few per-channel identifiers; the static table that names each channel's adapter class;
// and the platform channel ids. Both assets are read-only for the run.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "sdk/SdkText.h"

namespace quorlo {

enum class AppChannel : int {
  Pell = 1,
  Google = 2,
  IOSInland = 3,
  IOSOverseas = 4,
  ByteDanceMiniGame = 5,
  Test = 6,
  WeChat = 7,
  ByteDanceMiniGameIOS = 8,
  OppoMini = 9,
  VivoMini = 10,
  VellGoogle = 11,
  WeChat_LYR = 12,
  Vivo_LYR = 13,
  Oppo_LYR = 14,
  WeChat_QSDK = 15,
  Vivo_QSDK = 16,
  Oppo_QSDK = 17,
  Douyin_QSDK_Android = 18,
  Douyin_QSDK_IOS = 19,
  IOS_Brindle_China = 20,
  IOS_Brindle_Sea = 21,
  Android_Light = 22,
  Kuaishou_QSDK_Android = 23,
  Huawei_QSDK = 24,
};
// The enumerator's name, or its number for a value outside the enumeration.
std::string ToString(AppChannel channel);
bool IsKnownChannel(AppChannel channel);

enum class BuildType : int { Base = 0, Alpha = 1, Beta = 2, RC = 3, Release = 4 };
std::string ToString(BuildType type);

// The store sub-channel the publisher's host reports for the installed package.
enum class ChannelName : int {
  Unknown = -1,
  Pellar = 1000,
  UC = 1001,
  _360 = 1003,
  Baidu = 1004,
  XiaoMi = 1005,
  _4399 = 1006,
  Oppo = 1007,
  Vivo = 1008,
  Huawei = 1012,
  Meizu = 1019,
  YingYongBao = 1041,
  XiaoQi = 1055,
  Nubia = 1131,
  UCSingle = 1137,
  KuaiShou = 1158,
  HuaWei_Sea = 1182,
  YiJiaEPSDK = 1199,
  _233LeYuan = 1208,
  GuangGaoQuDao = 1238,
  TapTap = 1239,
  BanHaoZhuanYong = 2000,
  DouYinFaXingRen_AD = 2003,
  HaoYouKuaiBao_AD = 2004,
  KuaiShou_AD = 2005,
  JvLiang_AD = 2006,
  Sigmob_AD = 2007,
  Mintegral_AD = 2008,
  MoMoYu_AD = 2009,
  KuKuPao_AD = 2010,
  _233_AD = 2011,
  KuaiShou_EPSDK = 2012,
  JinRiTouTiao_EPSDK = 2013,
  Sigmob_EPSDK = 2014,
  Mintegral_EPSDK = 2015,
  Tencent_EPSDK = 2016,
  _7723_EPSDK = 2017,
  _7723_AD = 2018,
  _4399_AD = 2019,
  TapTap_EPSDK = 2020,
  MoMoYu_EPSDK = 2021,
  HaoYouKuaiBao_EPSDK = 2022,
  YingYongHui_EPSDK = 2023,
  KuKuPao_EPSDK = 2024,
  DouYinFaXingRen_EPSDK = 2025,
  _233_EPSDK = 2026,
  HuaWeiYingYong = 2027,
  TapTap_AD = 2028,
  DouYinZhiBo_Unite = 2029,
  BaiZeHuDong = 2030,
  MiGu_EPSDK = 2034,
  Ohayoo_AD = 2035,
  Honor_Sea = 2037,
  BiliBili = 2038,
  MoMoYu_Unite = 2039,
  WuFanYouXiTing = 2046,
};
std::string ToString(ChannelName name);

struct AppConfigAsset {
  static constexpr std::string_view kResourceName = "QuorloVantorTool_AppConfig";

  AppChannel CHANNEL = AppChannel::Pell;
  std::string BYTE_DANCE_VIDEO_AD_ID;
  std::string BYTE_DANCE_INTERS_AD_ID;
  std::string VERSION = "1.0.0";
  BuildType BUILD_TYPE = BuildType::Release;
  std::string BUILD_DATE_TIME = "230830";  // yyMMdd
  std::int32_t BYTE_DANCE_ANDROID_CHANNEL_ID = -1;
  std::int32_t DOUYIN_QSDK_CHANNEL_ID = -1;
  std::int32_t KUAISHOU_QSDK_CHANNEL_ID = -1;
  std::string KUAISHOU_APP_ID;
  bool KUAISHOU_GE_IS_ON = true;
  // Access tokens and keys are settings of a build: empty here, never logged.
  std::string KUAISHOU_GE_ACCESS_TOKEN;
  std::int32_t KUAISHOU_GE_VERSION = 1;
  bool BYTE_DANCE_GE_IS_ON = true;
  std::string BYTE_DANCE_GE_ACCESS_TOKEN;
  std::string BYTE_DANCE_GE_AES_KEY;
  std::int32_t BYTE_DANCE_GE_VERSION = 0;
  std::int32_t HUAWEI_QSDK_CHANNEL_ID = -1;
  std::string HUAWEI_APP_ID;

  // Where the asset sits in the content tree.
  static constexpr std::string_view kContentPath = "Resources/QuorloVantorTool_AppConfig.json";
  // A longer file is refused unread.
  static constexpr std::uintmax_t kMaxFileBytes = 64 * 1024;

  // Reads the fields present in a JSON object by their names; the others keep their defaults.
  // Absent, with a log line, when the text is not a JSON object.
  static std::optional<AppConfigAsset> FromJson(std::string_view text);
  static std::optional<AppConfigAsset> FromObject(const Json& object);
};

// Read-only accessors over the loaded asset; the values of a new record while none is loaded.
class AppConfig {
 public:
  // Loads the asset from the content tree (kContentPath), with the service addresses of its member
  // "HttpApi". Missing or unreadable: logged, and the values of a new record stay. Answers whether
  // it was loaded. Token and key fields are never logged.
  static bool LoadFromContent(const std::filesystem::path& contentDir);
  static void SetAsset(std::optional<AppConfigAsset> asset);
  static const AppConfigAsset& Asset();

  static AppChannel CHANNEL() { return Asset().CHANNEL; }
  static const std::string& BYTE_DANCE_VIDEO_AD_ID() { return Asset().BYTE_DANCE_VIDEO_AD_ID; }
  static const std::string& BYTE_DANCE_INTERS_AD_ID() { return Asset().BYTE_DANCE_INTERS_AD_ID; }
  static const std::string& VERSION() { return Asset().VERSION; }
  static BuildType BUILD_TYPE() { return Asset().BUILD_TYPE; }
  static const std::string& BUILD_DATE_TIME() { return Asset().BUILD_DATE_TIME; }
  static std::int32_t BYTE_DANCE_ANDROID_CHANNEL_ID() { return Asset().BYTE_DANCE_ANDROID_CHANNEL_ID; }
  static std::int32_t DOUYIN_QSDK_CHANNEL_ID() { return Asset().DOUYIN_QSDK_CHANNEL_ID; }
  static std::int32_t KUAISHOU_QSDK_CHANNEL_ID() { return Asset().KUAISHOU_QSDK_CHANNEL_ID; }
  static const std::string& KUAISHOU_APP_ID() { return Asset().KUAISHOU_APP_ID; }
  static bool KUAISHOU_GE_IS_ON() { return Asset().KUAISHOU_GE_IS_ON; }
  static const std::string& KUAISHOU_GE_ACCESS_TOKEN() { return Asset().KUAISHOU_GE_ACCESS_TOKEN; }
  static std::int32_t KUAISHOU_GE_VERSION() { return Asset().KUAISHOU_GE_VERSION; }
  static bool BYTE_DANCE_GE_IS_ON() { return Asset().BYTE_DANCE_GE_IS_ON; }
  static const std::string& BYTE_DANCE_GE_ACCESS_TOKEN() { return Asset().BYTE_DANCE_GE_ACCESS_TOKEN; }
  static const std::string& BYTE_DANCE_GE_AES_KEY() { return Asset().BYTE_DANCE_GE_AES_KEY; }
  static std::int32_t BYTE_DANCE_GE_VERSION() { return Asset().BYTE_DANCE_GE_VERSION; }
  static std::int32_t HUAWEI_QSDK_CHANNEL_ID() { return Asset().HUAWEI_QSDK_CHANNEL_ID; }
  static const std::string& HUAWEI_APP_ID() { return Asset().HUAWEI_APP_ID; }
};

struct SDKBindingItem {
  std::string ClassFullName;
  bool IsSupportCloudArchive = false;
  std::string Abbreviation;
};

// Channel -> adapter binding, built once.
const std::map<AppChannel, SDKBindingItem>& SdkBindings();
// The binding of `channel`; absent for a value outside the enumeration.
const SDKBindingItem* FindBinding(AppChannel channel);

// Platform channel ids of the mini-game channels.
struct QlinkChannels {
  static constexpr std::string_view kResourceName = "QuorloVantorTool/QlinkChannels";

  std::int32_t ByteDanceChannelID = -1;
  std::int32_t DouyinQSDKChannelID = -1;
  std::int32_t WechatChannelID = -1;
  std::int32_t WechatQSDKChannelID = -1;
  std::int32_t WechatLYRChannelID = -1;
  std::int32_t OppoChannelID = -1;
  std::int32_t OppoLYRChannelID = -1;
  std::int32_t OppoQSDKChannelID = -1;
  std::int32_t VivoChannelID = -1;
  std::int32_t VivoLYRChannelID = -1;
  std::int32_t VivoQSDKChannelID = -1;

  static std::optional<QlinkChannels> FromJson(std::string_view text);
  // The asset, given once by the app; without one GetChannelID answers -1.
  static void SetAsset(std::optional<QlinkChannels> asset);
  // The platform channel id of the configured channel, or -1.
  static std::int32_t GetChannelID();
};

}  // namespace quorlo
