// The battle form in the real game, drawn offscreen, for a new player sent into level 1: items are
// dragged into the backpack, the start button starts the wave, the bar of placed items fires at the
// monsters and their damage numbers show; the pause button, the speed button and the forced x4 are
// pressed and watched. Frames are saved beside this binary as form-<language>-*.png.

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Label.h"
#include "engine/Random.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Transform.h"
#include "framework/BaseComponent.h"
#include "framework/DataNodeComponent.h"
#include "game/GameBootFixture.h"
#include "game/backpack/CommonItem.h"
#include "game/backpack/GameKnapsack.h"
#include "game/backpack/GameKnapsackSlot.h"
#include "game/battle/DataNodeKeys.h"
#include "game/battle/GameBase.h"
#include "game/battle/LevelSceneManager.h"
#include "game/battle/PopupManager.h"
#include "game/battle_ui/AbilityFrame.h"
#include "game/battle_ui/EquippedItem.h"
#include "game/battle_ui/EquippedItemBar.h"
#include "game/battle_ui/GameForm.h"
#include "game/battle_ui/PauseForm.h"
#include "game/battle_ui/StatisticsPanel.h"
#include "game/battle_ui/UpgradeForm.h"
#include "game/progress/GameProgressData.h"
#include "game/progress/PersistentDataComponent.h"
#include "game/shell/GameEntry.h"
#include "game/shell/procedures/ProcedureGame.h"
#include "game/ui_base/UIExtension.h"

namespace ashgrave {
namespace {

constexpr int kKnife = 1001, kShuriken = 1003, kWristband = 1006;

class GameFormDrive : public testing_boot::GameBootFixture, public ::testing::WithParamInterface<fw::Language> {
 protected:
  void Shot(const std::string& name) { SaveFrame("form-" + language_ + "-" + name); }
  GameForm* Form() { return UIExtension::GetUIForm<GameForm>(EnumUIForm::GameForm); }
  GameKnapsack* Knapsack() { return Form() ? Form()->HostedKnapsack() : nullptr; }
  bool BattleShown() {
    GameBase* game = ProcedureGame::CurrentGame();
    return game && game->GetState() == GameStates::Running && Form() && Form()->AssetsLoaded() && Knapsack() &&
           !UIExtension::HasLoadingForm();
  }
  eng::Vector2 PixelOfWorld(eng::Vector2 world) { return Knapsack()->WorldToScreen(world); }
  // Drags an idle item by its box centre so that its anchor lands on the cell.
  void DragItem(Item* item, Int2 anchor) { DragItemToCell(*Knapsack(), *item, anchor); }
  CommonItem* Idle(int itemId) {
    for (Item* item : Knapsack()->IdleItems())
      if (auto* c = dynamic_cast<CommonItem*>(item); c && c->ItemId() == itemId) return c;
    return nullptr;
  }
  int ActiveNumbers() {
    int n = 0;
    if (PopupManager* popups = PopupManager::I())
      for (const auto& p : popups->Popups())
        if (p && p->Active) ++n;
    return n;
  }
  // Long stretches of game time without drawing every frame; a level-up choice on the way takes its
  // first card.
  void RunUndrawn(const std::function<bool()>& done, int limit) {
    engine_->RemoveService(&*renderer_);
    for (int i = 0; i < limit && !done(); ++i) {
      Tick();
      if (done()) break;
      UpgradeForm* upgrade = UIExtension::GetUIForm<UpgradeForm>(EnumUIForm::UpgradeForm);
      if (upgrade && upgrade->AssetsLoaded() && !upgrade->Frames().empty() && upgrade->Frames()[0]) {
        Tick(40);  // the cards grow in before they take a touch
        Click(upgrade->Frames()[0]->gameObject(), 1);
      }
    }
    engine_->AddService(eng::FramePhase::Draw, 0, &*renderer_);
  }
  static std::string Text(const eng::Button* button) {
    const eng::Transform* t = button ? button->transform()->Find("Text") : nullptr;
    const eng::Label* label = t ? t->gameObject()->GetComponent<eng::Label>() : nullptr;
    return label ? label->text() : "<none>";
  }

  std::string language_;
  eng::SeededRandom seeded_{20261228};
};

TEST_P(GameFormDrive, ItemsPlacedInTheBackpackFireDuringTheWaveWithTheFormsControls) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  language_ = GetParam() == fw::Language::English ? "en" : "zh";
  BootGame(GetParam(), {}, "ashgrave-form", &seeded_);
  ASSERT_TRUE(RunUntil([this] { return BattleShown(); }, 1200)) << "the first battle never showed";
  Tick(60);
  GameBase& game = *ProcedureGame::CurrentGame();
  GameForm& form = *Form();
  EXPECT_TRUE(form.InBackpackPhase());

  // Three items into the grid by touch.
  game.SetItems({{kKnife, 1}, {kShuriken, 1}, {kWristband, 1}});
  Tick(30);
  // Each offer is dragged onto the active cells in turn until one takes it.
  for (int id : {kKnife, kShuriken, kWristband}) {
    const size_t before = Knapsack()->EquippedItems().size();
    for (Int2 cell : Knapsack()->GetActiveSlots()) {
      CommonItem* item = Idle(id);
      if (!item || Knapsack()->EquippedItems().size() > before) break;
      if (Knapsack()->SlotAt(cell)->CurrentItem()) continue;
      DragItem(item, cell);
    }
  }
  Tick(30);
  Shot("1-backpack");
  ASSERT_EQ(Knapsack()->EquippedItems().size(), 3u) << "the three offers were dragged into the grid";

  // The wave: the bar shows one firing cell per placed item, and the hits show their numbers.
  Click(form.StartButton(), 30);
  ASSERT_FALSE(form.InBackpackPhase());
  EquippedItemBar* bar = form.ItemBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->gameObject()->activeInHierarchy());
  EXPECT_EQ(bar->CurrentItems().size(), 3u);
  // The damage shares open over the field and fill as the hits come.
  Click(form.StatisticsButton(), 10);
  ASSERT_NE(form.Statistics(), nullptr);
  EXPECT_TRUE(form.Statistics()->IsShown());
  const bool hit = RunUntil([&] { return ActiveNumbers() >= 2 && !form.Statistics()->ActiveItems().empty(); }, 60 * 20);
  EXPECT_TRUE(hit) << "the placed items hit monsters within 20 s";
  // A number draws only under a canvas, and it must draw where the battle camera shows its point.
  const eng::Camera* camera = LevelSceneManager::I()->gameCamera.Get();
  ASSERT_NE(camera, nullptr);
  for (const auto& p : PopupManager::I()->Popups()) {
    if (!p || !p->Active) continue;
    const eng::Canvas* canvas = p->gameObject()->GetComponentInParent<eng::Canvas>();
    ASSERT_NE(canvas, nullptr) << "a damage number outside every canvas is never drawn";
    const eng::Vector3 at = p->transform()->position();
    const eng::Vector2 drawn = canvas->WorldToScreen(at.xy());
    const eng::Vector3 field = camera->WorldToScreenPoint(at);
    EXPECT_NEAR(drawn.x, field.x, 2);
    EXPECT_NEAR(drawn.y, field.y, 2);
  }
  Tick(10);
  Shot("2-wave");

  // Pausing waits for its tutorial.
  Click(form.PauseButton(), 20);
  EXPECT_FALSE(UIExtension::HasUIForm(EnumUIForm::PauseForm)) << "the pause form waits for its tutorial";
  GameEntry::PersistentData()->GetData<GameProgressData>()->CompletedPauseFormTutorial = true;
  Click(form.PauseButton(), 40);
  ASSERT_TRUE(UIExtension::HasUIForm(EnumUIForm::PauseForm));
  Tick(20);
  Shot("3-pause");
  UIExtension::CloseUIForm(EnumUIForm::PauseForm);
  Tick(20);
  EXPECT_EQ(GameEntry::Base()->GameSpeed(), 1.0f);

  // The wave's end: the chest opens where the last monster fell, then the backpack comes back.
  RunUndrawn([&] { return (form.Chest() && form.Chest()->gameObject()->activeSelf()) || form.InBackpackPhase(); },
             60 * 120);
  ASSERT_TRUE(form.Chest() && form.Chest()->gameObject()->activeSelf()) << "the round-end chest opened";
  EXPECT_EQ(form.Chest()->CurrentAnimationName(0), "box_open");
  Tick(20);
  Shot("4-round-end");
  RunUndrawn([&] { return form.InBackpackPhase() || game.GetState() != GameStates::Running; }, 60 * 20);
  ASSERT_TRUE(form.InBackpackPhase()) << "the wave ended with the hero standing";
  EXPECT_FALSE(bar->gameObject()->activeSelf()) << "the bar hides in the backpack phase";
  for (const EquippedItem* cell : bar->CurrentItems()) EXPECT_FALSE(cell->Activity());

  // The next wave: a minute into it x4 is forced; the speed button then only stores the choice,
  // which comes back with the next backpack phase.
  Tick(60);  // the panels slide into place
  EXPECT_FALSE(UIExtension::HasUIForm(EnumUIForm::UpgradeForm));

  // The refresh button: the battle's free refresh first, then (coins short of the price) the coins
  // by video, and once that is spent a toast that changes nothing.
  namespace keys = Constant::DataNode;
  const int coins = game.SliverCoin();
  ASSERT_LT(coins, game.GetRefreshCoinPrice());
  if (game.GetBlackboardBool(keys::CanFreeRefresh)) {
    Click(form.RefreshButton(), 20);
    EXPECT_FALSE(game.GetBlackboardBool(keys::CanFreeRefresh));
    EXPECT_EQ(game.SliverCoin(), coins) << "a free refresh costs nothing";
  }
  ASSERT_TRUE(game.GetBlackboardBool(keys::CanGetCoin));
  Click(form.RefreshButton(), 30);
  EXPECT_TRUE(UIExtension::HasUIForm(EnumUIForm::GetCurrencyForm)) << "coins by video are offered";
  UIExtension::CloseUIForm(EnumUIForm::GetCurrencyForm);
  Tick(20);
  GameEntry::DataNode()->SetData(keys::CanGetCoin, fw::Variable(false));
  Click(form.RefreshButton(), 30);
  EXPECT_FALSE(UIExtension::HasUIForm(EnumUIForm::GetCurrencyForm));
  EXPECT_EQ(game.SliverCoin(), coins) << "the toast leaves the coins as they were";
  EXPECT_FALSE(game.GetBlackboardBool(keys::CanFreeRefresh));
  Click(form.StartButton(), 30);
  ASSERT_FALSE(form.InBackpackPhase());
  // A boss banner asked for while one shows is ignored: the first request's time holds.
  form.ShowBossTitle(1.0f);
  Tick(30);
  EXPECT_TRUE(form.BossTitleShowing());
  form.ShowBossTitle(10.0f);
  Tick(40);
  EXPECT_FALSE(form.BossTitleShowing()) << "hidden after the first request's second";
  form.Step(61, 0);
  EXPECT_EQ(GameEntry::Base()->GameSpeed(), 4.0f);
  Tick(24);
  EXPECT_TRUE(form.SpeedUpBanner() && form.SpeedUpBanner()->activeSelf());
  Shot("5-speed-up");
  Click(form.TimeScaleButton(), 10);
  EXPECT_EQ(GameEntry::Base()->GameSpeed(), 4.0f);
  EXPECT_EQ(Text(form.TimeScaleButton()), "X2");
  RunUndrawn([&] { return form.InBackpackPhase() || game.GetState() != GameStates::Running; }, 60 * 120);
  ASSERT_TRUE(form.InBackpackPhase()) << "the second wave ended with the hero standing";
  EXPECT_EQ(GameEntry::Base()->GameSpeed(), 2.0f);
}

INSTANTIATE_TEST_SUITE_P(Languages, GameFormDrive,
                         ::testing::Values(fw::Language::English, fw::Language::ChineseSimplified),
                         [](const auto& info) {
                           return info.param == fw::Language::English ? std::string("English") : std::string("Chinese");
                         });

}  // namespace
}  // namespace ashgrave
