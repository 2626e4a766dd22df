/*
 * Runs an entity component inside an engine with a scene, an event bus and a resource loader, and
 * checks which callbacks and events come out, and in what order. Prefabs are small JSON files
 * written to a temporary directory, so loads go through actual files. Callbacks land in the shared
 * journal and events in the fixture's shown_; tests empty them with Take between steps, so an
 * expectation covers just the latest step. The two globals outlive a test, so SetUp has to reset
 * them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/ClassRegistry.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Format.h"
#include "engine/Scene.h"
#include "framework/EntityComponent.h"
#include "framework/EntityEvents.h"
#include "framework/EventComponent.h"
#include "framework/ResourceComponent.h"
#include "framework/ServiceOrder.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Every entity callback, as "<id>.<callback>", in the order they ran.
Lines journal;
// What a test wants an entity to do inside its OnShow.
std::function<void(fw::EntityLogic&)> onShow;

// Prefixes the id to each line, so that one journal shows the order across several entities.
// OnUpdate counts instead of writing, so running extra frames leaves the journal unchanged.
class RecordingEntity : public fw::EntityLogic {
 public:
  int updates = 0;
  float lastElapse = 0;

 protected:
  // Id() is read at the time of the call, so one pooled object can write "1.Hide" and later
  // "2.Show".
  void Note(const std::string& what) { journal.push_back(std::to_string(Id()) + "." + what); }
  void OnInit(const std::any&) override { Note("Init"); }
  void OnRecycle() override { Note("Recycle"); }
  void OnShow(const std::any&) override {
    Note("Show");
    if (onShow) onShow(*this);
  }
  void OnHide(bool isShutdown, const std::any&) override { Note(isShutdown ? "Hide(shutdown)" : "Hide"); }
  void OnAttached(fw::EntityLogic& child, eng::Transform& at, const std::any&) override {
    Note(eng::Format("Attached({0} at {1})", child.Id(), at.name()));
  }
  void OnDetached(fw::EntityLogic& child, const std::any&) override { Note(eng::Format("Detached({0})", child.Id())); }
  void OnAttachTo(fw::EntityLogic& parent, eng::Transform&, const std::any&) override {
    Note(eng::Format("AttachTo({0})", parent.Id()));
  }
  void OnDetachFrom(fw::EntityLogic& parent, const std::any&) override {
    Note(eng::Format("DetachFrom({0})", parent.Id()));
  }
  void OnUpdate(float elapse, float) override {
    ++updates;
    lastElapse = elapse;
  }
};
// Behaves the same but is a distinct class, which is enough to keep it from taking a pooled
// RecordingEntity instance.
class OtherEntity : public RecordingEntity {};
// A component that can be created by name but is no fw::EntityLogic, for loads that must fail on
// the type.
class NotAnEntity : public eng::Behaviour {};
ENG_REGISTER_CLASS(eng::Component, "AshgraveTest.RecordingEntity", RecordingEntity);
ENG_REGISTER_CLASS(eng::Component, "AshgraveTest.OtherEntity", OtherEntity);
ENG_REGISTER_CLASS(eng::Component, "AshgraveTest.NotAnEntity", NotAnEntity);

const char* kLogic = "AshgraveTest.RecordingEntity";
std::string EntityPath(const std::string& name) { return "Assets/GameMain/Entities/" + name + ".prefab"; }

class EntityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    journal.clear();
    onShow = nullptr;
    // mkdtemp overwrites the trailing X characters in place, so it needs a writable buffer, and
    // pattern holds the final name afterwards.
    std::string pattern = (fs::temp_directory_path() / "ashgrave-entity-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    resources_.SetContentRoot(dir_);
    Put(EntityPath("Arrow"), R"({"name": "Arrow", "children": [{"name": "Mount"}]})");
    Put(EntityPath("Broken"), R"({"name": )");
    engine_.AddService(eng::FramePhase::Services, fw::ServiceOrder::Resource, &resources_);
    engine_.AddService(eng::FramePhase::Services, fw::ServiceOrder::Entity, &entities_);
    engine_.AddService(eng::FramePhase::Services, fw::ServiceOrder::Event, &events_);
    events_.Subscribe<fw::ShowEntitySuccessEventArgs>([this](const void*, const fw::ShowEntitySuccessEventArgs& e) {
      // Text and user data are taken out inside the handler, because the event arguments go back
      // to a pool after the dispatch.
      shown_.push_back(eng::Format("{0} shown", e.EntityId));
      lastUserData_ = e.UserData;
      lastShown_ = e.Entity.Get();
    });
    events_.Subscribe<fw::ShowEntityFailureEventArgs>([this](const void*, const fw::ShowEntityFailureEventArgs& e) {
      shown_.push_back(eng::Format("{0} failed: {1} in {2}", e.EntityId, e.EntityAssetName, e.EntityGroupName));
      EXPECT_FALSE(e.ErrorMessage.empty());
    });
    events_.Subscribe<fw::HideEntityCompleteEventArgs>([this](const void*, const fw::HideEntityCompleteEventArgs& e) {
      shown_.push_back(eng::Format("{0} hidden from {1}", e.EntityId, e.EntityGroupName));
    });
    ASSERT_TRUE(entities_.AddEntityGroup("Projectile"));
  }
  void TearDown() override {
    // The component leaves the engine before it shuts down, so no later frame can reach it.
    // ShutdownHidesEverythingAndRefusesMore has already shut it down by then, so a second Shutdown
    // must be harmless.
    engine_.RemoveService(&entities_);
    entities_.Shutdown();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  void Put(const std::string& path, const std::string& content) {
    const fs::path file = dir_ / path;
    fs::create_directories(file.parent_path());
    // The temporary stream is closed at the end of this statement, so the content is in the file
    // before a load can ask for it.
    std::ofstream(file, std::ios::binary) << content;
  }
  void Frame() { engine_.Tick(1.0f / 60.0f); }
  // Shows an arrow and runs frames until it is there.
  RecordingEntity* ShowNow(int id, const char* logic = kLogic) {
    EXPECT_TRUE(entities_.ShowEntity(id, logic, EntityPath("Arrow"), "Projectile"));
    // Stops on the frame the entity appears and gives up after three. The cast then yields null if
    // nothing arrived or the logic is of another class.
    for (int i = 0; i < 3 && !entities_.HasEntity(id); ++i) Frame();
    return dynamic_cast<RecordingEntity*>(entities_.GetEntity(id));
  }
  Lines Take(Lines& lines) { return std::exchange(lines, {}); }

  fs::path dir_;
  eng::ManualClock clock_;
  eng::Engine engine_{&clock_};
  fw::EventComponent events_;
  fw::ResourceComponent resources_;
  // Built from the scene, the event bus and the resources, so it is declared after them and
  // destroyed before them.
  fw::EntityComponent entities_{engine_.GetScene(), events_, resources_};
  Lines shown_;
  std::any lastUserData_;
  fw::EntityLogic* lastShown_ = nullptr;
};

TEST_F(EntityTest, ShowArrivesOnALaterFrameWithItsUserData) {
  EXPECT_TRUE(entities_.ShowEntity(-1, kLogic, EntityPath("Arrow"), "Projectile", 60, std::any(42)));
  EXPECT_TRUE(entities_.IsLoadingEntity(-1));
  EXPECT_FALSE(entities_.HasEntity(-1));
  for (int frames = 0; frames < 5 && !entities_.HasEntity(-1); ++frames) {
    // Checked before each frame, so a callback that ran inside ShowEntity itself, or a frame
    // before the entity is there, fails the test.
    EXPECT_TRUE(journal.empty());
    Frame();
  }
  EXPECT_EQ(Take(journal), (Lines{"-1.Init", "-1.Show"}));
  EXPECT_EQ(Take(shown_), (Lines{"-1 shown"}));
  ASSERT_TRUE(lastUserData_.has_value());
  EXPECT_EQ(std::any_cast<int>(lastUserData_), 42);

  auto* arrow = dynamic_cast<RecordingEntity*>(entities_.GetEntity(-1));
  ASSERT_NE(arrow, nullptr);
  EXPECT_EQ(lastShown_, arrow);
  EXPECT_FALSE(entities_.IsLoadingEntity(-1));
  EXPECT_EQ(entities_.GetEntity(EntityPath("Arrow")), arrow);
  EXPECT_EQ(arrow->GetEntityGroup(), entities_.GetEntityGroup("Projectile"));
  EXPECT_EQ(arrow->transform()->parent(), entities_.GetEntityGroup("Projectile")->Object()->transform());
  EXPECT_EQ(entities_.GetAllLoadedEntities(), (std::vector<fw::EntityLogic*>{arrow}));

  // Updated on game time from then on.
  const int updates = arrow->updates;
  // A time scale of 0 does not skip the update: the count still rises by one, with an elapse of 0.
  engine_.SetTimeScale(0);
  Frame();
  EXPECT_EQ(arrow->updates, updates + 1);
  EXPECT_EQ(arrow->lastElapse, 0);
  engine_.SetTimeScale(1);

  // With the template already here, a show asked during a frame's update still waits for the next frame.
  struct Shooter : eng::Behaviour {
    fw::EntityComponent* entities = nullptr;
    bool fired = false;
    void Update(const eng::Time&) override {
      // The result goes into fired, so a refused request would be tried again on the next update
      // and an accepted one is not repeated.
      if (!fired) fired = entities->ShowEntity(-2, kLogic, EntityPath("Arrow"), "Projectile");
    }
  };
  engine_.GetScene().CreateObject("Shooter")->AddComponent<Shooter>()->entities = &entities_;
  Frame();
  EXPECT_TRUE(entities_.IsLoadingEntity(-2));
  EXPECT_FALSE(entities_.HasEntity(-2));
  Frame();
  EXPECT_TRUE(entities_.HasEntity(-2));
  EXPECT_EQ(entities_.GetEntities(EntityPath("Arrow")).size(), 2u);
}

TEST_F(EntityTest, HiddenInstancesArePooledAndReusedWithoutASecondInit) {
  RecordingEntity* first = ShowNow(1);
  ASSERT_NE(first, nullptr);
  Take(journal);
  EXPECT_TRUE(entities_.HideEntity(1, std::any(std::string("bye"))));
  // No frame has run since HideEntity, so both callbacks must come from inside that call. The
  // Frame below lets the events of entity 1 arrive so that Take can drop them.
  EXPECT_EQ(Take(journal), (Lines{"1.Hide", "1.Recycle"}));
  EXPECT_FALSE(entities_.HasEntity(1));
  EXPECT_FALSE(first->gameObject()->activeSelf());
  EXPECT_EQ(entities_.GetEntityGroup("Projectile")->PooledInstanceCount(), 1);
  Frame();
  Take(shown_);

  // The same asset and logic class take the pooled instance: OnShow again, no OnInit.
  EXPECT_EQ(ShowNow(2), first);
  EXPECT_EQ(Take(journal), (Lines{"2.Show"}));
  EXPECT_TRUE(first->gameObject()->activeSelf());
  EXPECT_EQ(entities_.GetEntityGroup("Projectile")->PooledInstanceCount(), 0);
  // Another logic class on the same asset is another instance.
  RecordingEntity* other = ShowNow(3, "AshgraveTest.OtherEntity");
  EXPECT_NE(other, first);
  EXPECT_EQ(Take(journal), (Lines{"3.Init", "3.Show"}));
  // ShowNow stops at the frame in which the entity appears, so the success event has to be
  // delivered within that same frame.
  EXPECT_EQ(Take(shown_), (Lines{"2 shown", "3 shown"}));

  // The group keeps at most its capacity of hidden instances.
  entities_.GetEntityGroup("Projectile")->SetInstanceCapacity(1);
  entities_.HideAllLoadedEntities();
  // Two entities go into an empty pool with room for one, so one instance is kept and the other is
  // not.
  EXPECT_EQ(entities_.GetEntityGroup("Projectile")->PooledInstanceCount(), 1);
  EXPECT_TRUE(entities_.GetAllLoadedEntities().empty());
  Frame();
  EXPECT_EQ(Take(shown_), (Lines{"3 hidden from Projectile", "2 hidden from Projectile"}));

  // An entity that hides itself in OnShow is not announced.
  onShow = [this](fw::EntityLogic& e) { entities_.HideEntity(&e); };
  // The entity is gone before HasEntity can see it, so ShowNow runs its full three frames and
  // returns null, which is ignored here. SetUp clears the hook for the next test.
  ShowNow(4);
  Frame();
  EXPECT_EQ(Take(shown_), (Lines{"4 hidden from Projectile"}));
}

TEST_F(EntityTest, HidingWhileLoadingCancelsTheShow) {
  ASSERT_TRUE(entities_.ShowEntity(5, kLogic, EntityPath("Arrow"), "Projectile"));
  EXPECT_TRUE(entities_.HideEntity(5));
  EXPECT_FALSE(entities_.IsLoadingEntity(5));
  // Three frames give the load time to finish, so a late result would show up as a callback or an
  // event. A cancelled show must not even send a hidden event.
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_TRUE(journal.empty());
  EXPECT_TRUE(shown_.empty());
  EXPECT_FALSE(entities_.HasEntity(5));
  EXPECT_FALSE(entities_.HideEntity(5)) << "nothing is left to hide";
  // The id is free again.
  EXPECT_NE(ShowNow(5), nullptr);
}

TEST_F(EntityTest, RefusedShowsAndFailedLoads) {
  Put(EntityPath("Bare"), R"({"name": "Bare"})");
  Put(EntityPath("Wrong"), R"({"name": "Wrong", "components": [{"type": "AshgraveTest.NotAnEntity"}]})");
  ShowNow(1);
  Take(shown_);
  // Refused at once.
  EXPECT_FALSE(entities_.ShowEntity(1, kLogic, EntityPath("Arrow"), "Projectile")) << "id in use";
  EXPECT_FALSE(entities_.ShowEntity(2, kLogic, EntityPath("Arrow"), "Nowhere")) << "no such group";
  EXPECT_FALSE(entities_.ShowEntity(2, kLogic, "", "Projectile")) << "no asset";
  // Accepted, and still loading when the next line asks for the same id. It completes along with
  // the rows below, which is where "2 shown" in expected comes from.
  ASSERT_TRUE(entities_.ShowEntity(2, kLogic, EntityPath("Arrow"), "Projectile"));
  EXPECT_FALSE(entities_.ShowEntity(2, kLogic, EntityPath("Arrow"), "Projectile")) << "id loading";

  // Answered with the failure event on a later frame.
  struct Row {
    int id;
    std::string asset;
    std::string logic;
  };
  const Row rows[] = {
      {10, "Missing", kLogic},                   // no such file
      {11, "Broken", kLogic},                    // not a template
      {12, "Bare", ""},                          // no logic and no class
      {13, "Bare", "AshgraveTest.NotAnEntity"},  // a class that is no entity logic
      {14, "Wrong", ""},                         // the template's component is no entity logic
  };
  for (const Row& row : rows) EXPECT_TRUE(entities_.ShowEntity(row.id, row.logic, EntityPath(row.asset), "Projectile"));
  for (int i = 0; i < 3; ++i) Frame();
  Lines expected{"2 shown"};
  for (const Row& row : rows)
    expected.push_back(eng::Format("{0} failed: {1} in Projectile", row.id, EntityPath(row.asset)));
  Lines got = Take(shown_);
  // Sorted on both sides, so the test does not depend on the order in which the loads are
  // answered.
  std::sort(got.begin(), got.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(got, expected);
  for (const Row& row : rows) EXPECT_FALSE(entities_.HasEntity(row.id) || entities_.IsLoadingEntity(row.id));
  EXPECT_EQ(entities_.GetAllLoadedEntities().size(), 2u) << "no half-built instance is left behind";
}

TEST_F(EntityTest, AttachedChildrenFollowTheirParentAndGoWithIt) {
  RecordingEntity* parent = ShowNow(1);
  RecordingEntity* child = ShowNow(2);
  ASSERT_TRUE(parent && child);
  Take(journal);
  parent->transform()->set_position({10, 0, 0});
  child->transform()->set_position({1, 1, 0});

  EXPECT_TRUE(entities_.AttachEntity(2, 1, "Mount"));
  // The parent is told before the child, both on attaching and on detaching.
  EXPECT_EQ(Take(journal), (Lines{"1.Attached(2 at Mount)", "2.AttachTo(1)"}));
  EXPECT_EQ(entities_.GetParentEntity(2), parent);
  EXPECT_EQ(entities_.GetChildEntities(1), (std::vector<fw::EntityLogic*>{child}));
  EXPECT_EQ(child->transform()->position(), (eng::Vector3{1, 1, 0})) << "attaching keeps the world position";
  // Attaching at x = 1 under a parent at x = 10 leaves a local offset of -9, so with the parent at
  // 20 the child stands at 20 - 9 = 11.
  parent->transform()->set_position({20, 0, 0});
  EXPECT_EQ(child->transform()->position(), (eng::Vector3{11, 1, 0})) << "the child follows";

  EXPECT_FALSE(entities_.AttachEntity(1, 2)) << "a parent can not hang under its own child";
  EXPECT_FALSE(entities_.AttachEntity(1, 1));
  EXPECT_FALSE(entities_.AttachEntity(2, 1, "NoSuchPart"));
  EXPECT_EQ(entities_.GetParentEntity(2), parent);

  EXPECT_TRUE(entities_.DetachEntity(2));
  EXPECT_EQ(Take(journal), (Lines{"1.Detached(2)", "2.DetachFrom(1)"}));
  EXPECT_EQ(child->transform()->parent(), entities_.GetEntityGroup("Projectile")->Object()->transform());
  EXPECT_EQ(entities_.GetParentEntity(2), nullptr);
  parent->transform()->set_position({30, 0, 0});
  EXPECT_EQ(child->transform()->position(), (eng::Vector3{11, 1, 0}));

  // Hiding a parent hides what hangs on it first.
  ASSERT_TRUE(entities_.AttachEntity(child, parent));
  Take(journal);
  EXPECT_TRUE(entities_.HideEntity(parent));
  EXPECT_EQ(Take(journal), (Lines{"1.Detached(2)", "2.DetachFrom(1)", "2.Hide", "2.Recycle", "1.Hide", "1.Recycle"}));
  EXPECT_TRUE(entities_.GetAllLoadedEntities().empty());
  EXPECT_EQ(child->transform()->parent(), entities_.GetEntityGroup("Projectile")->Object()->transform());
}

TEST_F(EntityTest, ShutdownHidesEverythingAndRefusesMore) {
  ShowNow(1);
  // Still loading at the shutdown. It has had no OnInit or OnShow, so it gets no hide callback
  // either, and the Frame at the end must not bring it in.
  ASSERT_TRUE(entities_.ShowEntity(2, kLogic, EntityPath("Arrow"), "Projectile"));
  Take(journal);
  entities_.Shutdown();
  EXPECT_EQ(Take(journal), (Lines{"1.Hide(shutdown)"}));
  EXPECT_EQ(entities_.Root(), nullptr);
  EXPECT_FALSE(entities_.ShowEntity(3, kLogic, EntityPath("Arrow"), "Projectile"));
  Frame();
  EXPECT_TRUE(journal.empty());
}

}  // namespace
