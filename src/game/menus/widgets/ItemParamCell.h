#pragma once
// One stat line of an equipment: icon, title and value.

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Ref.h"

namespace ashgrave {

class ItemParamCell final : public eng::Behaviour {
 public:
  bool Activity = false;

  void Init(const std::string& iconName, const std::string& title, const std::string& value);
  void Hide();
  // Null: the background's default material.
  void SetMaterial(std::shared_ptr<eng::ImageMaterial> material);

  // "background", "icon", "titleText", "infoText".
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 private:
  eng::Ref<eng::Image> background;
  eng::Ref<eng::Image> icon;
  eng::Ref<eng::Label> titleText;
  eng::Ref<eng::Label> infoText;
  std::shared_ptr<eng::ImageMaterial> _defaultMaterial;
};

}  // namespace ashgrave
