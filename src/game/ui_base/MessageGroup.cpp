/*
 * Turns messages into pooled toast items on a layer of its own. Init makes the layer and asks for
 * the item template; until that arrives ShowMessage only queues, and OnTemplateLoaded then shows
 * the queue. Show takes an item from the pool, picks its place in the stack and lists it as shown,
 * oldest first. In an unlinked group each item hides itself and Update merely drops it from the
 * list, while in a linked group Update and Show call PushUp, which moves the list along and sends
 * its front away.
 */
#include "game/ui_base/MessageGroup.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/Canvas.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "game/ui_base/AssetUtility.h"

namespace ashgrave {

MessageGroup::~MessageGroup() {
  if (eng::GameObject* layer = _itemRoot.Get()) layer->scene().Destroy(layer);
}

void MessageGroup::Init(eng::GameObject& groupRoot, fw::ResourceComponent& resource, eng::TweenManager& tweens) {
  tweens_ = &tweens;
  _initization = false;
  // The layer comes first: a template already in the shared cache answers inside the load call.
  eng::GameObject* layer = groupRoot.scene().CreateObject(
      eng::Format("MessageGroup_{0}", groupRoot.transform()->childCount()), &groupRoot, true);
  if (eng::RectTransform* rect = layer ? layer->rectTransform() : nullptr) {
    rect->set_anchorMin({0, 0});
    rect->set_anchorMax({1, 1});
    rect->set_anchoredPosition({0, 0});
    rect->set_sizeDelta({0, 0});
  }
  _itemRoot = layer;
  std::weak_ptr<MessageGroup> self = weak_from_this();
  AssetUtility::LoadCommonAsset(resource, AssetUtility::GetTemplateAsset(settings_.messageItemName),
                                [self](const fw::AssetPtr& asset) {
                                  if (auto group = self.lock()) group->OnTemplateLoaded(asset);
                                });
}

void MessageGroup::OnTemplateLoaded(const fw::AssetPtr& asset) {
  if (!asset || !asset->Json()) {
    eng::log::Error("Message item template '{0}' is not an object template.", settings_.messageItemName);
    return;
  }
  _messageItemTemplate = asset;
  _initization = true;
  // A template's root rect without "sizeDelta" has the engine's default size.
  _rectSize = {100, 100};
  if (const auto& node = *asset->Json(); node.is_object() && node.contains("rect") && node["rect"].is_object())
    eng::ReadProperty(node["rect"], "sizeDelta", _rectSize);
  // Toasts asked for while the template loaded, in the order they were asked for.
  auto pending = std::move(_pendingMessages);
  _pendingMessages.clear();
  // Each Show sees the toasts placed before it, so messages for one spot take slots 0, 1, 2 in
  // turn. In a linked group with messageMaximum 3, five pending messages push the first two out
  // during this loop.
  for (const auto& [message, position] : pending) Show(message, position);
}

void MessageGroup::ShowMessage(const std::string& message, eng::Vector2 position) {
  if (!_initization) {
    _pendingMessages.emplace_back(message, position);
    return;
  }
  Show(message, position);
}

void MessageGroup::Show(const std::string& message, eng::Vector2 position) {
  MessageItem* item = TakeItem();
  if (!item) return;
  // Must run before the item is shown: a reused item can still have its old entry here, and once
  // active again that entry would pass as shown and list the item twice.
  ForgetHidden();

  // Toasts at the same spot stack in the first free place, so one that outlives an earlier
  // neighbour never lands on a later one.
  const eng::Vector2 d = position - _lastItemSpawnPosition;
  // The squared distance is compared, so positions less than 0.00001 apart count as one spot.
  const bool sameSpot = !_activeMessageItemCache.empty() && eng::Vector2::Dot(d, d) < 1e-10f;
  int slot = 0;
  if (sameSpot) {
    auto taken = [this](int s) {
      return std::any_of(_activeMessageItemCache.begin(), _activeMessageItemCache.end(),
                         [s](const Shown& shown) { return shown.slot == s; });
    };
    while (taken(slot)) ++slot;
  } else {
    // The stack at the earlier spot is given up. Its toasts stay listed but no longer hold a
    // place, so the new spot starts at slot 0.
    for (Shown& shown : _activeMessageItemCache) shown.slot = kNoSlot;
  }
  // With a height of 100 and a padding of 8, slot 2 lies 216 from the asked position, above it
  // with pushDown and below it without.
  const float step = (_rectSize.y + settings_.padding) * static_cast<float>(slot);
  const eng::Vector2 spawn = position + eng::Vector2(0, settings_.pushDown ? step : -step);

  item->Show(message, spawn);
  // Linked toasts get no timer of their own; the shared _nextHideTimer decides when the front one
  // leaves.
  if (!settings_.linked) item->FadeOutAfter(settings_.messageStayTime);
  _activeMessageItemCache.push_back({item, slot});
  _lastItemSpawnPosition = position;

  // The new toast is already counted and moves with the others. With a maximum of 3, the fourth
  // lands in slot 3 and is moved to slot 2 at once.
  if (settings_.linked && static_cast<int>(_activeMessageItemCache.size()) > settings_.messageMaximum) PushUp();
}

MessageItem* MessageGroup::TakeItem() {
  // Items destroyed elsewhere leave empty references, which the loop below would otherwise
  // dereference.
  std::erase_if(_messageItemCache, [](const eng::Ref<MessageItem>& item) { return !item; });
  for (const auto& item : _messageItemCache)
    if (!item->IsActive()) return item.Get();

  eng::GameObject* layer = _itemRoot.Get();
  if (!layer) {
    eng::log::Error("Message group '{0}' has lost its layer.", settings_.messageItemName);
    return nullptr;
  }
  eng::GameObject* object = eng::Instantiate(layer->scene(), _messageItemTemplate->JsonShared(), layer);
  if (!object) return nullptr;  // Instantiate has said why
  auto* item = object->GetComponent<MessageItem>();
  if (!item) {
    eng::log::Error("Message item template '{0}' has no Ashgrave.MessageItem.", settings_.messageItemName);
    layer->scene().Destroy(object);
    return nullptr;
  }
  item->SetTweenManager(tweens_);
  // Transparent before its first show, so it fades in like a reused one.
  if (item->canvasGroup) item->canvasGroup->alpha = 0;
  _messageItemCache.emplace_back(item);
  return item;
}

void MessageGroup::ForgetHidden() {
  std::erase_if(_activeMessageItemCache, [](const Shown& shown) { return !shown.item || !shown.item->IsActive(); });
}

void MessageGroup::PushUp() {
  // Also reset when a new toast forced the push, so the next one in line gets a full stay from
  // now.
  _nextHideTimer = 0;
  const float step = settings_.padding + _rectSize.y;
  const eng::Vector2 offset(0, settings_.pushDown ? -step : step);
  for (Shown& shown : _activeMessageItemCache) {
    if (shown.item) shown.item->MoveBy(offset);
    // Slots follow the move: after one push the toast from slot 1 holds slot 0, and the next toast
    // at this spot lands right behind the last. kNoSlot must stay exact, as it is compared by
    // value.
    if (shown.slot != kNoSlot) --shown.slot;
  }
  if (_activeMessageItemCache.empty()) return;
  // The oldest fades while it moves. It leaves the list now, but stays active until its fade ends,
  // so TakeItem does not hand it out before that.
  if (MessageItem* oldest = _activeMessageItemCache.front().item.Get()) oldest->FadeOut();
  _activeMessageItemCache.erase(_activeMessageItemCache.begin());
}

void MessageGroup::HideAll() {
  for (Shown& shown : _activeMessageItemCache)
    if (shown.item) shown.item->Hide();
  _activeMessageItemCache.clear();
  // The next toast gets its whole stay.
  _nextHideTimer = 0;
}

void MessageGroup::Update(float unscaledDeltaTime) {
  ForgetHidden();
  if (!settings_.linked || _activeMessageItemCache.empty()) return;
  _nextHideTimer += unscaledDeltaTime;
  // With a stay of 2 seconds, three toasts shown together start to leave after about 2, 4 and 6
  // seconds.
  if (_nextHideTimer >= settings_.messageStayTime) PushUp();
}

std::vector<MessageItem*> MessageGroup::ShownItems() const {
  std::vector<MessageItem*> items;
  for (const Shown& shown : _activeMessageItemCache)
    if (shown.item) items.push_back(shown.item.Get());
  return items;
}

}  // namespace ashgrave
