/*
 * Passes toast requests to message groups by index and drives them every frame. The constructor
 * only builds the groups from their settings; Init then gives them the root, the resource service
 * and the tweens, so it belongs before the first message. Showing or hiding by index goes through
 * one logged range check.
 */
#include "game/ui_base/MessageComponent.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Window.h"
#include "framework/LocalizationComponent.h"

namespace ashgrave {

MessageComponent::MessageComponent(eng::GameObject* groupRoot, std::vector<MessageGroup::Settings> messageGroups,
                                   fw::ResourceComponent& resource, eng::TweenManager& tweens)
    : groupRoot_(groupRoot), resource_(resource), tweens_(tweens) {
  messageGroups_.reserve(messageGroups.size());
  for (auto& settings : messageGroups) messageGroups_.push_back(std::make_shared<MessageGroup>(std::move(settings)));
}

MessageComponent::~MessageComponent() = default;

std::vector<MessageGroup::Settings> MessageComponent::DefaultGroups() {
  MessageGroup::Settings group;
  group.linked = false;
  group.messageMaximum = 3;
  group.pushDown = true;
  group.padding = 8;
  group.messageStayTime = 2;
  group.messageItemName = "MessageItem";
  return {group};
}

void MessageComponent::Init() {
  if (initialized_) {
    eng::log::Warning("The message groups are made already.");
    return;
  }
  eng::GameObject* root = groupRoot_.Get();
  if (!root) {
    eng::log::Error("The message groups have no root.");
    return;
  }
  // Set only once the root is found, so a call that failed for lack of a root can be repeated.
  initialized_ = true;
  for (const auto& group : messageGroups_) group->Init(*root, resource_, tweens_);
}

bool MessageComponent::ValidIndex(int groupIndex) const {
  if (groupIndex >= 0 && groupIndex < GroupCount()) return true;
  eng::log::Error("message group index error :{0}", groupIndex);
  return false;
}

// Checks the range itself instead of using ValidIndex, so asking for a group that doesn't exist
// logs nothing.
MessageGroup* MessageComponent::GetGroup(int groupIndex) const {
  return groupIndex >= 0 && groupIndex < GroupCount() ? messageGroups_[groupIndex].get() : nullptr;
}

void MessageComponent::ShowMessage(const std::string& message, eng::Vector2 screenPosition, int groupIndex) {
  if (!ValidIndex(groupIndex)) return;
  messageGroups_[groupIndex]->ShowMessage(message, screenPosition);
}

void MessageComponent::HideMessage(int groupIndex) {
  if (!ValidIndex(groupIndex)) return;
  messageGroups_[groupIndex]->HideAll();
}

void MessageComponent::HideAllMessage() {
  for (const auto& group : messageGroups_) group->HideAll();
}

void MessageComponent::ShowTitleMessage(const std::string& message, bool localizationKey,
                                        const fw::LocalizationComponent* dictionary) {
  // The text is looked up once, when the toast is shown; the group receives the finished string.
  const std::string text = localizationKey && dictionary ? dictionary->GetString(message) : message;
  // The height is a share of the reference size, not of the window's pixels: a reference height of
  // 1000 would give y = 300.
  ShowMessage(text, {0, 0.3f * eng::kReferenceSize.y}, 0);
}

void MessageComponent::Tick(const eng::Time& time) {
  // Unscaled time keeps the toasts' timers independent of the game's time scale.
  for (const auto& group : messageGroups_) group->Update(time.unscaledDeltaTime);
}

}  // namespace ashgrave
