#pragma once
// The logic of one UI form: a component on the form's root object, either named by the form's
// template ("components": [{"type": "Ashgrave.MainForm"}]) or created from a class name when the
// template has none. The form manager (UIComponent) drives the callbacks; a form never calls them
// itself. The form's state (serial id, group, paused, covered) is set by the manager only.

#include <string>

#include "engine/Component.h"
#include "engine/Time.h"

namespace fw {

class UIGroup;

class UIFormLogic : public eng::Behaviour {
 public:
  int SerialId() const { return serialId_; }
  const std::string& UIFormAssetName() const { return assetName_; }
  // The group the form is open in; null once it is closed.
  UIGroup* GetUIGroup() const { return group_; }
  eng::GameObject* Form() const { return gameObject(); }
  bool PauseCoveredUIForm() const { return pauseCoveredUIForm_; }
  // Opened and not yet closed.
  bool Available() const { return available_; }
  bool Paused() const { return paused_; }
  bool Covered() const { return covered_; }
  int DepthInUIGroup() const { return depthInUIGroup_; }
  // A locked instance is kept when it closes, however full the pool, and releasing the pool keeps it.
  bool InstanceLocked() const { return instanceLocked_; }

 protected:
  friend class UIComponent;
  // Once per instance; a closed form's instance is kept and reused by the next opening of its asset,
  // which gets OnOpen again but not OnInit.
  virtual void OnInit(void* /*userData*/) {}
  // The closed instance has gone back to the manager's pool.
  virtual void OnRecycle() {}
  virtual void OnOpen(void* /*userData*/) {}
  // isShutdown: the whole form manager is going away, not just this form.
  virtual void OnClose(bool /*isShutdown*/, void* /*userData*/) {}
  virtual void OnPause() {}
  virtual void OnResume() {}
  virtual void OnCover() {}
  virtual void OnReveal() {}
  virtual void OnRefocus(void* /*userData*/) {}
  virtual void OnUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {}
  virtual void OnDepthChanged(int /*uiGroupDepth*/, int /*depthInUIGroup*/) {}

 private:
  int serialId_ = 0;
  std::string assetName_;
  std::string logicClass_;    // the class name it was opened with (pooled instances match on it)
  UIGroup* group_ = nullptr;  // cleared on close; groups live as long as the manager, which closes every form
  bool pauseCoveredUIForm_ = false;
  bool available_ = false;
  bool paused_ = false;
  bool covered_ = false;
  int depthInUIGroup_ = -1;
  bool instanceLocked_ = false;
};

}  // namespace fw
