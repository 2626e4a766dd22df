/*
 * Answers lookups over one group's forms_, a list kept bottom first whose references may have gone
 * null. Each method skips null references and changes nothing, so UIFormCount() can exceed the
 * number of forms found here.
 */
#include "framework/UIGroup.h"

namespace fw {

// With forms_ holding A and then a dead reference, this answers A, though the count is 2.
UIFormLogic* UIGroup::CurrentUIForm() const {
  for (auto it = forms_.rbegin(); it != forms_.rend(); ++it)
    if (UIFormLogic* form = it->Get()) return form;
  return nullptr;
}

UIFormLogic* UIGroup::GetUIForm(int serialId) const {
  for (const auto& ref : forms_)
    if (UIFormLogic* form = ref.Get(); form && form->SerialId() == serialId) return form;
  return nullptr;
}

UIFormLogic* UIGroup::GetUIForm(std::string_view assetName) const {
  for (auto it = forms_.rbegin(); it != forms_.rend(); ++it)
    if (UIFormLogic* form = it->Get(); form && form->UIFormAssetName() == assetName) return form;
  return nullptr;
}

// Results come bottom first, so the form that GetUIForm would pick is the last element.
std::vector<UIFormLogic*> UIGroup::GetUIForms(std::string_view assetName) const {
  std::vector<UIFormLogic*> out;
  for (const auto& ref : forms_)
    if (UIFormLogic* form = ref.Get(); form && form->UIFormAssetName() == assetName) out.push_back(form);
  return out;
}

std::vector<UIFormLogic*> UIGroup::GetAllUIForms() const {
  std::vector<UIFormLogic*> out;
  for (const auto& ref : forms_)
    if (UIFormLogic* form = ref.Get()) out.push_back(form);
  return out;
}

}  // namespace fw
