// The publisher's scene behaviours: the exit-button marker builds from a template, and the sample
// entry object keeps one instance, outlives scene loads and answers the bridge's events.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "SdkFixture.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "sdk/ExitBtnChecker.h"
#include "sdk/FirstIn.h"
#include "sdk/PellSDKManager.h"
#include "sdk/PellSdk.h"
#include "sdk/QuorloSdk.h"

namespace quorlo::testing {
namespace {

class SceneBehavioursTest : public SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    RegisterSceneBehaviours();
    UseChannel(AppChannel::Pell);
    manager = dynamic_cast<PellSdk*>(QuorloSdk::Instance().Sdk())->Manager();
    ASSERT_NE(manager, nullptr);
  }
  eng::GameObject* Build(const char* text) { return eng::Instantiate(engine.GetScene(), nlohmann::json::parse(text)); }
  eng::Engine engine;
  PellSDKManager* manager = nullptr;
};

TEST_F(SceneBehavioursTest, TheExitButtonMarkerBuildsFromATemplate) {
  eng::GameObject* button = Build(R"({"name": "ExitButton", "components": [{"type": "Quorlo.ExitBtnChecker"}]})");
  ASSERT_NE(button, nullptr);
  EXPECT_NE(button->GetComponent<ExitBtnChecker>(), nullptr);
}

TEST_F(SceneBehavioursTest, TheFirstEntryObjectStaysAloneAndAnswersTheBridge) {
  eng::GameObject* scene = Build(R"({"name": "Scene", "children": [
      {"name": "Entry", "components": [{"type": "Quorlo.FirstIn"}]}]})");
  engine.Tick(1.0f / 60);
  FirstIn* first = FirstIn::Instance();
  ASSERT_NE(first, nullptr);
  // Out from under its scene, kept across scene loads.
  EXPECT_EQ(first->transform()->parent(), nullptr);
  EXPECT_TRUE(first->gameObject()->keepAcrossSceneLoads());
  // Nobody is logged in yet: the splash is asked for.
  EXPECT_EQ(host.Messages(11).size(), 1u);

  Build(R"({"name": "Entry2", "components": [{"type": "Quorlo.FirstIn"}]})");
  engine.Tick(1.0f / 60);
  engine.Tick(1.0f / 60);
  EXPECT_EQ(FirstIn::Instance(), first);
  EXPECT_EQ(engine.GetScene().Find("Entry2"), nullptr) << "a second one destroys itself";

  // Its answers to the bridge's events.
  host.SendMessage(2);
  EXPECT_TRUE(log.Has("登录成功,进入游戏..."));
  ASSERT_EQ(host.Messages(39).size(), 1u);
  EXPECT_NE(host.Messages(39)[0].text.find("宇宙无敌超级厉害帮"), std::string::npos);
  host.SendMessage(3);
  EXPECT_EQ(log.Count(SdkLogLevel::Error, "登录失败！"), 1);
  engine.GetScene().Destroy(scene);
  engine.GetScene().Destroy(first->gameObject());
  engine.Tick(1.0f / 60);
  EXPECT_EQ(FirstIn::Instance(), nullptr);
}

TEST_F(SceneBehavioursTest, TheBackKeyAsksTheHostToExitAndTheBridgeQuitsWhenItGoes) {
  Frame(0.016, 0.016);
  EXPECT_TRUE(host.Messages(8).empty());
  device.backKeyDown = true;
  Frame(0.016, 0.016);
  EXPECT_EQ(host.Messages(8).size(), 1u);
  Frame(0.016, 0.016);
  EXPECT_EQ(host.Messages(8).size(), 2u) << "every frame it is down";
  device.backKeyDown = false;
  Frame(0.016, 0.016);
  EXPECT_EQ(host.Messages(8).size(), 2u);
  device.quits = 0;
  QuorloSdk::SetInstanceNull();
  EXPECT_EQ(device.quits, 1);
  // Nothing of the gone bridge runs any more.
  device.backKeyDown = true;
  Frame(0.016, 0.016);
  EXPECT_EQ(host.Messages(8).size(), 2u);
}

}  // namespace
}  // namespace quorlo::testing
