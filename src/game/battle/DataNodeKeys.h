#pragma once
// The battle's blackboard keys in the data-node tree, set at every battle's start.

#include <string_view>

namespace ashgrave::Constant::DataNode {

// The one coin top-up by rewarded ad is still available.
inline constexpr std::string_view CanGetCoin = "Battle.CanGetCoin";
// The one free offer refresh is still available.
inline constexpr std::string_view CanFreeRefresh = "Battle.CanFreeRefresh";
// The one revival is still available.
inline constexpr std::string_view CanComeback = "Battle.CanComeback";
// Ability-offer refreshes by rewarded ad left.
inline constexpr std::string_view AdRefreshRemain = "Battle.AdRefreshRemain";
// Uses of the take-all-abilities offer by rewarded ad left.
inline constexpr std::string_view AdGetAllRemain = "Battle.AdGetAllRemain";
// A rewarded ad was watched in this battle.
inline constexpr std::string_view AlreadyWatchAd = "Battle.AlreadyWatchAd";

}  // namespace ashgrave::Constant::DataNode
