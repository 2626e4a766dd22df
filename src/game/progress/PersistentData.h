#pragma once
// Base of the save records. A record is one JSON text in the settings store, read or created on its
// first access and cached by the save component for the rest of the run.

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace ashgrave {

class PersistentData {
 public:
  virtual ~PersistentData() = default;

  // Runs once, on a record that did not exist yet, before OnLoad.
  virtual void OnCreate() {}
  // Runs on every read or creation.
  virtual void OnLoad() {}
  // Writes this record through the save component.
  virtual void Save();

  // The record's short type name, which names its key in the settings store.
  virtual std::string_view TypeName() const = 0;
  virtual std::string ToJson() const = 0;
  // Overwrites the members present in `object`; answers the number of members that could not be read.
  virtual int FromJson(const nlohmann::json& object) = 0;

  enum class TextRead {
    Whole,        // every member present read
    Partial,      // an object, but some members did not read and kept what they held
    NotAnObject,  // not JSON, or not an object: nothing was read
  };
  // Reads the record's stored text over its members (see FromJson). Needs nothing but the text: no
  // running game, settings store or clock.
  TextRead ReadText(std::string_view text);
};

}  // namespace ashgrave
