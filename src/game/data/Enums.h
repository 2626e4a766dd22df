/*
 * Converts the shared enumerations to and from text. The macro generates an EnumInfo
 * specialisation for each one, and EnumToString and ParseEnum both search its member table.
 * Enumeration and table are separate lists that must be kept in step: a member left out of the
 * table prints as its number and cannot be parsed.
 */
#pragma once
// The game's shared enumerations, each with a name table: the tables' text form names members by
// name or value, and several paths and texts print a member's name.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Numbers.h"
#include "engine/Text.h"

namespace ashgrave {

// Table cells may give a member by number, so changing a value here changes what existing cells
// mean. The same holds for the enumerations below.
enum class Quality : int { Unknown = 0, C = 1, B = 2, A = 3, S = 4 };
enum class EquipmentTypes : int { Unknown = 0, Weapon = 1, Armor = 2, Mixed = 3 };
// There is no Unknown member, so a value-initialised field reads as Self.
enum class TargetTypes : int { Self = 0, Latest = 1, Random = 2 };
enum class AbilityTypes : int { Common = 0, Item = 1, Advanced = 2 };
enum class MonsterTier : int { Minion = 0, Elite = 1, Boss = 2 };
enum class GameMode : int { CommonMode = 0, ChallengeMode = 1 };
enum class GameStates : int { NotStart = 0, Running = 1, GameOver = 2 };
enum class CurrencyTypes : int { Unknown = 0, Gem = 1, Money = 2, Energy = 3, Fragment = 4 };
// Gem and Money have the same numbers as in CurrencyTypes, but 0 is Ad here and Unknown there, so
// a cast between the two changes the meaning of 0.
enum class PriceTypes : int { Ad = 0, Gem = 1, Money = 2 };
enum class MenuOptionTypes : int { Unknown = 0, Shop = 1, Battle = 2, Backpack = 3, Adventure = 4 };
enum class PreviewStates : int { None = 0, Correct = 1, Warning = 2, Error = 3 };
// The names carry the number too, so the cells "7" and "level_7" both parse to Level_7.
enum class EventLevel : int {
  Level_0 = 0,
  Level_1 = 1,
  Level_2 = 2,
  Level_3 = 3,
  Level_4 = 4,
  Level_5 = 5,
  Level_6 = 6,
  Level_7 = 7,
  Level_8 = 8,
  Level_9 = 9,
  Level_10 = 10,
};
enum class BannerType : int { Bottom = 0, Top = 1 };

// One entry of a name table. The names used below are string literals, so the views stay valid for
// the whole run.
template <class E>
struct EnumMember {
  E value;
  std::string_view name;
};

// One per enumeration: `kName` and `kMembers` in declaration order.
template <class E>
struct EnumInfo;

// The primary template is only declared, so using an enumeration that has no entry fails to
// compile. The members arrive as variadic arguments because braces do not shield commas from the
// preprocessor, and to_array takes the count from the list. `#E` stores the enumeration's name as
// written, for error messages.
#define ASHGRAVE_ENUM_INFO(E, ...)                                          \
  template <>                                                               \
  struct EnumInfo<E> {                                                      \
    using M = EnumMember<E>;                                                \
    static constexpr std::string_view kName = #E;                           \
    static constexpr std::array kMembers = std::to_array<M>({__VA_ARGS__}); \
  };

// With this table Quality::S prints as "S", and the cells "4", "S" and "s" all parse to it.
ASHGRAVE_ENUM_INFO(Quality, {Quality::Unknown, "Unknown"}, {Quality::C, "C"}, {Quality::B, "B"}, {Quality::A, "A"},
                   {Quality::S, "S"})
ASHGRAVE_ENUM_INFO(EquipmentTypes, {EquipmentTypes::Unknown, "Unknown"}, {EquipmentTypes::Weapon, "Weapon"},
                   {EquipmentTypes::Armor, "Armor"}, {EquipmentTypes::Mixed, "Mixed"})
ASHGRAVE_ENUM_INFO(TargetTypes, {TargetTypes::Self, "Self"}, {TargetTypes::Latest, "Latest"},
                   {TargetTypes::Random, "Random"})
ASHGRAVE_ENUM_INFO(AbilityTypes, {AbilityTypes::Common, "Common"}, {AbilityTypes::Item, "Item"},
                   {AbilityTypes::Advanced, "Advanced"})
ASHGRAVE_ENUM_INFO(MonsterTier, {MonsterTier::Minion, "Minion"}, {MonsterTier::Elite, "Elite"},
                   {MonsterTier::Boss, "Boss"})
ASHGRAVE_ENUM_INFO(GameMode, {GameMode::CommonMode, "CommonMode"}, {GameMode::ChallengeMode, "ChallengeMode"})
ASHGRAVE_ENUM_INFO(GameStates, {GameStates::NotStart, "NotStart"}, {GameStates::Running, "Running"},
                   {GameStates::GameOver, "GameOver"})
ASHGRAVE_ENUM_INFO(CurrencyTypes, {CurrencyTypes::Unknown, "Unknown"}, {CurrencyTypes::Gem, "Gem"},
                   {CurrencyTypes::Money, "Money"}, {CurrencyTypes::Energy, "Energy"},
                   {CurrencyTypes::Fragment, "Fragment"})
ASHGRAVE_ENUM_INFO(PriceTypes, {PriceTypes::Ad, "Ad"}, {PriceTypes::Gem, "Gem"}, {PriceTypes::Money, "Money"})
ASHGRAVE_ENUM_INFO(MenuOptionTypes, {MenuOptionTypes::Unknown, "Unknown"}, {MenuOptionTypes::Shop, "Shop"},
                   {MenuOptionTypes::Battle, "Battle"}, {MenuOptionTypes::Backpack, "Backpack"},
                   {MenuOptionTypes::Adventure, "Adventure"})
ASHGRAVE_ENUM_INFO(PreviewStates, {PreviewStates::None, "None"}, {PreviewStates::Correct, "Correct"},
                   {PreviewStates::Warning, "Warning"}, {PreviewStates::Error, "Error"})
ASHGRAVE_ENUM_INFO(EventLevel, {EventLevel::Level_0, "Level_0"}, {EventLevel::Level_1, "Level_1"},
                   {EventLevel::Level_2, "Level_2"}, {EventLevel::Level_3, "Level_3"}, {EventLevel::Level_4, "Level_4"},
                   {EventLevel::Level_5, "Level_5"}, {EventLevel::Level_6, "Level_6"}, {EventLevel::Level_7, "Level_7"},
                   {EventLevel::Level_8, "Level_8"}, {EventLevel::Level_9, "Level_9"},
                   {EventLevel::Level_10, "Level_10"})
ASHGRAVE_ENUM_INFO(BannerType, {BannerType::Bottom, "Bottom"}, {BannerType::Top, "Top"})

#undef ASHGRAVE_ENUM_INFO

// The member's name; a value outside the table prints as its number.
template <class E>
std::string EnumToString(E value) {
  // The first entry with the value wins, so if two members shared a value, the earlier name would
  // be printed. Quality has no member 7, so that value prints as "7".
  for (const auto& member : EnumInfo<E>::kMembers)
    if (member.value == value) return std::string(member.name);
  return std::to_string(static_cast<int>(value));
}

// A table cell naming a member: its decimal value, or its name after trimming blanks and ignoring
// case. Absent, with `error` set, when the cell is empty or matches no member.
template <class E>
std::optional<E> ParseEnum(std::string_view cell, std::string& error) {
  // Only a cell without characters stops here; one made of blanks goes on to the lookups.
  if (cell.empty()) {
    error = "enum stringValue can not empty or null";
    return std::nullopt;
  }
  // A cell that reads as an integer is matched by value only and is not tried as a name. The table
  // is searched instead of casting the number, so a value without a member is refused: for
  // Quality, "4" gives S and "9" falls through to the error.
  if (auto number = eng::num::ParseInt(cell)) {
    for (const auto& member : EnumInfo<E>::kMembers)
      if (static_cast<int>(member.value) == *number) return member.value;
  } else {
    // For Quality, " b " is cut to "b" and matches B.
    std::string_view trimmed = eng::num::Trim(cell);
    for (const auto& member : EnumInfo<E>::kMembers)
      if (eng::text::EqualsIgnoreCase(member.name, trimmed)) return member.value;
  }
  // Reached when neither search found a member; after a success `error` is left as the caller
  // passed it.
  error = "EnumStringValue :" + std::string(cell) + " is can not parse to " + std::string(EnumInfo<E>::kName);
  return std::nullopt;
}

}  // namespace ashgrave
