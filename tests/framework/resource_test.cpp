/*
 * Runs the resource component on a real directory tree in a temporary folder, with an engine and a
 * clock that the test moves by hand. Requests are queued by Load and answered in a later Frame,
 * where the recording callbacks append each answer to one list that the tests compare. The content
 * root lies one level below the temporary folder, which leaves room beside it for files that must
 * stay out of reach. The last test takes the synchronous way in, which shares the cache but needs
 * no frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "framework/ResourceComponent.h"
#include "framework/ServiceOrder.h"

namespace {

namespace fs = std::filesystem;
using eng::LogCapture;
using eng::LogLevel;
using fw::AssetPtr;
using fw::LoadResourceStatus;

// A time of -1 means that none was reported: failures carry it, because their callback is given no
// time.
struct Answer {
  std::string path;
  bool success = false;
  LoadResourceStatus status = LoadResourceStatus::Success;
  std::string message;
  AssetPtr asset;
  float seconds = -1;
  void* userData = nullptr;
};

class ResourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X characters, so it needs a writable string, and
    // pattern holds the real path only after the call. Each test gets a directory of its own, so
    // parallel runs do not collide.
    std::string pattern = (fs::temp_directory_path() / "ashgrave-resources-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    root_ = dir_ / "content";
    fs::create_directories(root_);
    resources_.SetContentRoot(root_);
    engine_.AddService(eng::FramePhase::Services, fw::ServiceOrder::Resource, &resources_);
  }
  void TearDown() override {
    // With an error code remove_all does not throw, so a failed cleanup cannot fail the test.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Replaces the content of a file that exists, which some tests use to change it after a load.
  // Binary mode keeps the bytes as given, zeros included.
  void Put(const std::string& path, const std::string& content) {
    const fs::path file = root_ / path;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
  }
  // The callbacks hold this and append to answers_, so they must not run once the fixture is gone.
  fw::LoadAssetCallbacks Record() {
    fw::LoadAssetCallbacks callbacks;
    callbacks.success = [this](const std::string& path, const AssetPtr& asset, float seconds, void* user) {
      answers_.push_back({path, true, LoadResourceStatus::Success, "", asset, seconds, user});
    };
    callbacks.failure = [this](const std::string& path, LoadResourceStatus status, const std::string& message,
                               void* user) {
      answers_.push_back({path, false, status, message, nullptr, -1, user});
    };
    return callbacks;
  }
  // Returns the request id that CancelLoad takes; the result arrives in answers_ during a later
  // Frame.
  int Load(const std::string& path, int priority = 0, void* userData = nullptr) {
    return resources_.LoadAsset(path, priority, Record(), userData);
  }
  void Frame() { engine_.Tick(1.0f / 60.0f); }
  // Runs one frame and answers the single answer it should have brought.
  Answer LoadNow(const std::string& path) {
    // Older answers are dropped so that the count below belongs to this load. A request still
    // waiting from before could be answered in the same frame and upset it.
    answers_.clear();
    Load(path);
    Frame();
    EXPECT_EQ(answers_.size(), 1u) << path;
    // EXPECT_EQ does not stop the function, so an empty list has to be handled before front() is
    // called.
    return answers_.empty() ? Answer{} : answers_.front();
  }
  std::vector<std::string> AnsweredPaths() const {
    std::vector<std::string> paths;
    for (const auto& a : answers_) paths.push_back(a.path);
    return paths;
  }

  fs::path dir_;
  fs::path root_;
  eng::ManualClock clock_;
  // Takes the clock's address, so clock_ has to be declared before it.
  eng::Engine engine_{&clock_};
  fw::ResourceComponent resources_;
  std::vector<Answer> answers_;
};

TEST_F(ResourceTest, PathsOutsideTheContentTreeAreRefused) {
  Put("Assets/GameMain/a.txt", "inside");
  // A real file stands where the climbing paths lead, so a refusal cannot be put down to a missing
  // file. From the root, "Assets/GameMain/../../../secret.txt" goes down two levels and up three,
  // which ends here in dir_.
  std::ofstream(dir_ / "secret.txt") << "outside";
  fs::create_directories(dir_ / "elsewhere");
  std::ofstream(dir_ / "elsewhere" / "secret.txt") << "outside";
  fs::create_symlink(dir_ / "secret.txt", root_ / "Assets/GameMain/escape.txt");
  fs::create_directory_symlink(dir_ / "elsewhere", root_ / "Assets/GameMain/out");

  // Some of these spell a file that does lie inside the tree, such as the ones with "./" or a
  // doubled slash, and are refused all the same. The explicit length carries the zero byte into
  // the string, where a C string would end.
  const std::vector<std::string> refused = {
      "",
      "/etc/passwd",
      (dir_ / "secret.txt").string(),
      "../secret.txt",
      "Assets/GameMain/../../../secret.txt",
      "Assets/GameMain/..",
      "./Assets/GameMain/a.txt",
      "Assets/./GameMain/a.txt",
      "Assets//GameMain/a.txt",
      "Assets/GameMain/",
      "Assets\\GameMain\\a.txt",
      std::string("Assets/GameMain/a.txt\0.png", 27),
      "Assets/GameMain/escape.txt",
      "Assets/GameMain/out/secret.txt",
  };
  for (const auto& path : refused) {
    SCOPED_TRACE("path '" + path + "'");
    EXPECT_FALSE(resources_.Resolve(path).has_value());
    // A new capture for each path, so that a warning about an earlier one cannot satisfy the
    // check.
    LogCapture log;
    const Answer answer = LoadNow(path);
    EXPECT_FALSE(answer.success);
    EXPECT_EQ(answer.status, LoadResourceStatus::NotExist);
    EXPECT_NE(answer.message.find("refused"), std::string::npos) << answer.message;
    EXPECT_TRUE(log.Has(LogLevel::Warning, "refused"));
    EXPECT_FALSE(resources_.HasAsset(path));
  }
}

TEST_F(ResourceTest, PathsInsideTheContentTreeResolve) {
  Put("Assets/GameMain/a.txt", "inside");
  // Two dots are refused as a whole path segment; inside a name they are ordinary characters.
  Put("Assets/GameMain/a..b.txt", "dots in a name");
  // A link is judged by where it leads: this one stays inside the tree, unlike escape.txt in the
  // test above.
  fs::create_symlink(root_ / "Assets/GameMain/a.txt", root_ / "Assets/GameMain/alias.txt");

  const std::vector<std::pair<std::string, std::string>> allowed = {
      {"Assets/GameMain/a.txt", "inside"},
      {"Assets/GameMain/a..b.txt", "dots in a name"},
      {"Assets/GameMain/alias.txt", "inside"},
  };
  for (const auto& [path, content] : allowed) {
    SCOPED_TRACE(path);
    const auto real = resources_.Resolve(path);
    ASSERT_TRUE(real.has_value());
    // Compares the files themselves and not their spelling, so alias.txt may resolve to its
    // target.
    EXPECT_TRUE(fs::equivalent(*real, root_ / path));
    const Answer answer = LoadNow(path);
    ASSERT_TRUE(answer.success) << answer.message;
    EXPECT_EQ(answer.asset->Text(), content);
  }

  // A well-formed path of a missing file resolves, but its load fails.
  EXPECT_TRUE(resources_.Resolve("Assets/GameMain/missing.txt").has_value());
  const Answer missing = LoadNow("Assets/GameMain/missing.txt");
  // A refused path has this same status; the message is what tells the two cases apart.
  EXPECT_EQ(missing.status, LoadResourceStatus::NotExist);
  EXPECT_NE(missing.message.find("does not exist"), std::string::npos);
}

TEST_F(ResourceTest, AnswersFollowPriorityThenAskingOrderOnePerFrame) {
  for (const char* name : {"a", "b", "c", "d", "e"}) Put(std::string("Assets/GameMain/") + name + ".txt", name);
  resources_.SetLoadsPerFrame(1);
  // The higher number goes first and equal ones keep their asking order: b and d with 5, a and c
  // with 0, then e with -3.
  const std::vector<std::pair<std::string, int>> asked = {{"a", 0}, {"b", 5}, {"c", 0}, {"d", 5}, {"e", -3}};
  for (const auto& [name, priority] : asked) Load("Assets/GameMain/" + name + ".txt", priority);
  EXPECT_TRUE(answers_.empty());  // never inside the call

  std::vector<std::string> order;
  for (int frame = 0; frame < 5; ++frame) {
    Frame();
    // Fatal on a mismatch, because back() below needs an answer to be there.
    ASSERT_EQ(answers_.size(), static_cast<size_t>(frame + 1));
    order.push_back(std::string(answers_.back().asset->Text()));
  }
  EXPECT_EQ(order, (std::vector<std::string>{"b", "d", "a", "c", "e"}));
  EXPECT_EQ(resources_.PendingCount(), 0);
}

TEST_F(ResourceTest, RequestsAskedDuringAFrameWaitForTheNextFrame) {
  Put("Assets/GameMain/first.txt", "1");
  Put("Assets/GameMain/later.txt", "2");
  fw::LoadAssetCallbacks callbacks;
  // Asks again while the frame is still answering. Priority 100 beats the running request's 0, and
  // still must not get the new ones into this frame.
  callbacks.success = [&](const std::string&, const AssetPtr&, float, void*) {
    Load("Assets/GameMain/later.txt", 100);
    Load("Assets/GameMain/first.txt", 100);  // cached by now, still not answered at once
  };
  resources_.LoadAsset("Assets/GameMain/first.txt", 0, callbacks);
  Frame();
  EXPECT_TRUE(answers_.empty());
  // Both wait, so a callback that asks again each time cannot keep one frame going for ever.
  EXPECT_EQ(resources_.PendingCount(), 2);
  Frame();
  // The priorities are equal, so asking order decides; first.txt gains nothing from being in the
  // cache.
  EXPECT_EQ(AnsweredPaths(), (std::vector<std::string>{"Assets/GameMain/later.txt", "Assets/GameMain/first.txt"}));
}

TEST_F(ResourceTest, CancelledRequestsAreNeverAnswered) {
  Put("Assets/GameMain/a.txt", "a");
  Put("Assets/GameMain/b.txt", "b");
  Put("Assets/GameMain/c.txt", "c");
  const int a = Load("Assets/GameMain/a.txt");
  const int b = Load("Assets/GameMain/b.txt");
  EXPECT_TRUE(resources_.CancelLoad(a));
  // An id can be cancelled once. A second try, or a number that was not given out, answers false.
  EXPECT_FALSE(resources_.CancelLoad(a));
  EXPECT_FALSE(resources_.CancelLoad(12345));
  Frame();
  EXPECT_EQ(AnsweredPaths(), (std::vector<std::string>{"Assets/GameMain/b.txt"}));
  EXPECT_FALSE(resources_.CancelLoad(b));  // already answered

  // A callback may cancel a request that would have been answered later in the same frame.
  answers_.clear();
  // Captured by reference, because the callback is written before the id exists; the id is filled
  // in before the frame runs. Priority 1 puts the cancelling callback ahead of c with 0.
  int c = 0;
  fw::LoadAssetCallbacks cancelling;
  cancelling.success = [&](const std::string&, const AssetPtr&, float, void*) { resources_.CancelLoad(c); };
  resources_.LoadAsset("Assets/GameMain/a.txt", 1, cancelling);
  c = Load("Assets/GameMain/c.txt", 0);
  Frame();
  // A second frame shows that the request was dropped and not just delayed.
  Frame();
  EXPECT_TRUE(answers_.empty());
}

TEST_F(ResourceTest, CachedAssetsAreServedUntilUnloaded) {
  Put("Assets/GameMain/DataFiles/Item.bytes", "v1");
  const Answer first = LoadNow("Assets/GameMain/DataFiles/Item.bytes");
  ASSERT_TRUE(first.success);
  // Changes the file behind the cached asset; the next load must not notice.
  Put("Assets/GameMain/DataFiles/Item.bytes", "v2");

  const Answer cached = LoadNow("Assets/GameMain/DataFiles/Item.bytes");
  ASSERT_TRUE(cached.success);
  // The same object, not just equal content.
  EXPECT_EQ(cached.asset, first.asset);
  EXPECT_EQ(cached.asset->Text(), "v1");

  EXPECT_TRUE(resources_.UnloadAsset("Assets/GameMain/DataFiles/Item.bytes"));
  EXPECT_FALSE(resources_.UnloadAsset("Assets/GameMain/DataFiles/Item.bytes"));
  EXPECT_EQ(first.asset->Text(), "v1");  // holders keep what they have
  const Answer reloaded = LoadNow("Assets/GameMain/DataFiles/Item.bytes");
  ASSERT_TRUE(reloaded.success);
  EXPECT_EQ(reloaded.asset->Text(), "v2");
}

TEST_F(ResourceTest, CurrentVariantIsLoadedInPlaceOfTheAskedFile) {
  // The variant goes in front of the extension, so Main.ttf under zh-cn becomes Main.zh-cn.ttf.
  // Without an extension it goes at the end, as in README.en-us. If there is no such file, the
  // asked one is loaded.
  Put("Assets/GameMain/Fonts/Main.ttf", "base font");
  Put("Assets/GameMain/Fonts/Main.zh-cn.ttf", "zh font");
  Put("Assets/GameMain/Docs/README", "base readme");
  Put("Assets/GameMain/Docs/README.en-us", "en readme");

  struct Row {
    std::string variant;
    std::string path;
    std::string expected;
  };
  const std::vector<Row> rows = {
      {"zh-cn", "Assets/GameMain/Fonts/Main.ttf", "zh font"},  {"en-us", "Assets/GameMain/Fonts/Main.ttf", "base font"},
      {"", "Assets/GameMain/Fonts/Main.ttf", "base font"},     {"en-us", "Assets/GameMain/Docs/README", "en readme"},
      {"zh-cn", "Assets/GameMain/Docs/README", "base readme"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.variant + " " + row.path);
    // Main.ttf is loaded under several variants with no unload between them, so the cache must not
    // answer one variant with the content of another.
    resources_.SetCurrentVariant(row.variant);
    const Answer answer = LoadNow(row.path);
    ASSERT_TRUE(answer.success) << answer.message;
    EXPECT_EQ(answer.asset->Text(), row.expected);
    // The asset and the answer keep the asked path, so a caller does not see which file was read.
    EXPECT_EQ(answer.asset->Path(), row.path);
    EXPECT_EQ(answer.path, row.path);
  }

  // Only the variant exists: it is found under the asked name.
  Put("Assets/GameMain/Fonts/Only.zh-cn.ttf", "zh only");
  resources_.SetCurrentVariant("zh-cn");
  EXPECT_TRUE(resources_.HasAsset("Assets/GameMain/Fonts/Only.ttf"));
  resources_.SetCurrentVariant("en-us");
  EXPECT_FALSE(resources_.HasAsset("Assets/GameMain/Fonts/Only.ttf"));

  // A variant can only name a file beside the asked one.
  resources_.SetCurrentVariant("x/../../..");
  // A refused variant leaves the last accepted one in force.
  EXPECT_EQ(resources_.CurrentVariant(), "en-us");
}

TEST_F(ResourceTest, PackageModeLoadsOnlyAfterResourcesAreIndexed) {
  for (auto mode : {fw::ResourceMode::Package, fw::ResourceMode::Updatable}) {
    SCOPED_TRACE(static_cast<int>(mode));
    answers_.clear();
    // Without this, Late.txt from the first round would already be there when the second builds
    // its index.
    fs::remove_all(root_);
    Put("Assets/GameMain/Configs/DefaultConfig.txt", "config");
    // These calls together must bring the component back to not ready: the second round expects
    // NotReady although the first has already built an index.
    resources_.SetContentRoot(root_);
    resources_.SetResourceMode(mode);
    resources_.SetEditorMode(false);
    EXPECT_EQ(resources_.GetResourceMode(), mode);

    {
      LogCapture log;
      const Answer early = LoadNow("Assets/GameMain/Configs/DefaultConfig.txt");
      EXPECT_EQ(early.status, LoadResourceStatus::NotReady);
      EXPECT_TRUE(log.Has(LogLevel::Warning, "initialised"));
    }
    EXPECT_FALSE(resources_.HasAsset("Assets/GameMain/Configs/DefaultConfig.txt"));

    int completed = 0;
    // Starts the indexing only; the completion callback runs in the next frame.
    resources_.InitResources([&] { ++completed; });
    Load("Assets/GameMain/Configs/DefaultConfig.txt");  // asked before the index is done
    EXPECT_EQ(completed, 0);
    answers_.clear();
    Frame();
    EXPECT_EQ(completed, 1);
    ASSERT_EQ(answers_.size(), 1u);
    // The request was made too early and fails even though this same frame completes the index, so
    // a caller has to ask again afterwards.
    EXPECT_EQ(answers_[0].status, LoadResourceStatus::NotReady);
    EXPECT_TRUE(resources_.ResourcesReady());

    const Answer ready = LoadNow("Assets/GameMain/Configs/DefaultConfig.txt");
    ASSERT_TRUE(ready.success) << ready.message;
    EXPECT_EQ(ready.asset->Text(), "config");

    // A file that appears after the index is not part of the package.
    Put("Assets/GameMain/Configs/Late.txt", "late");
    EXPECT_FALSE(resources_.HasAsset("Assets/GameMain/Configs/Late.txt"));
    EXPECT_EQ(LoadNow("Assets/GameMain/Configs/Late.txt").status, LoadResourceStatus::NotExist);
    // Editor mode goes by the files on disk and not by the index, so the late file loads.
    resources_.SetEditorMode(true);
    EXPECT_TRUE(LoadNow("Assets/GameMain/Configs/Late.txt").success);
    Frame();
    // Further frames must not report completion a second time.
    EXPECT_EQ(completed, 1);
  }
}

TEST_F(ResourceTest, TemplatesCarryTheirParsedJson) {
  // The extension decides what is parsed: .prefab and .json assets carry JSON, while .bytes stays
  // raw even with a brace in its content.
  Put("Assets/GameMain/UI/UIForms/MainForm.prefab", R"({"name": "MainForm", "children": []})");
  Put("Assets/GameMain/Data/Levels.json", R"([1, 2, 3])");
  Put("Assets/GameMain/UI/UIForms/Broken.prefab", R"({"name": "Broken",)");
  // The length is explicit because the text begins with a zero byte, at which a plain literal
  // would end. Two control bytes and nine characters make 11.
  Put("Assets/GameMain/DataFiles/Item.bytes", std::string("\x00\x01{not json", 11));

  const Answer form = LoadNow("Assets/GameMain/UI/UIForms/MainForm.prefab");
  ASSERT_TRUE(form.success) << form.message;
  ASSERT_NE(form.asset->Json(), nullptr);
  EXPECT_EQ(form.asset->Json()->at("name"), "MainForm");
  const Answer levels = LoadNow("Assets/GameMain/Data/Levels.json");
  ASSERT_TRUE(levels.success);
  ASSERT_NE(levels.asset->Json(), nullptr);
  EXPECT_EQ(levels.asset->Json()->size(), 3u);

  const Answer bytes = LoadNow("Assets/GameMain/DataFiles/Item.bytes");
  ASSERT_TRUE(bytes.success);
  EXPECT_EQ(bytes.asset->Json(), nullptr);
  EXPECT_EQ(bytes.asset->Bytes().size(), 11u);

  LogCapture log;
  const Answer broken = LoadNow("Assets/GameMain/UI/UIForms/Broken.prefab");
  EXPECT_EQ(broken.status, LoadResourceStatus::AssetError);
  EXPECT_NE(broken.message.find("Broken.prefab"), std::string::npos);
  EXPECT_TRUE(log.Has(LogLevel::Warning, "Broken.prefab"));
  EXPECT_FALSE(resources_.UnloadAsset("Assets/GameMain/UI/UIForms/Broken.prefab"));  // failures are not cached

  Put("Assets/GameMain/UI/UIForms/Broken.prefab", R"({"name": "Fixed"})");
  EXPECT_TRUE(LoadNow("Assets/GameMain/UI/UIForms/Broken.prefab").success);
}

// Stands for a decoded kind of asset: a subclass with extra data that a caller reaches by a cast.
struct LineCountAsset : fw::Asset {
  LineCountAsset(std::string path, std::vector<std::uint8_t> bytes, int lines)
      : Asset(std::move(path), std::move(bytes)), lines(lines) {}
  int lines;
};

TEST_F(ResourceTest, RegisteredDecodersMakeLaterAssetKinds) {
  // Given in capitals and without a dot, yet it serves .lines files, while .boom below is given
  // with its dot; both forms name the same sort of extension.
  resources_.RegisterDecoder(
      "LINES", [](const std::string& path, std::vector<std::uint8_t>&& bytes, std::string& error) -> AssetPtr {
        // Returning null with the error filled in is how a decoder refuses a file; the text
        // reaches the caller in the failure message.
        if (bytes.empty()) {
          error = "the file is empty";
          return nullptr;
        }
        // Counted before the bytes are moved into the asset below.
        const int lines = static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n'));
        return std::make_shared<LineCountAsset>(path, std::move(bytes), lines);
      });
  resources_.RegisterDecoder(".boom", [](const std::string&, std::vector<std::uint8_t>&&, std::string&) -> AssetPtr {
    // A throwing decoder must end in an AssetError answer and a logged error, not in an exception
    // out of Frame.
    throw std::runtime_error("decoder exploded");
  });
  Put("Assets/GameMain/Text/Story.lines", "one\ntwo\nthree\n");
  Put("Assets/GameMain/Text/Empty.lines", "");
  Put("Assets/GameMain/Text/Bad.boom", "x");

  const Answer story = LoadNow("Assets/GameMain/Text/Story.lines");
  ASSERT_TRUE(story.success) << story.message;
  // Succeeds only if the decoder's own object was passed on and not turned into a plain Asset.
  const auto decoded = std::dynamic_pointer_cast<const LineCountAsset>(story.asset);
  ASSERT_NE(decoded, nullptr);
  EXPECT_EQ(decoded->lines, 3);

  const Answer empty = LoadNow("Assets/GameMain/Text/Empty.lines");
  EXPECT_EQ(empty.status, LoadResourceStatus::AssetError);
  EXPECT_NE(empty.message.find("the file is empty"), std::string::npos);

  LogCapture log;
  const Answer boom = LoadNow("Assets/GameMain/Text/Bad.boom");
  EXPECT_EQ(boom.status, LoadResourceStatus::AssetError);
  EXPECT_TRUE(log.Has(LogLevel::Error, "decoder exploded"));
}

TEST_F(ResourceTest, CallbacksGetTheirUserDataAndAThrowDoesNotStopTheFrame) {
  Put("Assets/GameMain/a.txt", "a");
  Put("Assets/GameMain/b.txt", "b");
  int first = 1, second = 2, third = 3;
  fw::LoadAssetCallbacks throwing;
  throwing.success = [](const std::string&, const AssetPtr&, float, void*) { throw std::runtime_error("form broke"); };
  Frame();
  // Priority 10 puts the throwing callback first, so the two answers after it prove that the frame
  // went on.
  resources_.LoadAsset("Assets/GameMain/a.txt", 10, throwing, &first);
  Load("Assets/GameMain/b.txt", 0, &second);
  Load("Assets/GameMain/missing.txt", 0, &third);
  // The clock moves between asking and answering, so the reported time covers the wait: 250 ms
  // gives 0.25 s.
  clock_.AdvanceMs(250);

  LogCapture log;
  Frame();
  EXPECT_TRUE(log.Has(LogLevel::Error, "form broke"));
  // Three requests but two entries, because the throwing callback does not record itself.
  ASSERT_EQ(answers_.size(), 2u);
  EXPECT_TRUE(answers_[0].success);
  EXPECT_EQ(answers_[0].userData, &second);
  EXPECT_FLOAT_EQ(answers_[0].seconds, 0.25f);
  EXPECT_FALSE(answers_[1].success);
  EXPECT_EQ(answers_[1].userData, &third);
}

}  // namespace

namespace {

TEST_F(ResourceTest, LoadAssetNowAnswersAtOnceAndSharesTheCache) {
  Put("Assets/GameMain/UI/Screen.prefab", R"({"name": "Screen"})");
  // No frame runs before the checks below, so the asset has to be complete, JSON included, when
  // the call returns.
  const AssetPtr now = resources_.LoadAssetNow("Assets/GameMain/UI/Screen.prefab");
  ASSERT_NE(now, nullptr);
  ASSERT_NE(now->Json(), nullptr);
  EXPECT_EQ((*now->Json())["name"], "Screen");
  // A later asynchronous load is served the same asset from the cache.
  EXPECT_EQ(LoadNow("Assets/GameMain/UI/Screen.prefab").asset, now);

  LogCapture log;
  EXPECT_EQ(resources_.LoadAssetNow("Assets/GameMain/UI/Missing.prefab"), nullptr);
  EXPECT_EQ(resources_.LoadAssetNow("../outside.txt"), nullptr);
  // One warning for the missing file and one for the path that climbs out. There is no failure
  // callback here, so a null result and the log are what a caller has to go by.
  EXPECT_EQ(log.Count(LogLevel::Warning, ""), 2);

  // Package mode before the resources are indexed refuses, as asynchronous loads do.
  resources_.SetEditorMode(false);
  // Taken out of the cache first, so that the call below cannot be answered from there.
  resources_.UnloadAsset("Assets/GameMain/UI/Screen.prefab");
  EXPECT_EQ(resources_.LoadAssetNow("Assets/GameMain/UI/Screen.prefab"), nullptr);
}

}  // namespace
