/*
 * Keeps one dimming panel just below the top-most available form among those that asked for it.
 * Show only records a form's serial id; when the open event for that form arrives, Place finds the
 * top-most one, moves the panel into its group and fades it in. Hide removes an id and places the
 * panel again for the remaining forms, switching it off once no id is left. The events arrive only
 * after OnInit, and OnDestroy must unsubscribe because the handlers capture this object.
 */
#include "game/ui_base/ScreenDim.h"

#include <algorithm>
#include <optional>

#include "engine/ClassRegistry.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Template.h"
#include "engine/TweenManager.h"
#include "framework/UIComponent.h"
#include "framework/UIEvents.h"
#include "game/shell/GameEntry.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.ScreenDim", ScreenDim);

void ScreenDim::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  eng::Behaviour::Load(props, ctx);
  ctx.Bind(props, "canvasGroup", canvasGroup);
  ctx.Bind(props, "model", model);
}

void ScreenDim::OnInit() {
  // A second subscription would overwrite the tokens, and the first handlers could then no longer
  // be removed.
  if (_initialised) return;
  _initialised = true;
  fw::EventComponent* events = GameEntry::Event();
  if (!events) return;
  _openToken =
      events->Subscribe<fw::OpenUIFormSuccessEventArgs>([this](const void*, const fw::OpenUIFormSuccessEventArgs& e) {
        if (std::find(_needShowUIForms.begin(), _needShowUIForms.end(), e.SerialId) != _needShowUIForms.end()) Place();
      });
  // Closing switches the panel off without a fade. If Hide was already called with a fade for this
  // form, its id is gone and this call does nothing, so the fade runs on.
  _closeToken = events->Subscribe<fw::CloseUIFormCompleteEventArgs>(
      [this](const void*, const fw::CloseUIFormCompleteEventArgs& e) { Hide(e.SerialId, false); });
}

void ScreenDim::OnDestroy() {
  if (fw::EventComponent* events = GameEntry::Event()) {
    if (_openToken) events->Unsubscribe(fw::OpenUIFormSuccessEventArgs::EventId, _openToken);
    if (_closeToken) events->Unsubscribe(fw::CloseUIFormCompleteEventArgs::EventId, _closeToken);
  }
  _openToken = _closeToken = 0;
  if (_animationTweener.IsActive()) _animationTweener.Kill();
}

void ScreenDim::Show(int serialId) {
  // Listed once at most, so a single Hide is enough to remove it. A form that is already open gets
  // the panel only at the next Place.
  if (std::find(_needShowUIForms.begin(), _needShowUIForms.end(), serialId) == _needShowUIForms.end())
    _needShowUIForms.push_back(serialId);
}

void ScreenDim::Place() {
  fw::UIComponent* ui = GameEntry::UI();
  if (!ui) return;
  struct Choice {
    fw::UIFormLogic* form;
    int group;
    int sibling;
  };
  std::optional<Choice> chosen;
  for (int serialId : _needShowUIForms) {
    fw::UIFormLogic* form = ui->GetUIForm(serialId);
    if (!form || !form->Available() || !form->GetUIGroup() || !form->GetUIGroup()->Object()) continue;
    const Choice visited{form, form->GetUIGroup()->Object()->transform()->GetSiblingIndex(),
                         form->transform()->GetSiblingIndex()};
    // The top-most: the highest group, then the highest place within it.
    if (!chosen || visited.group > chosen->group ||
        (visited.group == chosen->group && visited.sibling > chosen->sibling))
      chosen = visited;
  }
  // None of the waiting forms is available yet, so the panel stays as and where it is.
  if (!chosen) return;

  eng::Transform* self = transform();
  eng::Transform* group = chosen->form->GetUIGroup()->Object()->transform();
  if (self->parent() != group) {
    self->SetParent(group, false);
    if (eng::RectTransform* rect = gameObject()->rectTransform()) {
      rect->set_anchorMin({0, 0});
      rect->set_anchorMax({1, 1});
      rect->set_anchoredPosition({0, 0});
      rect->set_sizeDelta({0, 0});
    }
  }
  int index = chosen->form->transform()->GetSiblingIndex();
  // Taking the panel out from below the form shifts the form down by one. With the panel at 1 and
  // the form at 4, index 3 puts the panel at 3 and the form back at 4.
  if (self->GetSiblingIndex() < index) --index;
  self->SetSiblingIndex(index);
  ShowModel();
}

void ScreenDim::ShowModel() {
  // When the panel only moves from one form to another, it keeps its alpha instead of fading in
  // again.
  if (_active) return;
  _active = true;
  // A fade out still running would deactivate the model when it completes.
  if (_animationTweener.IsActive()) _animationTweener.Kill();
  eng::CanvasGroup* group = canvasGroup.Get();
  if (group) group->alpha = 0;
  if (eng::GameObject* shown = model.Get()) shown->SetActive(true);
  eng::TweenManager* tweens = eng::TweenManager::Current();
  if (!group || !tweens) {
    if (group) group->alpha = 1;
    return;
  }
  _animationTweener = tweens->Fade(group, 1.0f, FadeDuration).SetUpdate(true);
}

void ScreenDim::Hide(int serialId, bool fade) {
  auto it = std::find(_needShowUIForms.begin(), _needShowUIForms.end(), serialId);
  if (it == _needShowUIForms.end()) return;
  _needShowUIForms.erase(it);
  Place();
  // While other ids wait the panel stays on, even if Place found no form for it.
  if (!_active || !_needShowUIForms.empty()) return;
  _active = false;
  eng::CanvasGroup* group = canvasGroup.Get();
  eng::TweenManager* tweens = eng::TweenManager::Current();
  if (_animationTweener.IsActive()) _animationTweener.Kill();
  if (fade && group && tweens) {
    // Only the model is captured, so the completion does not depend on this component still
    // existing.
    eng::Ref<eng::GameObject> shown(model.Get());
    _animationTweener = tweens->Fade(group, 0.0f, FadeDuration).SetUpdate(true).OnComplete([shown] {
      if (eng::GameObject* m = shown.Get()) m->SetActive(false);
    });
    return;
  }
  if (group) group->alpha = 0;
  if (eng::GameObject* shown = model.Get()) shown->SetActive(false);
}

}  // namespace ashgrave
