// The art check: every picture the build renders loads as a sprite through the resource manager,
// every template parses, builds cleanly with the game's own components and names only pictures that
// were built, and every nine-slice border fits its picture. Each test lists every problem it finds
// in one failure.
//
// The tree is the built one: $ASHGRAVE_CONTENT_DIR when set, else "content" in the build folder,
// found from this binary's place (<build>/tests/game_tests).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/Canvas.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "framework/ResourceComponent.h"
#include "framework/ServiceOrder.h"
#include "framework/SpriteAsset.h"
#include "game/content/ContentCheckSupport.h"

namespace ashgrave {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr std::string_view kBorderSuffix = ".border.json";

using content_check::ContentDir;
using content_check::Problems;

bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// A nine-slice border file: {"left", "bottom", "right", "top"} in pixels of the picture beside it.
struct Border {
  float left = 0, bottom = 0, right = 0, top = 0;
};

std::optional<Border> ReadBorder(const fs::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  const json doc = json::parse(in, nullptr, false);
  if (!doc.is_object()) {
    error = "is not a JSON object";
    return std::nullopt;
  }
  Border border;
  for (auto [key, out] : {std::pair{"left", &border.left}, std::pair{"bottom", &border.bottom},
                          std::pair{"right", &border.right}, std::pair{"top", &border.top}}) {
    const auto it = doc.find(key);
    if (it == doc.end() || !it->is_number() || it->get<float>() < 0) {
      error = eng::Format("has no '{0}' of zero or more pixels", key);
      return std::nullopt;
    }
    *out = it->get<float>();
  }
  return border;
}

// The built tree, loaded through the resource manager as the game loads it: pictures with the
// framework's sprite decoder, templates with its JSON reader.
// The path a component's property names in a template, and the object at a path of an instance.
std::optional<std::string> PartPath(const json& root, std::string_view component, const char* property);
eng::GameObject* Part(eng::GameObject* root, const std::string& path);

class ArtCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = ContentDir();
    ASSERT_TRUE(fs::is_directory(root_ / "Assets")) << "no built content tree at " << root_;
    resources_.SetContentRoot(root_);
    fw::RegisterSpriteDecoder(resources_);
    engine_.AddService(eng::FramePhase::Services, fw::ServiceOrder::Resource, &resources_);
    eng::RegisterWidgets();
    for (const auto& entry : fs::recursive_directory_iterator(root_ / "Assets")) {
      if (!entry.is_regular_file()) continue;
      const std::string path = fs::relative(entry.path(), root_).generic_string();
      if (EndsWith(path, ".png")) pictures_.push_back(path);
      if (EndsWith(path, ".prefab")) templates_.push_back(path);
      if (EndsWith(path, kBorderSuffix)) borders_.push_back(path);
    }
    std::sort(pictures_.begin(), pictures_.end());
    std::sort(templates_.begin(), templates_.end());
    std::sort(borders_.begin(), borders_.end());
  }

  // Every path's answer: the asset, or the failure's message.
  struct Loaded {
    fw::AssetPtr asset;
    std::string error;
  };
  std::map<std::string, Loaded> LoadAll(const std::vector<std::string>& paths) {
    std::map<std::string, Loaded> answers;
    fw::LoadAssetCallbacks callbacks;
    callbacks.success = [&](const std::string& path, const fw::AssetPtr& asset, float, void*) {
      answers[path].asset = asset;
    };
    callbacks.failure = [&](const std::string& path, fw::LoadResourceStatus, const std::string& message, void*) {
      answers[path].error = message.empty() ? "failed" : message;
    };
    for (const auto& path : paths) resources_.LoadAsset(path, 0, callbacks);
    for (int frame = 0; frame < 1000 && resources_.PendingCount() > 0; ++frame) engine_.Tick(1.0f / 60.0f);
    return answers;
  }

  // The picture a border file belongs to: the same name with ".png".
  static std::string PictureOfBorder(const std::string& borderPath) {
    return borderPath.substr(0, borderPath.size() - kBorderSuffix.size()) + ".png";
  }
  bool HasBorderFile(const std::string& picturePath) const {
    return std::any_of(borders_.begin(), borders_.end(),
                       [&](const std::string& border) { return PictureOfBorder(border) == picturePath; });
  }

  // The template built under an inactive canvas: every component loads, none wakes without the
  // game's services around it.
  // The shipped loading screen built in `scene`, and the part its component names under `field`;
  // null, with a failure, when either is missing.
  eng::GameObject* BuildLoadingFormPart(eng::Scene& scene, const char* field) {
    const std::string path = "Assets/GameMain/UI/UIForms/LoadingForm.prefab";
    const auto answers = LoadAll({path});
    const auto it = answers.find(path);
    if (it == answers.end() || !it->second.asset || !it->second.asset->JsonShared()) {
      ADD_FAILURE() << path << " does not load";
      return nullptr;
    }
    const std::string partPath = PartPath(*it->second.asset->Json(), "Ashgrave.LoadingForm", field).value_or("");
    eng::GameObject* form = Build(scene, *it->second.asset);
    eng::GameObject* part = form ? Part(form, partPath) : nullptr;
    if (!part) ADD_FAILURE() << "no '" << field << "' at '" << partPath << "'";
    return part;
  }
  static eng::GameObject* Build(eng::Scene& scene, const fw::Asset& asset) {
    eng::GameObject* canvas = scene.CreateObject("Canvas", nullptr, true);
    canvas->AddComponent<eng::Canvas>();
    canvas->SetActive(false);
    return eng::Instantiate(scene, asset.JsonShared(), canvas);
  }

  fs::path root_;
  eng::ManualClock clock_;
  eng::Engine engine_{&clock_};
  fw::ResourceComponent resources_;
  std::vector<std::string> pictures_, templates_, borders_;
};

TEST_F(ArtCheck, EveryPictureLoadsAsAVisibleSprite) {
  ASSERT_FALSE(pictures_.empty()) << "the build rendered no pictures";
  const auto answers = LoadAll(pictures_);
  Problems problems;
  for (const auto& path : pictures_) {
    const auto it = answers.find(path);
    if (it == answers.end()) {
      problems.Add("{0}: never answered", path);
      continue;
    }
    if (!it->second.asset) {
      problems.Add("{0}: {1}", path, it->second.error);
      continue;
    }
    const auto sprite = std::dynamic_pointer_cast<const fw::SpriteAsset>(it->second.asset);
    if (!sprite || !sprite->Sprite() || !sprite->Sprite()->texture) {
      problems.Add("{0}: did not load as a sprite", path);
      continue;
    }
    const eng::Texture& texture = *sprite->Sprite()->texture;
    if (texture.width() <= 0 || texture.height() <= 0) {
      problems.Add("{0}: is {1} x {2} pixels", path, texture.width(), texture.height());
      continue;
    }
    // A drawing that failed to render (a broken shape, a missing font) comes out fully transparent.
    const auto& px = texture.pixels();
    bool visible = false;
    for (std::size_t i = 3; i < px.size() && !visible; i += 4) visible = px[i] != 0;
    if (!visible) problems.Add("{0}: every pixel is transparent", path);
  }
  EXPECT_NO_PROBLEMS(problems);
}

TEST_F(ArtCheck, NineSliceBordersLeaveAMiddleInsideTheirPicture) {
  const auto answers = LoadAll(pictures_);
  Problems problems;
  for (const auto& path : borders_) {
    std::string error;
    const auto border = ReadBorder(root_ / path, error);
    if (!border) {
      problems.Add("{0}: {1}", path, error);
      continue;
    }
    const std::string picture = PictureOfBorder(path);
    const auto it = answers.find(picture);
    const auto sprite =
        it == answers.end() ? nullptr : std::dynamic_pointer_cast<const fw::SpriteAsset>(it->second.asset);
    if (!sprite || !sprite->Sprite()) {
      problems.Add("{0}: its picture '{1}' was not built", path, picture);
      continue;
    }
    const eng::Vector2 size = sprite->Sprite()->size();
    // Borders that meet leave nothing to stretch, and the picture scales instead of slicing.
    if (border->left + border->right >= size.x)
      problems.Add("{0}: left {1} + right {2} do not fit inside {3} pixels", path, border->left, border->right, size.x);
    if (border->bottom + border->top >= size.y)
      problems.Add("{0}: bottom {1} + top {2} do not fit inside {3} pixels", path, border->bottom, border->top, size.y);
    if (border->left + border->right + border->bottom + border->top <= 0) problems.Add("{0}: every border is 0", path);
  }
  EXPECT_NO_PROBLEMS(problems);
}

// Every "sprite" in a template node tree, with the path of the node naming it and whether the image
// asks to be sliced.
struct SpriteUse {
  std::string node;
  json value;
  bool sliced = false;
};

void CollectSprites(const json& node, const std::string& nodePath, std::vector<SpriteUse>& uses) {
  if (!node.is_object()) return;
  if (const auto components = node.find("components"); components != node.end() && components->is_array())
    for (const json& component : *components) {
      if (!component.is_object() || !component.contains("sprite")) continue;
      const auto type = component.find("imageType");
      const bool sliced = type != component.end() && type->is_string() && *type == "Sliced";
      uses.push_back({nodePath, component["sprite"], sliced});
    }
  if (const auto children = node.find("children"); children != node.end() && children->is_array())
    for (const json& child : *children) {
      const std::string name = child.is_object() && child.contains("name") && child["name"].is_string()
                                   ? child["name"].get<std::string>()
                                   : "GameObject";
      CollectSprites(child, nodePath.empty() ? name : nodePath + "/" + name, uses);
    }
}

TEST_F(ArtCheck, TemplatesParseAndNameOnlyBuiltPictures) {
  ASSERT_FALSE(templates_.empty()) << "the build copied no templates";
  const auto answers = LoadAll(templates_);
  Problems problems;
  for (const auto& path : templates_) {
    const auto it = answers.find(path);
    const fw::Asset* asset = it == answers.end() ? nullptr : it->second.asset.get();
    if (!asset || !asset->Json()) {
      problems.Add("{0}: does not parse ({1})", path, it == answers.end() ? "never answered" : it->second.error);
      continue;
    }
    std::vector<SpriteUse> uses;
    CollectSprites(*asset->Json(), "", uses);
    for (const SpriteUse& use : uses) {
      const std::string where = use.node.empty() ? path : path + " at '" + use.node + "'";
      if (!use.value.is_string()) {
        problems.Add("{0}: its sprite is not a path", where);
        continue;
      }
      const std::string sprite = use.value.get<std::string>();
      if (sprite.empty()) continue;  // a plain colour
      const auto file = resources_.Resolve(sprite);
      if (!file || !fs::is_regular_file(*file)) {
        problems.Add("{0}: names '{1}', which was not built", where, sprite);
        continue;
      }
      if (use.sliced && !HasBorderFile(sprite)) problems.Add("{0}: slices '{1}', which has no borders", where, sprite);
    }
  }
  EXPECT_NO_PROBLEMS(problems);
}

// Each template built by the engine with the game's own components: a component type nobody
// registered, a property of the wrong type or a part path that finds no object is logged at warning
// level or above while the template builds.
TEST_F(ArtCheck, TemplatesBuildWithoutComplaint) {
  const auto answers = LoadAll(templates_);
  Problems problems;
  for (const auto& path : templates_) {
    const auto it = answers.find(path);
    if (it == answers.end() || !it->second.asset || !it->second.asset->JsonShared()) continue;  // reported above
    eng::Scene scene;
    eng::LogCapture log;
    if (!Build(scene, *it->second.asset)) problems.Add("{0}: does not build", path);
    for (const auto& line : log.Lines())
      if (line.level >= eng::LogLevel::Warning) problems.Add("{0}: {1}", path, line.text);
  }
  EXPECT_NO_PROBLEMS(problems);
}

// The parts the shared screens drive, each on an object carrying the widget its component uses.
struct PartCase {
  const char* templatePath;
  const char* component;
  const char* property;
  const char* widget;  // "Image", "Label", "CanvasGroup" or "" for any object
};

const PartCase kParts[] = {
    {"Assets/GameMain/UI/UIForms/LoadingForm.prefab", "Ashgrave.LoadingForm", "progressFill", "Image"},
    {"Assets/GameMain/UI/UIForms/LoadingForm.prefab", "Ashgrave.LoadingForm", "progress", "Label"},
    {"Assets/GameMain/UI/UIForms/LoadingForm.prefab", "Ashgrave.LoadingForm", "companyInfo", ""},
    {"Assets/GameMain/UI/UIForms/LoadingForm.prefab", "Ashgrave.LoadingForm", "titleCn", "Image"},
    {"Assets/GameMain/UI/UIForms/LoadingForm.prefab", "Ashgrave.LoadingForm", "titleUs", "Image"},
    {"Assets/GameMain/Templates/ScreenDim.prefab", "Ashgrave.ScreenDim", "canvasGroup", "CanvasGroup"},
    {"Assets/GameMain/Templates/ScreenDim.prefab", "Ashgrave.ScreenDim", "model", "Image"},
    {"Assets/GameMain/Templates/MessageItem.prefab", "Ashgrave.MessageItem", "canvasGroup", "CanvasGroup"},
    {"Assets/GameMain/Templates/MessageItem.prefab", "Ashgrave.MessageItem", "messageText", "Label"},
};

// The part path a game component of the template's root names in `property`.
std::optional<std::string> PartPath(const json& root, std::string_view component, const char* property) {
  for (const json& entry : root.value("components", json::array()))
    if (entry.is_object() && entry.value("type", "") == component && entry.contains(property) &&
        entry[property].is_string())
      return entry[property].get<std::string>();
  return std::nullopt;
}

// The object at `path` from `root` ("" is the root itself).
eng::GameObject* Part(eng::GameObject* root, const std::string& path) {
  if (path.empty()) return root;
  eng::Transform* found = root->transform()->Find(path);
  return found ? found->gameObject() : nullptr;
}

bool Carries(eng::GameObject* object, std::string_view widget) {
  if (widget.empty()) return true;
  if (widget == "Image") return object->GetComponent<eng::Image>() != nullptr;
  if (widget == "Label") return object->GetComponent<eng::Label>() != nullptr;
  if (widget == "CanvasGroup") return object->GetComponent<eng::CanvasGroup>() != nullptr;
  return false;
}

TEST_F(ArtCheck, SharedScreensCarryThePartsTheirComponentsDrive) {
  std::vector<std::string> paths;
  for (const PartCase& c : kParts) paths.push_back(c.templatePath);
  const auto answers = LoadAll(paths);
  Problems problems;
  for (const PartCase& c : kParts) {
    const auto it = answers.find(c.templatePath);
    if (it == answers.end() || !it->second.asset || !it->second.asset->JsonShared()) {
      problems.Add("{0}: is not in the tree", c.templatePath);
      continue;
    }
    const std::optional<std::string> partPath = PartPath(*it->second.asset->Json(), c.component, c.property);
    if (!partPath) {
      problems.Add("{0}: {1} has no '{2}'", c.templatePath, c.component, c.property);
      continue;
    }
    eng::Scene scene;
    eng::GameObject* built = Build(scene, *it->second.asset);
    eng::GameObject* part = built ? Part(built, *partPath) : nullptr;
    if (!part)
      problems.Add("{0}: '{1}' ({2}) finds no object", c.templatePath, *partPath, c.property);
    else if (!Carries(part, c.widget))
      problems.Add("{0}: '{1}' ({2}) has no {3}", c.templatePath, *partPath, c.property, c.widget);
  }
  EXPECT_NO_PROBLEMS(problems);
}

// The loading screen sets the fill's width to its full width times the progress, so the fill must
// grow from the track's left edge and start at the full width inside the track.
TEST_F(ArtCheck, LoadingBarFillGrowsFromTheLeftInsideItsTrack) {
  eng::Scene scene;
  eng::GameObject* fill = nullptr;
  ASSERT_NE(fill = BuildLoadingFormPart(scene, "progressFill"), nullptr);
  eng::RectTransform* rect = fill->rectTransform();
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->anchorMin(), (eng::Vector2{0, 0.5f}));
  EXPECT_EQ(rect->anchorMax(), (eng::Vector2{0, 0.5f}));
  EXPECT_EQ(rect->pivot(), (eng::Vector2{0, 0.5f}));
  EXPECT_GT(rect->rect().width, 0);

  eng::Transform* parent = fill->transform()->parent();
  eng::RectTransform* track = parent ? parent->gameObject()->rectTransform() : nullptr;
  ASSERT_NE(track, nullptr);
  // Both rects in the track's local space.
  const eng::Vector3 at = rect->localPosition();
  const eng::Rect own = rect->rect();
  const eng::Rect filled{at.x + own.x, at.y + own.y, own.width, own.height};
  const eng::Rect inside = track->rect();
  EXPECT_GE(filled.xMin(), inside.xMin());
  EXPECT_LE(filled.xMax(), inside.xMax());
  EXPECT_GE(filled.yMin(), inside.yMin());
  EXPECT_LE(filled.yMax(), inside.yMax());
}

// The loading screen shows its failure texts in the progress label, in either language: every line
// must fit the label and the label must lie inside the screen, or the player reads half a sentence.
TEST_F(ArtCheck, LoadingFailureTextFitsTheScreenInBothLanguages) {
  eng::Scene scene;
  eng::GameObject* part = nullptr;
  ASSERT_NE(part = BuildLoadingFormPart(scene, "progress"), nullptr);
  eng::Label* label = part->GetComponent<eng::Label>();
  eng::RectTransform* rect = part->rectTransform();
  eng::RectTransform* screen = part->transform()->root()->gameObject()->rectTransform();
  ASSERT_TRUE(label && rect && screen);

  // The texts come from the built-in dictionary: key, Chinese, English.
  std::ifstream in(ContentDir() / "Builtin" / "DefaultDictionary.txt");
  std::vector<std::string> texts;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("Preload.LoadFailed\t", 0) != 0 && line.rfind("Preload.SdkFailed\t", 0) != 0) continue;
    std::size_t at = line.find('\t');
    while (at != std::string::npos) {
      const std::size_t next = line.find('\t', at + 1);
      texts.push_back(line.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1));
      at = next;
    }
  }
  ASSERT_EQ(texts.size(), 4u) << "both failure texts in both languages";

  const eng::Rect own = rect->rect();
  const eng::Rect area = screen->rect();
  // The label's corners in the screen's local space.
  const eng::Vector3 low =
      screen->transform()->InverseTransformPoint(part->transform()->TransformPoint({own.xMin(), own.yMin(), 0}));
  const eng::Vector3 high =
      screen->transform()->InverseTransformPoint(part->transform()->TransformPoint({own.xMax(), own.yMax(), 0}));
  EXPECT_GE(low.x, area.xMin());
  EXPECT_LE(high.x, area.xMax());
  for (const std::string& text : texts) {
    label->set_text(text);
    const eng::TextLayout& layout = label->layout();
    ASSERT_FALSE(layout.lines.empty()) << text;
    for (const eng::TextLine& line : layout.lines)
      EXPECT_LE(line.width, own.width + 0.5f) << "a line of '" << text << "' runs past the label";
    EXPECT_LE(layout.height, own.height + 0.5f) << "'" << text << "' is taller than the label";
  }
}

}  // namespace
}  // namespace ashgrave
