/*
 * Checks how the ability centre keeps its float parameters: one plain value for each name, plus
 * values for an item that are keyed apart for its own bonus and for the one its neighbours get.
 */
#include <gtest/gtest.h>

#include "game/battle/abilities/AbilityCenter.h"
#include "game/battle/abilities/Constant.h"

namespace ashgrave {
namespace {

namespace C = Constant::Ability;

TEST(AbilityParams, UnwrittenReadsZeroAndItemKeysSeparateOwnFromNeighbourBonus) {
  AbilityCenter centre;
  EXPECT_EQ(centre.GetParam(C::ParamDamageUp), 0.0f);
  centre.AddParam(C::ParamDamageUp, 0.25f);
  centre.AddParam(C::ParamDamageUp, 1009, 0.5f, true);
  centre.AddParam(C::ParamDamageUp, 1005, 0.125f, false);
  struct Case {
    int item;
    bool withBase, self;
    float expected;
  };
  // The plain 0.25 joins in only when both flags are true: 1009 gives 0.25 + 0.5 = 0.75, but 1005
  // asked for the neighbour bonus gives just 0.125.
  for (const Case& c : {Case{1009, true, true, 0.75f}, Case{1009, false, true, 0.5f}, Case{1009, true, false, 0.0f},
                        Case{1005, true, false, 0.125f}, Case{1005, true, true, 0.25f}})
    EXPECT_FLOAT_EQ(centre.GetParam(C::ParamDamageUp, c.item, c.withBase, c.self), c.expected)
        << c.item << " base " << c.withBase << " self " << c.self;
  EXPECT_EQ(AbilityCenter::ItemKey(C::ParamDamageUp, 1005, false), "ParamDamageUp1005surround");
  centre.MinusParam(C::ParamDamageUp, 0.25f);
  EXPECT_FLOAT_EQ(centre.GetParam(C::ParamDamageUp), 0.0f);
  centre.Clear();
  EXPECT_EQ(centre.GetParam(C::ParamDamageUp, 1009, false, true), 0.0f);
}

}  // namespace
}  // namespace ashgrave
