#pragma once
// 2D physics of the scene over Box2D: colliders (box, circle, polygon), rigidbodies, trigger contacts
// and point / circle / ray / collider queries with layer masks.
//
// Bodies. A collider belongs to the Rigidbody2D on its object or nearest parent (found when the
// collider is switched on, or when such a rigidbody is switched on later); without one it sits on a
// static body of its own. Every body follows its transform: before each step a transform that moved
// teleports its body, and after the step dynamic and kinematic bodies that moved write their pose
// back. While the world has no rigidbody at all, bodies of their own follow only before a query. Shapes take the
// transform's scale (and a child collider's place under its body).
//
// Steps. The world steps on game time in fixed steps (an accumulator, at most kMaxStepsPerFrame per
// frame), so nothing steps while the time scale is 0. The step is the frame's, and a frame that falls
// a little short of it still steps, so a paced frame loop steps exactly once a frame.
//
// Triggers. A pair of colliders on different bodies, at least one of them a trigger, touches while
// their shapes overlap, whatever the body types. After each step every trigger's shapes are tested
// against their neighbours in Box2D's broadphase (Box2D keeps contacts of solid pairs only, so a
// trigger without a rigidbody sits on a static body and costs its step nothing). Changes are
// dispatched after the step, never inside Box2D's step: exits first, then enters, each in the order
// of the colliders' creation. Every ContactListener2D component on the collider's object (and on its rigidbody's
// object, when that is another one) hears them, provided its object is active and, for a Behaviour,
// it is enabled. A collider switched off (deactivated, disabled, destroyed) leaves its pairs at once;
// their exits come with the next dispatch to the side that still exists. An enter whose pair ended
// before it was delivered is dropped, so a projectile that hides itself on its first hit hears no
// second one. Callbacks may create, destroy, move, enable and disable anything.
//
// Queries see the transforms as they are now (they bring bodies up to date first) and answer
// colliders that are switched on. Results are valid until the scene changes: keep a Ref, not the pointer.

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Math.h"
#include "engine/Ref.h"

class b2Body;
class b2Fixture;
class b2World;

namespace eng {

class Scene;
struct Sprite;
class Collider2D;
class Rigidbody2D;

// A mask of GameObject layers: bit n stands for layer n.
inline constexpr int kAllLayers = -1;
inline constexpr int LayerMask(int layer) { return layer >= 0 && layer < 32 ? static_cast<int>(1u << layer) : 0; }

// Components that want trigger contacts derive from this too.
class ContactListener2D {
 public:
  virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
  virtual void OnTriggerExit2D(Collider2D& /*other*/) {}

 protected:
  ~ContactListener2D() = default;
};

struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Vector2 point;
  Vector2 normal;
  float distance = 0;
};

class PhysicsWorld2D final : public FrameService {
 public:
  // One step a frame at the game's 60 frames a second.
  static constexpr float kDefaultFixedStep = 1.0f / 60.0f;
  // How much of a step a frame may fall short of and still step (see Tick).
  static constexpr double kStepSlack = 0.25;
  static constexpr int kMaxStepsPerFrame = 8;
  static constexpr Vector2 kDefaultGravity{0, -9.81f};

  explicit PhysicsWorld2D(Scene& scene);
  ~PhysicsWorld2D() override;
  PhysicsWorld2D(const PhysicsWorld2D&) = delete;
  PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

  // The world of a scene; null when the scene has none.
  static PhysicsWorld2D* Of(const Scene& scene);

  float fixedStep() const { return fixedStep_; }
  // A step that is not positive is ignored.
  void set_fixedStep(float seconds);
  Vector2 gravity() const { return gravity_; }
  void set_gravity(Vector2 gravity);
  // Steps taken since the world was made.
  std::int64_t stepCount() const { return stepCount_; }

  // One fixed step now, with its trigger dispatch (the frame loop calls it; tests may too).
  void Step();

  // Which layers meet: colliders on two layers that ignore each other never pair, neither as
  // triggers nor as contacts (queries take their own masks). Every pair of layers meets until told.
  void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  bool GetIgnoreLayerCollision(int layerA, int layerB) const;
  // The layers that `layer` meets, as a mask.
  int GetLayerCollisionMask(int layer) const;

  // Queries. `hitTriggers` false leaves trigger colliders out. Several answers come in order of
  // increasing world z of the colliders' objects, then of creation; ray hits by distance. A ray that
  // starts inside a collider hits it at distance 0; a ray of length 0 is a point query.
  Collider2D* OverlapPoint(Vector2 point, int layerMask = kAllLayers, bool hitTriggers = true);
  std::vector<Collider2D*> OverlapPointAll(Vector2 point, int layerMask = kAllLayers, bool hitTriggers = true);
  Collider2D* OverlapCircle(Vector2 center, float radius, int layerMask = kAllLayers, bool hitTriggers = true);
  std::vector<Collider2D*> OverlapCircleAll(Vector2 center, float radius, int layerMask = kAllLayers,
                                            bool hitTriggers = true);
  // The colliders that overlap `collider` (itself and colliders of its own body left out); none when
  // it is switched off.
  std::vector<Collider2D*> OverlapCollider(Collider2D& collider, int layerMask = kAllLayers, bool hitTriggers = true);
  std::optional<RaycastHit2D> Raycast(Vector2 origin, Vector2 direction,
                                      float distance = std::numeric_limits<float>::infinity(),
                                      int layerMask = kAllLayers, bool hitTriggers = true);
  std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction,
                                       float distance = std::numeric_limits<float>::infinity(),
                                       int layerMask = kAllLayers, bool hitTriggers = true);

  // Brings every body and shape up to date with the transforms (queries and steps do it themselves).
  void SyncTransforms();

  // Runs the steps that the frame's game time allows.
  void Tick(const Time& time) override;
  std::string_view ServiceName() const override { return "Physics2D"; }

 private:
  friend class Collider2D;
  friend class Rigidbody2D;
  struct Pending {
    bool enter;
    std::uint64_t key;
    Ref<Collider2D> a;  // the lower id
    Ref<Collider2D> b;
  };

  void AddCollider(Collider2D& collider);
  void RemoveCollider(Collider2D& collider);
  void AddRigidbody(Rigidbody2D& body);
  void RemoveRigidbody(Rigidbody2D& body);
  // Makes the rigidbody's Box2D body when it has none yet.
  b2Body* EnsureBody(Rigidbody2D& body);
  // Puts the collider on its rigidbody's body, or on a static body of its own.
  void Attach(Collider2D& collider);
  void Detach(Collider2D& collider);
  void RebuildShape(Collider2D& collider);
  // The Box2D body the collider's shapes go on, made or switched to the right type first.
  b2Body* ShapeBody(Collider2D& collider);
  void DestroyFixtures(Collider2D& collider);
  // Ends every touching pair of the collider, queuing the exits.
  void DropPairs(Collider2D& collider);
  // Brings the shapes up to date, and the bodies too when `bodies`.
  void SyncShapes(bool bodies);
  void FindTriggerPairs();
  void Dispatch();
  void Deliver(Collider2D& receiver, Collider2D& other, bool enter);
  bool Accepts(const Collider2D& collider, int layerMask, bool hitTriggers) const;
  void SortByDepth(std::vector<Collider2D*>& colliders) const;

  Scene& scene_;
  std::unique_ptr<b2World> world_;
  std::unique_ptr<class ContactFilter2D> filter_;
  std::array<std::uint32_t, 32> layerCollisions_;  // bit b of entry a: layers a and b meet
  float fixedStep_ = kDefaultFixedStep;
  double accumulator_ = 0;
  std::int64_t stepCount_ = 0;
  Vector2 gravity_ = kDefaultGravity;
  std::vector<Collider2D*> colliders_;
  std::vector<Rigidbody2D*> rigidbodies_;
  std::unordered_map<std::uint32_t, Collider2D*> byId_;
  // Touching pairs as (lower id << 32 | higher id), sorted; and the scratch of the next search.
  std::vector<std::uint64_t> pairs_;
  std::vector<std::uint64_t> found_;
  // Every shape's bounds, the scratch of the trigger search.
  struct SweepEntry {
    float lo[2];  // the shape's bounds, x and y
    float hi[2];
    float xf[4];             // its body's pose: position, sine and cosine
    std::uint32_t layerBit;  // 0 for a layer outside 0..31, which meets every layer
    std::uint32_t meets;     // the layers it meets
    bool trigger;
    const void* body;  // what it moves with: colliders of one body never pair
    b2Fixture* fixture;
    Collider2D* collider;
  };
  std::vector<SweepEntry> sweep_;
  // Contacts waiting for the next dispatch.
  std::vector<Pending> pending_;
  // Pairs whose enter was delivered: only those hear an exit.
  std::unordered_set<std::uint64_t> reported_;
};

// Shared by the collider kinds. "isTrigger": bool, "offset": [x, y]; "enabled" as for every Behaviour.
class Collider2D : public Behaviour {
 public:
  ~Collider2D() override;

  bool isTrigger() const { return isTrigger_; }
  void set_isTrigger(bool trigger);
  // The shape's centre in the object's own space.
  Vector2 offset() const { return offset_; }
  void set_offset(Vector2 offset);
  // The object's layer.
  int layer() const;
  // The rigidbody the collider moves with; null on a static body of its own or while switched off.
  Rigidbody2D* attachedRigidbody() const { return attached_; }
  // Whether the point lies in the shape (false while switched off).
  bool OverlapPoint(Vector2 point);

  void Load(const nlohmann::json& props, const TemplateContext& ctx) override;

 protected:
  Collider2D();
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  // The shape's geometry changed: rebuilt before the next step or query.
  void MarkDirty() { dirty_ = true; }

  // Convex pieces in the object's own space (offset applied): polygons of 3..8 points, or a circle.
  struct Piece {
    std::vector<Vector2> points;
    Vector2 center;
    float radius = -1;  // a circle when not negative
    static Piece Polygon(std::vector<Vector2> points) { return {std::move(points), {}, -1}; }
  };
  virtual void BuildPieces(std::vector<Piece>& out) const = 0;
  // Before each step and query: true when the geometry's source changed and the shape must be
  // rebuilt.
  virtual bool RefreshGeometry() { return false; }

 private:
  friend class PhysicsWorld2D;
  friend class Rigidbody2D;
  std::uint32_t id_;
  bool isTrigger_ = false;
  Vector2 offset_;
  PhysicsWorld2D* world_ = nullptr;  // set while registered
  Rigidbody2D* attached_ = nullptr;
  b2Body* ownBody_ = nullptr;  // the body of a collider without a rigidbody
  std::vector<b2Fixture*> fixtures_;
  bool dirty_ = true;
  int filteredLayer_ = -1;  // the object's layer when the fixtures were made
  float shapeKey_[6] = {};  // the object-to-body map the fixtures were built with
  Vector2 lastPosition_;    // the pose its own body last took from the transform
  float lastAngle_ = 0;
  Vector2 pose_;  // its transform's pose at the last sync, which its own body may not have taken yet
  float poseAngle_ = 0;
};

// "size": [w, h] (default 1 x 1).
class BoxCollider2D final : public Collider2D {
 public:
  Vector2 size() const { return size_; }
  void set_size(Vector2 size);
  void Load(const nlohmann::json& props, const TemplateContext& ctx) override;

 protected:
  void BuildPieces(std::vector<Piece>& out) const override;

 private:
  Vector2 size_{1, 1};
};

// "radius": number (default 0.5). A scaled circle takes the larger of its object's two scales.
class CircleCollider2D final : public Collider2D {
 public:
  float radius() const { return radius_; }
  void set_radius(float radius);
  void Load(const nlohmann::json& props, const TemplateContext& ctx) override;

 protected:
  void BuildPieces(std::vector<Piece>& out) const override;

 private:
  float radius_ = 0.5f;
};

// "points": [[x, y], ...]: one closed outline, convex or not (a concave one is cut into triangles).
// Fewer than three points, or an outline with no area, gives no shape.
// Without authored points (no "points" in the template and no set_points) the collider takes the
// outline of the sprite of the SpriteRenderer on its object, placed as that renderer draws it
// (pixelsPerUnit, centred, flips). A sprite that arrives or changes later is traced before the next
// step or query; until then there is no shape.
class PolygonCollider2D final : public Collider2D {
 public:
  // Pixels whose alpha is above this (of 255) are solid.
  static constexpr int kOutlineAlphaThreshold = 127;

  const std::vector<Vector2>& points() const { return points_; }
  void set_points(std::vector<Vector2> points);
  void Load(const nlohmann::json& props, const TemplateContext& ctx) override;

  // The outline of the sprite's largest solid area (holes left out), simplified to within a pixel,
  // in units of 1 / pixelsPerUnit about the sprite's centre, y up. Empty for a sprite without
  // solid pixels or texture.
  static std::vector<Vector2> TraceOutline(const Sprite& sprite, float pixelsPerUnit);

 protected:
  void BuildPieces(std::vector<Piece>& out) const override;
  bool RefreshGeometry() override;

 private:
  std::vector<Vector2> points_;
  bool authored_ = false;
  // What the traced outline was made from.
  std::shared_ptr<const Sprite> traced_;
  float tracedPixelsPerUnit_ = 0;
  bool tracedFlipX_ = false;
  bool tracedFlipY_ = false;
};

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };

// "bodyType": "Dynamic" | "Kinematic" | "Static" (default Dynamic), "gravityScale" (default 0: the
// field is seen from above), "velocity": [x, y], "angularVelocity": degrees per second.
class Rigidbody2D final : public Component {
 public:
  ~Rigidbody2D() override;

  RigidbodyType2D bodyType() const { return type_; }
  void set_bodyType(RigidbodyType2D type);
  Vector2 velocity() const;
  void set_velocity(Vector2 velocity);
  float angularVelocity() const;
  void set_angularVelocity(float degreesPerSecond);
  float gravityScale() const { return gravityScale_; }
  void set_gravityScale(float scale);

  void Load(const nlohmann::json& props, const TemplateContext& ctx) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld2D;
  RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
  float gravityScale_ = 0;
  Vector2 velocity_;
  float angularVelocity_ = 0;
  PhysicsWorld2D* world_ = nullptr;
  b2Body* body_ = nullptr;
  bool removing_ = false;  // being switched off: its colliders look for another body
  std::vector<Collider2D*> colliders_;
  Vector2 lastPosition_;
  float lastAngle_ = 0;
};

}  // namespace eng
