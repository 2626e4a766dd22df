/*
 * Drives a form from init to destruction: OnInit builds the loader, the optional pop-up animation
 * and the localized labels, and OnOpen stretches the form and starts its asset stages and opening
 * animation side by side. Each finished stage starts the next through OnStageLoaded until
 * OnLoadResourcesCompleted runs. Close plays the closing animation, whose end calls RealClose, and
 * the form manager then does the closing. Stages have to be added before OnOpen reads them.
 */
#include "game/ui_base/VGuiForm.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Label.h"
#include "engine/RectTransform.h"
#include "framework/LocalizationComponent.h"
#include "framework/UIComponent.h"
#include "game/shell/GameEntry.h"
#include "game/ui_base/UIExtension.h"
#include "game/ui_base/UIPopupAnimation.h"

namespace ashgrave {

VGuiForm::~VGuiForm() = default;

void VGuiForm::OnInit(void* userData) {
  fw::UIFormLogic::OnInit(userData);
  if (fw::ResourceComponent* resource = GameEntry::Resource())
    _uiFormResLoader = std::make_unique<UIFormResLoader>(*resource);
  _uiFormLoadCover = gameObject()->GetComponentInChildren<UIFormLoadCover>(true);
  // Both callbacks hold a bare this; the form owns the animation, so they cannot outlive each
  // other by much. AnimationType is virtual and is asked here, not in the constructor, so that a
  // derived form's answer counts.
  if (AnimationType() == UIAnimationTypes::PopupAndFade) {
    _uiAnimation = std::make_unique<UIPopupAnimation>(
        *gameObject(), UIAnimationParams(0.2f, eng::Ease::OutBack, [this] { OnOpenFinished(); }),
        UIAnimationParams(0.3f, eng::Ease::OutQuart, [this] { RealClose(); }));
  }
  ReplaceTextToLocalization();
}

void VGuiForm::OnOpen(void* userData) {
  fw::UIFormLogic::OnOpen(userData);
  if (eng::RectTransform* rect = gameObject()->rectTransform()) {
    rect->set_anchorMin({0, 0});
    rect->set_anchorMax({1, 1});
    rect->set_anchoredPosition({0, 0});
    rect->set_sizeDelta({0, 0});
    rect->set_localPosition({0, 0, 0});
  }

  // A form without stages, without a loader, or still holding its assets from an earlier opening
  // completes at once. OnClose leaves _assetsLoaded set, so stages load again only after
  // ClearResources.
  if (_loadAssetsOrders.empty() || _assetsLoaded || !_uiFormResLoader) {
    _assetsLoaded = true;
    OnLoadResourcesCompleted();
  } else {
    _resourcesOrderIndex = 0;
    LoadStage();
    if (UIFormLoadCover* cover = _uiFormLoadCover.Get()) cover->Show();
  }

  if (_uiAnimation)
    _uiAnimation->PlayOpenAnimation(true);
  else
    OnOpenFinished();
}

void VGuiForm::LoadStage() {
  const Stage& stage = _loadAssetsOrders[static_cast<size_t>(_resourcesOrderIndex)];
  // Advanced before the load begins, so that OnStageLoaded finds the index of the next stage. The
  // number handed to BeginLoad is therefore 1 for the first stage.
  ++_resourcesOrderIndex;
  const UIFormResLoader::AssetOrders assets = stage.load ? stage.load() : UIFormResLoader::AssetOrders{};
  _uiFormResLoader->Reset();
  _uiFormResLoader->AddAssetLoadOrder(assets);
  _uiFormResLoader->BeginLoad(
      _resourcesOrderIndex, [this](int) { OnStageLoaded(); }, this);
}

void VGuiForm::OnStageLoaded() {
  if (_resourcesOrderIndex < static_cast<int>(_loadAssetsOrders.size())) {
    LoadStage();
    return;
  }
  _assetsLoaded = true;
  OnLoadResourcesCompleted();
}

void VGuiForm::OnLoadResourcesCompleted() {
  if (UIFormLoadCover* cover = _uiFormLoadCover.Get()) cover->Hide();
}

// Stop belongs to UIPopupAnimation, hence the cast; it gives null when the form has no animation.
void VGuiForm::OnClose(bool isShutdown, void* userData) {
  // A close from outside (the manager, a procedure) leaves no animation running on the pooled form.
  if (auto* popup = dynamic_cast<UIPopupAnimation*>(_uiAnimation.get())) popup->Stop();
  fw::UIFormLogic::OnClose(isShutdown, userData);
}

void VGuiForm::OnReveal() {
  fw::UIFormLogic::OnReveal();
  // Plays without the callback, so that being uncovered does not run OnOpenFinished a second time.
  if (_uiAnimation) _uiAnimation->PlayOpenAnimation(false);
}

void VGuiForm::OnUpdate(float elapseSeconds, float realElapseSeconds) {
  fw::UIFormLogic::OnUpdate(elapseSeconds, realElapseSeconds);
  if (_uiFormResLoader) _uiFormResLoader->OnUpdate();
}

void VGuiForm::OnDestroy() {
  ClearResources();
  fw::UIFormLogic::OnDestroy();
}

void VGuiForm::Close() {
  // Read before closing, because without an animation RealClose runs at once and the dim must
  // still be addressed by the id the form had while open.
  const int serialId = SerialId();
  if (_uiAnimation)
    _uiAnimation->PlayCloseAnimation(true);
  else
    RealClose();
  UIExtension::CloseScreenDim(serialId, true);
}

void VGuiForm::RealClose() {
  // The closing animation may end after something else has closed the form.
  if (!Available()) return;
  if (fw::UIComponent* ui = GameEntry::UI()) ui->CloseUIForm(this);
}

void VGuiForm::ImmediatelyClose() {
  const int serialId = SerialId();
  RealClose();
  UIExtension::CloseScreenDim(serialId, false);
}

void VGuiForm::ClearResources() {
  _assetsLoaded = false;
  if (_uiFormResLoader) _uiFormResLoader->ReleaseAssets();
}

void VGuiForm::AddLoadAssetsOrder(const std::string& name, AssetStage stage) {
  if (std::any_of(_loadAssetsOrders.begin(), _loadAssetsOrders.end(), [&](const Stage& s) { return s.name == name; }))
    return;
  _loadAssetsOrders.push_back({name, std::move(stage)});
}

void VGuiForm::ReplaceTextToLocalization() {
  fw::LocalizationComponent* localization = GameEntry::Localization();
  if (!localization) return;
  for (eng::Label* label : gameObject()->GetComponentsInChildren<eng::Label>(true)) {
    const std::string& text = label->text();
    // The size test comes first because front and back need a non-empty text. "[Menu.Start]" has
    // 12 characters, so the 10 from index 1 give the key "Menu.Start".
    if (text.size() < 2 || text.front() != '[' || text.back() != ']') continue;
    label->set_text(localization->GetString(text.substr(1, text.size() - 2)));
  }
}

}  // namespace ashgrave
