// The battle's pooled effects: damage numbers, the merge and upgrade particles and flying coins,
// built from their shipped templates.

#include <gtest/gtest.h>

#include "FieldFixture.h"
#include "engine/GameObject.h"
#include "engine/Label.h"
#include "engine/ParticleSystem.h"
#include "engine/Transform.h"
#include "engine/TweenManager.h"
#include "framework/ServiceOrder.h"
#include "framework/ResourceComponent.h"
#include "game/battle/EffectManager.h"
#include "game/battle/FlyItemAnimation.h"
#include "game/battle/PopupManager.h"
#include "game/ui_base/AssetUtility.h"

namespace ashgrave::testing_field {
namespace {

class BattleEffectsTest : public FieldFixture {
 protected:
  // The numbers and coins move by tweens, which advance only while this service is ticked with the
  // engine.
  BattleEffectsTest() { engine_.AddService(eng::FramePhase::Services, fw::ServiceOrder::Tween, &tweens_); }
  // The tween manager belongs to this class and is destroyed before the engine in the base, so the
  // engine has to let go of it first.
  ~BattleEffectsTest() override { engine_.RemoveService(&tweens_); }
  std::shared_ptr<const nlohmann::json> Template(const std::string& path) {
    const fw::AssetPtr asset = framework_->Resource().LoadAssetNow(path);
    EXPECT_TRUE(asset && asset->JsonShared()) << path;
    return asset ? asset->JsonShared() : nullptr;
  }
  eng::TweenManager tweens_;
  int ActiveNumbers(const PopupManager& popups) {
    int n = 0;
    // Entries stay in the pool after they fade, so its size says how many were ever built and only
    // the active flag says how many are showing.
    for (const auto& p : popups.Popups()) n += p && p->Active ? 1 : 0;
    return n;
  }
};

TEST_F(BattleEffectsTest, NumbersArePooledAndOneStillFadingIsNotReused) {
  auto* popups = engine_.GetScene().CreateObject("Popups")->AddComponent<PopupManager>();
  popups->SpawnDamage({0, 0}, 5, false);
  EXPECT_TRUE(popups->Popups().empty()) << "no template, no numbers";
  popups->SetTemplate(Template(AssetUtility::GetTemplateAsset("NumberPopup")));

  popups->SpawnDamage({0, 0}, 12, false);
  popups->SpawnDamage({1, 0}, 30, true);
  ASSERT_EQ(popups->Popups().size(), 2u);
  EXPECT_EQ(ActiveNumbers(*popups), 2);
  const NumberPopup& critical = *popups->Popups()[1];
  // The damage is passed as a positive number and shown with a minus sign.
  EXPECT_EQ(critical.text->text(), "-30");
  EXPECT_EQ(critical.text->fontSize(), 75);
  EXPECT_TRUE(critical.icon->activeSelf());
  EXPECT_FALSE(popups->Popups()[0]->icon->activeSelf());

  Step(30);  // half way: both still fading
  popups->SpawnDamage({0, 0}, 1, false);
  // Half a second in, neither of the first two is free, so the pool has to grow to three.
  EXPECT_EQ(popups->Popups().size(), 3u);
  // Another 1.5 s lets all three finish, the last one included.
  Step(90);
  EXPECT_EQ(ActiveNumbers(*popups), 0);
  popups->SpawnDamage({0, 0}, 2, false);
  EXPECT_EQ(popups->Popups().size(), 3u) << "a free number is reused";
}

TEST_F(BattleEffectsTest, TheUpgradeParticleRestartsAtTheSecondPosition) {
  auto* effects = engine_.GetScene().CreateObject("Effects")->AddComponent<EffectManager>();
  effects->PlayMergeParticle({1, 1});  // nothing loaded yet: silent
  effects->PreloadAssets();
  // Preloading finishes over later frames, so both particles are awaited before either is used.
  ASSERT_TRUE(StepUntil([&] { return effects->UpgradeParticle() && effects->MergeParticle(); }, 30));
  eng::ParticleSystem* particle = effects->UpgradeParticle();
  EXPECT_FALSE(particle->gameObject()->activeInHierarchy());
  effects->PlayUpgradeParticle({1, 2});
  effects->PlayUpgradeParticle({-3, 4});
  // A second play moves the one shared particle instead of building another, so the first position
  // is lost.
  EXPECT_EQ(effects->UpgradeParticle(), particle);
  EXPECT_TRUE(particle->gameObject()->activeInHierarchy());
  const eng::Vector3 at = particle->transform()->position();
  EXPECT_FLOAT_EQ(at.x, -3);
  EXPECT_FLOAT_EQ(at.y, 4);
}

TEST_F(BattleEffectsTest, FlyingCoinsArePooledAndReturnAfterTheirFlight) {
  auto* effects = engine_.GetScene().CreateObject("Effects")->AddComponent<EffectManager>();
  effects->PreloadAssets();
  FlyItemAnimation& fly = *effects->flyItemAnimation;
  Step(5);
  effects->PlayGoldenCoin({0, 0}, {3, 3}, 0, 1);
  Step(5);
  // The third argument is the number of coins, and zero builds none.
  EXPECT_TRUE(fly.ItemsCache().empty());
  effects->PlayGoldenCoin({0, 0}, {3, 3}, 3, 1);
  ASSERT_TRUE(StepUntil([&] { return fly.ItemsCache().size() == 3; }, 30));
  // At most 0.05 + 0.7 + 0.8 s of unscaled time.
  Step(100);
  for (const auto& item : fly.ItemsCache()) EXPECT_FALSE(item->gameObject()->activeSelf());
  effects->PlayGoldenCoin({0, 0}, {3, 3}, 2, 1);
  Step(5);
  // Two of the three resting coins fly again, so the cache does not grow to five.
  EXPECT_EQ(fly.ItemsCache().size(), 3u);
}

}  // namespace
}  // namespace ashgrave::testing_field
