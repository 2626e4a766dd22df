#include "game/ui_base/MessageItem.h"

#include <nlohmann/json.hpp>

#include "engine/Canvas.h"
#include "engine/ClassRegistry.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Template.h"
#include "engine/TweenManager.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.MessageItem", MessageItem);

namespace {

// The component of type T on the template object at props[key]; null, logged, when there is none.
template <class T>
T* FindPart(const nlohmann::json& props, std::string_view key, const eng::TemplateContext& ctx, std::string_view kind) {
  std::string path;
  if (!eng::ReadProperty(props, key, path)) {
    eng::log::Warning("MessageItem has no '{0}'.", key);
    return nullptr;
  }
  eng::GameObject* object = ctx.Find(path);
  if (!object) return nullptr;  // Find has said so
  T* part = object->GetComponent<T>();
  if (!part) eng::log::Warning("MessageItem '{0}': '{1}' has no {2}.", key, path, kind);
  return part;
}

}  // namespace

void MessageItem::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  canvasGroup = FindPart<eng::CanvasGroup>(props, "canvasGroup", ctx, "CanvasGroup");
  messageText = FindPart<eng::Label>(props, "messageText", ctx, "Label");
}

void MessageItem::SetAlpha(float alpha) {
  if (canvasGroup) canvasGroup->alpha = alpha;
}

void MessageItem::Show(const std::string& message, eng::Vector2 position) {
  _fadeTweener.Complete();
  gameObject()->SetActive(true);
  _isActive = true;
  if (messageText) messageText->set_text(message);
  if (eng::RectTransform* rect = gameObject()->rectTransform()) rect->set_anchoredPosition(position);
  if (!tweens_) {
    SetAlpha(1);
    return;
  }
  if (!canvasGroup) return;
  _fadeTweener = tweens_->Fade(canvasGroup.Get(), 1.0f, FadeTime).SetUpdate(true);
}

void MessageItem::FadeOutAfter(float seconds) {
  stayTweener_.Kill();
  if (!tweens_) return;
  const eng::Ref<MessageItem> self(this);
  stayTweener_ = tweens_->NewSequence();
  stayTweener_.AppendInterval(seconds)
      .AppendCallback([self] {
        if (self) self->FadeOut();
      })
      .SetUpdate(true)
      .SetTarget(gameObject());
}

void MessageItem::FadeOut() {
  _fadeTweener.Complete();
  if (!tweens_ || !canvasGroup) {
    Hide();
    return;
  }
  const eng::Ref<MessageItem> self(this);
  _fadeTweener = tweens_->Fade(canvasGroup.Get(), 0.0f, FadeTime).SetUpdate(true).OnComplete([self] {
    if (self) self->Hide();
  });
}

void MessageItem::MoveBy(eng::Vector2 offset) {
  eng::RectTransform* rect = gameObject()->rectTransform();
  if (!rect) return;
  _pushUpTweener.Complete();
  const eng::Vector2 end = rect->anchoredPosition() + offset;
  if (!tweens_) {
    rect->set_anchoredPosition(end);
    return;
  }
  _pushUpTweener = tweens_->AnchorPos(rect, end, FadeTime).SetUpdate(true);
}

void MessageItem::Hide() {
  _isActive = false;
  stayTweener_.Kill();
  _fadeTweener.Kill();
  _pushUpTweener.Kill();
  gameObject()->SetActive(false);
}

}  // namespace ashgrave
