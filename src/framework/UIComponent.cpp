/*
 * Opens, stacks, pauses and closes UI forms, which are components on objects built from loaded
 * templates. An opening waits in loading_ until its asset arrives; OnLoaded then takes a form from
 * the pool or builds one, puts it on top of its group and lets Refresh work out depth, cover and
 * pause for that group. Close takes the form out again and Recycle keeps its object for the next
 * opening of the same asset. Form callbacks may close or destroy forms, so the code around them
 * holds a Ref and checks it again afterwards.
 */
#include "framework/UIComponent.h"

#include <algorithm>

#include "engine/Canvas.h"
#include "engine/ClassRegistry.h"
#include "engine/Format.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Template.h"
#include "framework/UIEvents.h"

namespace fw {

namespace {

// Groups and the root stretch over their parent, so forms lay out against the whole canvas.
void Stretch(eng::GameObject& object) {
  eng::RectTransform* rect = object.rectTransform();
  rect->set_anchorMin({0, 0});
  rect->set_anchorMax({1, 1});
  // With the anchors on the parent's corners, the size is the parent's plus this delta, so zero
  // makes the two equal.
  rect->set_sizeDelta({0, 0});
}

}  // namespace

UIComponent::UIComponent(eng::Scene& scene, EventComponent& events, ResourceComponent& resources)
    : scene_(scene), events_(events), resources_(resources) {
  eng::GameObject* root = scene_.CreateObject("UI Form Instances", nullptr, true);
  // The canvas reference: 1080 units wide at the game's 9:16.
  root->rectTransform()->set_sizeDelta({1080, 1920});
  // Every form draws inside this one root canvas, groups by depth, forms by their place in a group.
  root->AddComponent<eng::Canvas>();
  root_ = root;
  // First child of the root and inactive: pooled forms neither draw nor update. Groups are moved to
  // the end as they are added, so this stays below them.
  eng::GameObject* pool = scene_.CreateObject("UI Form Pool", root, true);
  pool->SetActive(false);
  poolRoot_ = pool;
}

UIComponent::~UIComponent() { Shutdown(); }

bool UIComponent::AddUIGroup(const std::string& name, int depth) {
  if (name.empty()) {
    eng::log::Warning("A UI group needs a name.");
    return false;
  }
  if (HasUIGroup(name)) {
    eng::log::Warning("UI group '{0}' already exists.", name);
    return false;
  }
  // root_ is a reference that goes empty when the object is destroyed from outside, so it is
  // tested as well as the shutdown flag.
  if (!root_ || shutdown_) {
    eng::log::Warning("UI group '{0}' can not be added: the UI root is gone.", name);
    return false;
  }
  eng::GameObject* object = scene_.CreateObject(eng::Format("UI Group - {0}", name), root_.Get(), true);
  if (!object) return false;
  Stretch(*object);
  groups_.push_back(std::make_unique<UIGroup>(name, depth, object));
  OrderGroups();
  return true;
}

UIGroup* UIComponent::GetUIGroup(std::string_view name) const {
  for (const auto& group : groups_)
    if (group->Name() == name) return group.get();
  return nullptr;
}

// Sorts the groups by depth and moves each object to the end in turn, so the greatest depth ends
// up last and is drawn on top. Groups added with depths 0, 10, 5 end as 0, 5, 10; equal depths
// keep the order in which they were added.
void UIComponent::OrderGroups() {
  std::stable_sort(groups_.begin(), groups_.end(),
                   [](const auto& a, const auto& b) { return a->Depth() < b->Depth(); });
  for (const auto& group : groups_)
    if (eng::GameObject* object = group->Object()) object->transform()->SetAsLastSibling();
}

// Answers 0 when the opening is refused, otherwise a serial id. Without allowMultiInstance, a form
// of this asset that is open in whatever group is refocused, and one still loading answers with
// its own serial. In both cases the group, priority and pause setting of the new call have no
// effect.
int UIComponent::OpenUIForm(const std::string& assetName, const std::string& groupName, int priority,
                            bool pauseCoveredUIForm, void* userData, bool allowMultiInstance,
                            const std::string& logicClass) {
  if (shutdown_) {
    eng::log::Warning("UI form '{0}' is not opened: the form manager has shut down.", assetName);
    return 0;
  }
  if (assetName.empty()) {
    eng::log::Warning("A UI form needs an asset name.");
    return 0;
  }
  if (!HasUIGroup(groupName)) {
    eng::log::Warning("UI form '{0}' is not opened: there is no UI group '{1}'.", assetName, groupName);
    return 0;
  }
  if (!allowMultiInstance) {
    if (UIFormLogic* open = GetUIForm(assetName)) {
      RefocusUIForm(open, userData);
      return open->SerialId();
    }
    for (const auto& [serial, loading] : loading_)
      if (loading.assetName == assetName) return serial;
  }

  const int serialId = nextSerial_++;
  Loading& loading = loading_[serialId];
  loading.assetName = assetName;
  loading.groupName = groupName;
  loading.logicClass = logicClass;
  loading.pauseCovered = pauseCoveredUIForm;
  loading.userData = userData;
  LoadAssetCallbacks callbacks;
  // The callbacks carry only the serial, so when the form was closed while loading they find no
  // entry and do nothing.
  callbacks.success = [this, serialId](const std::string&, const AssetPtr& asset, float seconds, void*) {
    OnLoaded(serialId, asset, seconds);
  };
  callbacks.failure = [this, serialId](const std::string&, LoadResourceStatus, const std::string& message, void*) {
    OnLoadFailed(serialId, message);
  };
  // Kept so that CloseUIForm and CloseAllLoadingUIForms can cancel the load.
  loading.resourceSerial = resources_.LoadAsset(assetName, priority, std::move(callbacks), userData);
  return serialId;
}

bool UIComponent::IsLoadingUIForm(std::string_view assetName) const {
  return std::any_of(loading_.begin(), loading_.end(),
                     [&](const auto& entry) { return entry.second.assetName == assetName; });
}

std::vector<int> UIComponent::GetAllLoadingUIFormSerialIds() const {
  std::vector<int> out;
  for (const auto& entry : loading_) out.push_back(entry.first);
  return out;
}

void UIComponent::OnLoadFailed(int serialId, const std::string& message) {
  auto it = loading_.find(serialId);
  if (it == loading_.end()) return;
  // Taken out of loading_ before reporting, so the form no longer counts as loading when the
  // failure event goes out.
  const Loading loading = std::move(it->second);
  loading_.erase(it);
  Fail(serialId, loading, message);
}

// Also used for an asset that loaded but could not become a form.
void UIComponent::Fail(int serialId, const Loading& loading, const std::string& message) {
  eng::log::Warning("UI form '{0}' can not be opened: {1}", loading.assetName, message);
  auto args = ReferencePool::Acquire<OpenUIFormFailureEventArgs>();
  args->SerialId = serialId;
  args->UIFormAssetName = loading.assetName;
  args->UIGroupName = loading.groupName;
  args->PauseCoveredUIForm = loading.pauseCovered;
  args->ErrorMessage = message;
  args->UserData = loading.userData;
  events_.Fire(this, std::move(args));
}

// Makes a new instance under the group's object. Form logic that is part of the template wins; the
// class named at the opening is used only when there is none. On failure it fills in error,
// returns null and leaves no object behind.
UIFormLogic* UIComponent::Build(const AssetPtr& asset, const Loading& loading, UIGroup& group, std::string& error) {
  if (!asset || !asset->JsonShared()) {
    error = "the asset is not a template";
    return nullptr;
  }
  if (!group.Object()) {
    error = eng::Format("the object of UI group '{0}' is gone", group.Name());
    return nullptr;
  }
  eng::GameObject* object = eng::Instantiate(scene_, asset->JsonShared(), group.Object());
  if (!object) {
    error = "the template does not build an object";
    return nullptr;
  }
  UIFormLogic* logic = object->GetComponent<UIFormLogic>();
  if (!logic && !loading.logicClass.empty()) {
    std::unique_ptr<eng::Component> made = eng::ClassRegistry<eng::Component>::Create(loading.logicClass);
    // The registry can make components of other kinds too, so the type is checked before the
    // object takes ownership. One that is not a form logic is destroyed with made.
    if (dynamic_cast<UIFormLogic*>(made.get()))
      logic = static_cast<UIFormLogic*>(object->AddComponent(std::move(made)));
  }
  if (!logic) {
    error = loading.logicClass.empty() ? std::string("the template has no form logic and no logic class was given")
                                       : eng::Format("'{0}' is not a form logic class", loading.logicClass);
    scene_.DestroyImmediate(object);
    return nullptr;
  }
  return logic;
}

// Turns a loaded asset into an open form. A pooled instance is preferred to building a new one,
// and OnInit runs only for a new one. After that come Refresh, OnOpen and the success event, and
// the rest is skipped as soon as the form is gone or closed.
void UIComponent::OnLoaded(int serialId, const AssetPtr& asset, float seconds) {
  auto it = loading_.find(serialId);
  if (it == loading_.end()) return;  // closed while loading
  const Loading loading = std::move(it->second);
  loading_.erase(it);
  UIGroup* group = GetUIGroup(loading.groupName);
  std::string error;
  UIFormLogic* form = group ? Reuse(loading, *group) : nullptr;
  const bool reused = form != nullptr;
  if (!form && group) form = Build(asset, loading, *group, error);
  if (!form) {
    // Build gives a reason whenever it fails, so an empty error can only mean that the group was
    // not found.
    Fail(serialId, loading, error.empty() ? "its group is gone" : error);
    return;
  }
  form->serialId_ = serialId;
  form->assetName_ = loading.assetName;
  if (!reused) form->logicClass_ = loading.logicClass;
  form->group_ = group;
  form->pauseCoveredUIForm_ = loading.pauseCovered;
  form->available_ = true;
  const eng::Ref<UIFormLogic> ref(form);
  // The end of the list is the top of the group. The form is listed before its first callback, so
  // closing itself in OnInit takes it out by the normal way.
  group->forms_.push_back(ref);

  // The form may close itself in any callback; each step checks that it is still there.
  if (!reused) {
    Call(*form, [&] { form->OnInit(loading.userData); });
    if (!ref || !form->available_) return;
  }
  // Done before OnOpen, so the forms underneath have been covered or paused by the time the new
  // one opens.
  Refresh(*group);
  if (!ref || !form->available_) return;
  Call(*form, [&] { form->OnOpen(loading.userData); });
  if (!ref || !form->available_) return;

  auto args = ReferencePool::Acquire<OpenUIFormSuccessEventArgs>();
  args->SerialId = serialId;
  args->UIFormAssetName = loading.assetName;
  args->UIForm = ref;
  args->Duration = seconds;
  args->UserData = loading.userData;
  events_.Fire(this, std::move(args));
}

UIFormLogic* UIComponent::GetUIForm(int serialId) const {
  for (const auto& group : groups_)
    if (UIFormLogic* form = group->GetUIForm(serialId)) return form;
  return nullptr;
}

// Searches from the greatest depth down, so of several open forms of one asset the one in the
// topmost group is answered.
UIFormLogic* UIComponent::GetUIForm(std::string_view assetName) const {
  for (auto it = groups_.rbegin(); it != groups_.rend(); ++it)
    if (UIFormLogic* form = (*it)->GetUIForm(assetName)) return form;
  return nullptr;
}

std::vector<UIFormLogic*> UIComponent::GetUIForms(std::string_view assetName) const {
  std::vector<UIFormLogic*> out;
  for (const auto& group : groups_)
    for (UIFormLogic* form : group->GetUIForms(assetName)) out.push_back(form);
  return out;
}

// Lists the groups from the lowest depth up. CloseAllLoadedUIForms and Shutdown walk the result
// backwards to close the top groups first.
std::vector<UIFormLogic*> UIComponent::GetAllLoadedUIForms() const {
  std::vector<UIFormLogic*> out;
  for (const auto& group : groups_)
    for (UIFormLogic* form : group->GetAllUIForms()) out.push_back(form);
  return out;
}

// A form that is still loading is cancelled quietly: no event is fired and no form callback runs,
// since no form exists yet.
bool UIComponent::CloseUIForm(int serialId, void* userData) {
  if (auto it = loading_.find(serialId); it != loading_.end()) {
    resources_.CancelLoad(it->second.resourceSerial);
    loading_.erase(it);
    return true;
  }
  if (UIFormLogic* form = GetUIForm(serialId)) {
    Close(*form, false, userData, true);
    return true;
  }
  eng::log::Warning("UI form {0} is neither open nor loading.", serialId);
  return false;
}

bool UIComponent::CloseUIForm(UIFormLogic* form, void* userData) {
  if (!form || !form->available_ || !form->group_) {
    eng::log::Warning("Can not close a UI form that is not open.");
    return false;
  }
  Close(*form, false, userData, true);
  return true;
}

void UIComponent::CloseAllLoadedUIForms(void* userData) {
  // Top down, and the groups re-decided once at the end, so that no closing form is revealed first.
  std::vector<eng::Ref<UIFormLogic>> forms;
  // Kept as references because OnClose of one form may close or destroy another in the list.
  for (UIFormLogic* form : GetAllLoadedUIForms()) forms.emplace_back(form);
  for (auto it = forms.rbegin(); it != forms.rend(); ++it)
    if (UIFormLogic* form = it->Get(); form && form->available_) Close(*form, false, userData, false);
  for (const auto& group : groups_) Refresh(*group);
}

void UIComponent::CloseAllLoadingUIForms() {
  for (const auto& entry : loading_) resources_.CancelLoad(entry.second.resourceSerial);
  loading_.clear();
}

// Takes the form out of its group before OnClose, so a second close from inside that callback is
// refused. The serial and the name are copied first because the callback may destroy the form. A
// caller that passes false for refresh must refresh the group itself; at shutdown the object is
// destroyed instead of pooled.
void UIComponent::Close(UIFormLogic& form, bool isShutdown, void* userData, bool refresh) {
  UIGroup* group = form.group_;
  const eng::Ref<UIFormLogic> ref(&form);
  const int serialId = form.serialId_;
  const std::string assetName = form.assetName_;
  form.available_ = false;
  if (group) std::erase_if(group->forms_, [&](const auto& r) { return r == &form; });
  Call(form, [&] { form.OnClose(isShutdown, userData); });
  if (ref) {
    form.group_ = nullptr;
    form.paused_ = form.covered_ = false;
    // No place in a group is -1, so the next opening from the pool is told its depth again, even
    // if it is the same as before.
    form.depthInUIGroup_ = -1;
    if (isShutdown)
      scene_.Destroy(form.gameObject());
    else
      Recycle(form);
  }
  if (isShutdown) return;  // nobody is left to hear it
  // Comes after OnClose and the pooling, so the forms below are resumed and revealed once this one
  // is out of the way.
  if (refresh && group) Refresh(*group);
  auto args = ReferencePool::Acquire<CloseUIFormCompleteEventArgs>();
  args->SerialId = serialId;
  args->UIFormAssetName = assetName;
  args->UIGroupName = group ? group->Name() : std::string();
  args->UserData = userData;
  events_.Fire(this, std::move(args));
}

bool UIComponent::RefocusUIForm(int serialId, void* userData) {
  UIFormLogic* form = GetUIForm(serialId);
  if (!form) {
    eng::log::Warning("UI form {0} is not open and can not be refocused.", serialId);
    return false;
  }
  return RefocusUIForm(form, userData);
}

// Moves the form to the end of its group's list, which is the top, and refreshes before OnRefocus,
// so a form that was paused has been resumed by then. OnRefocus is left out when a callback in
// Refresh closed the form.
bool UIComponent::RefocusUIForm(UIFormLogic* form, void* userData) {
  if (!form || !form->available_ || !form->group_) {
    eng::log::Warning("Can not refocus a UI form that is not open.");
    return false;
  }
  UIGroup& group = *form->group_;
  const eng::Ref<UIFormLogic> ref(form);
  std::erase_if(group.forms_, [&](const auto& r) { return r == form; });
  group.forms_.push_back(ref);
  Refresh(group);
  if (ref && form->available_) Call(*form, [&] { form->OnRefocus(userData); });
  return true;
}

// Brings the forms in line with the group's list in three passes: sibling order, depth, then cover
// and pause. A callback runs only where a form's stored state differs, so refreshing an unchanged
// group calls nothing.
void UIComponent::Refresh(UIGroup& group) {
  std::erase_if(group.forms_, [](const auto& r) { return !r || !r->available_; });
  // Callbacks below may open, close or move forms; they work on this copy and re-check each form.
  const std::vector<eng::Ref<UIFormLogic>> forms = group.forms_;
  // Forms take their list order among the group's children; other children (a shared dim placed
  // between forms) keep their place, so only forms out of order move.
  int last = -1;
  for (const auto& ref : forms) {
    if (!ref) continue;
    eng::Transform* t = ref->transform();
    // For a list A, B at indices 2 and 0: A stays, B is moved to 2 and A slides down to 1.
    if (t->GetSiblingIndex() < last) t->SetSiblingIndex(last);  // just above the previous form, which moves down by one
    last = t->GetSiblingIndex();
  }
  for (size_t i = 0; i < forms.size(); ++i) {
    UIFormLogic* form = forms[i].Get();
    const int depth = static_cast<int>(i);
    if (!form || !form->available_ || form->depthInUIGroup_ == depth) continue;
    form->depthInUIGroup_ = depth;
    Call(*form, [&] { form->OnDepthChanged(group.Depth(), depth); });
  }

  // Walked from the top down. With A, B, C from bottom to top, where only B pauses what it covers,
  // C is left uncovered, B is covered but keeps running, and A is both covered and paused.
  bool pause = false;
  bool cover = false;
  for (auto it = forms.rbegin(); it != forms.rend(); ++it) {
    UIFormLogic* form = it->Get();
    if (!form || !form->available_) continue;
    // On the way down a form is covered before it is paused; on the way back it is resumed before
    // it is revealed. The reference is checked between the two because the first callback may have
    // destroyed the form.
    if (pause) {
      if (!form->covered_) {
        form->covered_ = true;
        Call(*form, [&] { form->OnCover(); });
      }
      if (*it && form->available_ && !form->paused_) {
        form->paused_ = true;
        Call(*form, [&] { form->OnPause(); });
      }
    } else {
      if (form->paused_) {
        form->paused_ = false;
        Call(*form, [&] { form->OnResume(); });
      }
      if (*it && form->available_ && form->covered_ != cover) {
        form->covered_ = cover;
        Call(*form, [&] { cover ? form->OnCover() : form->OnReveal(); });
      }
    }
    // A form destroyed by its own callback can not be read any more, and it covers nothing.
    if (!*it) continue;
    if (form->pauseCoveredUIForm_) pause = true;
    cover = true;
  }
}

void UIComponent::Tick(const eng::Time& time) {
  // The forms of all groups are gathered before any OnUpdate runs, since an update may change the
  // groups' lists. A form closed or paused by an earlier update in the same frame is then skipped.
  std::vector<eng::Ref<UIFormLogic>> running;
  for (const auto& group : groups_) {
    // A form whose object was destroyed from outside leaves its group here.
    if (std::any_of(group->forms_.begin(), group->forms_.end(), [](const auto& r) { return !r; })) Refresh(*group);
    for (const auto& ref : group->forms_) running.push_back(ref);
  }
  for (const auto& ref : running) {
    UIFormLogic* form = ref.Get();
    if (!form || !form->available_ || form->paused_) continue;
    Call(*form, [&] { form->OnUpdate(time.deltaTime, time.unscaledDeltaTime); });
  }
}

// Finds a pooled instance of the asset and moves it from the pool into the group; null tells
// OnLoaded to build one instead. Entries whose object is gone are removed on the way, and ones of
// another logic class stay for a later opening.
UIFormLogic* UIComponent::Reuse(const Loading& loading, UIGroup& group) {
  auto [first, last] = pool_.equal_range(loading.assetName);
  for (auto it = first; it != last;) {
    UIFormLogic* form = it->second.Get();
    // An instance destroyed from outside while pooled is simply gone.
    if (!form) {
      it = pool_.erase(it);
      continue;
    }
    // One made from a class name serves only openings that name the same class.
    if (form->logicClass_ != loading.logicClass || !group.Object()) {
      ++it;
      continue;
    }
    pool_.erase(it);
    form->transform()->SetParent(group.Object()->transform(), false);
    form->gameObject()->SetActive(true);
    return form;
  }
  return nullptr;
}

// Keeps a closed form for reuse. It is destroyed instead when the pool's object is gone or when
// the asset already has kInstanceCapacity live instances there; a locked instance is kept beyond
// that limit. OnRecycle runs last, when the form is already in the pool.
void UIComponent::Recycle(UIFormLogic& form) {
  eng::GameObject* object = form.gameObject();
  const eng::Ref<UIFormLogic> ref(&form);
  if (!poolRoot_ || (!form.instanceLocked_ && PooledInstanceCount(form.assetName_) >= kInstanceCapacity)) {
    scene_.Destroy(object);
    return;
  }
  object->SetActive(false);
  object->transform()->SetParent(poolRoot_->transform(), false);
  pool_.emplace(form.assetName_, ref);
  Call(form, [&] { form.OnRecycle(); });
}

// Entries whose object was destroyed from outside can linger in the pool, so only live ones count
// towards the capacity.
int UIComponent::PooledInstanceCount(std::string_view assetName) const {
  int count = 0;
  auto [first, last] = pool_.equal_range(assetName);
  for (auto it = first; it != last; ++it)
    if (it->second) ++count;
  return count;
}

// An empty name means the instances of all assets. Locked ones stay, while entries whose object is
// already gone are dropped.
void UIComponent::ReleasePooledInstances(std::string_view assetName) {
  for (auto it = pool_.begin(); it != pool_.end();) {
    if (!assetName.empty() && it->first != assetName) {
      ++it;
      continue;
    }
    UIFormLogic* form = it->second.Get();
    if (form && form->instanceLocked_) {
      ++it;
      continue;
    }
    if (form) scene_.Destroy(form->gameObject());
    it = pool_.erase(it);
  }
}

// Runs once, whether called directly or by the destructor. The flag is set before any form closes,
// so an OnClose callback can not open another form or add a group.
void UIComponent::Shutdown() {
  if (shutdown_) return;
  shutdown_ = true;
  CloseAllLoadingUIForms();
  std::vector<eng::Ref<UIFormLogic>> forms;
  for (UIFormLogic* form : GetAllLoadedUIForms()) forms.emplace_back(form);
  for (auto it = forms.rbegin(); it != forms.rend(); ++it)
    if (UIFormLogic* form = it->Get(); form && form->available_) Close(*form, true, nullptr, false);
  groups_.clear();
  pool_.clear();
  // The groups' objects and the pool are children of the root, so the pooled instances, locked
  // ones included, go with it.
  if (eng::GameObject* root = root_.Get()) scene_.DestroyImmediate(root);
}

}  // namespace fw
