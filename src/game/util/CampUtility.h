#pragma once
// Relations between camps. Nothing in the game asks them yet.

namespace ashgrave {

enum class CampTypes { Unknown = 0, Player = 1, Enemy = 2, Neutral = 3 };
enum class RelationTypes { Unknown = 0, Friendly = 2, Hostile = 4, Neutral = 8, All = 14 };

struct CampUtility {
  // The relation of an unordered pair of camps; Unknown for any pair with an unknown camp.
  static constexpr RelationTypes GetRelation(CampTypes a, CampTypes b) {
    if (static_cast<int>(a) > static_cast<int>(b)) return GetRelation(b, a);
    if (a == CampTypes::Player && b == CampTypes::Player) return RelationTypes::Friendly;
    if (a == CampTypes::Player && b == CampTypes::Enemy) return RelationTypes::Hostile;
    if (a == CampTypes::Player && b == CampTypes::Neutral) return RelationTypes::Neutral;
    if (a == CampTypes::Enemy && b == CampTypes::Enemy) return RelationTypes::Friendly;
    if (a == CampTypes::Enemy && b == CampTypes::Neutral) return RelationTypes::Neutral;
    if (a == CampTypes::Neutral && b == CampTypes::Neutral) return RelationTypes::Neutral;
    return RelationTypes::Unknown;
  }
  // True when the two share a bit.
  static constexpr bool Contain(RelationTypes relation, RelationTypes target) {
    return (static_cast<int>(relation) & static_cast<int>(target)) != 0;
  }
};

}  // namespace ashgrave
