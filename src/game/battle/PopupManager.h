#pragma once
// Floating numbers over the field: a pooled number rises and fades over its time, then returns to
// the pool. Without its template (not loaded, or failed) no number shows.

#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Tween.h"
#include "game/battle/SimpleManager.h"

namespace eng {
class CanvasGroup;
class GameObject;
class Label;
class Scene;
}  // namespace eng

namespace ashgrave {

class NumberPopup : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> icon;
  eng::Ref<eng::Label> text;
  eng::Ref<eng::CanvasGroup> canvasGroup;
  bool Active = false;

  void Show(eng::Vector3 worldPosition, float distance, const std::string& info, eng::Color color, float fontSize,
            float duration, bool showIcon);
  void Hide();

  // "icon", "text", "canvasGroup": paths in the number's template.
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 private:
  eng::Tween _move;
  eng::Tween _fade;
};

// Nothing uses it; kept as the number's second kind.
class DamagePopup final : public NumberPopup {};

class PopupManager : public SimpleManager {
 public:
  static constexpr float Duration = 1.5f;
  // Below the forms' canvas (0), above the field.
  static constexpr int NumberSortingOrder = -10;
  static PopupManager* I() { return s_instance; }
  // The scene's single number manager on an object of its own (once, at launch), with the canvas
  // the numbers draw in.
  static PopupManager* Create(eng::Scene& scene);

  void PreloadAssets() override;
  // "-{damage}" rising over the point; a critical hit larger, red and with its icon.
  virtual void SpawnDamage(eng::Vector2 worldPosition, int damage, bool isCritical);
  void SpawnPopup(eng::Vector2 worldPosition, float distance, const std::string& info, eng::Color color, float fontSize,
                  float duration, bool isCritical);
  void HideAll();

  // The number template (tests set one without loading).
  void SetTemplate(std::shared_ptr<const nlohmann::json> popupTemplate) { _popupTemplate = std::move(popupTemplate); }
  const std::vector<eng::Ref<NumberPopup>>& Popups() const { return _popups; }

 protected:
  void Awake() override { s_instance = this; }
  void OnDestroy() override {
    if (s_instance == this) s_instance = nullptr;
  }

 private:
  static inline PopupManager* s_instance = nullptr;
  std::shared_ptr<const nlohmann::json> _popupTemplate;
  std::vector<eng::Ref<NumberPopup>> _popups;
};

}  // namespace ashgrave
