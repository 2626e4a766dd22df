#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/Layers.h"
#include "engine/Log.h"
#include "engine/Physics2D.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "engine/Template.h"

namespace eng {
namespace {

using Journal = std::vector<std::string>;

// Writes "<object> enters|leaves <other>" and lets a test act from inside the callback.
class ContactProbe : public Behaviour, public ContactListener2D {
 public:
  explicit ContactProbe(Journal* journal) : journal_(journal) {}
  std::function<void(ContactProbe&, Collider2D&)> onEnter;

  void OnTriggerEnter2D(Collider2D& other) override {
    journal_->push_back(name() + " enters " + other.name());
    if (onEnter) onEnter(*this, other);
  }
  void OnTriggerExit2D(Collider2D& other) override { journal_->push_back(name() + " leaves " + other.name()); }

 private:
  Journal* journal_;
};

class PhysicsTest : public ::testing::Test {
 protected:
  Scene& scene() { return engine_.GetScene(); }
  PhysicsWorld2D& world() { return engine_.GetPhysics2D(); }

  // A box on an object of its own at `at`, listening for contacts.
  GameObject* Box(const std::string& name, Vector2 at, bool trigger = false, int layer = 0, float z = 0) {
    GameObject* object = scene().CreateObject(name);
    object->set_layer(layer);
    object->transform()->set_position({at.x, at.y, z});
    object->AddComponent<ContactProbe>(&journal_);
    auto* box = object->AddComponent<BoxCollider2D>();
    box->set_isTrigger(trigger);
    return object;
  }
  ContactProbe& ProbeOf(GameObject* object) { return *object->GetComponent<ContactProbe>(); }
  void Step() { engine_.Tick(world().fixedStep()); }
  Journal Take() { return std::exchange(journal_, {}); }

  Engine engine_;
  Journal journal_;
};

TEST_F(PhysicsTest, TriggerContactsArriveAfterTheStepExitsBeforeEnters) {
  GameObject* a = Box("A", {0, 0});
  GameObject* b = Box("B", {3, 0});
  GameObject* shot = Box("Shot", {0.5f, 0}, true);
  EXPECT_TRUE(journal_.empty()) << "nothing is reported outside a step";

  Step();
  EXPECT_EQ(Take(), (Journal{"A enters Shot", "Shot enters A"}));
  Step();
  EXPECT_TRUE(Take().empty()) << "a lasting overlap is reported once";

  // Leaving A and reaching B in the same step.
  shot->transform()->set_position({2.6f, 0, 0});
  Step();
  EXPECT_EQ(Take(), (Journal{"A leaves Shot", "Shot leaves A", "B enters Shot", "Shot enters B"}));

  // Two solid colliders never report to each other.
  a->transform()->set_position({3.9f, 0, 0});
  Step();
  EXPECT_TRUE(Take().empty());

  // Switching a collider off ends its contacts; the exit comes with the next step.
  b->GetComponent<BoxCollider2D>()->set_enabled(false);
  EXPECT_TRUE(journal_.empty());
  Step();
  EXPECT_EQ(Take(), (Journal{"B leaves Shot", "Shot leaves B"}));
}

TEST_F(PhysicsTest, LayersThatIgnoreEachOtherNeverPair) {
  constexpr int kUi = 5, kEnemy = 9, kShot = 10;
  world().IgnoreLayerCollision(kUi, kEnemy);
  world().IgnoreLayerCollision(kUi, kShot);
  EXPECT_TRUE(world().GetIgnoreLayerCollision(kEnemy, kUi)) << "both ways";
  EXPECT_FALSE(world().GetIgnoreLayerCollision(kEnemy, kShot));
  EXPECT_EQ(world().GetLayerCollisionMask(kUi) & (LayerMask(kEnemy) | LayerMask(kShot)), 0);
  // A backpack widget, an enemy and a shot, all in one spot.
  GameObject* widget = Box("Widget", {0, 0}, true, kUi);
  Box("Enemy", {0.2f, 0}, true, kEnemy);
  Box("Shot", {0, 0.2f}, true, kShot);
  Step();
  EXPECT_EQ(Take(), (Journal{"Enemy enters Shot", "Shot enters Enemy"}));
  for (int i = 0; i < 3; ++i) Step();
  EXPECT_TRUE(Take().empty());

  // A widget that moves to a layer the shots meet pairs with them; back, and the pair ends.
  widget->set_layer(0);
  world().IgnoreLayerCollision(0, kShot, false);  // refilters what Box2D already holds
  Step();
  EXPECT_EQ(Take(),
            (Journal{"Widget enters Enemy", "Enemy enters Widget", "Widget enters Shot", "Shot enters Widget"}));
  widget->set_layer(kUi);
  Step();
  EXPECT_EQ(Take(),
            (Journal{"Widget leaves Enemy", "Enemy leaves Widget", "Widget leaves Shot", "Shot leaves Widget"}));
  // Told again that they meet, they do.
  world().IgnoreLayerCollision(kUi, kShot, false);
  Step();
  EXPECT_EQ(Take(), (Journal{"Widget enters Shot", "Shot enters Widget"}));
}

TEST(LayerTable, NamesLayersAndTheirIgnoredPairsAndRefusesWhatIsNotOne) {
  std::string error;
  const auto table = LayerTable::FromJson(
      R"({"layers": {"Default": 0, "UI": 5, "Enemy": 9}, "ignoreCollisions": [["UI", "Enemy"]]})", error);
  ASSERT_TRUE(table) << error;
  EXPECT_EQ(table->NameToLayer("UI"), 5);
  EXPECT_EQ(table->NameToLayer("Hero"), -1);
  EXPECT_EQ(table->LayerToName(9), "Enemy");
  EXPECT_EQ(table->ignoredPairs(), (std::vector<std::pair<int, int>>{{5, 9}}));
  Engine engine;
  table->ApplyTo(engine.GetPhysics2D());
  EXPECT_TRUE(engine.GetPhysics2D().GetIgnoreLayerCollision(9, 5));

  for (const char* bad :
       {"", "[]", R"({"layers": []})", R"({"layers": {"UI": 32}})", R"({"layers": {"UI": -1}})",
        R"({"layers": {"UI": 5, "Menu": 5}})", R"({"layers": {"UI": 5}, "ignoreCollisions": [["UI"]]})",
        R"({"layers": {"UI": 5}, "ignoreCollisions": [["UI", "Nope"]]})",
        R"({"layers": {"UI": 5}, "ignoreCollisions": {"UI": "UI"}})", R"({"layers": {"": 3}})"}) {
    error.clear();
    EXPECT_FALSE(LayerTable::FromJson(bad, error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
  EXPECT_FALSE(LayerTable::FromJson(std::string(LayerTable::kMaxTextBytes + 1, ' '), error));

  // Templates name layers through the current table.
  LayerTable::SetCurrent(*table);
  Scene scene;
  LogCapture log;
  GameObject* named = Instantiate(scene, nlohmann::json::parse(R"({"name": "A", "layer": "Enemy"})"));
  GameObject* unknown = Instantiate(scene, nlohmann::json::parse(R"({"name": "B", "layer": "Nope"})"));
  GameObject* outside = Instantiate(scene, nlohmann::json::parse(R"({"name": "C", "layer": 40})"));
  EXPECT_EQ(named->layer(), 9);
  EXPECT_EQ(unknown->layer(), 0);
  EXPECT_EQ(outside->layer(), 0);
  EXPECT_EQ(log.Count(LogLevel::Warning, "Template object"), 2);
  LayerTable::SetCurrent({});
}

TEST_F(PhysicsTest, TimeScaleZeroDoesNotStep) {
  Box("A", {0, 0});
  Box("Shot", {0, 0}, true);
  engine_.SetTimeScale(0);
  for (int i = 0; i < 5; ++i) Step();
  EXPECT_EQ(world().stepCount(), 0);
  EXPECT_TRUE(journal_.empty());

  // Game time adds up to whole steps: half a step does nothing, the second half steps once.
  engine_.SetTimeScale(1);
  engine_.Tick(world().fixedStep() * 0.5f);
  EXPECT_EQ(world().stepCount(), 0);
  engine_.Tick(world().fixedStep() * 0.5f);
  EXPECT_EQ(world().stepCount(), 1);
  EXPECT_EQ(journal_.size(), 2u);
  // A fast game speed steps several times in one frame.
  engine_.SetTimeScale(4);
  Step();
  EXPECT_EQ(world().stepCount(), 5);
}

TEST_F(PhysicsTest, FramesAroundTheStepStepOnceEach) {
  // The game runs at 60 frames a second; paced frames come a little early or late.
  const float frames[] = {1 / 60.0f, 1 / 60.0f, 0.0150f, 0.0185f, 0.0160f, 0.0172f, 0.0140f, 0.0195f, 1 / 60.0f};
  std::int64_t expected = 0;
  for (float dt : frames) {
    engine_.Tick(dt);
    EXPECT_EQ(world().stepCount(), ++expected) << "a frame of " << dt << " s";
  }
  // A frame of two steps' length takes two.
  engine_.Tick(2 / 60.0f);
  EXPECT_EQ(world().stepCount(), expected + 2);
}

// Box2D itself pairs shapes only where one of the bodies is dynamic; triggers meet whatever the types.
TEST_F(PhysicsTest, TriggersMeetWhateverTheBodyTypes) {
  enum class Kind { NoBody, Static, Kinematic, Dynamic };
  auto make = [this](const std::string& name, Vector2 at, bool trigger, Kind kind) {
    GameObject* object = scene().CreateObject(name);
    object->transform()->set_position({at.x, at.y, 0});
    object->AddComponent<ContactProbe>(&journal_);
    if (kind != Kind::NoBody) {
      auto* rb = object->AddComponent<Rigidbody2D>();
      rb->set_bodyType(kind == Kind::Static      ? RigidbodyType2D::Static
                       : kind == Kind::Kinematic ? RigidbodyType2D::Kinematic
                                                 : RigidbodyType2D::Dynamic);
    }
    object->AddComponent<BoxCollider2D>()->set_isTrigger(trigger);
    return object;
  };
  const Kind kinds[] = {Kind::NoBody, Kind::Static, Kind::Kinematic, Kind::Dynamic};
  int row = 0;
  for (Kind shotKind : kinds) {
    for (Kind otherKind : kinds) {
      for (bool otherIsTrigger : {false, true}) {
        SCOPED_TRACE(::testing::Message() << "shot kind " << static_cast<int>(shotKind) << ", other kind "
                                          << static_cast<int>(otherKind) << (otherIsTrigger ? ", a trigger" : ""));
        // Each pair far from the others; the shot arrives by a teleport after a first step apart.
        const Vector2 base{static_cast<float>(row++) * 10, 0};
        GameObject* other = make("Other", base, otherIsTrigger, otherKind);
        GameObject* shot = make("Shot", base + Vector2{3, 0}, true, shotKind);
        Step();
        EXPECT_TRUE(Take().empty());
        shot->transform()->set_position({base.x + 0.5f, base.y, 0});
        Step();
        EXPECT_EQ(Take(), (Journal{"Other enters Shot", "Shot enters Other"}));
        shot->transform()->set_position({base.x + 3, base.y, 0});
        Step();
        EXPECT_EQ(Take(), (Journal{"Other leaves Shot", "Shot leaves Other"}));
        scene().DestroyImmediate(other);
        scene().DestroyImmediate(shot);
      }
    }
  }
}

// Keeps the pairs its collider is in, as the enters and exits tell them.
class PairTracker : public Behaviour, public ContactListener2D {
 public:
  using Pairs = std::set<std::pair<const Collider2D*, const Collider2D*>>;
  explicit PairTracker(Pairs* pairs) : pairs_(pairs) {}
  void OnTriggerEnter2D(Collider2D& other) override {
    EXPECT_TRUE(pairs_->insert({GetComponent<Collider2D>(), &other}).second) << "entered twice";
  }
  void OnTriggerExit2D(Collider2D& other) override {
    EXPECT_EQ(pairs_->erase({GetComponent<Collider2D>(), &other}), 1u) << "left without entering";
  }

 private:
  Pairs* pairs_;
};

// A crowd of moving triggers and solids on layers that partly ignore each other: after every step
// the pairs told equal those that a plain overlap query of each trigger finds, whichever way the
// crowd spreads.
TEST_F(PhysicsTest, ACrowdPairsExactlyWhatOverlapsAndItsLayersLetMeet) {
  constexpr int kEnemy = 9, kShot = 10, kMissile = 11;
  world().IgnoreLayerCollision(kShot, kShot);
  world().IgnoreLayerCollision(kEnemy, kMissile);
  world().IgnoreLayerCollision(kMissile, kMissile);
  world().IgnoreLayerCollision(kEnemy, kEnemy);
  struct Case {
    const char* name;
    Vector2 spread;
    Vector2 drift;   // how far the triggers move a step
    bool rigidbody;  // one far away makes Box2D move every body before each step
  };
  const Case cases[] = {{"wide", {24, 3}, {0.13f, 0.02f}, false},
                        {"tall", {3, 24}, {0.02f, 0.13f}, false},
                        {"wide, with a rigidbody", {24, 3}, {0.13f, 0.02f}, true}};
  std::uint32_t seed = 12345;
  auto unit = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PairTracker::Pairs told;
    std::vector<Collider2D*> all;
    std::vector<Transform*> movers;
    if (c.rigidbody) scene().CreateObject("Far")->AddComponent<Rigidbody2D>()->set_bodyType(RigidbodyType2D::Kinematic);
    // Layer 40 is out of the table's range, so it meets every layer.
    const int layers[] = {kEnemy, kShot, kMissile, 0, 40};
    for (int i = 0; i < 160; ++i) {
      const int layer = layers[i % 5];
      GameObject* object = scene().CreateObject("Crowd");
      object->set_layer(layer);
      object->transform()->set_position({c.spread.x * unit(), c.spread.y * unit(), 0});
      object->AddComponent<PairTracker>(&told);
      Collider2D* collider = nullptr;
      if (layer == kEnemy) {
        auto* box = object->AddComponent<BoxCollider2D>();
        box->set_size({0.3f + unit(), 0.3f + unit()});
        collider = box;
      } else {
        auto* circle = object->AddComponent<CircleCollider2D>();
        circle->set_radius(0.1f + 0.4f * unit());
        circle->set_isTrigger(true);
        collider = circle;
        movers.push_back(object->transform());
      }
      all.push_back(collider);
    }
    for (int step = 0; step < 30; ++step) {
      for (Transform* t : movers) {
        Vector3 p = t->position() + Vector3{c.drift.x, c.drift.y, 0};
        if (p.x > c.spread.x) p.x -= c.spread.x;
        if (p.y > c.spread.y) p.y -= c.spread.y;
        t->set_position(p);
      }
      Step();
      PairTracker::Pairs expected;
      for (Collider2D* a : all) {
        if (!a->isTrigger()) continue;
        for (Collider2D* b : world().OverlapCollider(*a)) {
          if (world().GetIgnoreLayerCollision(a->layer(), b->layer())) continue;
          expected.insert({a, b});
          expected.insert({b, a});
        }
      }
      ASSERT_EQ(told, expected) << "after step " << step;
      if (step == 0) {
        EXPECT_GT(told.size(), 20u) << "the crowd is dense enough to matter";
      }
    }
    scene().Clear();
    Step();  // the exits of the cleared crowd go nowhere
  }
}

// Without rigidbodies the steps leave the bodies where they were; queries and a rigidbody that
// arrives later still find every collider where its transform is.
TEST_F(PhysicsTest, CollidersMovedOnlyByTheirTransformsAreWhereTheyStandForQueriesAndNewBodies) {
  GameObject* wall = Box("Wall", {0, 0});
  GameObject* shot = Box("Shot", {5, 0}, true);
  for (int i = 1; i <= 3; ++i) {
    wall->transform()->set_position({10.0f * static_cast<float>(i), 0, 0});
    Step();
  }
  shot->transform()->set_position({30.2f, 0, 0});
  Step();
  EXPECT_EQ(Take(), (Journal{"Wall enters Shot", "Shot enters Wall"}));
  EXPECT_EQ(world().OverlapPoint({30, 0}, kAllLayers, false), wall->GetComponent<Collider2D>());
  EXPECT_EQ(world().OverlapPoint({0, 0}), nullptr);

  // A falling dynamic body lands on the wall where it stands now, after more steps that moved it.
  wall->transform()->set_position({40, 0, 0});
  shot->transform()->set_position({5, 0, 0});
  Step();
  Take();
  wall->transform()->set_position({50, 0, 0});
  Step();
  GameObject* crate = scene().CreateObject("Crate");
  crate->transform()->set_position({50, 2, 0});
  crate->AddComponent<BoxCollider2D>();
  auto* rb = crate->AddComponent<Rigidbody2D>();
  rb->set_gravityScale(1);
  for (int i = 0; i < 120; ++i) Step();
  EXPECT_NEAR(crate->transform()->position().y, 1, 0.05f) << "resting on the wall";
}

TEST_F(PhysicsTest, TriggersOfOneRigidbodyIgnoreItAndFollowItsMotion) {
  // A kinematic enemy with a solid body and a trigger child: the child never meets its own body.
  GameObject* enemy = Box("Enemy", {0, 0});
  enemy->GetComponent<BoxCollider2D>()->set_size({0.2f, 0.2f});
  auto* rb = enemy->AddComponent<Rigidbody2D>();
  rb->set_bodyType(RigidbodyType2D::Kinematic);
  GameObject* hurt = scene().CreateObject("Hurt");
  hurt->transform()->SetParent(enemy->transform(), false);
  hurt->AddComponent<ContactProbe>(&journal_);
  hurt->AddComponent<CircleCollider2D>()->set_isTrigger(true);
  Step();
  EXPECT_TRUE(Take().empty()) << "colliders of one rigidbody do not meet";
  EXPECT_TRUE(world().OverlapCollider(*hurt->GetComponent<Collider2D>()).empty());

  // Moving by its velocity, the trigger goes along and meets a wall on the step that reaches it.
  Box("Wall", {1.8f, 0});
  rb->set_velocity({30, 0});  // half a unit a step
  Step();
  EXPECT_TRUE(Take().empty());
  Step();
  EXPECT_NEAR(hurt->transform()->position().x, 1, 1e-4f);
  EXPECT_EQ(Take(), (Journal{"Hurt enters Wall", "Enemy enters Wall", "Wall enters Hurt"}));

  // A rigidbody that turns dynamic carries its trigger itself; the contact goes on.
  rb->set_velocity({0, 0});
  rb->set_bodyType(RigidbodyType2D::Dynamic);
  Step();
  EXPECT_TRUE(Take().empty());
  enemy->transform()->set_position({-5, 0, 0});
  Step();
  EXPECT_EQ(Take(), (Journal{"Hurt leaves Wall", "Enemy leaves Wall", "Wall leaves Hurt"}));
}

TEST_F(PhysicsTest, CallbacksMayDestroyDeactivateAndCreate) {
  GameObject* a = Box("A", {0, 0});
  GameObject* b = Box("B", {0.8f, 0});
  // A shot touching A and B in one step hides itself on its first hit: B never hears of it.
  GameObject* shot = Box("Shot", {0.4f, 0}, true);
  ProbeOf(shot).onEnter = [](ContactProbe& self, Collider2D&) { self.gameObject()->SetActive(false); };
  Step();
  EXPECT_EQ(Take(), (Journal{"A enters Shot", "Shot enters A", "A leaves Shot"}));

  // A, hit first, destroys the next shot's object at once: no dangling body, nothing more delivered.
  ProbeOf(a).onEnter = [this](ContactProbe&, Collider2D& other) { scene().DestroyImmediate(other.gameObject()); };
  Box("Shot2", {0.4f, 0.3f}, true);
  Step();
  EXPECT_EQ(Take(), (Journal{"A enters Shot2"}));
  EXPECT_EQ(world().OverlapPointAll({0.4f, 0.3f}),
            (std::vector<Collider2D*>{a->GetComponent<Collider2D>(), b->GetComponent<Collider2D>()}));
  ProbeOf(a).onEnter = nullptr;

  // Destroying the other (deferred) and creating a collider from inside a callback.
  GameObject* shot3 = Box("Shot3", {1.2f, 0}, true);
  GameObject* made = nullptr;
  ProbeOf(shot3).onEnter = [&](ContactProbe&, Collider2D& other) {
    scene().Destroy(other.gameObject());
    if (!made) made = Box("Made", {10, 10});
  };
  Step();
  EXPECT_EQ(Take(), (Journal{"B enters Shot3", "Shot3 enters B"}));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(world().OverlapPoint({10, 10}), made->GetComponent<Collider2D>()) << "made outside Box2D's step";
  Step();
  EXPECT_TRUE(Take().empty()) << "no exit is reported against a destroyed collider";
  EXPECT_EQ(world().OverlapPoint({1.2f, 0}), shot3->GetComponent<Collider2D>());
}

TEST_F(PhysicsTest, QueriesFilterByLayerAndTriggerAndOrderByDepth) {
  // Three colliders around the origin on layers 0, 3 and 5 (the last a trigger) at depths 2, 1 and 0.
  Collider2D* ground = Box("Ground", {0, 0}, false, 0, 2)->GetComponent<Collider2D>();
  Collider2D* item = Box("Item", {0.2f, 0}, false, 3, 1)->GetComponent<Collider2D>();
  Collider2D* zone = Box("Zone", {0.4f, 0}, true, 5, 0)->GetComponent<Collider2D>();
  Collider2D* far = Box("Far", {6, 0}, false, 3, 1)->GetComponent<Collider2D>();

  struct Case {
    const char* what;
    int mask;
    bool triggers;
    std::vector<Collider2D*> atOrigin;
  };
  const Case cases[] = {
      {"every layer", kAllLayers, true, {zone, item, ground}},
      {"no triggers", kAllLayers, false, {item, ground}},
      {"layer 3", LayerMask(3), true, {item}},
      {"layers 0 and 5", LayerMask(0) | LayerMask(5), true, {zone, ground}},
      {"an empty layer", LayerMask(8), true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(world().OverlapPointAll({0.1f, 0}, c.mask, c.triggers), c.atOrigin);
    EXPECT_EQ(world().OverlapPoint({0.1f, 0}, c.mask, c.triggers), c.atOrigin.empty() ? nullptr : c.atOrigin[0]);
  }
  EXPECT_EQ(world().OverlapCircleAll({3, 0}, 2.4f, LayerMask(3)), (std::vector<Collider2D*>{item}));
  EXPECT_EQ(world().OverlapCircleAll({3, 0}, 3.6f, LayerMask(3)), (std::vector<Collider2D*>{item, far}));
  EXPECT_EQ(world().OverlapCircle({3, 3}, 1), nullptr);

  // Rays: by distance, through the mask; one that starts inside a collider hits it at once.
  auto hit = world().Raycast({-5, 0}, {1, 0}, 100, LayerMask(3));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, item);
  EXPECT_NEAR(hit->distance, 4.7f, 1e-4f);
  EXPECT_NEAR(hit->point.x, -0.3f, 1e-4f);
  EXPECT_NEAR(hit->normal.x, -1, 1e-4f);
  const auto all = world().RaycastAll({-5, 0}, {1, 0}, 100, LayerMask(3));
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1].collider, far);
  EXPECT_FALSE(world().Raycast({-5, 0}, {1, 0}, 4, LayerMask(3))) << "too short";
  auto inside = world().Raycast({6, 0}, {0, 1}, 10);
  ASSERT_TRUE(inside);
  EXPECT_EQ(inside->collider, far);
  EXPECT_EQ(inside->distance, 0);
  auto point = world().Raycast({0.1f, 0}, {0, 0}, 0, LayerMask(0));
  ASSERT_TRUE(point);
  EXPECT_EQ(point->collider, ground);

  // Queries see transforms moved since the last step, and nothing switched off.
  far->transform()->set_position({20, 20, 0});
  EXPECT_EQ(world().OverlapPoint({20.4f, 20}), far);
  far->gameObject()->SetActive(false);
  EXPECT_EQ(world().OverlapPoint({20.4f, 20}), nullptr);
}

TEST_F(PhysicsTest, TemplateCollidersTakeOffsetScaleAndShape) {
  GameObject* root = Instantiate(scene(), nlohmann::json::parse(R"({
    "name": "Enemy", "layer": 4, "transform": {"position": [10, 0, 0], "scale": [-2, 2, 1]},
    "components": [
      {"type": "Rigidbody2D", "bodyType": "Kinematic"},
      {"type": "BoxCollider2D", "offset": [1, 0.5], "size": [1, 1]}
    ],
    "children": [
      {"name": "Hurt", "transform": {"position": [0, 3, 0]},
       "components": [{"type": "CircleCollider2D", "isTrigger": true, "radius": 0.5}]},
      {"name": "L", "transform": {"position": [0, -5, 0]},
       "components": [{"type": "PolygonCollider2D", "points": [[0,0],[2,0],[2,1],[1,1],[1,2],[0,2]]}]}
    ]})"));
  ASSERT_NE(root, nullptr);
  auto* box = root->GetComponent<BoxCollider2D>();
  auto* circle = root->transform()->Find("Hurt")->gameObject()->GetComponent<CircleCollider2D>();
  auto* polygon = root->transform()->Find("L")->gameObject()->GetComponent<PolygonCollider2D>();
  ASSERT_TRUE(box && circle && polygon);
  EXPECT_TRUE(circle->isTrigger());
  EXPECT_EQ(polygon->points().size(), 6u);
  EXPECT_EQ(box->attachedRigidbody(), root->GetComponent<Rigidbody2D>());
  EXPECT_EQ(circle->attachedRigidbody(), root->GetComponent<Rigidbody2D>()) << "children join the parent's body";

  // The mirrored, doubled box: offset (1, 0.5) lands at (10 - 2, 1), two units wide.
  struct Probe {
    Vector2 at;
    Collider2D* expected;
  };
  const Probe probes[] = {
      {{8, 1}, box},        {{7.1f, 1.9f}, box},   {{10, 1}, nullptr},       {{12, 1}, nullptr},
      {{10, 6.9f}, circle}, {{11.1f, 6}, nullptr}, {{9.5f, -9.5f}, polygon}, {{7, -9}, polygon},
      {{9, -7}, polygon},   {{7, -7}, nullptr},  // the L's notch
  };
  for (const Probe& p : probes) {
    SCOPED_TRACE(::testing::Message() << "at " << p.at.x << ", " << p.at.y);
    EXPECT_EQ(world().OverlapPoint(p.at), p.expected);
  }
  EXPECT_EQ(world().OverlapPoint({8, 1}, LayerMask(3)), nullptr) << "the object's layer";
}

TEST_F(PhysicsTest, BodiesFollowTransformsAndDynamicOnesWriteBack) {
  GameObject* ball = scene().CreateObject("Ball");
  auto* rb = ball->AddComponent<Rigidbody2D>();
  ball->AddComponent<CircleCollider2D>();
  EXPECT_EQ(rb->gravityScale(), 0) << "the field is seen from above";
  rb->set_velocity({1, 0});
  for (int i = 0; i < 60; ++i) engine_.Tick(1.0f / 60);  // one second of frames
  EXPECT_NEAR(ball->transform()->position().x, 1, 1e-3f);
  EXPECT_EQ(ball->transform()->position().y, 0);

  // A teleport moves the body; with gravity on it falls.
  ball->transform()->set_position({5, 5, 0});
  rb->set_velocity({0, 0});
  rb->set_gravityScale(1);
  Step();
  EXPECT_NEAR(ball->transform()->position().x, 5, 1e-4f);
  EXPECT_LT(ball->transform()->position().y, 5);

  // A collider added before its object's rigidbody moves onto the rigidbody when that arrives.
  GameObject* late = scene().CreateObject("Late");
  auto* collider = late->AddComponent<BoxCollider2D>();
  EXPECT_EQ(collider->attachedRigidbody(), nullptr);
  auto* lateBody = late->AddComponent<Rigidbody2D>();
  EXPECT_EQ(collider->attachedRigidbody(), lateBody);
  scene().DestroyImmediate(lateBody);
  EXPECT_EQ(collider->attachedRigidbody(), nullptr);
  EXPECT_EQ(world().OverlapPoint({0, 0}), collider) << "it falls back to a body of its own";
}

// A white sprite whose alpha at pixel (x, y from the top) is alpha(x, y).
std::shared_ptr<const Sprite> MaskSprite(int w, int h, const std::function<int(int, int)>& alpha) {
  std::vector<std::uint8_t> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 255);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      rgba[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4 + 3] =
          static_cast<std::uint8_t>(alpha(x, y));
  return Sprite::FromTexture(std::make_shared<Texture>(w, h, std::move(rgba)));
}

// 40 x 40 pixels: an L with the upper-right quarter clear, and a faint (below the threshold) first column.
std::shared_ptr<const Sprite> LSprite() {
  return MaskSprite(40, 40, [](int x, int y) { return x == 0 ? 100 : x >= 20 && y < 20 ? 0 : 255; });
}

struct OutlineProbe {
  const char* what;
  Vector2 at;
  bool inside;
};

TEST_F(PhysicsTest, APolygonWithoutPointsTakesItsSpritesOutline) {
  GameObject* object = scene().CreateObject("Item");
  object->transform()->set_position({5, 0, 0});
  auto* renderer = object->AddComponent<SpriteRenderer>();
  renderer->pixelsPerUnit = 20;  // two units square
  auto* polygon = object->AddComponent<PolygonCollider2D>();
  EXPECT_EQ(world().OverlapPoint({4.5f, -0.5f}), nullptr) << "no sprite yet, no shape";

  // The sprite arrives later, as loaded sprites do: the next query traces it.
  renderer->sprite = LSprite();
  const OutlineProbe probes[] = {
      {"lower left", {4.5f, -0.5f}, true},           {"upper left", {4.5f, 0.5f}, true},
      {"lower right", {5.5f, -0.5f}, true},          {"the clear quarter", {5.5f, 0.5f}, false},
      {"the faint column", {4.02f, 0}, false},       {"just inside it", {4.08f, 0}, true},
      {"right of the sprite", {6.1f, -0.5f}, false},
  };
  for (const OutlineProbe& p : probes) {
    SCOPED_TRACE(p.what);
    EXPECT_EQ(world().OverlapPoint(p.at), p.inside ? polygon : nullptr);
  }
  EXPECT_EQ(polygon->points().size(), 6u) << "straight runs of pixels are one edge each";

  // A mirrored renderer mirrors the outline; a new sprite is traced again.
  renderer->flipX = true;
  EXPECT_EQ(world().OverlapPoint({4.5f, 0.5f}), nullptr);
  EXPECT_EQ(world().OverlapPoint({5.5f, 0.5f}), polygon);
  renderer->sprite = MaskSprite(40, 40, [](int, int) { return 255; });
  EXPECT_EQ(world().OverlapPoint({4.5f, 0.5f}), polygon);

  // Authored points win over the sprite.
  polygon->set_points({{-0.1f, -0.1f}, {0.1f, -0.1f}, {0.1f, 0.1f}, {-0.1f, 0.1f}});
  EXPECT_EQ(world().OverlapPoint({4.5f, 0.5f}), nullptr);
  EXPECT_EQ(world().OverlapPoint({5, 0}), polygon);
}

TEST_F(PhysicsTest, ATracedOutlineIsSimplifiedAndLeavesClearCornersOut) {
  // A disc of radius 32 pixels at 64 pixels a unit: half a unit.
  auto disc = MaskSprite(64, 64, [](int x, int y) {
    const float dx = static_cast<float>(x) + 0.5f - 32, dy = static_cast<float>(y) + 0.5f - 32;
    return dx * dx + dy * dy < 32 * 32 ? 255 : 0;
  });
  const auto outline = PolygonCollider2D::TraceOutline(*disc, 64);
  EXPECT_GE(outline.size(), 8u);
  EXPECT_LE(outline.size(), 40u) << "the pixel steps are smoothed away";
  for (Vector2 p : outline) EXPECT_NEAR(std::hypot(p.x, p.y), 0.5f, 1.5f / 64);

  // Through a template: only its larger solid area counts, and a hole in it is filled.
  GameObject* object = Instantiate(scene(), nlohmann::json::parse(R"({
    "name": "Coin", "transform": {"position": [0, 0, 0], "scale": [2, 2, 1]},
    "components": [{"type": "SpriteRenderer", "pixelsPerUnit": 64}, {"type": "PolygonCollider2D", "isTrigger": true}]})"));
  ASSERT_NE(object, nullptr);
  object->GetComponent<SpriteRenderer>()->sprite = MaskSprite(64, 64, [](int x, int y) {
    const float dx = static_cast<float>(x) + 0.5f - 32, dy = static_cast<float>(y) + 0.5f - 32;
    const float r2 = dx * dx + dy * dy;
    return (r2 < 28 * 28 && r2 > 8 * 8) || (x < 2 && y < 2) ? 255 : 0;  // a ring, and a speck in a corner
  });
  auto* polygon = object->GetComponent<PolygonCollider2D>();
  const OutlineProbe probes[] = {
      {"the ring", {0.7f, 0}, true},
      {"its hole", {0, 0}, true},
      {"a clear corner", {0.85f, 0.85f}, false},
      {"the speck", {-0.99f, 0.99f}, false},
  };
  for (const OutlineProbe& p : probes) {
    SCOPED_TRACE(p.what);
    EXPECT_EQ(world().OverlapPoint(p.at), p.inside ? polygon : nullptr);
  }
  // Areas that touch only at a corner are separate, not one outline crossing itself.
  const auto diagonal =
      PolygonCollider2D::TraceOutline(*MaskSprite(8, 8, [](int x, int y) { return (x < 4) == (y < 4) ? 255 : 0; }), 1);
  EXPECT_EQ(diagonal.size(), 4u);
  EXPECT_TRUE(PolygonCollider2D::TraceOutline(*MaskSprite(8, 8, [](int, int) { return 127; }), 100).empty())
      << "nothing above the threshold";
}

}  // namespace
}  // namespace eng
