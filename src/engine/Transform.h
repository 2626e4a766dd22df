#pragma once
// Position, rotation (degrees about Z) and scale of an object relative to its parent, and the
// hierarchy: parent and ordered children. The world transform applies, from the object up the
// parent chain, scale, then rotation, then translation. World rotation is the sum of the local ones,
// so under a mirrored parent (a negative scale) it no longer describes how the object is drawn.

#include <string_view>

#include "engine/Component.h"
#include "engine/Math.h"

namespace eng {

class Transform : public Component {
 public:
  Transform* parent() const;
  // Moves the object under `parent` (a root when null), as its last child. With worldPositionStays
  // the local values are recomputed so that the object stays where and how it is drawn (exactly,
  // unless a rotated parent is scaled unevenly, which skews).
  // Refused (logged) for itself, its own descendants and objects of another scene.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* root() const;

  int childCount() const;
  // Null out of range.
  Transform* GetChild(int index) const;
  int GetSiblingIndex() const;
  // Clamped into the sibling list.
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // A descendant by path of names ("a/b/c"), first match at each step, inactive objects included.
  Transform* Find(std::string_view path) const;
  // True for the object itself and any of its descendants.
  bool IsChildOf(const Transform* ancestor) const;

  virtual Vector3 localPosition() const { return localPosition_; }
  virtual void set_localPosition(Vector3 position) { localPosition_ = position; }
  float localRotation() const { return localRotation_; }
  void set_localRotation(float degrees) { localRotation_ = degrees; }
  Vector3 localScale() const { return localScale_; }
  void set_localScale(Vector3 scale) { localScale_ = scale; }

  Vector3 position() const;
  void set_position(Vector3 position);
  float rotation() const;
  void set_rotation(float degrees);
  // The scale along the object's own axes in world space; exact unless a rotated parent is scaled unevenly.
  Vector3 lossyScale() const;
  void set_lossyScale(Vector3 scale);
  // position(), rotation() and lossyScale() at once, for code that needs all three of many objects.
  void GetWorldPose(Vector3& position, float& rotation, Vector3& lossyScale) const;

  Vector3 TransformPoint(Vector3 local) const;
  // Under a parent scaled to zero the lost axes map to zero.
  Vector3 InverseTransformPoint(Vector3 world) const;

 protected:
  Vector3 localPosition_;  // a RectTransform keeps only z here
  float localRotation_ = 0;
  Vector3 localScale_ = Vector3::One();
};

}  // namespace eng
