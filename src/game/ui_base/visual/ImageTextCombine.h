#pragma once
// A row that centres a mix of images and labels side by side, shrinking the labels when they would
// not fit. Children whose lower-cased name holds "ignore" are left where they are. It lays out
// again when a child comes or goes, is shown or hidden, moves in the order or changes its width.

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace eng {
class Image;
class Label;
class RectTransform;
}  // namespace eng

namespace ashgrave {

class ImageTextCombine : public eng::Behaviour {
 public:
  float spacing = 20;
  bool restrictText = true;
  eng::Vector2 padding{20, 20};  // left, right

  class CombineCell {
   public:
    eng::Ref<eng::RectTransform> _root;
    eng::Ref<eng::Image> _image;
    eng::Ref<eng::Label> _text;
    eng::Vector2 _imageSize;
    float _textWidth = 0;
    bool _state = false;
    int _siblingIndex = 0;
    float _textWidthScale = 1;

    bool Active() const;
    bool IsLabel() const;
    float ImageWidth() const;
    float LabelWidth() const;
    // The width it takes in the row now (0 while hidden).
    float Width() const;
    void Cache(float textScale);
    bool Changed() const;
  };

  void Collect();
  void Layout();
  float TextScale() const { return _textScale; }
  const std::vector<CombineCell>& Cells() const { return _cells; }

  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 protected:
  void Awake() override;
  void Update(const eng::Time& time) override;

 private:
  std::vector<CombineCell> _cells;
  float _rectWidth = 0;
  int _cacheChildCount = 0;
  float _textScale = 1;
};

}  // namespace ashgrave
