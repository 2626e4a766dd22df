#pragma once
// The one shared darkening layer behind pop-ups. Forms that want it are listed in the order they
// asked; the dim sits directly below the top-most of them that is open (the highest group, then the
// highest place in it) and fades in when it first shows and out when the last wish is gone.

#include <vector>

#include "engine/Canvas.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Tween.h"
#include "framework/EventComponent.h"

namespace ashgrave {

class ScreenDim final : public eng::Behaviour {
 public:
  static constexpr float FadeDuration = 0.2f;

  // Subscribes to the form-opened and form-closed events. Once.
  void OnInit();
  void Show(int serialId);
  void Hide(int serialId, bool fade);

  bool Active() const { return _active; }
  const std::vector<int>& NeedShowUIForms() const { return _needShowUIForms; }

  // "canvasGroup" and "model": paths of objects of the template; the first carries the dim's
  // CanvasGroup, the second is the object shown and hidden.
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;
  eng::Ref<eng::CanvasGroup> canvasGroup;
  eng::Ref<eng::GameObject> model;

 protected:
  void OnDestroy() override;

 private:
  void Place();
  void ShowModel();

  std::vector<int> _needShowUIForms;
  bool _active = false;
  bool _initialised = false;
  eng::Tween _animationTweener;
  fw::EventComponent::Token _openToken = 0;
  fw::EventComponent::Token _closeToken = 0;
};

}  // namespace ashgrave
