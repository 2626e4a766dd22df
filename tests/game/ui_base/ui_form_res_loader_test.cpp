/*
 * Runs the form loader against a real resource component that reads small text files from a
 * temporary directory, so answers arrive through engine ticks. Orders are queued first, BeginLoad
 * arms the batch with an id and a callback, and the loader's next OnUpdate sends the requests. A
 * tick answers them and the OnUpdate after the last answer reports the batch, which is why tests
 * usually need two frames. Completed ids gather in one shared vector, and a log capture holds the
 * messages for failed loads and lookups.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "framework/ResourceComponent.h"
#include "framework/ServiceOrder.h"
#include "game/ui_base/UIFormResLoader.h"

namespace ashgrave {
namespace {

namespace fs = std::filesystem;
using eng::LogLevel;

// The .txt files do not load as this type, so asking for it makes a load or a lookup fail on the
// type alone.
struct FormSprite final : fw::Asset {
  using fw::Asset::Asset;
};

const std::string kA = "Assets/GameMain/Sprites/UI/a.txt";
const std::string kB = "Assets/GameMain/Sprites/UI/b.txt";
const std::string kC = "Assets/GameMain/Sprites/UI/c.txt";
// SetUp does not write this file, so a request for it is answered with a failure.
const std::string kMissing = "Assets/GameMain/Sprites/UI/missing.txt";

class UIFormResLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "ashgrave-form-loader-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable buffer, and pattern holds the real
    // directory name only after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    resources_.SetContentRoot(root_);
    engine_.AddService(eng::FramePhase::Services, fw::ServiceOrder::Resource, &resources_);
    // Each file holds its own letter: "a.txt" is five characters, so the character at size - 5 is
    // the "a".
    for (const auto& path : {kA, kB, kC}) Put(path, path.substr(path.size() - 5, 1));
    loader_ = std::make_unique<UIFormResLoader>(resources_);
  }
  void TearDown() override {
    // Fields die in reverse order, so without this reset completions_ would go before the loader
    // whose callbacks write to it.
    loader_.reset();
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  void Put(const std::string& path, const std::string& content) {
    const fs::path file = root_ / path;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
  }
  // A frame as the form sees it: the resource answers, then the form's update.
  void Frame() {
    engine_.Tick(1.0f / 60.0f);
    loader_->OnUpdate();
  }
  UIFormResLoader::CompleteCallback Record() {
    return [this](int serialId) { completions_.push_back(serialId); };
  }
  std::string TextOf(const std::string& path) {
    auto asset = loader_->GetAsset(path);
    return asset ? std::string(asset->Text()) : "<none>";
  }

  fs::path root_;
  // The engine keeps a pointer to this clock, so the clock is declared first and destroyed after
  // it.
  eng::ManualClock clock_;
  eng::Engine engine_{&clock_};
  fw::ResourceComponent resources_;
  std::unique_ptr<UIFormResLoader> loader_;
  std::vector<int> completions_;
  eng::LogCapture log_;
};

TEST_F(UIFormResLoaderTest, ABatchWithAFailingPathCompletesOnceAfterItsLastAnswer) {
  // One answer per tick spreads the three requests over three frames, which makes the state before
  // the last answer visible.
  resources_.SetLoadsPerFrame(1);
  loader_->AddAssetLoadOrder(kA);
  loader_->AddAssetLoadOrder(kMissing);
  loader_->AddAssetLoadOrder(kB);
  loader_->BeginLoad(7, Record());
  EXPECT_EQ(resources_.PendingCount(), 0) << "the batch starts on the next update";

  loader_->OnUpdate();
  EXPECT_EQ(resources_.PendingCount(), 3);
  EXPECT_TRUE(loader_->Loading());
  Frame();
  Frame();
  EXPECT_TRUE(completions_.empty()) << "two of three answers are in";
  EXPECT_TRUE(log_.Has(LogLevel::Error, "无法加载资源：" + kMissing + ",错误信息："));
  Frame();
  EXPECT_EQ(completions_, std::vector<int>{7});
  EXPECT_FALSE(loader_->Loading());
  // One more frame after completion would add a second 7 if the batch were reported again.
  Frame();
  EXPECT_EQ(completions_, std::vector<int>{7});

  EXPECT_EQ(TextOf(kA), "a");
  EXPECT_EQ(TextOf(kB), "b");
  // Clearing first leaves only what the lookups below log themselves.
  log_.Clear();
  EXPECT_EQ(loader_->GetAsset(kMissing), nullptr);
  EXPECT_TRUE(log_.Has(LogLevel::Error, "未找到资源：" + kMissing));
}

TEST_F(UIFormResLoaderTest, ABatchWithNothingToLoadCompletesOnTheUpdateThatStartsIt) {
  // With no orders there is no answer to wait for, so one OnUpdate both starts and finishes the
  // batch.
  loader_->BeginLoad(3, Record());
  loader_->OnUpdate();
  EXPECT_EQ(completions_, std::vector<int>{3});
}

TEST_F(UIFormResLoaderTest, OrdersAreIgnoredWhileLoadingAndForPathsQueuedOrLoaded) {
  loader_->AddAssetLoadOrder(kA);
  // The third argument names the callback's owner. It keeps the second BeginLoad below from adding
  // the same callback again, which would give {1, 2, 2}.
  loader_->BeginLoad(1, Record(), this);
  Frame();
  Frame();
  ASSERT_EQ(completions_, std::vector<int>{1});

  loader_->AddAssetLoadOrder(kA);  // loaded
  loader_->AddAssetLoadOrder("");
  EXPECT_TRUE(log_.Has(LogLevel::Warning, "empty path"));
  loader_->AddAssetLoadOrder(UIFormResLoader::AssetOrders{{kB, {}}, {kC, {}}});
  loader_->AddAssetLoadOrder(kB);  // queued
  loader_->BeginLoad(2, Record(), this);
  loader_->OnUpdate();
  // Of the orders above, kA is loaded, the empty path is refused and the second kB is a duplicate,
  // which leaves kB and kC.
  EXPECT_EQ(resources_.PendingCount(), 2);
  loader_->AddAssetLoadOrder(kMissing);  // while loading
  Frame();
  EXPECT_EQ(completions_, (std::vector<int>{1, 2})) << "the owner's callback is listed once";

  // Arming again asks only for what is not loaded: the missing path never got into the queue.
  loader_->BeginLoad(3, Record(), this);
  loader_->OnUpdate();
  EXPECT_EQ(resources_.PendingCount(), 0);
  EXPECT_EQ(completions_, (std::vector<int>{1, 2, 3}));
}

TEST_F(UIFormResLoaderTest, AnAssetOfAnotherTypeCountsAsFailedAndIsNotFound) {
  loader_->AddAssetLoadOrder(kA, AssetType::Of<FormSprite>());
  loader_->AddAssetLoadOrder(kB);
  loader_->BeginLoad(1, Record());
  Frame();
  Frame();
  // A wrong type counts as an answer, so it cannot leave the batch waiting.
  EXPECT_EQ(completions_, std::vector<int>{1});
  EXPECT_TRUE(log_.Has(LogLevel::Error, "无法加载资源：" + kA));
  EXPECT_EQ(loader_->GetAsset(kA), nullptr);

  log_.Clear();
  EXPECT_NE(loader_->GetAsset(kB), nullptr);
  // The type is part of the lookup: the same loaded path is found without one and refused as
  // FormSprite.
  EXPECT_EQ(loader_->GetAsset<FormSprite>(kB), nullptr);
  EXPECT_TRUE(log_.Has(LogLevel::Error, "未找到资源：" + kB));
}

TEST_F(UIFormResLoaderTest, ResetKeepsTheAssetsAndReleaseAssetsUnloadsThem) {
  loader_->AddAssetLoadOrder(kA);
  loader_->BeginLoad(1, Record());
  Frame();
  Frame();
  std::vector<std::string> single;
  // A single load needs no BeginLoad and calls back during the next frame, independent of the
  // batch.
  loader_->LoadAsset(kB, [&](const fw::AssetPtr& asset) { single.push_back(std::string(asset->Text())); });
  Frame();
  ASSERT_EQ(single, std::vector<std::string>{"b"});

  loader_->Reset();
  EXPECT_EQ(TextOf(kA), "a");

  // New contents on disk tell a fresh read from a cached asset: "a2" and "b2" can only appear if
  // the old assets were really dropped.
  Put(kA, "a2");
  Put(kB, "b2");
  loader_->ReleaseAssets();
  EXPECT_EQ(TextOf(kA), "<none>");
  // Both the batch and the inner loader forgot theirs, and so did the resource service.
  loader_->AddAssetLoadOrder(kA);
  loader_->BeginLoad(2, Record());
  loader_->LoadAsset(kB, [&](const fw::AssetPtr& asset) { single.push_back(std::string(asset->Text())); });
  Frame();
  Frame();
  EXPECT_EQ(TextOf(kA), "a2");
  EXPECT_EQ(single, (std::vector<std::string>{"b", "b2"}));
}

TEST_F(UIFormResLoaderTest, ALoaderDestroyedWhileLoadingOrByItsCallbackIsNotCalledAgain) {
  loader_->AddAssetLoadOrder(kA);
  loader_->BeginLoad(1, Record());
  loader_->OnUpdate();
  bool single = false;
  loader_->LoadAsset(kB, [&](const fw::AssetPtr&) { single = true; });
  loader_.reset();
  // Destroying the loader withdraws both the batch request for kA and the single one for kB.
  EXPECT_EQ(resources_.PendingCount(), 0);
  // A plain tick, because Frame would call OnUpdate through the empty loader_.
  engine_.Tick(1.0f / 60.0f);
  EXPECT_TRUE(completions_.empty());
  EXPECT_FALSE(single);

  // A form destroyed by its own completion: the other callbacks still run.
  loader_ = std::make_unique<UIFormResLoader>(resources_);
  loader_->AddAssetLoadOrder(kA);
  // This callback deletes the loader from inside its own OnUpdate. The second callback must still
  // run, so the walk over the callbacks cannot depend on the loader's fields.
  loader_->BeginLoad(2, [this](int) { loader_.reset(); });
  loader_->BeginLoad(2, Record());
  loader_->OnUpdate();
  engine_.Tick(1.0f / 60.0f);
  loader_->OnUpdate();
  EXPECT_EQ(loader_, nullptr);
  EXPECT_EQ(completions_, std::vector<int>{2});
}

}  // namespace
}  // namespace ashgrave
