#pragma once
// A named layer of UI forms: one RectTransform child of the UI root, placed among the other groups
// by its depth (higher draws on top). Its forms are its children, bottom first; the last one is the
// current (top-most) form. Made and ordered by UIComponent only.

#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "framework/UIFormLogic.h"

namespace fw {

class UIGroup {
 public:
  UIGroup(std::string name, int depth, eng::GameObject* object)
      : name_(std::move(name)), depth_(depth), object_(object) {}

  const std::string& Name() const { return name_; }
  int Depth() const { return depth_; }
  eng::GameObject* Object() const { return object_.Get(); }

  int UIFormCount() const { return static_cast<int>(forms_.size()); }
  // The top-most form; null when the group is empty.
  UIFormLogic* CurrentUIForm() const;
  bool HasUIForm(int serialId) const { return GetUIForm(serialId) != nullptr; }
  bool HasUIForm(std::string_view assetName) const { return GetUIForm(assetName) != nullptr; }
  UIFormLogic* GetUIForm(int serialId) const;
  // The top-most form of that asset.
  UIFormLogic* GetUIForm(std::string_view assetName) const;
  std::vector<UIFormLogic*> GetUIForms(std::string_view assetName) const;
  // Bottom first.
  std::vector<UIFormLogic*> GetAllUIForms() const;

 private:
  friend class UIComponent;
  std::string name_;
  int depth_;
  eng::Ref<eng::GameObject> object_;
  std::vector<eng::Ref<UIFormLogic>> forms_;  // bottom first
};

}  // namespace fw
