#pragma once
// A challenge buff's badge; a tap hands its description and position to whoever shows it.

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Ref.h"

namespace ashgrave {

class DRChallengeBuff;

class ChallengeBuffItem final : public eng::Behaviour {
 public:
  using Callback = std::function<void(eng::Vector2 position, const std::string& text)>;

  void Init(int buffId, Callback callback);
  void OnButtonClick();
  // The buff's description filled with its values.
  static std::string DescriptionOf(const DRChallengeBuff& buff);

  int BuffId() const { return _buffId; }
  eng::Button* ItemButton() const { return itemButton.Get(); }

  // "itemIcon", "itemButton".
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 protected:
  void Awake() override;

 private:
  eng::Ref<eng::Image> itemIcon;
  eng::Ref<eng::Button> itemButton;
  Callback _callback;
  const DRChallengeBuff* _challengeBuff = nullptr;
  int _buffId = 0;
};

}  // namespace ashgrave
