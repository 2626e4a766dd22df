/*
 * Derives world poses from local ones by walking the parent chain on each call, and edits the
 * object tree. World setters go the other way, using the inverse of the parent's matrix to find
 * local values. The tree itself is held by GameObject: a parent pointer, and sibling lists that
 * own their objects. Rotation is a plain sum of local angles, while position and scale come from
 * matrices, so a mirrored or unevenly scaled parent can make the two disagree.
 */
#include "engine/Transform.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace eng {
namespace {

constexpr float kRadiansPerDegree = 3.14159265358979323846f / 180.0f;

// x' = a x + b y + tx, y' = c x + d y + ty, z' = sz z + tz: what one transform or a chain of them does.
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  float sz = 1, tz = 0;

  Vector3 Apply(Vector3 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty, sz * p.z + tz}; }
  // This after `o`.
  Affine operator*(const Affine& o) const {
    return {a * o.a + b * o.c,        a * o.b + b * o.d,        c * o.a + d * o.c, c * o.b + d * o.d,
            a * o.tx + b * o.ty + tx, c * o.tx + d * o.ty + ty, sz * o.sz,         sz * o.tz + tz};
  }
  // A singular part maps to zero rather than to infinities.
  Affine Inverse() const {
    // The plane and z are inverted separately: a zero x or y scale collapses both x and y, yet z
    // can still be recovered.
    Affine r{0, 0, 0, 0, 0, 0, 0, 0};
    const float det = a * d - b * c;
    if (det != 0) {
      r.a = d / det;
      r.b = -b / det;
      r.c = -c / det;
      r.d = a / det;
      // The inverse linear part applied to the negated offset. With scale 2 and tx 10, r.a is 0.5
      // and r.tx is -5, so 14 goes back to 2.
      r.tx = -(r.a * tx + r.b * ty);
      r.ty = -(r.c * tx + r.d * ty);
    }
    if (sz != 0) {
      r.sz = 1 / sz;
      r.tz = -tz / sz;
    }
    return r;
  }
};

// Rotation by `degrees` after scaling by `scale`.
Affine RotateScale(float degrees, Vector3 scale) {
  const float cs = std::cos(degrees * kRadiansPerDegree);
  const float sn = std::sin(degrees * kRadiansPerDegree);
  // Columns (a, c) and (b, d) are the images of the x and y axes, so their lengths are the scales;
  // FitLocalRotationScale reads them back that way.
  return {cs * scale.x, -sn * scale.y, sn * scale.x, cs * scale.y, 0, 0, scale.z, 0};
}

Affine Local(const Transform& t) {
  Affine m = RotateScale(t.localRotation(), t.localScale());
  const Vector3 p = t.localPosition();
  m.tx = p.x;
  m.ty = p.y;
  m.tz = p.z;
  return m;
}

Affine World(const Transform* t) {
  Affine m;
  // Each ancestor multiplies from the left, so the object's own transform applies first. A null
  // `t` gives the identity, which lets callers pass the parent of a root.
  for (; t; t = t->parent()) m = Local(*t) * m;
  return m;
}

// The local scale that, with the local rotation `t` has now, comes closest to the world matrix `world`.
Vector3 LocalScaleFor(const Transform& t, const Affine& world) {
  // What the local matrix would have to be for the parent's world matrix to turn it into `world`.
  const Affine m = World(t.parent()).Inverse() * world;
  const float cs = std::cos(t.localRotation() * kRadiansPerDegree);
  const float sn = std::sin(t.localRotation() * kRadiansPerDegree);
  // Undoes the local rotation and keeps the diagonal; skew ends up off the diagonal and is
  // dropped.
  return {cs * m.a + sn * m.c, -sn * m.b + cs * m.d, m.sz};
}

float WrapDegrees(float degrees) {
  // The result lies in (-180, 180]: 270 becomes -90, and -180 becomes 180.
  degrees = std::remainder(degrees, 360.0f);
  return degrees <= -180 ? degrees + 360 : degrees;
}

// Local rotation and scale that reproduce the world matrix `world` under the current parent. A matrix
// without skew has two such answers, half a turn apart with the scale's signs swapped; the one closer
// to keeping the world rotation wins, so a flipped sprite stays flipped rather than turned around.
void FitLocalRotationScale(Transform& t, const Affine& world, float worldRotation) {
  const Affine m = World(t.parent()).Inverse() * world;
  // World rotation is the sum of local angles, so the parent's share is subtracted.
  const float wanted = worldRotation - (t.parent() ? t.parent()->rotation() : 0.0f);
  float sx = std::hypot(m.a, m.c);
  float sy = std::hypot(m.b, m.d);
  // A negative determinant means a mirrored matrix. The flip goes to y first and may move to x
  // below: for an unturned object scaled (-1, 1), the angle reads 180 and the scale (1, -1), then
  // the half turn gives angle 0 and (-1, 1).
  if (m.a * m.d - m.b * m.c < 0) sy = -sy;
  float delta = WrapDegrees(std::atan2(m.c, m.a) / kRadiansPerDegree - wanted);
  if (std::abs(delta) > 90) {
    delta = WrapDegrees(delta + 180);
    sx = -sx;
    sy = -sy;
  }
  if (std::abs(delta) < 1e-3f) delta = 0;  // float noise: an unturned object stays exactly unturned
  t.set_localRotation(wanted + delta);
  t.set_localScale({sx, sy, m.sz});
}

}  // namespace

Transform* Transform::parent() const {
  const GameObject* p = gameObject()->parent_;
  return p ? p->transform_ : nullptr;
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (Transform* p = t->parent()) t = p;
  return const_cast<Transform*>(t);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  GameObject* self = gameObject();
  GameObject* target = parent ? parent->gameObject() : nullptr;
  // Setting the same parent again changes nothing, not even the place among siblings.
  if (target == self->parent_) return;
  // IsChildOf also covers parent == this. A cycle would make every walk up the parents endless.
  if (parent && parent->IsChildOf(this)) {
    log::Error("'{0}' can not be moved under itself or its own child '{1}'.", self->name(), target->name());
    return;
  }
  if (target && target->scene_ != self->scene_) {
    log::Error("'{0}' can not be moved under '{1}' of another scene.", self->name(), target->name());
    return;
  }
  // Both values depend on the parent chain, so they are taken before the object is moved.
  const Affine world = World(this);
  const float worldRotation = rotation();

  auto& from = self->Siblings();
  auto it = std::find_if(from.begin(), from.end(), [&](const auto& g) { return g.get() == self; });
  // The list owns the object, so ownership is taken out before the erase, which would otherwise
  // destroy it. Siblings() follows parent_, so it is asked again once that has changed.
  std::unique_ptr<GameObject> owned = std::move(*it);
  from.erase(it);
  self->parent_ = target;
  self->Siblings().push_back(std::move(owned));

  // Otherwise the local values stay as they are and the object takes its pose from the new parent.
  if (worldPositionStays) {
    FitLocalRotationScale(*this, world, worldRotation);
    set_position({world.tx, world.ty, world.tz});
  }
  // Moving can start or stop the object's components (an inactive or dying parent, or leaving one).
  self->SyncTree();
}

int Transform::childCount() const { return static_cast<int>(gameObject()->children_.size()); }

Transform* Transform::GetChild(int index) const {
  const auto& children = gameObject()->children_;
  if (index < 0 || index >= static_cast<int>(children.size())) return nullptr;
  return children[static_cast<size_t>(index)]->transform_;
}

int Transform::GetSiblingIndex() const {
  const auto& list = gameObject()->Siblings();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == gameObject()) return static_cast<int>(i);
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  auto& list = gameObject()->Siblings();
  const int last = static_cast<int>(list.size()) - 1;
  // An index out of range moves the object to the nearest end.
  const int to = std::clamp(index, 0, last);
  const int from = GetSiblingIndex();
  // Rotating moves one entry and keeps the others in order: from 1 to 3, A B C D becomes A C D B.
  if (from < to)
    std::rotate(list.begin() + from, list.begin() + from + 1, list.begin() + to + 1);
  else if (from > to)
    std::rotate(list.begin() + to, list.begin() + from, list.begin() + from + 1);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(gameObject()->Siblings().size()) - 1); }

Transform* Transform::Find(std::string_view path) const {
  if (path.empty()) return nullptr;
  const GameObject* at = gameObject();
  while (true) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    // Only the first child of a given name is followed, with no return to later ones: "A/B" fails
    // if the B is under a second A. Inactive children are matched too.
    for (const auto& child : at->children_)
      if (child->name() == part) {
        next = child.get();
        break;
      }
    if (!next) return nullptr;
    if (slash == std::string_view::npos) return next->transform_;
    at = next;
    path.remove_prefix(slash + 1);
  }
}

// An object counts as its own child here, and a null ancestor gives false.
bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent())
    if (t == ancestor) return true;
  return false;
}

Vector3 Transform::position() const {
  const Affine m = World(this);
  return {m.tx, m.ty, m.tz};
}

void Transform::set_position(Vector3 position) {
  // Under a parent with zero x or y scale the inverse is zero, so local x and y become 0.
  set_localPosition(parent() ? World(parent()).Inverse().Apply(position) : position);
}

// The sum is not wrapped, so 270 under 180 gives 450, and scale signs do not affect it.
float Transform::rotation() const {
  float sum = 0;
  for (const Transform* t = this; t; t = t->parent()) sum += t->localRotation_;
  return sum;
}

void Transform::set_rotation(float degrees) { localRotation_ = degrees - (parent() ? parent()->rotation() : 0.0f); }

// The scale seen along the object's own turned axes, with skew left out. A child turned by 90
// under a parent scaled (2, 1, 1) gives (1, 2, 1), up to float rounding.
Vector3 Transform::lossyScale() const {
  const Affine m = World(this);
  const float cs = std::cos(rotation() * kRadiansPerDegree);
  const float sn = std::sin(rotation() * kRadiansPerDegree);
  return {cs * m.a + sn * m.c, -sn * m.b + cs * m.d, m.sz};
}

// Gives the same values as position(), rotation() and lossyScale(), but builds the world matrix
// once for all three.
void Transform::GetWorldPose(Vector3& position, float& rotation, Vector3& lossyScale) const {
  const Affine m = World(this);
  const float degrees = this->rotation();
  const float cs = std::cos(degrees * kRadiansPerDegree);
  const float sn = std::sin(degrees * kRadiansPerDegree);
  position = {m.tx, m.ty, m.tz};
  rotation = degrees;
  lossyScale = {cs * m.a + sn * m.c, -sn * m.b + cs * m.d, m.sz};
}

// The target matrix has no offset because LocalScaleFor reads only its linear part and z scale.
// The local rotation stays, so under an unevenly scaled parent a turned object gets only the
// closest scale.
void Transform::set_lossyScale(Vector3 scale) { localScale_ = LocalScaleFor(*this, RotateScale(rotation(), scale)); }

Vector3 Transform::TransformPoint(Vector3 local) const { return World(this).Apply(local); }

Vector3 Transform::InverseTransformPoint(Vector3 world) const { return World(this).Inverse().Apply(world); }

}  // namespace eng
