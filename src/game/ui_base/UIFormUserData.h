#pragma once
// The open record of a form. A form's user data is always one of these (or null), so that the form
// can check the record's type before it reads it.

namespace ashgrave {

class UIFormUserData {
 public:
  virtual ~UIFormUserData() = default;
};

// The record as a T; null when there is none or it is of another type.
template <class T>
const T* UserDataAs(void* userData) {
  return dynamic_cast<const T*>(static_cast<const UIFormUserData*>(userData));
}

}  // namespace ashgrave
