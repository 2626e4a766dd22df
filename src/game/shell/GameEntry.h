#pragma once
// Static access to every framework service and to the game's own components.
// The app binds them once at start-up; an accessor of a service that does not exist answers null.

#include <string>

namespace eng {
class Engine;
}

namespace fw {
class BaseComponent;
class ConfigComponent;
class DataNodeComponent;
class DataTableComponent;
class DebuggerComponent;
class DownloadComponent;
class EntityComponent;
class EventComponent;
class FileSystemComponent;
class FsmComponent;
class LocalizationComponent;
class NetworkComponent;
class ObjectPoolComponent;
class ProcedureComponent;
class ResourceComponent;
class SceneComponent;
class SettingComponent;
class SoundComponent;
class UIComponent;
class WebRequestComponent;
class Framework;
}  // namespace fw

namespace ashgrave {

class BuiltinDataComponent;
class OperationComponent;
class PersistentDataComponent;
class DateTimeComponent;
class MessageComponent;
class TimerComponent;
class GuideComponent;

class GameEntry {
 public:
  // The framework services, in the order they are bound.
  static fw::BaseComponent* Base() { return s_.base; }
  static fw::ConfigComponent* Config() { return s_.config; }
  static fw::DataNodeComponent* DataNode() { return s_.dataNode; }
  static fw::DataTableComponent* DataTable() { return s_.dataTable; }
  static fw::DebuggerComponent* Debugger() { return s_.debugger; }
  static fw::DownloadComponent* Download() { return s_.download; }
  static fw::EntityComponent* Entity() { return s_.entity; }
  static fw::EventComponent* Event() { return s_.event; }
  static fw::FileSystemComponent* FileSystem() { return s_.fileSystem; }
  static fw::FsmComponent* Fsm() { return s_.fsm; }
  static fw::LocalizationComponent* Localization() { return s_.localization; }
  static fw::NetworkComponent* Network() { return s_.network; }
  static fw::ObjectPoolComponent* ObjectPool() { return s_.objectPool; }
  static fw::ProcedureComponent* Procedure() { return s_.procedure; }
  static fw::ResourceComponent* Resource() { return s_.resource; }
  static fw::SceneComponent* Scene() { return s_.scene; }
  static fw::SettingComponent* Setting() { return s_.setting; }
  static fw::SoundComponent* Sound() { return s_.sound; }
  static fw::UIComponent* UI() { return s_.ui; }
  static fw::WebRequestComponent* WebRequest() { return s_.webRequest; }

  // The game's own components.
  static BuiltinDataComponent* BuiltinData() { return s_.builtinData; }
  static OperationComponent* Operation() { return s_.operation; }
  static PersistentDataComponent* PersistentData() { return s_.persistentData; }
  static DateTimeComponent* DateTime() { return s_.dateTime; }
  static MessageComponent* Message() { return s_.message; }
  static TimerComponent* Timer() { return s_.timer; }
  static GuideComponent* Guide() { return s_.guide; }

  static eng::Engine* Engine() { return s_.engine; }

  // Gates every call into the platform-services layer.
  static inline bool OpenSdk = true;
  // Allows the bottom banner.
  static inline bool OpenBanner = true;
  // Allows the desktop-shortcut reward offer.
  static inline bool OpenAddShortcut = false;

  // What the scene hands to the game's components.
  struct SceneSettings {
    std::string buildInfoText;          // build information (JSON)
    std::string defaultDictionaryText;  // texts usable before the dictionary loads
  };

  // Binds the framework's services and sets the game's readers on them, then creates the game's
  // components and registers their frame work.
  static void Start(eng::Engine& engine, fw::Framework& framework, const SceneSettings& settings = {});
  // Destroys the game's components and forgets every binding (end of run, tests).
  static void Shutdown();

 private:
  static void InitBuiltinComponents(fw::Framework& framework);
  static void InitCustomComponents(const SceneSettings& settings);

  struct Bindings {
    eng::Engine* engine = nullptr;
    fw::BaseComponent* base = nullptr;
    fw::ConfigComponent* config = nullptr;
    fw::DataNodeComponent* dataNode = nullptr;
    fw::DataTableComponent* dataTable = nullptr;
    fw::DebuggerComponent* debugger = nullptr;
    fw::DownloadComponent* download = nullptr;
    fw::EntityComponent* entity = nullptr;
    fw::EventComponent* event = nullptr;
    fw::FileSystemComponent* fileSystem = nullptr;
    fw::FsmComponent* fsm = nullptr;
    fw::LocalizationComponent* localization = nullptr;
    fw::NetworkComponent* network = nullptr;
    fw::ObjectPoolComponent* objectPool = nullptr;
    fw::ProcedureComponent* procedure = nullptr;
    fw::ResourceComponent* resource = nullptr;
    fw::SceneComponent* scene = nullptr;
    fw::SettingComponent* setting = nullptr;
    fw::SoundComponent* sound = nullptr;
    fw::UIComponent* ui = nullptr;
    fw::WebRequestComponent* webRequest = nullptr;
    BuiltinDataComponent* builtinData = nullptr;
    OperationComponent* operation = nullptr;
    PersistentDataComponent* persistentData = nullptr;
    DateTimeComponent* dateTime = nullptr;
    MessageComponent* message = nullptr;
    TimerComponent* timer = nullptr;
    GuideComponent* guide = nullptr;
  };
  static Bindings s_;
};

}  // namespace ashgrave
