#pragma once
// The toasts (GameEntry::Message): a list of message groups, each with its own layer under one toast
// root. The root is the app's: it should draw above every form (its own root canvas with a higher
// sorting order than the forms' canvas). Its owner registers it in FramePhase::Services.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "game/ui_base/MessageGroup.h"

namespace eng {
class GameObject;
class TweenManager;
}  // namespace eng

namespace fw {
class LocalizationComponent;
class ResourceComponent;
}  // namespace fw

namespace ashgrave {

class MessageComponent final : public eng::FrameService {
 public:
  // `messageGroups` in index order. The root, the resource service and the tween manager must
  // outlive the component; a root destroyed earlier only leaves the groups without layers.
  MessageComponent(eng::GameObject* groupRoot, std::vector<MessageGroup::Settings> messageGroups,
                   fw::ResourceComponent& resource, eng::TweenManager& tweens);
  ~MessageComponent() override;
  MessageComponent(const MessageComponent&) = delete;
  MessageComponent& operator=(const MessageComponent&) = delete;

  // The game's groups: group 0, each toast on its own timer, at most 3, stacking upward.
  static std::vector<MessageGroup::Settings> DefaultGroups();

  // Makes every group's layer and starts loading its item template; once per component.
  void Init();
  // Logs "message group index error :{0}" for an index outside the list.
  void ShowMessage(const std::string& message, eng::Vector2 screenPosition, int groupIndex);
  void HideMessage(int groupIndex);
  void HideAllMessage();

  // The game's toast: in group 0 at 30 % of the screen height; with `localizationKey` the message is
  // a key of `dictionary` (shown as it is when there is no dictionary).
  void ShowTitleMessage(const std::string& message, bool localizationKey, const fw::LocalizationComponent* dictionary);

  int GroupCount() const { return static_cast<int>(messageGroups_.size()); }
  // Null outside the list.
  MessageGroup* GetGroup(int groupIndex) const;

  void Tick(const eng::Time& time) override;
  std::string_view ServiceName() const override { return "Message"; }

 private:
  bool ValidIndex(int groupIndex) const;

  eng::Ref<eng::GameObject> groupRoot_;
  std::vector<std::shared_ptr<MessageGroup>> messageGroups_;
  fw::ResourceComponent& resource_;
  eng::TweenManager& tweens_;
  bool initialized_ = false;
};

}  // namespace ashgrave
