#pragma once
// The UI form manager. Forms are scene objects built from JSON templates, each in a named group;
// groups are children of one UI root object, ordered by depth, and a group's forms are its children,
// bottom first. Its owner registers it in FramePhase::Services with ServiceOrder::UI.
//
// Opening: OpenUIForm answers a serial id (from 1; 0 when refused) and loads the template. When it
// arrives, on a later frame, the form is built on top of its group, then OnInit, OnOpen, and an
// OpenUIFormSuccess event follow; a failed load fires OpenUIFormFailure instead. A single-instance
// asset that is already open is refocused (OnRefocus, moved to the top) rather than opened twice;
// one still loading answers its pending serial id.
//
// Cover and pause, decided per group from the top down after every change in it:
//   - the top-most form is neither covered nor paused;
//   - every form below another form is covered (OnCover, and OnReveal when it is top-most again);
//   - a form is paused (OnPause, later OnResume) when some form above it was opened with
//     pauseCoveredUIForm, so one such form pauses everything beneath it in its group.
// A form being hidden gets OnCover before OnPause; one coming back gets OnResume before OnReveal.
// Paused forms get no OnUpdate. Other groups are never affected.
//
// Closing: OnClose, the group re-decided, the instance deactivated into a pool (OnRecycle) and a
// CloseUIFormComplete event. Closing a form that is still loading cancels it: no event follows.
// Opening an asset with a pooled instance reuses it (no second OnInit); the open still arrives on a
// later frame, like every other. Each asset keeps at most kInstanceCapacity instances pooled.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "framework/EventComponent.h"
#include "framework/ResourceComponent.h"
#include "framework/UIFormLogic.h"
#include "framework/UIGroup.h"

namespace fw {

class UIComponent final : public eng::FrameService {
 public:
  UIComponent(eng::Scene& scene, EventComponent& events, ResourceComponent& resources);
  // Shuts down if that has not been done.
  ~UIComponent() override;
  UIComponent(const UIComponent&) = delete;
  UIComponent& operator=(const UIComponent&) = delete;

  // The object every group sits under.
  eng::GameObject* Root() const { return root_.Get(); }

  // False (logged) for an empty or a taken name.
  bool AddUIGroup(const std::string& name, int depth = 0);
  bool HasUIGroup(std::string_view name) const { return GetUIGroup(name) != nullptr; }
  UIGroup* GetUIGroup(std::string_view name) const;
  int UIGroupCount() const { return static_cast<int>(groups_.size()); }

  // `logicClass` names the form's logic class when the template carries none. Refused (0, logged)
  // for an empty asset name or an unknown group.
  int OpenUIForm(const std::string& assetName, const std::string& groupName, int priority = 0,
                 bool pauseCoveredUIForm = false, void* userData = nullptr, bool allowMultiInstance = false,
                 const std::string& logicClass = {});

  bool IsLoadingUIForm(int serialId) const { return loading_.count(serialId) > 0; }
  bool IsLoadingUIForm(std::string_view assetName) const;
  std::vector<int> GetAllLoadingUIFormSerialIds() const;

  bool HasUIForm(int serialId) const { return GetUIForm(serialId) != nullptr; }
  bool HasUIForm(std::string_view assetName) const { return GetUIForm(assetName) != nullptr; }
  UIFormLogic* GetUIForm(int serialId) const;
  // The top-most one of that asset, groups by depth from the top.
  UIFormLogic* GetUIForm(std::string_view assetName) const;
  std::vector<UIFormLogic*> GetUIForms(std::string_view assetName) const;
  // Groups by ascending depth, each bottom first.
  std::vector<UIFormLogic*> GetAllLoadedUIForms() const;

  // Answers false (logged) for an id that is neither open nor loading.
  bool CloseUIForm(int serialId, void* userData = nullptr);
  bool CloseUIForm(UIFormLogic* form, void* userData = nullptr);
  void CloseAllLoadedUIForms(void* userData = nullptr);
  void CloseAllLoadingUIForms();

  // Moves an open form to the top of its group, then OnRefocus.
  bool RefocusUIForm(int serialId, void* userData = nullptr);
  bool RefocusUIForm(UIFormLogic* form, void* userData = nullptr);

  static constexpr int kInstanceCapacity = 4;
  int PooledInstanceCount(std::string_view assetName) const;
  // Destroys the pooled instances (every asset's when empty) but the locked ones.
  void ReleasePooledInstances(std::string_view assetName = {});
  // Keeps a form's instance for reuse however full the pool (a form that is costly to build and
  // opened again and again); unlocking lets the pool treat it like the others again.
  void SetUIFormInstanceLocked(UIFormLogic& form, bool locked) { form.instanceLocked_ = locked; }

  // Closes every form with isShutdown, cancels the loads and destroys the UI root. Later calls do nothing.
  void Shutdown();

  // Every open, unpaused form's OnUpdate, with game and unscaled seconds.
  void Tick(const eng::Time& time) override;
  std::string_view ServiceName() const override { return "UI"; }

 private:
  struct Loading {
    std::string assetName;
    std::string groupName;
    std::string logicClass;
    bool pauseCovered = false;
    void* userData = nullptr;
    int resourceSerial = 0;
  };

  void OnLoaded(int serialId, const AssetPtr& asset, float seconds);
  void OnLoadFailed(int serialId, const std::string& message);
  void Fail(int serialId, const Loading& loading, const std::string& message);
  // Builds the form's object under its group and finds or makes its logic; null (logged) when it can not.
  UIFormLogic* Build(const AssetPtr& asset, const Loading& loading, UIGroup& group, std::string& error);
  void Close(UIFormLogic& form, bool isShutdown, void* userData, bool refresh);
  // Drops forms whose objects are gone, sets sibling indices and depths, then decides cover and pause.
  void Refresh(UIGroup& group);
  void OrderGroups();
  // One form callback under the engine's guard, so that a throwing form leaves the manager consistent.
  template <class F>
  static void Call(UIFormLogic& form, F&& callback) {
    eng::Engine::Guard(form.name(), std::forward<F>(callback));
  }

  eng::Scene& scene_;
  EventComponent& events_;
  ResourceComponent& resources_;
  // Takes a pooled instance of the asset into `group`, or null.
  UIFormLogic* Reuse(const Loading& loading, UIGroup& group);
  void Recycle(UIFormLogic& form);

  eng::Ref<eng::GameObject> root_;
  eng::Ref<eng::GameObject> poolRoot_;  // inactive holder of closed instances
  std::multimap<std::string, eng::Ref<UIFormLogic>, std::less<>> pool_;
  std::vector<std::unique_ptr<UIGroup>> groups_;  // ascending depth, ties in adding order
  std::map<int, Loading> loading_;
  int nextSerial_ = 1;
  bool shutdown_ = false;
};

}  // namespace fw
