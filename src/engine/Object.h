#pragma once
// Base of everything that lives in the scene (game objects and components). Each object can hand
// out a liveness block shared with the Refs to it; the object's destructor clears the block, so a
// Ref can tell that its object is gone without owning it.

#include <memory>
#include <string>

namespace eng {

template <class T>
class Ref;

class Object {
 public:
  virtual ~Object() {
    if (life_) life_->alive = false;
  }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  virtual const std::string& name() const = 0;

 protected:
  Object() = default;

 private:
  template <class T>
  friend class Ref;
  struct Life {
    bool alive = true;
  };
  // Made on the first Ref, so objects nobody refers to cost no allocation.
  const std::shared_ptr<Life>& LifeBlock() const {
    if (!life_) life_ = std::make_shared<Life>();
    return life_;
  }
  mutable std::shared_ptr<Life> life_;
};

}  // namespace eng
