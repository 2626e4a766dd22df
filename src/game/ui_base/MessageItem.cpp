/*
 * Runs one toast through its life: Show activates and fades it in, FadeOut fades it away and ends
 * in Hide, and Hide clears the active flag that lets the pool reuse it. FadeOutAfter starts that
 * exit by timer, and MoveBy shifts the toast independently of its fade.
 */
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

void MessageItem::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  // A toast can not show without either.
  ctx.Require(props, "canvasGroup", canvasGroup);
  ctx.Require(props, "messageText", messageText);
}

void MessageItem::SetAlpha(float alpha) {
  if (canvasGroup) canvasGroup->alpha = alpha;
}

void MessageItem::Show(const std::string& message, eng::Vector2 position) {
  // Settled before activation, so that if this ends a fade out, its Hide comes before the new
  // showing and not after it.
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
  // The callback holds a reference that can be tested, since the item may be destroyed before the
  // tween ends.
  const eng::Ref<MessageItem> self(this);
  _fadeTweener = tweens_->Fade(canvasGroup.Get(), 0.0f, FadeTime).SetUpdate(true).OnComplete([self] {
    if (self) self->Hide();
  });
}

void MessageItem::MoveBy(eng::Vector2 offset) {
  eng::RectTransform* rect = gameObject()->rectTransform();
  if (!rect) return;
  // The end is measured from a settled position. Halfway through a move from -108 to 0, a second
  // push of 108 would otherwise end at 54 instead of 108.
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
  // A stay left running would fade out the next message shown by this reused item.
  stayTweener_.Kill();
  _fadeTweener.Kill();
  _pushUpTweener.Kill();
  gameObject()->SetActive(false);
}

}  // namespace ashgrave
