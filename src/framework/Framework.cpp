/*
 * Builds the framework's services in dependency order, hooks nine of them into the engine's
 * services phase and takes them down again. The event bus and the resource manager are made before
 * the services that are handed references to them. From then on the engine calls the registered
 * services through raw pointers, while this object keeps ownership. Teardown therefore unhooks
 * them from the engine before the first one is freed.
 */
#include "framework/Framework.h"

#include "framework/BaseComponent.h"
#include "framework/ConfigComponent.h"
#include "framework/DataNodeComponent.h"
#include "framework/DataTableComponent.h"
#include "framework/DebuggerComponent.h"
#include "framework/EntityComponent.h"
#include "framework/EventComponent.h"
#include "framework/FsmComponent.h"
#include "framework/LocalizationComponent.h"
#include "framework/ObjectPool.h"
#include "framework/OpenALAudio.h"
#include "framework/ProcedureComponent.h"
#include "framework/ResourceComponent.h"
#include "framework/SceneComponent.h"
#include "framework/ServiceOrder.h"
#include "framework/SettingComponent.h"
#include "framework/SoundComponent.h"
#include "framework/SpriteAsset.h"
#include "framework/UIComponent.h"
#include "framework/WebRequestComponent.h"

namespace fw {

Framework::Framework(eng::Engine& engine, const FrameworkOptions& options) : engine_(engine) {
  event_ = std::make_unique<EventComponent>();
  base_ = std::make_unique<BaseComponent>(engine);
  base_->SetEditorResourceMode(options.editorResourceMode);
  setting_ = std::make_unique<SettingComponent>(options.dataDir);
  setting_->Load();
  resource_ = std::make_unique<ResourceComponent>();
  resource_->SetContentRoot(options.contentDir);
  resource_->SetEditorMode(options.editorResourceMode);
  // Registered before the services that load through the resource manager are made, so even a load
  // started in one of their constructors would find the decoder.
  RegisterSpriteDecoder(*resource_);
  ui_ = std::make_unique<UIComponent>(engine.GetScene(), *event_, *resource_);
  entity_ = std::make_unique<EntityComponent>(engine.GetScene(), *event_, *resource_);
  scene_ = std::make_unique<SceneComponent>(engine.GetScene(), *event_, *resource_);
  sound_ = std::make_unique<SoundComponent>(
      *resource_, options.audioOutput ? std::make_unique<OpenALAudio>() : std::unique_ptr<AudioBackend>());
  config_ = std::make_unique<ConfigComponent>(*event_, *resource_);
  dataNode_ = std::make_unique<DataNodeComponent>();
  dataTable_ = std::make_unique<DataTableComponent>(*event_, *resource_);
  fsm_ = std::make_unique<FsmComponent>();
  localization_ = std::make_unique<LocalizationComponent>(*event_, *resource_);
  objectPool_ = std::make_unique<ObjectPoolComponent>();
  procedure_ = std::make_unique<ProcedureComponent>();
  webRequest_ = std::make_unique<WebRequestComponent>(*event_);
  debugger_ = std::make_unique<DebuggerComponent>();

  using eng::FramePhase;
  // The engine gets raw pointers, so each service added here must also be in the destructor's
  // removal list. The services left out, such as config and data nodes, get no call per frame from
  // here.
  engine.AddService(FramePhase::Services, ServiceOrder::Resource, resource_.get());
  engine.AddService(FramePhase::Services, ServiceOrder::Procedure, procedure_.get());
  engine.AddService(FramePhase::Services, ServiceOrder::Fsm, fsm_.get());
  engine.AddService(FramePhase::Services, ServiceOrder::UI, ui_.get());
  engine.AddService(FramePhase::Services, ServiceOrder::Entity, entity_.get());
  engine.AddService(FramePhase::Services, ServiceOrder::Sound, sound_.get());
  engine.AddService(FramePhase::Services, ServiceOrder::Event, event_.get());
  engine.AddService(FramePhase::Services, ServiceOrder::WebRequest, webRequest_.get());
  engine.AddService(FramePhase::Services, ServiceOrder::Debugger, debugger_.get());
}

Framework::~Framework() {
  // Procedures leave first, while every service they use still exists; then nothing may answer
  // into the services that are going away.
  procedure_->Shutdown();
  // The casts give the braced list one element type, which the loop needs to deduce it. The list
  // has to match the AddService calls: a service left in the engine would be ticked through a
  // dangling pointer.
  for (eng::FrameService* s :
       {static_cast<eng::FrameService*>(resource_.get()), static_cast<eng::FrameService*>(procedure_.get()),
        static_cast<eng::FrameService*>(fsm_.get()), static_cast<eng::FrameService*>(event_.get()),
        static_cast<eng::FrameService*>(webRequest_.get()), static_cast<eng::FrameService*>(ui_.get()),
        static_cast<eng::FrameService*>(entity_.get()), static_cast<eng::FrameService*>(sound_.get()),
        static_cast<eng::FrameService*>(debugger_.get())})
    engine_.RemoveService(s);
  webRequest_->Shutdown();
  debugger_->DetachWindow();
  // Forms close while the resource manager can still cancel their pending loads.
  ui_->Shutdown();
  entity_->Shutdown();
  // Sound goes before the resource manager, which it was given a reference to.
  sound_.reset();
  resource_.reset();
  // The bus is no longer ticked at this point, so events still queued by the shutdowns above are
  // dropped here without reaching a handler.
  event_->Shutdown();
}

}  // namespace fw
