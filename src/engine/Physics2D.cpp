#include "engine/Physics2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/ClassRegistry.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Numbers.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "engine/Template.h"
#include "engine/Transform.h"

namespace eng {

ENG_REGISTER_CLASS(eng::Component, "BoxCollider2D", BoxCollider2D);
ENG_REGISTER_CLASS(eng::Component, "CircleCollider2D", CircleCollider2D);
ENG_REGISTER_CLASS(eng::Component, "PolygonCollider2D", PolygonCollider2D);
ENG_REGISTER_CLASS(eng::Component, "Rigidbody2D", Rigidbody2D);

namespace {

constexpr float kRadiansPerDegree = 3.14159265358979323846f / 180.0f;
// Shapes smaller than this (in square units) are too thin for Box2D and are left out.
constexpr float kMinArea = 1e-6f;
// Relative change of a collider's object-to-body map that rebuilds its shape; smaller ones are rounding.
constexpr float kShapeTolerance = 1e-4f;
// Rays are cut to this length so that an endless one stays finite for Box2D.
constexpr float kLongestRay = 1e5f;

std::vector<PhysicsWorld2D*>& Worlds() {
  static std::vector<PhysicsWorld2D*> worlds;
  return worlds;
}

Collider2D* ColliderOf(const b2Fixture* fixture) {
  return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
}

std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
  if (a > b) std::swap(a, b);
  return (static_cast<std::uint64_t>(a) << 32) | b;
}

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

float SignedArea(const std::vector<Vector2>& p) {
  float area = 0;
  for (size_t i = 0; i < p.size(); ++i) area += Cross(p[i], p[(i + 1) % p.size()]);
  return area * 0.5f;
}

// Collects the fixtures whose bounds meet the box.
class AabbQuery final : public b2QueryCallback {
 public:
  std::vector<b2Fixture*> found;
  bool ReportFixture(b2Fixture* fixture) override {
    found.push_back(fixture);
    return true;
  }
};

class RayQuery final : public b2RayCastCallback {
 public:
  struct Hit {
    b2Fixture* fixture;
    b2Vec2 point;
    b2Vec2 normal;
    float fraction;
  };
  std::vector<Hit> hits;
  float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
    hits.push_back({fixture, point, normal, fraction});
    return 1;  // every hit along the whole ray
  }
};

// What a collider moves with: its rigidbody, or itself. Colliders of one rigidbody may sit on
// separate Box2D bodies (see ShapeBody), so "the same body" is asked of this.
const void* BodyKey(const Collider2D& c) {
  if (const Rigidbody2D* rb = c.attachedRigidbody()) return rb;
  return &c;
}

bool ShapesOverlap(const b2Fixture* a, const b2Fixture* b) {
  return b2TestOverlap(a->GetShape(), 0, b->GetShape(), 0, a->GetBody()->GetTransform(), b->GetBody()->GetTransform());
}

// Marks the bodies a collider has to itself (user data of a Box2D body).
constexpr std::uintptr_t kOwnBody = 1;

}  // namespace

// Box2D keeps contacts for solid pairs only: trigger pairs are found by FindTriggerPairs, so a
// trigger needs no dynamic body and costs Box2D's step nothing.
class ContactFilter2D final : public b2ContactFilter {
 public:
  explicit ContactFilter2D(const PhysicsWorld2D& world) : world_(world) {}
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
    if (a->IsSensor() || b->IsSensor()) return false;
    const Collider2D& ca = *ColliderOf(a);
    const Collider2D& cb = *ColliderOf(b);
    if (world_.GetIgnoreLayerCollision(ca.layer(), cb.layer())) return false;
    return b2ContactFilter::ShouldCollide(a, b);
  }

 private:
  const PhysicsWorld2D& world_;
};

// ---------------------------------------------------------------------------------------------- world

PhysicsWorld2D::PhysicsWorld2D(Scene& scene)
    : scene_(scene),
      world_(std::make_unique<b2World>(b2Vec2(kDefaultGravity.x, kDefaultGravity.y))),
      filter_(std::make_unique<ContactFilter2D>(*this)) {
  layerCollisions_.fill(0xffffffffu);
  world_->SetContactFilter(filter_.get());
  Worlds().push_back(this);
}

PhysicsWorld2D::~PhysicsWorld2D() {
  // The scene normally switches everything off first; whatever is left forgets its Box2D parts,
  // which go with the Box2D world.
  for (Collider2D* c : colliders_) {
    c->world_ = nullptr;
    c->attached_ = nullptr;
    c->ownBody_ = nullptr;
    c->fixtures_.clear();
  }
  for (Rigidbody2D* rb : rigidbodies_) {
    rb->world_ = nullptr;
    rb->body_ = nullptr;
    rb->colliders_.clear();
  }
  std::erase(Worlds(), this);
}

PhysicsWorld2D* PhysicsWorld2D::Of(const Scene& scene) {
  for (PhysicsWorld2D* world : Worlds())
    if (&world->scene_ == &scene) return world;
  return nullptr;
}

void PhysicsWorld2D::set_fixedStep(float seconds) {
  if (seconds > 0 && std::isfinite(seconds)) fixedStep_ = seconds;
}

void PhysicsWorld2D::set_gravity(Vector2 gravity) {
  gravity_ = gravity;
  world_->SetGravity(b2Vec2(gravity.x, gravity.y));
}

void PhysicsWorld2D::Tick(const Time& time) {
  accumulator_ += time.deltaTime;
  int steps = 0;
  // A frame a little shorter than a step still takes it (the next frames make up for it), so frames
  // paced near the step's length step once each instead of now and then not at all or twice.
  const double slack = fixedStep_ * kStepSlack;
  while (accumulator_ + slack >= fixedStep_ && steps < kMaxStepsPerFrame) {
    accumulator_ -= fixedStep_;
    ++steps;
    Step();
  }
  // After a long stall the physics falls behind instead of spending many steps catching up.
  if (steps == kMaxStepsPerFrame) accumulator_ = 0;
}

void PhysicsWorld2D::Step() {
  // Without rigidbodies nothing in Box2D moves by itself or meets anything: the bodies of colliders
  // of their own then follow their transforms only when a query asks, and the trigger search takes
  // the poses from the transforms. Box2D still steps, to take in the shapes made (and the bodies a
  // query moved) since the last step.
  SyncShapes(!rigidbodies_.empty());
  world_->Step(fixedStep_, 8, 3);
  ++stepCount_;
  // Moved bodies write their pose back to their objects.
  for (Rigidbody2D* rb : rigidbodies_) {
    if (!rb->body_ || rb->type_ == RigidbodyType2D::Static) continue;
    const b2Vec2 p = rb->body_->GetPosition();
    const float angle = rb->body_->GetAngle();
    const bool moved = p.x != rb->lastPosition_.x || p.y != rb->lastPosition_.y;
    const bool turned = angle != rb->lastAngle_ * kRadiansPerDegree;
    if (!moved && !turned) continue;
    Transform* t = rb->transform();
    if (moved) t->set_position({p.x, p.y, t->position().z});
    if (turned) t->set_rotation(angle / kRadiansPerDegree);
    // What the transform now reads, so that the next sync does not see a move of its own rounding.
    rb->lastPosition_ = t->position().xy();
    rb->lastAngle_ = t->rotation();
    const b2Vec2 readBack(rb->lastPosition_.x, rb->lastPosition_.y);
    if (readBack.x != p.x || readBack.y != p.y || rb->lastAngle_ * kRadiansPerDegree != angle)
      rb->body_->SetTransform(readBack, rb->lastAngle_ * kRadiansPerDegree);
  }
  FindTriggerPairs();
  Dispatch();
}

namespace {

// Teleports a body whose transform moved since the body last took (or gave) its pose.
void FollowPose(b2Body* body, Vector2 position, float angle, Vector2& lastPosition, float& lastAngle) {
  if (position == lastPosition && angle == lastAngle) return;
  lastPosition = position;
  lastAngle = angle;
  body->SetTransform(b2Vec2(position.x, position.y), angle * kRadiansPerDegree);
}

void FollowTransform(b2Body* body, const Transform& t, Vector2& lastPosition, float& lastAngle) {
  FollowPose(body, t.position().xy(), t.rotation(), lastPosition, lastAngle);
}

// The map of a collider on a body of its own: its scale.
void OwnShapeMap(Vector3 s, float out[6]) {
  const float m[6] = {0, 0, s.x, 0, 0, s.y};
  std::copy(m, m + 6, out);
}

// The map from the collider's own space to its body's space, as the images of the origin and the two
// unit axes: {ox, oy, xx, xy, yx, yy}.
void ShapeMap(const Collider2D& collider, const Transform& bodyTransform, float out[6]) {
  const Transform& t = *collider.transform();
  if (&t == &bodyTransform) {
    OwnShapeMap(t.lossyScale(), out);
    return;
  }
  const Vector2 bodyPosition = bodyTransform.position().xy();
  const float a = -bodyTransform.rotation() * kRadiansPerDegree;
  const float cs = std::cos(a);
  const float sn = std::sin(a);
  auto toBody = [&](Vector3 world) {
    const Vector2 d = world.xy() - bodyPosition;
    return Vector2{cs * d.x - sn * d.y, sn * d.x + cs * d.y};
  };
  const Vector2 o = toBody(t.TransformPoint({0, 0, 0}));
  const Vector2 ex = toBody(t.TransformPoint({1, 0, 0})) - o;
  const Vector2 ey = toBody(t.TransformPoint({0, 1, 0})) - o;
  const float m[6] = {o.x, o.y, ex.x, ex.y, ey.x, ey.y};
  std::copy(m, m + 6, out);
}

bool SameMap(const float a[6], const float b[6]) {
  for (int i = 0; i < 6; ++i)
    if (std::fabs(a[i] - b[i]) > kShapeTolerance * (1 + std::fabs(b[i]))) return false;
  return true;
}

}  // namespace

void PhysicsWorld2D::SyncTransforms() { SyncShapes(true); }

void PhysicsWorld2D::SyncShapes(bool bodies) {
  for (Rigidbody2D* rb : rigidbodies_)
    if (rb->body_) FollowTransform(rb->body_, *rb->transform(), rb->lastPosition_, rb->lastAngle_);
  for (Collider2D* c : colliders_) {
    float map[6];
    if (c->ownBody_) {
      // One walk up the parents for the pose and the shape's scale: most colliders are of this kind.
      Vector3 position, scale;
      float angle;
      c->transform()->GetWorldPose(position, angle, scale);
      c->pose_ = position.xy();
      c->poseAngle_ = angle;
      if (bodies) FollowPose(c->ownBody_, c->pose_, angle, c->lastPosition_, c->lastAngle_);
      OwnShapeMap(scale, map);
    } else {
      ShapeMap(*c, c->attached_ ? *c->attached_->transform() : *c->transform(), map);
    }
    if (c->RefreshGeometry()) c->dirty_ = true;
    // Pairs are decided by layer: a new layer takes new fixtures.
    if (c->layer() != c->filteredLayer_) c->dirty_ = true;
    if (c->dirty_ || !SameMap(map, c->shapeKey_)) RebuildShape(*c);
  }
}

void PhysicsWorld2D::AddCollider(Collider2D& collider) {
  collider.world_ = this;
  collider.dirty_ = true;
  colliders_.push_back(&collider);
  byId_[collider.id_] = &collider;
  Attach(collider);
  collider.RefreshGeometry();
  RebuildShape(collider);
}

void PhysicsWorld2D::RemoveCollider(Collider2D& collider) {
  DropPairs(collider);
  DestroyFixtures(collider);
  Detach(collider);
  std::erase(colliders_, &collider);
  byId_.erase(collider.id_);
  collider.world_ = nullptr;
}

b2Body* PhysicsWorld2D::EnsureBody(Rigidbody2D& rb) {
  if (rb.body_) return rb.body_;
  static constexpr b2BodyType kTypes[] = {b2_dynamicBody, b2_kinematicBody, b2_staticBody};
  const Transform& t = *rb.transform();
  rb.lastPosition_ = t.position().xy();
  rb.lastAngle_ = t.rotation();
  b2BodyDef def;
  def.type = kTypes[static_cast<int>(rb.type_)];
  def.position.Set(rb.lastPosition_.x, rb.lastPosition_.y);
  def.angle = rb.lastAngle_ * kRadiansPerDegree;
  def.linearVelocity.Set(rb.velocity_.x, rb.velocity_.y);
  def.angularVelocity = rb.angularVelocity_ * kRadiansPerDegree;
  def.gravityScale = rb.gravityScale_;
  rb.body_ = world_->CreateBody(&def);
  rb.world_ = this;
  rb.removing_ = false;
  if (std::find(rigidbodies_.begin(), rigidbodies_.end(), &rb) == rigidbodies_.end()) rigidbodies_.push_back(&rb);
  return rb.body_;
}

void PhysicsWorld2D::AddRigidbody(Rigidbody2D& rb) {
  EnsureBody(rb);
  // Colliders below it that were on a body of their own (or a rigidbody further up) move onto it.
  for (Collider2D* c : rb.GetComponentsInChildren<Collider2D>()) {
    if (c->world_ != this || c->attached_ == &rb) continue;
    DestroyFixtures(*c);
    Detach(*c);
    Attach(*c);
    c->dirty_ = true;
  }
}

void PhysicsWorld2D::RemoveRigidbody(Rigidbody2D& rb) {
  rb.removing_ = true;
  const std::vector<Collider2D*> colliders = rb.colliders_;
  for (Collider2D* c : colliders) {
    DestroyFixtures(*c);
    Detach(*c);
  }
  if (rb.body_) {
    // Keep what the body was doing, for a rigidbody that is switched on again.
    const b2Vec2 v = rb.body_->GetLinearVelocity();
    rb.velocity_ = {v.x, v.y};
    rb.angularVelocity_ = rb.body_->GetAngularVelocity() / kRadiansPerDegree;
    world_->DestroyBody(rb.body_);
    rb.body_ = nullptr;
  }
  std::erase(rigidbodies_, &rb);
  rb.world_ = nullptr;
  // Colliders that go on running (the rigidbody alone was destroyed) find another body.
  for (Collider2D* c : colliders) {
    if (c->world_ != this || !c->enabled() || !c->gameObject()->activeInHierarchy()) continue;
    Attach(*c);
    c->dirty_ = true;
  }
}

void PhysicsWorld2D::Attach(Collider2D& collider) {
  for (Transform* t = collider.transform(); t; t = t->parent()) {
    for (Rigidbody2D* rb : t->gameObject()->GetComponents<Rigidbody2D>()) {
      if (rb->removing_) continue;
      EnsureBody(*rb);
      rb->colliders_.push_back(&collider);
      collider.attached_ = rb;
      return;
    }
  }
  const Transform& t = *collider.transform();
  collider.lastPosition_ = t.position().xy();
  collider.lastAngle_ = t.rotation();
  collider.pose_ = collider.lastPosition_;
  collider.poseAngle_ = collider.lastAngle_;
  b2BodyDef def;
  // Only its transform moves it; triggers pair without Box2D's help (see FindTriggerPairs).
  def.type = b2_staticBody;
  def.userData.pointer = kOwnBody;
  def.position.Set(collider.lastPosition_.x, collider.lastPosition_.y);
  def.angle = collider.lastAngle_ * kRadiansPerDegree;
  collider.ownBody_ = world_->CreateBody(&def);
}

void PhysicsWorld2D::Detach(Collider2D& collider) {
  if (Rigidbody2D* rb = collider.attached_) std::erase(rb->colliders_, &collider);
  collider.attached_ = nullptr;
  if (collider.ownBody_) world_->DestroyBody(collider.ownBody_);
  collider.ownBody_ = nullptr;
}

void PhysicsWorld2D::DestroyFixtures(Collider2D& collider) {
  for (b2Fixture* f : collider.fixtures_) f->GetBody()->DestroyFixture(f);
  collider.fixtures_.clear();
}

b2Body* PhysicsWorld2D::ShapeBody(Collider2D& collider) {
  if (collider.ownBody_) return collider.ownBody_;
  Rigidbody2D* rb = collider.attached_;
  return rb ? rb->body_ : nullptr;
}

void PhysicsWorld2D::RebuildShape(Collider2D& collider) {
  DestroyFixtures(collider);
  b2Body* body = ShapeBody(collider);
  collider.dirty_ = false;
  collider.filteredLayer_ = collider.layer();
  if (!body) return;
  const Transform& bodyTransform = collider.attached_ ? *collider.attached_->transform() : *collider.transform();
  float* m = collider.shapeKey_;
  ShapeMap(collider, bodyTransform, m);
  auto map = [m](Vector2 p) { return b2Vec2(m[0] + m[2] * p.x + m[4] * p.y, m[1] + m[3] * p.x + m[5] * p.y); };
  const float axisScale = std::max(std::hypot(m[2], m[3]), std::hypot(m[4], m[5]));

  std::vector<Collider2D::Piece> pieces;
  collider.BuildPieces(pieces);
  b2FixtureDef def;
  def.isSensor = collider.isTrigger_;
  def.density = 1;
  def.friction = 0.4f;
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(&collider);
  for (const auto& piece : pieces) {
    if (piece.radius >= 0) {
      b2CircleShape circle;
      circle.m_p = map(piece.center);
      circle.m_radius = piece.radius * axisScale;
      if (!(circle.m_radius > 0)) continue;
      def.shape = &circle;
      collider.fixtures_.push_back(body->CreateFixture(&def));
      continue;
    }
    // Box2D welds points closer than half its slop and gives up on shapes without area; those are
    // left out here, before Box2D sees them.
    std::vector<b2Vec2> points;
    for (Vector2 p : piece.points) {
      const b2Vec2 q = map(p);
      const bool close = std::any_of(points.begin(), points.end(), [&](const b2Vec2& o) {
        return b2DistanceSquared(o, q) < 0.25f * b2_linearSlop * b2_linearSlop;
      });
      if (!close) points.push_back(q);
    }
    if (points.size() < 3 || points.size() > b2_maxPolygonVertices) continue;
    std::vector<Vector2> check;
    for (const b2Vec2& p : points) check.push_back({p.x, p.y});
    if (std::fabs(SignedArea(check)) < kMinArea) continue;
    b2PolygonShape polygon;
    polygon.Set(points.data(), static_cast<int32>(points.size()));
    // No skin: overlaps and point tests follow the outline exactly.
    polygon.m_radius = 0;
    def.shape = &polygon;
    collider.fixtures_.push_back(body->CreateFixture(&def));
  }
}

void PhysicsWorld2D::DropPairs(Collider2D& collider) {
  const std::uint32_t id = collider.id_;
  for (std::uint64_t key : pairs_) {
    const auto a = static_cast<std::uint32_t>(key >> 32);
    const auto b = static_cast<std::uint32_t>(key & 0xffffffffu);
    if (a != id && b != id) continue;
    auto ia = byId_.find(a);
    auto ib = byId_.find(b);
    pending_.push_back({false, key, ia != byId_.end() ? Ref<Collider2D>(ia->second) : Ref<Collider2D>(),
                        ib != byId_.end() ? Ref<Collider2D>(ib->second) : Ref<Collider2D>()});
  }
  std::erase_if(pairs_, [id](std::uint64_t key) {
    return static_cast<std::uint32_t>(key >> 32) == id || static_cast<std::uint32_t>(key & 0xffffffffu) == id;
  });
}

void PhysicsWorld2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (layerA < 0 || layerA >= 32 || layerB < 0 || layerB >= 32) {
    log::Warning("Layers {0} and {1}: a layer is from 0 to 31.", layerA, layerB);
    return;
  }
  const std::uint32_t bitA = 1u << layerA, bitB = 1u << layerB;
  if (ignore) {
    layerCollisions_[layerA] &= ~bitB;
    layerCollisions_[layerB] &= ~bitA;
  } else {
    layerCollisions_[layerA] |= bitB;
    layerCollisions_[layerB] |= bitA;
  }
  // Box2D decides a pair once, when its fixtures meet: every collider takes new fixtures at the next step.
  for (Collider2D* c : colliders_) c->dirty_ = true;
}

bool PhysicsWorld2D::GetIgnoreLayerCollision(int layerA, int layerB) const {
  if (layerA < 0 || layerA >= 32 || layerB < 0 || layerB >= 32) return false;
  return (layerCollisions_[layerA] & (1u << layerB)) == 0;
}

int PhysicsWorld2D::GetLayerCollisionMask(int layer) const {
  return layer >= 0 && layer < 32 ? static_cast<int>(layerCollisions_[layer]) : 0;
}

void PhysicsWorld2D::FindTriggerPairs() {
  // Every shape's bounds as the bodies are after the step (Box2D moved them, or SetTransform did),
  // swept along the axis the shapes spread over most; bounds that meet, with a trigger among them
  // and layers that meet, have their shapes tested.
  found_.clear();
  sweep_.clear();
  b2Vec2 lo(b2_maxFloat, b2_maxFloat), hi(-b2_maxFloat, -b2_maxFloat);
  bool anyTrigger = false;
  for (Collider2D* c : colliders_) {
    if (c->fixtures_.empty()) continue;
    anyTrigger = anyTrigger || c->isTrigger_;
    const int layer = c->filteredLayer_;
    const bool inRange = layer >= 0 && layer < 32;
    const std::uint32_t bit = inRange ? 1u << layer : 0;
    const std::uint32_t meets = inRange ? layerCollisions_[static_cast<size_t>(layer)] : 0xffffffffu;
    // A body of its own may lag its transform (see Step); its pose is taken as SetTransform takes it.
    b2Transform xf;
    if (c->ownBody_)
      xf.Set(b2Vec2(c->pose_.x, c->pose_.y), c->poseAngle_ * kRadiansPerDegree);
    else
      xf = c->fixtures_.front()->GetBody()->GetTransform();
    for (b2Fixture* f : c->fixtures_) {
      b2AABB box;
      f->GetShape()->ComputeAABB(&box, xf, 0);
      sweep_.push_back({{box.lowerBound.x, box.lowerBound.y},
                        {box.upperBound.x, box.upperBound.y},
                        {xf.p.x, xf.p.y, xf.q.s, xf.q.c},
                        bit,
                        meets,
                        c->isTrigger_,
                        BodyKey(*c),
                        f,
                        c});
      lo = b2Min(lo, box.lowerBound);
      hi = b2Max(hi, box.upperBound);
    }
  }
  auto pose = [](const SweepEntry& e) {
    b2Transform xf;
    xf.p.Set(e.xf[0], e.xf[1]);
    xf.q.s = e.xf[2];
    xf.q.c = e.xf[3];
    return xf;
  };
  if (anyTrigger) {
    const int axis = hi.x - lo.x >= hi.y - lo.y ? 0 : 1;
    const int across = 1 - axis;
    // By layer, then along the axis: only layers that meet are swept against each other.
    auto group = [](const SweepEntry& e) { return e.layerBit ? std::countr_zero(e.layerBit) : 32; };
    std::sort(sweep_.begin(), sweep_.end(), [&](const SweepEntry& a, const SweepEntry& b) {
      const int ga = group(a), gb = group(b);
      return ga != gb ? ga < gb : a.lo[axis] < b.lo[axis];
    });
    auto test = [&](const SweepEntry& e, const SweepEntry& o) {
      if (!e.trigger && !o.trigger) return;
      if (o.lo[across] > e.hi[across] || e.lo[across] > o.hi[across]) return;
      if (e.body == o.body) return;
      if (!b2TestOverlap(e.fixture->GetShape(), 0, o.fixture->GetShape(), 0, pose(e), pose(o))) return;
      found_.push_back(PairKey(e.collider->id_, o.collider->id_));
    };
    struct Run {
      size_t begin, end;
      bool trigger;  // holds a trigger
    };
    std::vector<Run> runs;
    for (size_t i = 0; i < sweep_.size(); ++i) {
      if (i == 0 || group(sweep_[i]) != group(sweep_[i - 1])) runs.push_back({i, i, false});
      runs.back().end = i + 1;
      runs.back().trigger = runs.back().trigger || sweep_[i].trigger;
    }
    for (size_t r = 0; r < runs.size(); ++r) {
      for (size_t q = r; q < runs.size(); ++q) {
        const Run& A = runs[r];
        const Run& B = runs[q];
        if (!A.trigger && !B.trigger) continue;
        const SweepEntry& a0 = sweep_[A.begin];
        const SweepEntry& b0 = sweep_[B.begin];
        // As GetIgnoreLayerCollision: a layer out of range meets everything.
        if ((a0.meets & b0.layerBit) == 0 && a0.layerBit != 0 && b0.layerBit != 0) continue;
        if (r == q) {
          for (size_t i = A.begin; i < A.end; ++i)
            for (size_t j = i + 1; j < A.end && sweep_[j].lo[axis] <= sweep_[i].hi[axis]; ++j)
              test(sweep_[i], sweep_[j]);
          continue;
        }
        // Two sorted runs: whichever of the next two starts first meets those of the other run that
        // start within it.
        size_t i = A.begin, j = B.begin;
        while (i < A.end && j < B.end) {
          if (sweep_[i].lo[axis] <= sweep_[j].lo[axis]) {
            for (size_t k = j; k < B.end && sweep_[k].lo[axis] <= sweep_[i].hi[axis]; ++k) test(sweep_[i], sweep_[k]);
            ++i;
          } else {
            for (size_t k = i; k < A.end && sweep_[k].lo[axis] <= sweep_[j].hi[axis]; ++k) test(sweep_[k], sweep_[j]);
            ++j;
          }
        }
      }
    }
  }
  std::sort(found_.begin(), found_.end());
  found_.erase(std::unique(found_.begin(), found_.end()), found_.end());

  auto queue = [this](bool enter, std::uint64_t key) {
    pending_.push_back({enter, key, byId_.at(static_cast<std::uint32_t>(key >> 32)),
                        byId_.at(static_cast<std::uint32_t>(key & 0xffffffffu))});
  };
  std::vector<std::uint64_t> changed;
  std::set_difference(pairs_.begin(), pairs_.end(), found_.begin(), found_.end(), std::back_inserter(changed));
  for (std::uint64_t key : changed) queue(false, key);
  changed.clear();
  std::set_difference(found_.begin(), found_.end(), pairs_.begin(), pairs_.end(), std::back_inserter(changed));
  for (std::uint64_t key : changed) queue(true, key);
  pairs_.swap(found_);
}

void PhysicsWorld2D::Dispatch() {
  // Contacts that callbacks cause (a collider switched off) are delivered in the same dispatch,
  // within a bound so that colliders toggled from every exit can not keep it going.
  for (int round = 0; round < 8 && !pending_.empty(); ++round) {
    std::vector<Pending> batch;
    batch.swap(pending_);
    for (const Pending& p : batch) {
      if (p.enter) {
        auto live = [&] { return p.a && p.b && std::binary_search(pairs_.begin(), pairs_.end(), p.key); };
        if (!live()) continue;
        reported_.insert(p.key);
        Deliver(*p.a, *p.b, true);
        if (live()) Deliver(*p.b, *p.a, true);
      } else {
        // A pair whose enter never went out (it ended first) ends silently.
        if (reported_.erase(p.key) == 0) continue;
        if (p.a && p.b) Deliver(*p.a, *p.b, false);
        if (p.a && p.b) Deliver(*p.b, *p.a, false);
      }
    }
  }
}

void PhysicsWorld2D::Deliver(Collider2D& receiver, Collider2D& other, bool enter) {
  std::vector<GameObject*> objects{receiver.gameObject()};
  if (receiver.attached_ && receiver.attached_->gameObject() != receiver.gameObject())
    objects.push_back(receiver.attached_->gameObject());
  std::vector<Ref<Component>> listeners;
  for (GameObject* object : objects)
    for (Component* c : object->GetComponents<Component>())
      if (dynamic_cast<ContactListener2D*>(c)) listeners.emplace_back(c);
  const Ref<Collider2D> otherRef(&other);
  for (const Ref<Component>& ref : listeners) {
    Component* c = ref.Get();
    if (!c || !otherRef || !c->gameObject()->activeInHierarchy()) continue;
    if (auto* b = dynamic_cast<Behaviour*>(c); b && !b->enabled()) continue;
    auto* listener = dynamic_cast<ContactListener2D*>(c);
    Engine::Guard(c->name(), [&] {
      if (enter)
        listener->OnTriggerEnter2D(*otherRef);
      else
        listener->OnTriggerExit2D(*otherRef);
    });
  }
}

bool PhysicsWorld2D::Accepts(const Collider2D& collider, int layerMask, bool hitTriggers) const {
  if (!hitTriggers && collider.isTrigger_) return false;
  return layerMask == kAllLayers || (LayerMask(collider.layer()) & layerMask) != 0;
}

void PhysicsWorld2D::SortByDepth(std::vector<Collider2D*>& colliders) const {
  std::sort(colliders.begin(), colliders.end(), [](const Collider2D* a, const Collider2D* b) {
    const float za = a->transform()->position().z;
    const float zb = b->transform()->position().z;
    return za != zb ? za < zb : a->id_ < b->id_;
  });
  colliders.erase(std::unique(colliders.begin(), colliders.end()), colliders.end());
}

std::vector<Collider2D*> PhysicsWorld2D::OverlapPointAll(Vector2 point, int layerMask, bool hitTriggers) {
  SyncTransforms();
  AabbQuery query;
  b2AABB box;
  box.lowerBound.Set(point.x - 1e-4f, point.y - 1e-4f);
  box.upperBound.Set(point.x + 1e-4f, point.y + 1e-4f);
  world_->QueryAABB(&query, box);
  std::vector<Collider2D*> out;
  for (b2Fixture* f : query.found) {
    Collider2D* c = ColliderOf(f);
    if (Accepts(*c, layerMask, hitTriggers) && f->TestPoint(b2Vec2(point.x, point.y))) out.push_back(c);
  }
  SortByDepth(out);
  return out;
}

Collider2D* PhysicsWorld2D::OverlapPoint(Vector2 point, int layerMask, bool hitTriggers) {
  const auto all = OverlapPointAll(point, layerMask, hitTriggers);
  return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> PhysicsWorld2D::OverlapCircleAll(Vector2 center, float radius, int layerMask,
                                                          bool hitTriggers) {
  if (!(radius > 0)) return OverlapPointAll(center, layerMask, hitTriggers);
  SyncTransforms();
  b2CircleShape circle;
  circle.m_radius = radius;
  b2Transform at;
  at.Set(b2Vec2(center.x, center.y), 0);
  b2AABB box;
  circle.ComputeAABB(&box, at, 0);
  AabbQuery query;
  world_->QueryAABB(&query, box);
  std::vector<Collider2D*> out;
  for (b2Fixture* f : query.found) {
    Collider2D* c = ColliderOf(f);
    if (Accepts(*c, layerMask, hitTriggers) &&
        b2TestOverlap(&circle, 0, f->GetShape(), 0, at, f->GetBody()->GetTransform()))
      out.push_back(c);
  }
  SortByDepth(out);
  return out;
}

Collider2D* PhysicsWorld2D::OverlapCircle(Vector2 center, float radius, int layerMask, bool hitTriggers) {
  const auto all = OverlapCircleAll(center, radius, layerMask, hitTriggers);
  return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> PhysicsWorld2D::OverlapCollider(Collider2D& collider, int layerMask, bool hitTriggers) {
  std::vector<Collider2D*> out;
  if (collider.world_ != this) return out;
  SyncTransforms();
  AabbQuery query;
  for (b2Fixture* f : collider.fixtures_) {
    query.found.clear();
    world_->QueryAABB(&query, f->GetAABB(0));
    for (b2Fixture* g : query.found) {
      Collider2D* c = ColliderOf(g);
      if (c == &collider || BodyKey(*c) == BodyKey(collider) || !Accepts(*c, layerMask, hitTriggers)) continue;
      if (ShapesOverlap(f, g)) out.push_back(c);
    }
  }
  SortByDepth(out);
  return out;
}

std::vector<RaycastHit2D> PhysicsWorld2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, int layerMask,
                                                     bool hitTriggers) {
  const Vector2 dir = direction.Normalized();
  std::vector<RaycastHit2D> out;
  // Colliders around the start are hit at once (Box2D's rays do not see shapes they start in).
  for (Collider2D* c : OverlapPointAll(origin, layerMask, hitTriggers)) out.push_back({c, origin, -dir, 0});
  const float length = std::min(distance, kLongestRay);
  if (dir != Vector2::Zero() && length > 0) {
    RayQuery query;
    const Vector2 end = origin + dir * length;
    world_->RayCast(&query, b2Vec2(origin.x, origin.y), b2Vec2(end.x, end.y));
    for (const auto& hit : query.hits) {
      Collider2D* c = ColliderOf(hit.fixture);
      if (!Accepts(*c, layerMask, hitTriggers)) continue;
      out.push_back({c, {hit.point.x, hit.point.y}, {hit.normal.x, hit.normal.y}, hit.fraction * length});
    }
  }
  // One hit per collider, the nearest; a polygon cut into pieces may report several.
  std::sort(out.begin(), out.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
    return a.distance != b.distance ? a.distance < b.distance : a.collider->id_ < b.collider->id_;
  });
  std::vector<RaycastHit2D> unique;
  for (const auto& hit : out)
    if (std::none_of(unique.begin(), unique.end(), [&](const RaycastHit2D& u) { return u.collider == hit.collider; }))
      unique.push_back(hit);
  return unique;
}

std::optional<RaycastHit2D> PhysicsWorld2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask,
                                                    bool hitTriggers) {
  auto all = RaycastAll(origin, direction, distance, layerMask, hitTriggers);
  if (all.empty()) return std::nullopt;
  return all.front();
}

// ------------------------------------------------------------------------------------------ colliders

namespace {
std::uint32_t NextColliderId() {
  static std::uint32_t next = 0;
  return ++next;
}
}  // namespace

Collider2D::Collider2D() : id_(NextColliderId()) {}

Collider2D::~Collider2D() {
  if (world_) world_->RemoveCollider(*this);
}

void Collider2D::set_isTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  dirty_ = true;
}

void Collider2D::set_offset(Vector2 offset) {
  offset_ = offset;
  dirty_ = true;
}

int Collider2D::layer() const { return gameObject() ? gameObject()->layer() : 0; }

bool Collider2D::OverlapPoint(Vector2 point) {
  if (!world_) return false;
  world_->SyncTransforms();
  return std::any_of(fixtures_.begin(), fixtures_.end(),
                     [&](b2Fixture* f) { return f->TestPoint(b2Vec2(point.x, point.y)); });
}

void Collider2D::Load(const nlohmann::json& props, const TemplateContext&) {
  ReadProperty(props, "isTrigger", isTrigger_);
  ReadProperty(props, "offset", offset_);
  dirty_ = true;
}

void Collider2D::OnEnable() {
  if (PhysicsWorld2D* world = PhysicsWorld2D::Of(gameObject()->scene())) world->AddCollider(*this);
}

void Collider2D::OnDisable() {
  if (world_) world_->RemoveCollider(*this);
}

void Collider2D::OnDestroy() {
  if (world_) world_->RemoveCollider(*this);
}

void BoxCollider2D::set_size(Vector2 size) {
  size_ = size;
  MarkDirty();
}

void BoxCollider2D::Load(const nlohmann::json& props, const TemplateContext& ctx) {
  Collider2D::Load(props, ctx);
  ReadProperty(props, "size", size_);
}

void BoxCollider2D::BuildPieces(std::vector<Piece>& out) const {
  const Vector2 h = size_ * 0.5f;
  const Vector2 o = offset();
  out.push_back(
      Piece::Polygon({o + Vector2{-h.x, -h.y}, o + Vector2{h.x, -h.y}, o + Vector2{h.x, h.y}, o + Vector2{-h.x, h.y}}));
}

void CircleCollider2D::set_radius(float radius) {
  radius_ = radius;
  MarkDirty();
}

void CircleCollider2D::Load(const nlohmann::json& props, const TemplateContext& ctx) {
  Collider2D::Load(props, ctx);
  ReadProperty(props, "radius", radius_);
}

void CircleCollider2D::BuildPieces(std::vector<Piece>& out) const { out.push_back({{}, offset(), radius_}); }

void PolygonCollider2D::set_points(std::vector<Vector2> points) {
  points_ = std::move(points);
  authored_ = true;
  traced_.reset();
  MarkDirty();
}

bool PolygonCollider2D::RefreshGeometry() {
  if (authored_) return false;
  const auto* renderer = gameObject()->GetComponent<SpriteRenderer>();
  std::shared_ptr<const Sprite> sprite;
  if (renderer && renderer->sprite && renderer->sprite->texture) sprite = renderer->sprite;
  const float ppu = renderer ? renderer->pixelsPerUnit : 0;
  const bool flipX = renderer && renderer->flipX;
  const bool flipY = renderer && renderer->flipY;
  if (sprite == traced_ && (!sprite || (ppu == tracedPixelsPerUnit_ && flipX == tracedFlipX_ && flipY == tracedFlipY_)))
    return false;
  traced_ = sprite;
  tracedPixelsPerUnit_ = ppu;
  tracedFlipX_ = flipX;
  tracedFlipY_ = flipY;
  points_ = sprite ? TraceOutline(*sprite, ppu) : std::vector<Vector2>{};
  for (Vector2& p : points_) p = {flipX ? -p.x : p.x, flipY ? -p.y : p.y};
  return true;
}

namespace {

float DistanceToSegment(Vector2 p, Vector2 a, Vector2 b) {
  const Vector2 ab = b - a;
  const float length2 = ab.x * ab.x + ab.y * ab.y;
  float t = length2 > 0 ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / length2 : 0;
  t = std::clamp(t, 0.0f, 1.0f);
  const Vector2 d = p - (a + ab * t);
  return std::hypot(d.x, d.y);
}

// Douglas-Peucker on a closed ring: the points that keep it within `tolerance` of the original.
std::vector<Vector2> SimplifyRing(const std::vector<Vector2>& ring, float tolerance) {
  const size_t n = ring.size();
  if (n <= 3) return ring;
  size_t far = 0;
  float farthest = -1;
  for (size_t i = 1; i < n; ++i) {
    const Vector2 d = ring[i] - ring[0];
    if (const float dist = d.x * d.x + d.y * d.y; dist > farthest) farthest = dist, far = i;
  }
  std::vector<bool> keep(n, false);
  keep[0] = keep[far] = true;
  // Spans of ring indices [a, b], b up to n for the way back to point 0.
  std::vector<std::pair<size_t, size_t>> spans{{0, far}, {far, n}};
  while (!spans.empty()) {
    const auto [a, b] = spans.back();
    spans.pop_back();
    size_t worst = 0;
    float worstDistance = tolerance;
    for (size_t i = a + 1; i < b; ++i) {
      if (const float d = DistanceToSegment(ring[i], ring[a], ring[b % n]); d > worstDistance)
        worstDistance = d, worst = i;
    }
    if (worst == 0) continue;
    keep[worst] = true;
    spans.emplace_back(a, worst);
    spans.emplace_back(worst, b);
  }
  std::vector<Vector2> out;
  for (size_t i = 0; i < n; ++i)
    if (keep[i]) out.push_back(ring[i]);
  return out;
}

}  // namespace

std::vector<Vector2> PolygonCollider2D::TraceOutline(const Sprite& sprite, float pixelsPerUnit) {
  if (!sprite.texture || !(pixelsPerUnit > 0)) return {};
  const Texture& texture = *sprite.texture;
  const int x0 = std::clamp(num::RoundToInt(sprite.rect.x), 0, texture.width());
  const int y0 = std::clamp(num::RoundToInt(sprite.rect.y), 0, texture.height());
  const int w = std::clamp(num::RoundToInt(sprite.rect.width), 0, texture.width() - x0);
  const int h = std::clamp(num::RoundToInt(sprite.rect.height), 0, texture.height() - y0);
  const auto& rgba = texture.pixels();
  if (w <= 0 || h <= 0 || rgba.size() < static_cast<size_t>(texture.width()) * texture.height() * 4) return {};
  auto solid = [&](int i, int j) {
    if (i < 0 || j < 0 || i >= w || j >= h) return false;
    const size_t at =
        (static_cast<size_t>(y0 + j) * static_cast<size_t>(texture.width()) + static_cast<size_t>(x0 + i));
    return rgba[at * 4 + 3] > kOutlineAlphaThreshold;
  };

  // The cracks between solid and clear pixels, as directed edges on the grid of pixel corners
  // (y down), solid on their right: bit d of a corner is an edge leaving it in direction d.
  static constexpr int kDx[] = {1, 0, -1, 0};
  static constexpr int kDy[] = {0, 1, 0, -1};
  const size_t stride = static_cast<size_t>(w) + 1;
  std::vector<std::uint8_t> edges(stride * (static_cast<size_t>(h) + 1), 0);
  auto corner = [&](int x, int y) -> std::uint8_t& {
    return edges[static_cast<size_t>(y) * stride + static_cast<size_t>(x)];
  };
  for (int j = 0; j < h; ++j) {
    for (int i = 0; i < w; ++i) {
      if (!solid(i, j)) continue;
      if (!solid(i, j - 1)) corner(i, j) |= 1;
      if (!solid(i + 1, j)) corner(i + 1, j) |= 2;
      if (!solid(i, j + 1)) corner(i + 1, j + 1) |= 4;
      if (!solid(i - 1, j)) corner(i, j + 1) |= 8;
    }
  }

  // Follows every loop of edges, keeping the corners of the one that holds most area. Where two
  // solid pixels touch only at a corner the walk turns right, so they stay apart.
  std::vector<Vector2> best;
  double bestArea = 0;
  std::vector<Vector2> loop;
  for (int sy = 0; sy <= h; ++sy) {
    for (int sx = 0; sx <= w; ++sx) {
      while (corner(sx, sy) != 0) {
        int sd = 0;
        while (!(corner(sx, sy) & (1 << sd))) ++sd;
        loop.clear();
        int x = sx, y = sy, d = sd, previous = -1;
        double area = 0;
        while (true) {
          corner(x, y) &= static_cast<std::uint8_t>(~(1 << d));
          if (d != previous) loop.push_back({static_cast<float>(x), static_cast<float>(y)});
          previous = d;
          const int nx = x + kDx[d], ny = y + kDy[d];
          area += static_cast<double>(x) * ny - static_cast<double>(nx) * y;
          x = nx;
          y = ny;
          std::uint8_t out = corner(x, y);
          const bool atStart = x == sx && y == sy;
          if (atStart) out |= static_cast<std::uint8_t>(1 << sd);
          int next = -1;
          for (int turn : {1, 0, 3})
            if (out & (1 << ((d + turn) % 4))) {
              next = (d + turn) % 4;
              break;
            }
          if (next < 0 || (atStart && next == sd)) {
            // The start corner is a corner of the outline unless the walk goes straight through it.
            if (next == previous && !loop.empty()) loop.erase(loop.begin());
            break;
          }
          d = next;
        }
        if (area > bestArea) {
          bestArea = area;
          best = loop;
        }
      }
    }
  }
  if (best.size() < 3) return {};
  std::vector<Vector2> ring = SimplifyRing(best, 1.0f);
  if (ring.size() < 3) return {};  // no wider than a pixel
  // Into the sprite's own space: centred, y up, one unit per pixelsPerUnit; counter-clockwise.
  std::reverse(ring.begin(), ring.end());
  for (Vector2& p : ring)
    p = {(p.x - static_cast<float>(w) * 0.5f) / pixelsPerUnit, (static_cast<float>(h) * 0.5f - p.y) / pixelsPerUnit};
  return ring;
}

void PolygonCollider2D::Load(const nlohmann::json& props, const TemplateContext& ctx) {
  Collider2D::Load(props, ctx);
  auto it = props.find("points");
  if (it == props.end()) return;
  authored_ = true;
  std::vector<Vector2> points;
  bool valid = it->is_array();
  for (size_t i = 0; valid && i < it->size(); ++i) {
    const auto& p = (*it)[i];
    valid = p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number();
    if (valid) points.push_back({p[0].get<float>(), p[1].get<float>()});
  }
  if (!valid) {
    log::Warning("Template value 'points' of '{0}' is not a list of [x, y] pairs; it is left empty.", name());
    return;
  }
  set_points(std::move(points));
}

void PolygonCollider2D::BuildPieces(std::vector<Piece>& out) const {
  std::vector<Vector2> p;
  for (Vector2 v : points_) {
    v += offset();
    if (p.empty() || !(p.back() == v)) p.push_back(v);
  }
  while (p.size() > 1 && p.front() == p.back()) p.pop_back();
  if (p.size() < 3) return;
  const float area = SignedArea(p);
  if (std::fabs(area) < kMinArea) return;
  if (area < 0) std::reverse(p.begin(), p.end());
  const size_t n = p.size();
  bool convex = true;
  for (size_t i = 0; i < n && convex; ++i) convex = Cross(p[(i + 1) % n] - p[i], p[(i + 2) % n] - p[(i + 1) % n]) >= 0;
  if (convex) {
    // A fan of pieces of at most eight points each.
    for (size_t i = 1; i + 1 < n; i += b2_maxPolygonVertices - 2) {
      Piece piece;
      piece.points.push_back(p[0]);
      for (size_t j = i; j < n && j < i + b2_maxPolygonVertices - 1; ++j) piece.points.push_back(p[j]);
      out.push_back(std::move(piece));
    }
    return;
  }
  // Ear clipping: cut off a corner that turns left and holds no other point, until a triangle is left.
  std::vector<size_t> idx(n);
  for (size_t i = 0; i < n; ++i) idx[i] = i;
  auto inside = [](Vector2 q, Vector2 a, Vector2 b, Vector2 c) {
    return Cross(b - a, q - a) >= 0 && Cross(c - b, q - b) >= 0 && Cross(a - c, q - c) >= 0;
  };
  while (idx.size() > 3) {
    bool cut = false;
    for (size_t i = 0; i < idx.size() && !cut; ++i) {
      const size_t ia = idx[(i + idx.size() - 1) % idx.size()], ib = idx[i], ic = idx[(i + 1) % idx.size()];
      const Vector2 a = p[ia], b = p[ib], c = p[ic];
      if (Cross(b - a, c - b) <= 0) continue;
      bool empty = true;
      for (size_t k : idx)
        if (k != ia && k != ib && k != ic && inside(p[k], a, b, c)) empty = false;
      if (!empty) continue;
      out.push_back(Piece::Polygon({a, b, c}));
      idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
      cut = true;
    }
    if (!cut) {
      log::Warning("The outline of polygon collider '{0}' crosses itself; part of it is left out.", name());
      return;
    }
  }
  out.push_back(Piece::Polygon({p[idx[0]], p[idx[1]], p[idx[2]]}));
}

// ----------------------------------------------------------------------------------------- rigidbody

Rigidbody2D::~Rigidbody2D() {
  if (world_) world_->RemoveRigidbody(*this);
}

void Rigidbody2D::set_bodyType(RigidbodyType2D type) {
  type_ = type;
  static constexpr b2BodyType kTypes[] = {b2_dynamicBody, b2_kinematicBody, b2_staticBody};
  if (body_) body_->SetType(kTypes[static_cast<int>(type)]);
  // Its shapes are made again on the body of the new type.
  for (Collider2D* c : colliders_) c->dirty_ = true;
}

Vector2 Rigidbody2D::velocity() const {
  if (!body_) return velocity_;
  const b2Vec2 v = body_->GetLinearVelocity();
  return {v.x, v.y};
}

void Rigidbody2D::set_velocity(Vector2 velocity) {
  velocity_ = velocity;
  if (body_) body_->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
}

float Rigidbody2D::angularVelocity() const {
  return body_ ? body_->GetAngularVelocity() / kRadiansPerDegree : angularVelocity_;
}

void Rigidbody2D::set_angularVelocity(float degreesPerSecond) {
  angularVelocity_ = degreesPerSecond;
  if (body_) body_->SetAngularVelocity(degreesPerSecond * kRadiansPerDegree);
}

void Rigidbody2D::set_gravityScale(float scale) {
  gravityScale_ = scale;
  if (body_) body_->SetGravityScale(scale);
}

void Rigidbody2D::Load(const nlohmann::json& props, const TemplateContext&) {
  std::string type;
  if (ReadProperty(props, "bodyType", type)) {
    if (type == "Dynamic")
      type_ = RigidbodyType2D::Dynamic;
    else if (type == "Kinematic")
      type_ = RigidbodyType2D::Kinematic;
    else if (type == "Static")
      type_ = RigidbodyType2D::Static;
    else
      log::Warning("Rigidbody2D of '{0}' has an unknown body type '{1}'; it stays Dynamic.", name(), type);
  }
  ReadProperty(props, "gravityScale", gravityScale_);
  ReadProperty(props, "velocity", velocity_);
  ReadProperty(props, "angularVelocity", angularVelocity_);
}

void Rigidbody2D::OnEnable() {
  if (PhysicsWorld2D* world = PhysicsWorld2D::Of(gameObject()->scene())) world->AddRigidbody(*this);
}

void Rigidbody2D::OnDisable() {
  if (world_) world_->RemoveRigidbody(*this);
}

void Rigidbody2D::OnDestroy() {
  if (world_) world_->RemoveRigidbody(*this);
}

}  // namespace eng
