#pragma once
// A behaviour that writes "<label>.<callback>" into a journal, with hooks that let a test act from
// inside a callback. The label is the object's name unless one is given.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Scene.h"

namespace eng::test {

class Probe : public Behaviour {
 public:
  using Hook = std::function<void(Probe&)>;
  explicit Probe(std::vector<std::string>* journal, std::string label = "")
      : journal_(journal), label_(std::move(label)) {}

  // Keyed by callback name ("Awake", "Update", ...).
  std::map<std::string, Hook> hooks;

 protected:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update(const Time&) override { Note("Update"); }
  void LateUpdate(const Time&) override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const std::string& callback) {
    journal_->push_back((label_.empty() ? name() : label_) + "." + callback);
    auto it = hooks.find(callback);
    if (it == hooks.end()) return;
    Hook hook = it->second;  // a copy: the hook may replace itself
    hook(*this);
  }
  std::vector<std::string>* journal_;
  std::string label_;
};

}  // namespace eng::test
