/*
 * Declares the object that holds one instance of each framework service, and the options it is
 * built from. Everything is created in the constructor, so the accessors hand out references
 * without a null check from then until destruction begins. The engine is only borrowed: it must
 * outlive this object, because the destructor still unregisters services from it.
 */
#pragma once
// Owns the framework's services for one run, registers their frame work with the engine and shuts
// them down in the right order. The game reaches them through GameEntry.

#include <filesystem>
#include <memory>

#include "engine/Engine.h"

namespace fw {

// Forward declarations are enough here because the members are pointers; a file that calls into a
// service includes that service's own header.
class BaseComponent;
class ConfigComponent;
class DataNodeComponent;
class DataTableComponent;
class DebuggerComponent;
class EntityComponent;
class EventComponent;
class SceneComponent;
class FsmComponent;
class LocalizationComponent;
class ObjectPoolComponent;
class ProcedureComponent;
class ResourceComponent;
class SettingComponent;
class SoundComponent;
class UIComponent;
class WebRequestComponent;

struct FrameworkOptions {
  std::filesystem::path dataDir;     // settings and saves
  std::filesystem::path contentDir;  // holds "Assets/GameMain/..."
  // Passed to both the base component and the resource manager, so the two start out in agreement.
  bool editorResourceMode = true;    // read the content unpacked
  bool audioOutput = false;          // play through the sound device (headless runs stay silent)
};

class Framework {
 public:
  Framework(eng::Engine& engine, const FrameworkOptions& options);
  // Defined in the .cpp, where the service types are complete, as unique_ptr needs that to delete
  // them.
  ~Framework();
  Framework(const Framework&) = delete;
  Framework& operator=(const Framework&) = delete;

  eng::Engine& Engine() { return engine_; }
  BaseComponent& Base() { return *base_; }
  ConfigComponent& Config() { return *config_; }
  DataNodeComponent& DataNode() { return *dataNode_; }
  DataTableComponent& DataTable() { return *dataTable_; }
  DebuggerComponent& Debugger() { return *debugger_; }
  EntityComponent& Entity() { return *entity_; }
  EventComponent& Event() { return *event_; }
  SceneComponent& Scene() { return *scene_; }
  FsmComponent& Fsm() { return *fsm_; }
  LocalizationComponent& Localization() { return *localization_; }
  ObjectPoolComponent& ObjectPool() { return *objectPool_; }
  ProcedureComponent& Procedure() { return *procedure_; }
  ResourceComponent& Resource() { return *resource_; }
  SettingComponent& Setting() { return *setting_; }
  UIComponent& UI() { return *ui_; }
  SoundComponent& Sound() { return *sound_; }
  WebRequestComponent& WebRequest() { return *webRequest_; }

 private:
  eng::Engine& engine_;
  // Members are destroyed in reverse order of declaration, so the event bus, declared first,
  // outlives the services that were given a reference to it.
  std::unique_ptr<EventComponent> event_;
  std::unique_ptr<BaseComponent> base_;
  std::unique_ptr<SettingComponent> setting_;
  std::unique_ptr<ResourceComponent> resource_;
  std::unique_ptr<UIComponent> ui_;
  std::unique_ptr<EntityComponent> entity_;
  std::unique_ptr<DebuggerComponent> debugger_;
  std::unique_ptr<SceneComponent> scene_;
  std::unique_ptr<SoundComponent> sound_;
  std::unique_ptr<ConfigComponent> config_;
  std::unique_ptr<DataNodeComponent> dataNode_;
  std::unique_ptr<DataTableComponent> dataTable_;
  std::unique_ptr<FsmComponent> fsm_;
  std::unique_ptr<LocalizationComponent> localization_;
  std::unique_ptr<ObjectPoolComponent> objectPool_;
  std::unique_ptr<ProcedureComponent> procedure_;
  std::unique_ptr<WebRequestComponent> webRequest_;
};

}  // namespace fw
