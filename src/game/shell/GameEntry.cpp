#include "game/shell/GameEntry.h"

#include <memory>

#include "engine/BatchedGraphic.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/TweenManager.h"
#include "framework/ConfigComponent.h"
#include "framework/DataTableComponent.h"
#include "framework/EntityComponent.h"
#include "framework/Framework.h"
#include "framework/LocalizationComponent.h"
#include "framework/ResourceComponent.h"
#include "framework/ServiceOrder.h"
#include "framework/SoundComponent.h"
#include "framework/SpriteAsset.h"
#include "framework/UIComponent.h"
#include "game/backpack/OperationComponent.h"
#include "game/battle/EffectManager.h"
#include "game/battle/LevelSceneManager.h"
#include "game/battle/PopupManager.h"
#include "game/data/ConfigFileReader.h"
#include "game/data/ConfigHelper.h"
#include "game/data/DataTableReader.h"
#include "game/data/DictionaryReader.h"
#include "game/data/RemoteConfigHelper.h"
#include "game/progress/PersistentDataComponent.h"
#include "game/services/AdHelper.h"
#include "game/services/TrackHelper.h"
#include "game/shell/BuiltinDataComponent.h"
#include "game/shell/Constant.h"
#include "game/shell/DateTimeComponent.h"
#include "game/shell/TimerComponent.h"
#include "game/ui_base/AssetUtility.h"
#include "game/ui_base/MessageComponent.h"
#include "game/ui_base/SoundExtension.h"
#include "game/ui_base/UIExtension.h"

namespace ashgrave {

GameEntry::Bindings GameEntry::s_;

namespace {
// The game's components live from Start to Shutdown.
struct Owned {
  std::unique_ptr<BuiltinDataComponent> builtinData;
  std::unique_ptr<TimerComponent> timer;
  std::unique_ptr<OperationComponent> operation;
  std::unique_ptr<PersistentDataComponent> persistentData;
  std::unique_ptr<DateTimeComponent> dateTime;
  std::unique_ptr<MessageComponent> message;
  eng::Ref<eng::GameObject> messageRoot;
  eng::Ref<eng::GameObject> levelScene;
  eng::Ref<eng::GameObject> popups;
  eng::Ref<eng::GameObject> effects;
};
Owned g_owned;
}  // namespace

namespace {

using SpritePtr = std::shared_ptr<const eng::Sprite>;

// A PNG asset's sprite, handed over when it arrives; nothing happens for a load that fails.
void LoadSprite(fw::ResourceComponent& resource, const std::string& path, int priority,
                std::function<void(SpritePtr)> done) {
  fw::LoadAssetCallbacks callbacks;
  callbacks.success = [done = std::move(done)](const std::string&, const fw::AssetPtr& asset, float, void*) {
    if (const auto* sprite = dynamic_cast<const fw::SpriteAsset*>(asset.get())) done(sprite->Sprite());
  };
  resource.LoadAsset(path, priority, std::move(callbacks));
}

}  // namespace

void GameEntry::Start(eng::Engine& engine, fw::Framework& framework, const SceneSettings& settings) {
  Shutdown();
  s_.engine = &engine;
  InitBuiltinComponents(framework);
  InitCustomComponents(settings);
}

void GameEntry::InitBuiltinComponents(fw::Framework& framework) {
  s_.base = &framework.Base();
  s_.config = &framework.Config();
  s_.dataNode = &framework.DataNode();
  s_.dataTable = &framework.DataTable();
  s_.debugger = &framework.Debugger();
  s_.entity = &framework.Entity();
  s_.scene = &framework.Scene();
  s_.event = &framework.Event();
  s_.fsm = &framework.Fsm();
  s_.localization = &framework.Localization();
  s_.objectPool = &framework.ObjectPool();
  s_.procedure = &framework.Procedure();
  s_.resource = &framework.Resource();
  s_.setting = &framework.Setting();
  s_.webRequest = &framework.WebRequest();
  s_.ui = &framework.UI();
  s_.sound = &framework.Sound();

  // The game's file formats.
  RegisterDataRowTypes(framework.DataTable());
  framework.DataTable().SetRowSplitter(SplitDataTableAsset);
  ConfigFileReader::Install(framework.Config());
  DictionaryReader::Install(framework.Localization());

  // Sprites that templates name load through the resource manager; the newest request of an image wins.
  fw::ResourceComponent* resource = &framework.Resource();
  eng::Image::SetSpriteResolver([resource](eng::Image& image, const std::string& path) {
    const int token = image.BeginSpriteRequest();
    const eng::Ref<eng::Image> ref(&image);
    LoadSprite(*resource, path, Constant::AssetPriority::UIFormAsset, [ref, token](SpritePtr sprite) {
      if (eng::Image* target = ref.Get()) target->CompleteSpriteRequest(token, std::move(sprite));
    });
  });
  eng::SpriteRenderer::SetSpriteResolver([resource](eng::SpriteRenderer& renderer, const std::string& path) {
    const eng::Ref<eng::SpriteRenderer> ref(&renderer);
    LoadSprite(*resource, path, Constant::AssetPriority::EntityAsset, [ref](SpritePtr sprite) {
      if (eng::SpriteRenderer* target = ref.Get()) target->sprite = std::move(sprite);
    });
  });
  eng::BatchedGraphic::SetSpriteLoader([resource](const std::string& path, std::function<void(SpritePtr)> done) {
    LoadSprite(*resource, path, Constant::AssetPriority::EffectAsset, std::move(done));
  });

  // The entity groups of the battle scene: shots and effects come and go by the hundred.
  for (const auto& [group, capacity] : {std::pair{"Projectile", 128}, std::pair{"Effect", 64}})
    if (!framework.Entity().HasEntityGroup(group)) framework.Entity().AddEntityGroup(group, capacity);

  // The form groups of the scene, bottom to top; the form table names them.
  int depth = 0;
  for (const char* group : {"Default", "Popup", "AboveTitle", "Guide", "Top"}) {
    if (!framework.UI().HasUIGroup(group)) framework.UI().AddUIGroup(group, depth);
    ++depth;
  }

  // The game's sound groups; music keeps two voices so that one track fades out while the next fades in.
  fw::SoundComponent& sound = framework.Sound();
  if (!sound.HasSoundGroup(std::string(Constant::Sound::SoundGroupMusic)))
    sound.AddSoundGroup(std::string(Constant::Sound::SoundGroupMusic), false, false, 1, 2);
  if (!sound.HasSoundGroup(std::string(Constant::Sound::SoundGroupSound)))
    sound.AddSoundGroup(std::string(Constant::Sound::SoundGroupSound), false, false, 1, 16);
}

void GameEntry::InitCustomComponents(const SceneSettings& settings) {
  g_owned.builtinData = std::make_unique<BuiltinDataComponent>();
  g_owned.builtinData->m_BuildInfoTextAsset = settings.buildInfoText;
  g_owned.builtinData->m_DefaultDictionaryTextAsset = settings.defaultDictionaryText;
  s_.builtinData = g_owned.builtinData.get();

  g_owned.timer = std::make_unique<TimerComponent>(s_.engine->GetClock());
  s_.engine->AddService(eng::FramePhase::Services, fw::ServiceOrder::Timer, g_owned.timer.get());
  s_.timer = g_owned.timer.get();

  g_owned.operation = std::make_unique<OperationComponent>();
  s_.engine->AddService(eng::FramePhase::Services, fw::ServiceOrder::Timer + 10, g_owned.operation.get());
  s_.operation = g_owned.operation.get();

  // The save records are cached for the whole run.
  g_owned.persistentData = std::make_unique<PersistentDataComponent>();
  s_.persistentData = g_owned.persistentData.get();

  // Toasts float over every form: a root canvas of their own, drawn after the forms' one.
  if (eng::TweenManager* tweens = eng::TweenManager::Current(); tweens && s_.resource) {
    eng::GameObject* toastRoot = s_.engine->GetScene().CreateObject("Message Root", nullptr, true);
    toastRoot->AddComponent<eng::Canvas>()->sortingOrder = 1000;
    g_owned.messageRoot = toastRoot;
    g_owned.message =
        std::make_unique<MessageComponent>(toastRoot, MessageComponent::DefaultGroups(), *s_.resource, *tweens);
    s_.engine->AddService(eng::FramePhase::Services, fw::ServiceOrder::Timer + 20, g_owned.message.get());
    s_.message = g_owned.message.get();
  }

  // The battle field lives for the whole run beside the other single scene objects; each battle
  // loads its background into it.
  if (LevelSceneManager* level = LevelSceneManager::Create(s_.engine->GetScene()))
    g_owned.levelScene = level->gameObject();
  // The damage numbers and the battle's effects; the preload procedure loads their assets.
  if (PopupManager* popups = PopupManager::Create(s_.engine->GetScene())) g_owned.popups = popups->gameObject();
  if (EffectManager* effects = EffectManager::Create(s_.engine->GetScene())) g_owned.effects = effects->gameObject();

  // Polls its request after the web service has delivered this frame's answers.
  g_owned.dateTime = std::make_unique<DateTimeComponent>(*s_.engine, s_.webRequest, s_.event);
  s_.engine->AddService(eng::FramePhase::Services, fw::ServiceOrder::WebRequest + 10, g_owned.dateTime.get());
  s_.dateTime = g_owned.dateTime.get();
}

void GameEntry::Shutdown() {
  // The shared loader outlives procedures; it lets go of its assets while the resource manager exists.
  if (s_.resource) AssetUtility::ClearCommonAsset(*s_.resource);
  // Nothing read from one run's configuration carries over into the next.
  ConfigHelper::ResetCache();
  UIExtension::Reset();
  eng::Image::SetSpriteResolver(nullptr);
  eng::SpriteRenderer::SetSpriteResolver(nullptr);
  eng::BatchedGraphic::SetSpriteLoader(nullptr);
  TrackHelper::ResetRun();
  AdHelper::ResetRun();
  RemoteConfigHelper::CurrentState().Reset();
  SoundExtension::ResetRun();
  if (s_.engine && g_owned.timer) s_.engine->RemoveService(g_owned.timer.get());
  if (s_.engine && g_owned.operation) s_.engine->RemoveService(g_owned.operation.get());
  if (s_.engine && g_owned.dateTime) s_.engine->RemoveService(g_owned.dateTime.get());
  if (s_.engine && g_owned.message) s_.engine->RemoveService(g_owned.message.get());
  g_owned.message.reset();
  if (eng::GameObject* root = g_owned.messageRoot.Get()) root->scene().DestroyImmediate(root);
  for (eng::GameObject* single : {g_owned.levelScene.Get(), g_owned.popups.Get(), g_owned.effects.Get()})
    if (single) single->scene().DestroyImmediate(single);
  g_owned = Owned{};
  s_ = Bindings{};
}

}  // namespace ashgrave
