// The loadout's explicit layouts and its pure rules: equipped places, new equipment by set
// difference, scrolling an opened card into view.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "game/menus/backpack/CustomLayoutGroup.h"
#include "game/menus/backpack/MainFormBackpackPanel.h"

namespace ashgrave {
namespace {

class LayoutTest : public ::testing::Test {
 protected:
  eng::GameObject* Group(int children, float childHeight = 50) {
    eng::GameObject* root = engine.GetScene().CreateObject("Group", nullptr, true);
    for (int i = 0; i < children; ++i) {
      eng::GameObject* child = engine.GetScene().CreateObject("Child" + std::to_string(i), root, true);
      child->rectTransform()->set_sizeDelta({80, childHeight + static_cast<float>(i) * 10});
    }
    return root;
  }
  eng::RectTransform* Child(eng::GameObject* root, int i) {
    return root->transform()->GetChild(i)->gameObject()->rectTransform();
  }
  eng::Engine engine;
};

TEST_F(LayoutTest, AGridPlacesActiveChildrenRowByRowAndSizesToFullColumns) {
  eng::GameObject* root = Group(8);
  // An inactive child takes no cell and keeps its place.
  Child(root, 2)->gameObject()->SetActive(false);
  Child(root, 2)->set_anchoredPosition({-999, -999});
  auto* grid = root->AddComponent<CustomGridLayoutGroup>();
  grid->cellSize = {100, 200};
  grid->spacing = {10, 20};
  grid->rawItemCount = 5;
  grid->padding = {1, 2, 3, 4};
  grid->UpdateLayout();
  const eng::Rect r = root->rectTransform()->rect();
  // 7 active children in 5 columns: 2 rows; the width is always the full column count.
  EXPECT_FLOAT_EQ(r.width, 5 * 100 + 1 + 2 + 4 * 10);
  EXPECT_FLOAT_EQ(r.height, 2 * 200 + 3 + 4 + 1 * 20);
  EXPECT_EQ(Child(root, 2)->anchoredPosition(), (eng::Vector2{-999, -999}));
  struct Case {
    int child;
    eng::Vector2 position;
  };
  const Case cases[] = {
      {0, {1 + 50, -(3 + 100)}},
      {1, {1 + 150 + 10, -(3 + 100)}},
      {3, {1 + 250 + 20, -(3 + 100)}},  // the third active child, in column 2
      {6, {1 + 50, -(3 + 300 + 20)}},   // the sixth active child starts row 1
      {7, {1 + 150 + 10, -(3 + 300 + 20)}},
  };
  for (const Case& c : cases) {
    eng::RectTransform* child = Child(root, c.child);
    EXPECT_EQ(child->anchorMin(), (eng::Vector2{0, 1})) << c.child;
    EXPECT_EQ(child->anchorMax(), (eng::Vector2{0, 1})) << c.child;
    EXPECT_FLOAT_EQ(child->anchoredPosition().x, c.position.x) << c.child;
    EXPECT_FLOAT_EQ(child->anchoredPosition().y, c.position.y) << c.child;
  }
}

TEST_F(LayoutTest, AnEmptyGridHasNoSize) {
  eng::GameObject* root = Group(2);
  Child(root, 0)->gameObject()->SetActive(false);
  Child(root, 1)->gameObject()->SetActive(false);
  auto* grid = root->AddComponent<CustomGridLayoutGroup>();
  grid->padding = {5, 5, 5, 5};
  grid->UpdateLayout();
  EXPECT_FLOAT_EQ(root->rectTransform()->rect().width, 0);
  EXPECT_FLOAT_EQ(root->rectTransform()->rect().height, 0);
}

TEST_F(LayoutTest, AVerticalGroupStacksByEachChildsHeightAndKeepsX) {
  eng::GameObject* root = Group(3);  // heights 50, 60, 70
  Child(root, 1)->gameObject()->SetActive(false);
  Child(root, 2)->set_localPosition({33, 0, 0});
  auto* vertical = root->AddComponent<CustomVerticalLayoutGroup>();
  vertical->spacing = 8;
  vertical->padding = {0, 0, 10, 4};
  vertical->UpdateLayout();
  EXPECT_FLOAT_EQ(Child(root, 0)->localPosition().y, -25 - 10);
  EXPECT_FLOAT_EQ(Child(root, 2)->localPosition().y, -35 - (10 + 50 + 8));
  EXPECT_FLOAT_EQ(Child(root, 2)->localPosition().x, 33);
  EXPECT_FLOAT_EQ(root->rectTransform()->rect().height, 10 + 50 + 8 + 70 + 8 + 4 - 8);
}

TEST(LoadoutRulesTest, NewEquipmentIsTheUnlockedItemsNotYetAnnounced) {
  struct Case {
    std::vector<int> unlocked, reminded, fresh;
  };
  const Case cases[] = {
      {{1001, 1002}, {1001, 1002}, {}},
      {{1001, 1002, 1005}, {1001}, {1002, 1005}},
      // As many reminded as unlocked, but one of them is no longer unlocked: the new one still shows.
      {{1001, 1003}, {1001, 1009}, {1003}},
      {{1003, 1001}, {}, {1003, 1001}},
  };
  for (const Case& c : cases) EXPECT_EQ(MainFormBackpackPanel::NewEquipment(c.unlocked, c.reminded), c.fresh);
}

TEST(LoadoutRulesTest, AnOpenedCardScrollsIntoTheViewOnlyWhenItSticksOut) {
  // A view 1000 high centred at 0: its top is 500, its bottom -500; an open card spans its centre
  // + 170 down to its centre - 300.
  struct Case {
    float cardY, expected;
  };
  const Case cases[] = {
      {0, 40},      // inside: stays
      {-300, 140},  // bottom at -600: up by 100
      {400, -30},   // top at 570: down by 70
      {330, 40},    // top exactly at the view top: stays
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(MainFormBackpackPanel::VisibleContentY(0, 1000, c.cardY, 40), c.expected) << c.cardY;
}

}  // namespace
}  // namespace ashgrave
