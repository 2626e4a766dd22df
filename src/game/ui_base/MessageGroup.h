#pragma once
// One toast group: its own layer under the toast root, pooled items made from one object template,
// stacking of toasts asked for at the same spot, and their leaving after a stay time: each on its own
// timer, or, in a linked group, one after another while the rest move along.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"
#include "framework/Asset.h"
#include "game/ui_base/MessageItem.h"

namespace eng {
class GameObject;
class TweenManager;
}  // namespace eng

namespace fw {
class ResourceComponent;
}

namespace ashgrave {

class MessageGroup final : public std::enable_shared_from_this<MessageGroup> {
 public:
  // What the scene sets for a group.
  struct Settings {
    // Toasts leave one after another instead of each on its own timer.
    bool linked = false;
    // In a linked group, more shown toasts than this push the oldest out at once.
    int messageMaximum = 3;
    // On: a stack grows upward and a linked group moves its toasts down; off: the other way.
    bool pushDown = false;
    // Gap between stacked toasts.
    float padding = 8;
    // Seconds a toast stays.
    float messageStayTime = 2;
    // Unused: fades take MessageItem::FadeTime.
    float messageFadeTime = 0.3f;
    // Asset name of the item's object template (under the templates folder).
    std::string messageItemName;
  };

  explicit MessageGroup(Settings settings) : settings_(std::move(settings)) {}
  MessageGroup(const MessageGroup&) = delete;
  MessageGroup& operator=(const MessageGroup&) = delete;
  // Destroys the group's layer and its items.
  ~MessageGroup();

  const Settings& settings() const { return settings_; }

  // Makes the group's layer, "MessageGroup_{n}" stretched over `groupRoot` (n its child count
  // before), and starts loading the item template through the shared loader. The group must be
  // owned by a shared_ptr: the load's answer reaches it only while it lives.
  void Init(eng::GameObject& groupRoot, fw::ResourceComponent& resource, eng::TweenManager& tweens);

  // Shows a toast at `position` (anchored in the layer). One asked for before the template has loaded
  // waits and is shown when it has.
  void ShowMessage(const std::string& message, eng::Vector2 position);
  // Every shown toast hidden at once.
  void HideAll();
  // Drops the toasts that have left; a linked group counts its stay and moves its toasts along.
  void Update(float unscaledDeltaTime);

  bool Initialized() const { return _initization; }
  eng::GameObject* ItemRoot() const { return _itemRoot.Get(); }
  // The shown toasts, oldest first.
  std::vector<MessageItem*> ShownItems() const;
  // Toasts waiting for the template.
  int PendingCount() const { return static_cast<int>(_pendingMessages.size()); }

 private:
  // A shown toast and its place in the stack at the last asked spot (kNoSlot: not in that stack).
  struct Shown {
    eng::Ref<MessageItem> item;
    int slot = 0;
  };
  static constexpr int kNoSlot = -1000000;

  void OnTemplateLoaded(const fw::AssetPtr& asset);
  void Show(const std::string& message, eng::Vector2 position);
  // A hidden item of the pool, else a new instance of the template; null (logged) when none can be made.
  MessageItem* TakeItem();
  void ForgetHidden();
  void PushUp();

  Settings settings_;
  std::vector<eng::Ref<MessageItem>> _messageItemCache;
  std::vector<Shown> _activeMessageItemCache;
  std::vector<std::pair<std::string, eng::Vector2>> _pendingMessages;
  float _nextHideTimer = 0;
  eng::Ref<eng::GameObject> _itemRoot;
  eng::Vector2 _rectSize;
  eng::Vector2 _lastItemSpawnPosition;
  bool _initization = false;
  fw::AssetPtr _messageItemTemplate;
  eng::TweenManager* tweens_ = nullptr;
};

}  // namespace ashgrave
