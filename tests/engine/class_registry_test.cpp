/*
 * Checks the registry that creates objects from class names, with small class families made up for
 * the purpose. One class is registered for the whole program, and the tests look it up, ask for
 * unknown names and try to register over it. The registries are static and shared between tests,
 * so the names carry a prefix of their own.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/ClassRegistry.h"
#include "engine/Log.h"

namespace eng {
namespace {

// A family of classes other than components: each base type has a registry of its own.
struct Ability {
  virtual ~Ability() = default;
  virtual std::string Kind() const = 0;
};
struct Dash : Ability {
  std::string Kind() const override { return "dash"; }
};
struct Blink : Ability {
  std::string Kind() const override { return "blink"; }
};
// Has nothing registered; it serves to show that a name known to one base type is unknown to
// another.
struct Buff {
  virtual ~Buff() = default;
};

// Stands at namespace scope because the tests expect the name to be registered before they run.
ENG_REGISTER_CLASS(Ability, "RegistryTest.Dash", Dash);

TEST(ClassRegistry, CreatesRegisteredClassesByName) {
  EXPECT_TRUE(ClassRegistry<Ability>::Has("RegistryTest.Dash"));
  std::unique_ptr<Ability> a = ClassRegistry<Ability>::Create("RegistryTest.Dash");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->Kind(), "dash");
  // Compares addresses while both objects are alive, so two objects cannot share one.
  EXPECT_NE(ClassRegistry<Ability>::Create("RegistryTest.Dash"), a) << "a new object each time";
  EXPECT_FALSE(ClassRegistry<Buff>::Has("RegistryTest.Dash")) << "registries of other base types are apart";
}

TEST(ClassRegistry, AnUnknownNameCreatesNothingAndSaysSo) {
  LogCapture log;
  EXPECT_EQ(ClassRegistry<Ability>::Create("RegistryTest.Nope"), nullptr);
  EXPECT_TRUE(log.Has(LogLevel::Error, "Can not find class 'RegistryTest.Nope'."));
  EXPECT_FALSE(ClassRegistry<Ability>::Has("RegistryTest.Nope"));
}

TEST(ClassRegistry, TheFirstRegistrationOfANameWins) {
  LogCapture log;
  // The factory makes a Blink, so the kind read below tells which registration survived.
  EXPECT_FALSE(ClassRegistry<Ability>::Register("RegistryTest.Dash", [] { return std::make_unique<Blink>(); }));
  EXPECT_TRUE(log.Has(LogLevel::Error, "Class 'RegistryTest.Dash' is registered twice"));
  EXPECT_EQ(ClassRegistry<Ability>::Create("RegistryTest.Dash")->Kind(), "dash");
  EXPECT_FALSE(ClassRegistry<Ability>::Register("", [] { return std::make_unique<Blink>(); }));
  // A refused factory must not leave its name behind.
  EXPECT_FALSE(ClassRegistry<Ability>::Register("RegistryTest.Empty", nullptr));
  EXPECT_FALSE(ClassRegistry<Ability>::Has("RegistryTest.Empty"));
}

}  // namespace
}  // namespace eng
