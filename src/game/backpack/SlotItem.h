#pragma once
// An expansion piece: one of the seven shapes. Dropped on inactive cells it reserves them until
// the pieces are confirmed, which makes those cells active.

#include <vector>

#include "engine/UIEvents.h"
#include "game/backpack/Item.h"

namespace ashgrave {

class SlotItem final : public Item, public eng::IPointerDownHandler, public eng::IPointerUpHandler {
 public:
  // A piece is picked and dropped by its own pointer events, not by the picking operation.
  void OnPointerDown(eng::PointerEventData& data) override;
  void OnPointerUp(eng::PointerEventData& data) override;
  void Init(std::span<const Int2> unitSlots, int index, GameKnapsack* knapsack, bool isAdItem);

  std::span<const Int2> UnitSlots() const override { return _unitSlots; }
  int Index() const { return _index; }
  void ApplyToKnapsackSlot(std::span<GameKnapsackSlot* const> slots) override;
  void Release() override;
  // Every taken cell joins the active area.
  void ActiveSlots();
  eng::Vector2 GetCenterOffset() const override;
  void SetAdFlagPosition() override;
  ItemRecord ToItemRecord() const override;
  void RefreshDisplay();
  // The extra cell pictures in use, after the piece's own.
  const std::vector<eng::Ref<eng::Image>>& GeneratedSlotImages() const { return _generatedSlotImages; }

 private:
  std::vector<Int2> _unitSlots;
  int _index = 0;
  std::vector<eng::Ref<eng::Image>> _generatedSlotImages;
};

}  // namespace ashgrave
