#pragma once
// The hero's hit points when an unfinished battle was saved.

namespace ashgrave {

struct PlayerHpStats {
  int CurrentHp = 0;
  int BaseHpMax = 0;
  int BaseInjury = 0;
  int PlayerInjury = 0;

  template <class Self, class V>
  static void VisitFields(Self& self, V&& visit) {
    visit("CurrentHp", self.CurrentHp);
    visit("BaseHpMax", self.BaseHpMax);
    visit("BaseInjury", self.BaseInjury);
    visit("PlayerInjury", self.PlayerInjury);
  }

  friend bool operator==(const PlayerHpStats&, const PlayerHpStats&) = default;
};

}  // namespace ashgrave
