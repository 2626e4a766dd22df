/*
 * Runs a ResourcesLoader against a real resource service that reads small files from a temporary
 * directory, and checks which callbacks run, in what order, and what stays cached. A request for
 * an uncached path only joins a queue; the engine tick in Frame() lets the service finish the load
 * and the callbacks run. Tests therefore look at pending state before the tick and at the shared
 * journal_ after it. Since Record() appends one entry per call, comparing journal_ as a list
 * checks order, missing calls and extra calls together.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "framework/ReferencePool.h"
#include "framework/ResourceComponent.h"
#include "framework/ServiceOrder.h"
#include "game/ui_base/ResourcesLoader.h"

namespace ashgrave {
namespace {

namespace fs = std::filesystem;
using eng::LogLevel;

// A later kind of asset, made by a decoder.
struct TestSprite final : fw::Asset {
  using fw::Asset::Asset;
};

const std::string kText = "Assets/GameMain/DataFiles/a.txt";
const std::string kOther = "Assets/GameMain/DataFiles/b.txt";
// SetUp writes no file here, so a load fails until a test puts one there.
const std::string kMissing = "Assets/GameMain/DataFiles/missing.txt";
const std::string kSprite = "Assets/GameMain/Sprites/Item/item_sword.png";

class ResourcesLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "ashgrave-loader-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so pattern holds the real directory name only after
    // this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    resources_.SetContentRoot(root_);
    engine_.AddService(eng::FramePhase::Services, fw::ServiceOrder::Resource, &resources_);
    Put(kText, "A");
    Put(kOther, "B");
  }
  void TearDown() override {
    // The error_code overload keeps a failed cleanup from throwing out of TearDown.
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  // Replaces the content of an existing file, which lets a test tell a fresh read from a cached
  // one. The temporary stream closes at the end of its statement, so the bytes are written before
  // the next Frame().
  void Put(const std::string& path, const std::string& content) {
    const fs::path file = root_ / path;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
  }
  void Frame() { engine_.Tick(1.0f / 60.0f); }
  // Writes "name:text of the asset" into the journal.
  ResourcesLoader::Callback<fw::Asset> Record(std::string name) {
    // The name is copied because the callback runs after Record() has returned.
    return [this, name](const fw::AssetPtr& asset) { journal_.push_back(name + ":" + std::string(asset->Text())); };
  }

  fs::path root_;
  // Declared before engine_, which keeps its address, so the clock is destroyed after the engine.
  // In the same way loader_ goes before resources_.
  eng::ManualClock clock_;
  eng::Engine engine_{&clock_};
  fw::ResourceComponent resources_;
  ResourcesLoader loader_;
  std::vector<std::string> journal_;
  eng::LogCapture log_;
};

TEST_F(ResourcesLoaderTest, RequestsForALoadingPathShareOneLoadThenTheCacheAnswersAtOnce) {
  const auto first = loader_.LoadAsset(resources_, kText, Record("first"));
  const auto second = loader_.LoadAsset(resources_, kText, Record("second"));
  EXPECT_NE(first, 0u);
  EXPECT_NE(second, first);
  // Two ids but one pending load: the second request joined the queue of the first.
  EXPECT_EQ(resources_.PendingCount(), 1);
  EXPECT_TRUE(loader_.IsLoading(kText));
  EXPECT_TRUE(journal_.empty());

  Frame();
  EXPECT_EQ(journal_, (std::vector<std::string>{"first:A", "second:A"}));
  EXPECT_TRUE(loader_.HasAsset(kText));
  EXPECT_FALSE(loader_.IsLoading(kText));

  journal_.clear();
  // The callback runs inside LoadAsset, with no Frame() needed. The returned 0 means that nothing
  // is waiting and there is nothing to cancel.
  EXPECT_EQ(loader_.LoadAsset(resources_, kText, Record("third")), 0u);
  EXPECT_EQ(journal_, (std::vector<std::string>{"third:A"}));
  EXPECT_EQ(resources_.PendingCount(), 0);
}

TEST_F(ResourcesLoaderTest, CancelLastDropsTheCallersEarlierRequest) {
  // A widget that changes its mind keeps only its newest wish, for the same path or another one.
  auto sameWidget = loader_.LoadAsset(resources_, kText, Record("same-1"));
  // The last argument is the id of the request to drop, so same-1 is gone before any load
  // finishes.
  sameWidget = loader_.LoadAsset(resources_, kText, Record("same-2"), sameWidget);
  auto movingWidget = loader_.LoadAsset(resources_, kText, Record("moving-1"));
  movingWidget = loader_.LoadAsset(resources_, kOther, Record("moving-2"), movingWidget);
  loader_.LoadAsset(resources_, kText, Record("bystander"));
  Frame();
  // Answers are grouped by path, not by time of request. moving-2 was asked for before bystander,
  // but its path started loading after kText, so it comes last.
  EXPECT_EQ(journal_, (std::vector<std::string>{"same-2:A", "bystander:A", "moving-2:B"}));

  EXPECT_FALSE(loader_.CancelLoadAsset(sameWidget)) << "already answered";
  EXPECT_FALSE(loader_.CancelLoadAsset(0));
}

TEST_F(ResourcesLoaderTest, CancellingTheOnlyWaitingRequestStillCachesTheAsset) {
  const auto request = loader_.LoadAsset(resources_, kText, Record("gone"));
  // Cancelling removes the waiting callback and not the load itself, so the next frame still fills
  // the cache.
  EXPECT_TRUE(loader_.CancelLoadAsset(request));
  Frame();
  EXPECT_TRUE(journal_.empty());
  EXPECT_TRUE(loader_.HasAsset(kText));
}

TEST_F(ResourcesLoaderTest, AFailureDropsThePathsQueueAndALaterRequestLoadsAgain) {
  loader_.LoadAsset(resources_, kMissing, Record("early-1"));
  loader_.LoadAsset(resources_, kMissing, Record("early-2"));
  Frame();
  EXPECT_TRUE(journal_.empty());
  // The error is logged once for the path, not once for each of the two waiting requests.
  EXPECT_EQ(log_.Count(LogLevel::Error, kMissing), 1);
  EXPECT_FALSE(loader_.IsLoading(kMissing));
  EXPECT_FALSE(loader_.HasAsset(kMissing));

  Put(kMissing, "late");
  // A nonzero id and one pending load show that the failure was not remembered as an answer.
  EXPECT_NE(loader_.LoadAsset(resources_, kMissing, Record("retry")), 0u);
  EXPECT_EQ(resources_.PendingCount(), 1);
  Frame();
  EXPECT_EQ(journal_, (std::vector<std::string>{"retry:late"}));
}

TEST_F(ResourcesLoaderTest, ACallbackThatAsksAgainIsAnsweredFromTheCache) {
  loader_.LoadAsset(resources_, kText, [this](const fw::AssetPtr& asset) {
    journal_.push_back("first:" + std::string(asset->Text()));
    loader_.LoadAsset(resources_, kText, Record("again"));
  });
  loader_.LoadAsset(resources_, kText, Record("second"));
  Frame();
  // The asset is already cached when the first callback runs, so its inner request is answered on
  // the spot, ahead of second, which was queued earlier.
  EXPECT_EQ(journal_, (std::vector<std::string>{"first:A", "again:A", "second:A"}));
  EXPECT_EQ(resources_.PendingCount(), 0);
}

TEST_F(ResourcesLoaderTest, ACallbackThatClearsOrDestroysTheLoaderDoesNotStopTheDelivery) {
  enum class Action { Clear, Destroy, Throw };
  for (Action action : {Action::Clear, Action::Destroy, Action::Throw}) {
    SCOPED_TRACE(static_cast<int>(action));
    journal_.clear();
    auto loader = std::make_unique<ResourcesLoader>();
    // Captures the owning pointer by reference, so the callback can clear or destroy the very
    // loader that is delivering to it. The entry for second must still arrive in all three rounds.
    loader->LoadAsset(resources_, kText, [&](const fw::AssetPtr&) {
      if (action == Action::Clear) loader->Clear();
      if (action == Action::Destroy) loader.reset();
      if (action == Action::Throw) throw std::runtime_error("callback failed");
    });
    loader->LoadAsset(resources_, kText, Record("second"));
    loader->LoadAsset(resources_, kOther, Record("other"));
    Frame();
    // The other path's load was cancelled by the clear, or finds the loader gone.
    const std::vector<std::string> expected = action == Action::Throw ? std::vector<std::string>{"second:A", "other:B"}
                                                                      : std::vector<std::string>{"second:A"};
    EXPECT_EQ(journal_, expected);
    if (action == Action::Clear) {
      EXPECT_FALSE(loader->HasAsset(kText));
    }
    // Another frame shows that nothing arrives late, from the other path's load either.
    Frame();
    EXPECT_EQ(journal_, expected);
    // The service outlives each round's loader and has its own copies. Dropping them makes the
    // next round load from the files again.
    resources_.UnloadAsset(kText);
    resources_.UnloadAsset(kOther);
  }
}

TEST_F(ResourcesLoaderTest, ALoaderReleasedOrDestroyedBeforeTheAnswerIsNeverCalled) {
  for (const bool release : {true, false}) {
    SCOPED_TRACE(release ? "released to the pool" : "destroyed");
    journal_.clear();
    auto loader = fw::ReferencePool::Acquire<ResourcesLoader>();
    loader->LoadAsset(resources_, kText, Record("stale"));
    if (release) {
      fw::ReferencePool::Release(std::move(loader));
      EXPECT_EQ(resources_.PendingCount(), 0) << "the release cancels the request";
      // The pooled object comes back for the next user; the old answer must not reach it.
      loader = fw::ReferencePool::Acquire<ResourcesLoader>();
      loader->LoadAsset(resources_, kOther, Record("fresh"));
    } else {
      // Destroyed with its request still waiting; the frame below must leave the journal empty.
      loader.reset();
    }
    Frame();
    EXPECT_EQ(journal_, release ? std::vector<std::string>{"fresh:B"} : std::vector<std::string>{});
    if (loader) fw::ReferencePool::Release(std::move(loader));
  }
}

TEST_F(ResourcesLoaderTest, ReleaseAssetAndClearUnloadFromTheResourceService) {
  for (const bool clear : {false, true}) {
    SCOPED_TRACE(clear ? "Clear" : "ReleaseAsset");
    journal_.clear();
    Put(kText, "v1");
    loader_.LoadAsset(resources_, kText, Record("load"));
    Frame();
    // Changing the file while v1 is cached makes a stale copy visible: without a real unload the
    // second load would answer v1 again.
    Put(kText, "v2");
    if (clear) {
      loader_.Clear();
    } else {
      EXPECT_TRUE(loader_.ReleaseAsset(kText));
      EXPECT_FALSE(loader_.ReleaseAsset(kText));
    }
    EXPECT_FALSE(loader_.HasAsset(kText));
    // Read from the file again: the resource service forgot its copy too.
    loader_.LoadAsset(resources_, kText, Record("reload"));
    Frame();
    EXPECT_EQ(journal_, (std::vector<std::string>{"load:v1", "reload:v2"}));
    // Drops v2 from the loader and the service, so the next round starts by reading v1.
    loader_.Clear();
  }
}

TEST_F(ResourcesLoaderTest, TypedRequestsGetTheirKindOrAreLoggedAndSkipped) {
  resources_.RegisterDecoder(".png", [](const std::string& path, std::vector<std::uint8_t>&& bytes, std::string&) {
    return std::make_shared<TestSprite>(path, std::move(bytes));
  });
  // The content need not be a real image, because the decoder above passes the bytes on unchanged.
  Put(kSprite, "png");
  std::vector<std::string> got;
  loader_.LoadAsset<TestSprite>(resources_, kSprite, [&](const std::shared_ptr<const TestSprite>& sprite) {
    got.push_back("sprite:" + std::string(sprite->Text()));
  });
  // The text file does not become a TestSprite, so this callback is skipped with one error. The
  // untyped request for the same path below is still answered.
  loader_.LoadAsset<TestSprite>(resources_, kText,
                                [&](const std::shared_ptr<const TestSprite>&) { got.push_back("text as sprite"); });
  loader_.LoadAsset(resources_, kText,
                    [&](const fw::AssetPtr& asset) { got.push_back("text:" + std::string(asset->Text())); });
  Frame();
  EXPECT_EQ(got, (std::vector<std::string>{"sprite:png", "text:A"}));
  EXPECT_EQ(log_.Count(LogLevel::Error, kText), 1);
}

TEST_F(ResourcesLoaderTest, UseWithAnotherResourceServiceForgetsTheEarlierOne) {
  fw::ResourceComponent other;
  other.SetContentRoot(root_);
  // Both services are registered with the engine, so a missing first answer is not due to a
  // service that never ticks.
  engine_.AddService(eng::FramePhase::Services, fw::ServiceOrder::Resource, &other);
  loader_.LoadAsset(resources_, kText, Record("first service"));
  loader_.LoadAsset(other, kOther, Record("second service"));
  EXPECT_TRUE(log_.Has(LogLevel::Warning, "another resource service"));
  EXPECT_EQ(loader_.Service(), &other);
  Frame();
  EXPECT_EQ(journal_, (std::vector<std::string>{"second service:B"}));
  EXPECT_FALSE(loader_.HasAsset(kText));
  // other is a local and dies before loader_ and engine_. The loader has to let go of it and the
  // engine has to drop its pointer before the test returns.
  loader_.Clear();
  engine_.RemoveService(&other);
}

}  // namespace
}  // namespace ashgrave
