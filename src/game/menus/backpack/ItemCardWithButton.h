#pragma once
// A loadout card: the equipment card with an info and a use / remove button that show while it is
// open. An open card is lifted out of its bar so that it draws above its neighbours.

#include <functional>
#include <memory>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Ref.h"
#include "engine/Tween.h"
#include "game/menus/widgets/ItemCard.h"

namespace ashgrave {

class ItemCardWithButton final : public ItemCard {
 public:
  static constexpr float ZoomInHeight = 340;
  static constexpr float ZoomOutHeight = 470;

  using Handler = std::function<void(ItemCardWithButton&)>;

  void Show(int itemId, bool unlocked) override;
  void Hide() override;
  void RefreshDisplay() override;

  void ZoomIn(bool immediately);
  void ZoomOut(bool immediately);
  void Zoom();
  void RegisterButtonCallback(bool equipped, Handler operation, Handler item);
  void OnInfoButtonClick();
  void PlayScaleAnimation();
  void StopScaleAnimation();

  bool IsZoomIn() const { return _zoomIn; }
  bool IsPulsing() const { return _scaleAnimtion.IsActive(); }
  eng::Transform* OriginParent() const { return _originParent.Get(); }
  eng::Button* OperationButton() const { return operationButton.Get(); }
  eng::Button* InfoButton() const { return infoButton.Get(); }
  eng::Label* OperationButtonText() const { return operationButtonText.Get(); }
  eng::Image* AdvancedFlag() const { return advancedFlag.Get(); }
  float BackgroundHeight() const;

  // Besides the card's fields: "cardBackground" (the rect that grows), "infoButton", "infoButtonText",
  // "operationButton", "operationButtonText", "advancedFlag".
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 protected:
  void Awake() override;

 private:
  void SetBackgroundHeight(float height, bool immediately);

  eng::Ref<eng::RectTransform> cardBackground;
  eng::Ref<eng::Button> infoButton;
  eng::Ref<eng::Label> infoButtonText;
  eng::Ref<eng::Button> operationButton;
  eng::Ref<eng::Label> operationButtonText;
  eng::Ref<eng::Image> advancedFlag;
  bool _zoomIn = false;
  eng::Ref<eng::Transform> _originParent;
  int _originSibiling = 0;
  eng::Tween _scaleAnimtion;
};

}  // namespace ashgrave
