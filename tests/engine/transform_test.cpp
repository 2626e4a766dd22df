/*
 * Checks the transform hierarchy: local and world values, moving objects between parents, sibling
 * order, and lookups by path, name and component type. Parent chains are built from plain Pose
 * values, and the reparenting tests run over one table of cases, once keeping the world placement
 * and once keeping the local values. World results pass through sines, cosines and divisions, so
 * they are mostly compared with a tolerance, while values that should simply be stored are
 * compared exactly.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Scene.h"

namespace eng {
namespace {

constexpr float kTol = 1e-4f;

// A failed check reports a line in this helper and not in the caller, so the text says which value
// was wrong.
void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, kTol) << what;
  EXPECT_NEAR(actual.y, expected.y, kTol) << what;
  EXPECT_NEAR(actual.z, expected.z, kTol) << what;
}

struct Pose {
  Vector3 position;
  float rotation = 0;
  Vector3 scale = Vector3::One();
};

void Apply(Transform* t, const Pose& p) {
  t->set_localPosition(p.position);
  t->set_localRotation(p.rotation);
  t->set_localScale(p.scale);
}

// A chain of objects with those local poses, the last one answered; null for an empty chain.
Transform* Chain(Scene& scene, const std::vector<Pose>& poses) {
  // Null stands for the scene's roots throughout: an empty chain creates the child without a
  // parent, and passing null to SetParent moves it back to the top level.
  Transform* at = nullptr;
  for (const Pose& p : poses) {
    at = scene.CreateObject("link", at ? at->gameObject() : nullptr)->transform();
    Apply(at, p);
  }
  return at;
}

struct ReparentCase {
  const char* name;
  std::vector<Pose> from;      // the child's first parent chain (empty: a root)
  std::vector<Pose> to;        // the new parent chain (empty: back to the roots)
  Pose child;                  // local to `from`
  // A mirrored parent reverses the sense of a turn, so a child turned by 45 under it is drawn
  // turned the other way. Once outside, the same picture needs another rotation and scale, and
  // only the drawn points can be compared.
  bool mirrorChanges = false;  // rotation and lossy scale then mean something else; the drawing must stay
};

// Where a parent's x and y scales differ in size, every rotation is 0. With a rotation in between,
// the result would be a shear, which one rotation and one scale can not express, and the world
// values could not stay.
const ReparentCase kReparent[] = {
    {"root to translated parent", {}, {{{10, 5, 2}}}, {{1, 2, 3}, 15, {1, 1, 1}}},
    {"root to rotated, scaled parent", {}, {{{-3, 4, 0}, 90, {2, 2, 1}}}, {{1, 0, 0}, 10, {1, 3, 1}}},
    {"rotated, scaled parent to root", {{{5, 5, 1}, 30, {2, 2, 2}}}, {}, {{1, -1, 1}, 20, {1, 1, 1}}},
    {"root to unevenly scaled parent", {}, {{{0, 0, 0}, 0, {2, 0.5f, 4}}}, {{3, 3, 3}, 0, {1, 2, 1}}},
    {"flipped child to rotated parent", {}, {{{2, 2, 0}, 60, {3, 3, 1}}}, {{1, 1, 0}, 25, {-1, 1, 1}}},
    {"flipped parent to root", {{{0, 0, 0}, 0, {-1, 1, 1}}}, {}, {{4, 1, 0}, 0, {2, 2, 1}}},
    {"turned child out of a flipped parent", {{{3, 0, 0}, 0, {-1, 1, 1}}}, {}, {{4, 1, 0}, 45, {1, 2, 1}}, true},
    {"rotated parent to mirrored, rotated parent",
     {{{5, 5, 0}, 30, {2, 2, 2}}},
     {{{0, 1, 0}, -45, {-1, 1, 1}}},
     {{2, 1, 0}, 0, {1, 1, 1}},
     true},
    {"between nested chains",
     {{{1, 0, 0}, 45, {1.5f, 1.5f, 1}}, {{0, 2, 0}, -15, {1, 1, 1}}},
     {{{-7, 3, 0}, 120, {0.5f, 0.5f, 1}}, {{4, 0, 0}, 30, {3, 3, 1}}},
     {{1, 1, 0}, 60, {2, 2, 1}}},
};

class Reparent : public testing::TestWithParam<ReparentCase> {};

TEST_P(Reparent, WorldPositionStays) {
  Scene scene;
  const ReparentCase& c = GetParam();
  Transform* from = Chain(scene, c.from);
  Transform* to = Chain(scene, c.to);
  Transform* child = scene.CreateObject("child", from ? from->gameObject() : nullptr)->transform();
  Apply(child, c.child);
  // The world values have to be read before SetParent, as the child's local values are rewritten
  // by it.
  const Vector3 position = child->position();
  const float rotation = child->rotation();
  const Vector3 scale = child->lossyScale();
  // Position alone would not notice a wrong rotation, scale or flip. Points away from the origin
  // on both axes do, since each of those moves at least one of them.
  const Vector3 alongX = child->TransformPoint({5, 0, 1});
  const Vector3 alongY = child->TransformPoint({0, -3, 0});

  // For "root to rotated, scaled parent" the child at (1, 0) lies (4, -4) from the parent. Turned
  // back by 90 that is (-4, -4), and halved by the scale it gives a local position of (-2, -2),
  // with rotation 10 - 90 = -80 and scale (0.5, 1.5, 1).
  child->SetParent(to);
  EXPECT_EQ(child->parent(), to);
  ExpectNear(child->position(), position, "position");
  ExpectNear(child->TransformPoint({5, 0, 1}), alongX, "a point on the child's x axis");
  ExpectNear(child->TransformPoint({0, -3, 0}), alongY, "a point on the child's y axis");
  if (!c.mirrorChanges) {
    EXPECT_NEAR(child->rotation(), rotation, kTol);
    ExpectNear(child->lossyScale(), scale, "lossy scale");
  }
}

TEST_P(Reparent, WithoutWorldPositionTheLocalValuesStay) {
  Scene scene;
  const ReparentCase& c = GetParam();
  Transform* from = Chain(scene, c.from);
  Transform* to = Chain(scene, c.to);
  Transform* child = scene.CreateObject("child", from ? from->gameObject() : nullptr)->transform();
  Apply(child, c.child);
  // Nothing is recalculated with false, so the local values must match exactly, and the child is
  // free to jump in the world.
  child->SetParent(to, false);
  EXPECT_EQ(child->localPosition(), c.child.position);
  EXPECT_EQ(child->localRotation(), c.child.rotation);
  EXPECT_EQ(child->localScale(), c.child.scale);
}

// GoogleTest accepts only letters, digits and underscores in these names, so spaces and commas are
// dropped. Case names must still differ after that. The cast matters because isalnum is undefined
// for negative char values.
INSTANTIATE_TEST_SUITE_P(Cases, Reparent, testing::ValuesIn(kReparent), [](const auto& info) {
  std::string name;
  for (const char* p = info.param.name; *p; ++p)
    if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
  return name;
});

TEST(Transform, WorldValuesScaleThenRotateThenTranslate) {
  Scene scene;
  Transform* parent = scene.CreateObject("parent")->transform();
  Apply(parent, {{10, 0, 1}, 90, {2, 2, 3}});
  Transform* child = scene.CreateObject("child", parent->gameObject())->transform();
  child->set_localPosition({1, 0, 1});
  // Scaled, (1, 0, 1) becomes (2, 0, 3); turned by 90 it is (0, 2, 3); moved by (10, 0, 1) it is
  // (10, 2, 4). Another order would give other numbers.
  ExpectNear(child->position(), {10, 2, 4}, "child position");
  ExpectNear(parent->TransformPoint({0, 1, 0}), {8, 0, 1}, "point");
  ExpectNear(parent->InverseTransformPoint({8, 0, 1}), {0, 1, 0}, "inverse point");

  child->set_position({0, 0, 0});
  // The way back undoes the steps in reverse: (-10, 0, -1) from the parent, turned by -90 to (0,
  // 10, -1), then divided by (2, 2, 3).
  ExpectNear(child->localPosition(), {0, 5, -1.0f / 3}, "local from world");
  child->set_rotation(30);
  // The parent's 90 is taken off the wanted 30. The scale below is divided likewise: (4, 1, 3) by
  // (2, 2, 3).
  EXPECT_NEAR(child->localRotation(), -60, kTol);
  child->set_lossyScale({4, 1, 3});
  ExpectNear(child->localScale(), {2, 0.5f, 1}, "local scale from lossy");
}

TEST(Transform, AParentScaledToZeroGivesFiniteValues) {
  Scene scene;
  Transform* parent = scene.CreateObject("flat")->transform();
  parent->set_localScale({0, 1, 0});
  Transform* child = scene.CreateObject("child", parent->gameObject())->transform();
  // With the parent's x scale at 0 no local x can reach world x 3, so there is no right answer to
  // compare with. The test asks only that dividing by zero does not leave infinities or NaN in the
  // transform.
  child->set_position({3, 4, 5});
  const Vector3 local = child->localPosition();
  EXPECT_TRUE(std::isfinite(local.x) && std::isfinite(local.y) && std::isfinite(local.z));
  child->SetParent(nullptr);
  const Vector3 scale = child->lossyScale();
  EXPECT_TRUE(std::isfinite(scale.x) && std::isfinite(scale.y) && std::isfinite(scale.z));
}

// Moving A under C would close a loop, and walks up or down the tree would never end. A refused
// move logs an error and leaves the parent as it was.
TEST(Transform, RefusesToMoveUnderItselfOrItsDescendants) {
  Scene scene;
  GameObject* a = scene.CreateObject("A");
  GameObject* b = scene.CreateObject("B", a);
  GameObject* c = scene.CreateObject("C", b);
  LogCapture log;
  a->transform()->SetParent(a->transform());
  a->transform()->SetParent(c->transform());
  EXPECT_EQ(log.Count(LogLevel::Error, "can not be moved under itself or its own child"), 2);
  EXPECT_EQ(a->transform()->parent(), nullptr);
  EXPECT_TRUE(c->transform()->IsChildOf(a->transform()));
  EXPECT_FALSE(a->transform()->IsChildOf(c->transform()));

  Scene other;
  // A parent from another scene is refused as well, and B stays under A instead of becoming a
  // root.
  b->transform()->SetParent(other.CreateObject("Elsewhere")->transform());
  EXPECT_TRUE(log.Has(LogLevel::Error, "of another scene"));
  EXPECT_EQ(b->transform()->parent(), a->transform());
}

std::string Names(const Transform* parent) {
  std::string out;
  for (int i = 0; i < parent->childCount(); ++i) out += parent->GetChild(i)->gameObject()->name();
  return out;
}

TEST(Transform, SiblingIndexOrdersChildren) {
  Scene scene;
  GameObject* root = scene.CreateObject("root");
  for (const char* n : {"a", "b", "c", "d"}) scene.CreateObject(n, root);
  Transform* t = root->transform();
  // From "abcd", moving d to index 1 gives "adbc". The index is the place after the move, and the
  // others close up around it.
  t->GetChild(3)->SetSiblingIndex(1);
  EXPECT_EQ(Names(t), "adbc");
  t->GetChild(0)->SetAsLastSibling();
  EXPECT_EQ(Names(t), "dbca");
  // An index past the end is clamped, so b goes last.
  t->GetChild(1)->SetSiblingIndex(99);
  EXPECT_EQ(Names(t), "dcab");
  t->GetChild(2)->SetAsFirstSibling();
  EXPECT_EQ(Names(t), "adcb");
  EXPECT_EQ(t->Find("c")->GetSiblingIndex(), 2);
  // Out of range, on either side, GetChild answers null instead of failing.
  EXPECT_EQ(t->GetChild(4), nullptr);
  EXPECT_EQ(t->GetChild(-1), nullptr);
}

TEST(Transform, FindByPathIncludesInactiveObjects) {
  Scene scene;
  GameObject* root = scene.CreateObject("Root");
  GameObject* panel = scene.CreateObject("Panel", root);
  GameObject* button = scene.CreateObject("Button", panel);
  // A second "Button" directly under Root lets the path lookup and the name lookup below give
  // different objects.
  scene.CreateObject("Button", root);
  panel->SetActive(false);

  EXPECT_EQ(root->transform()->Find("Panel/Button"), button->transform());
  EXPECT_EQ(root->transform()->Find("Panel/Missing"), nullptr);
  // A trailing slash asks for a child with an empty name and finds nothing, whereas the leading
  // slash in the scene path below is accepted.
  EXPECT_EQ(root->transform()->Find("Panel/"), nullptr);
  EXPECT_EQ(root->transform()->Find(""), nullptr);
  EXPECT_EQ(scene.FindByPath("Root/Panel/Button"), button);
  EXPECT_EQ(scene.FindByPath("/Root/Panel"), panel);
  EXPECT_EQ(scene.FindByPath("Nowhere/Panel"), nullptr);
  // Find by name looks at active objects only.
  EXPECT_EQ(scene.Find("Panel"), nullptr);
  // The first Button is active itself, but its parent Panel is not, so the search passes over it
  // and finds Root's own.
  EXPECT_EQ(scene.Find("Button"), root->transform()->GetChild(1)->gameObject());
}

struct Marker : Component {};

TEST(GameObject, ComponentLookupsHonourInactiveObjects) {
  Scene scene;
  GameObject* root = scene.CreateObject("root");
  GameObject* hidden = scene.CreateObject("hidden", root);
  GameObject* deep = scene.CreateObject("deep", hidden);
  GameObject* shown = scene.CreateObject("shown", root);
  hidden->SetActive(false);
  Marker* inDeep = deep->AddComponent<Marker>();
  Marker* inShown = shown->AddComponent<Marker>();

  EXPECT_EQ(root->GetComponentInChildren<Marker>(), inShown);
  EXPECT_EQ(root->GetComponentInChildren<Marker>(true), inDeep) << "depth first, hidden comes before shown";
  EXPECT_EQ(root->GetComponentsInChildren<Marker>().size(), 1u);
  EXPECT_EQ(root->GetComponentsInChildren<Marker>(true), (std::vector<Marker*>{inDeep, inShown}));
  // Lookups start at the object itself. deep was never switched off, yet it counts as inactive
  // because hidden is above it, so even its own Marker needs the flag.
  EXPECT_EQ(deep->GetComponentInChildren<Marker>(), nullptr);
  EXPECT_EQ(deep->GetComponentInParent<Marker>(), nullptr);
  EXPECT_EQ(deep->GetComponentInParent<Marker>(true), inDeep);
  EXPECT_EQ(inShown->GetComponentInParent<Transform>(), shown->transform());
  // The transform is itself a component and comes first in the list, so it can be looked up like
  // the others.
  EXPECT_EQ(shown->GetComponents<Component>().front(), shown->transform());
  EXPECT_EQ(shown->rectTransform(), nullptr);
}

TEST(Transform, AFlippedObjectKeepsItsFlipWhenMoved) {
  Scene scene;
  Transform* parent = scene.CreateObject("parent")->transform();
  Apply(parent, {{3, 0, 0}, 90, {1, 1, 1}});
  Transform* sprite = scene.CreateObject("sprite")->transform();
  Apply(sprite, {{0, 0, 0}, 0, {-1, 1, 1}});
  sprite->SetParent(parent);
  // Rotation 90 with scale (1, -1, 1) would draw the same picture as -90 with (-1, 1, 1). The flip
  // must stay on the x axis where it was set, so that reading the scale back after a move still
  // gives the sprite's own flip.
  EXPECT_EQ(sprite->localRotation(), -90);
  ExpectNear(sprite->localScale(), {-1, 1, 1}, "flip kept");
}

}  // namespace
}  // namespace eng
