#pragma once
// The base of every form of the game. Over the framework's form logic it adds: the pop-up animation
// for forms that ask for it, the form's own assets loaded in stages behind its load cover, labels
// written as "[Dictionary.Key]" replaced by their texts, and a close that animates first and lets the
// shared screen dim fade out.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Ref.h"
#include "framework/UIFormLogic.h"
#include "game/ui_base/IUIAnimation.h"
#include "game/ui_base/UIFormLoadCover.h"
#include "game/ui_base/UIFormResLoader.h"

namespace ashgrave {

class VGuiForm : public fw::UIFormLogic {
 public:
  // One stage of the form's assets: asset path -> type.
  using AssetStage = std::function<UIFormResLoader::AssetOrders()>;

  ~VGuiForm() override;

  // Animated close (the animation's end closes the form); the screen dim's wish of this form fades.
  virtual void Close();
  // Closes through the form manager at once.
  void RealClose();
  // Closes at once and takes the screen dim away without fading.
  void ImmediatelyClose();

  bool AssetsLoaded() const { return _assetsLoaded; }
  // The loaded asset of the path; null, logged, before the form's loader exists or when not loaded.
  template <class T = fw::Asset>
  std::shared_ptr<const T> GetAsset(const std::string& assetPath) const {
    if (!_uiFormResLoader) {
      eng::log::Error("ui资源还未加载");
      return nullptr;
    }
    return _uiFormResLoader->GetAsset<T>(assetPath);
  }
  UIFormResLoader* ResLoader() const { return _uiFormResLoader.get(); }
  // Marks the assets as not loaded and releases what the loader holds.
  void ClearResources();

  virtual UIAnimationTypes AnimationType() const { return UIAnimationTypes::None; }

 protected:
  void OnInit(void* userData) override;
  void OnOpen(void* userData) override;
  void OnClose(bool isShutdown, void* userData) override;
  void OnReveal() override;
  void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
  void OnDestroy() override;

  // Every stage has loaded (at once when there are none). Hides the load cover.
  virtual void OnLoadResourcesCompleted();
  // The opening animation has ended (at once without one).
  virtual void OnOpenFinished() {}
  // Labels whose whole text is "[Key]" show the dictionary text of Key.
  virtual void ReplaceTextToLocalization();

  // Adds a stage once: a second stage of the same name is ignored.
  void AddLoadAssetsOrder(const std::string& name, AssetStage stage);

 private:
  void LoadStage();
  void OnStageLoaded();

  std::unique_ptr<IUIAnimation> _uiAnimation;
  std::unique_ptr<UIFormResLoader> _uiFormResLoader;
  eng::Ref<UIFormLoadCover> _uiFormLoadCover;
  struct Stage {
    std::string name;
    AssetStage load;
  };
  std::vector<Stage> _loadAssetsOrders;
  int _resourcesOrderIndex = 0;
  bool _assetsLoaded = false;
};

}  // namespace ashgrave
