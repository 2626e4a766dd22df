/*
 * Checks the order in which components receive their callbacks and the moment at which destroyed
 * objects really go. Each scenario drives a World whose probes write "label.Callback" entries into
 * one shared journal, which is then compared with the expected list. The table of cases feeds one
 * parameterised test; the tests after it look at things a list of names can't show, such as Refs,
 * log output and the state of the engine. A "|" in the journal separates the steps, so an entry
 * can be tied to the step that caused it. Hooks on a probe let a scenario change the scene in the
 * middle of a frame.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/TestProbe.h"

namespace eng {
namespace {

using test::Probe;

struct World {
  std::vector<std::string> journal;  // first: the engine's shutdown still writes to it
  Engine engine;
  // Bound from the engine's own scene, so it has to stay declared below the engine.
  Scene& scene = engine.GetScene();

  // The enabled flag is set before the probe joins its object, because joining an active object
  // wakes it at once: set later, an OnEnable would already stand in the journal. Without a label
  // the entries carry the object's name, as in "A.Awake". The object takes ownership, so the
  // returned pointer is good only until the probe is destroyed.
  Probe* Add(GameObject* object, bool enabled = true, std::string label = "") {
    auto probe = std::make_unique<Probe>(&journal, std::move(label));
    probe->set_enabled(enabled);
    return static_cast<Probe*>(object->AddComponent(std::move(probe)));
  }
  void Frame() { engine.Tick(1.0f / 60); }
  void Mark(const char* text) { journal.push_back(text); }
};

struct LifecycleCase {
  const char* name;
  std::function<void(World&)> act;
  std::vector<std::string> expected;
};

const LifecycleCase kCases[] = {
    {"added to an active object: awake at once, started on the first frame",
     [](World& w) {
       w.Add(w.scene.CreateObject("A"));
       w.Frame();
       w.Mark("|");
       w.Frame();
     },
     {"A.Awake", "A.OnEnable", "A.Start", "A.Update", "A.LateUpdate", "|", "A.Update", "A.LateUpdate"}},

    {"added to an inactive object: waits for the first activation, awakes once",
     [](World& w) {
       GameObject* a = w.scene.CreateObject("A");
       // Switched off before the probe is added, so even a whole frame leaves the journal empty up
       // to the "|".
       a->SetActive(false);
       w.Add(a);
       w.Frame();
       w.Mark("|");
       a->SetActive(true);
       // The second round off and on adds OnDisable and OnEnable but no second Awake. Start is
       // missing because no frame follows.
       a->SetActive(false);
       a->SetActive(true);
     },
     {"|", "A.Awake", "A.OnEnable", "A.OnDisable", "A.OnEnable"}},

    {"a disabled behaviour awakes but neither enables nor starts until it is enabled",
     [](World& w) {
       Probe* p = w.Add(w.scene.CreateObject("A"), false);
       w.Frame();
       w.Mark("|");
       p->set_enabled(true);
       w.Frame();
     },
     {"A.Awake", "|", "A.OnEnable", "A.Start", "A.Update", "A.LateUpdate"}},

    {"deactivating a parent stops its subtree, parent first; an inactive child stays asleep",
     [](World& w) {
       GameObject* a = w.scene.CreateObject("A");
       GameObject* c = w.scene.CreateObject("C", a);
       // C is off by itself, so switching A back on doesn't reach its probe, and no C entry
       // appears at all.
       c->SetActive(false);
       // B's probe is added before A's, so the waking entries run B, A. The later OnDisable and
       // OnEnable entries run A, B, which shows that they follow the tree and not the order of
       // adding.
       w.Add(w.scene.CreateObject("B", a));
       w.Add(a);
       w.Add(c);
       w.Mark("|");
       a->SetActive(false);
       a->SetActive(true);
     },
     {"B.Awake", "B.OnEnable", "A.Awake", "A.OnEnable", "|", "A.OnDisable", "B.OnDisable", "A.OnEnable", "B.OnEnable"}},

    {"scene order: roots by sibling index, each tree depth first, components in order",
     [](World& w) {
       GameObject* a = w.scene.CreateObject("A");
       w.Add(a, true, "A1");
       w.Add(a, true, "A2");
       w.Add(w.scene.CreateObject("Child", a));
       GameObject* b = w.scene.CreateObject("B");
       w.Add(b);
       b->transform()->SetAsFirstSibling();
       w.Frame();
       // Drops the waking and Start entries, so that only a steady frame is compared.
       w.journal.clear();
       w.Frame();
     },
     {"B.Update", "A1.Update", "A2.Update", "Child.Update", "B.LateUpdate", "A1.LateUpdate", "A2.LateUpdate",
      "Child.LateUpdate"}},

    {"a component added during Update is awake at once and starts on the next frame",
     [](World& w) {
       GameObject* b = w.scene.CreateObject("B");
       Probe* a = w.Add(w.scene.CreateObject("A"));
       // B was created first and so precedes A in scene order. Its new probe gets no LateUpdate in
       // the running frame, and in the next one its Start and Update come ahead of A's Update.
       a->hooks["Update"] = [&w, b](Probe& self) {
         w.Add(b);
         // Without this the second frame would add another probe to B.
         self.hooks.erase("Update");
       };
       w.Frame();
       w.Mark("|");
       w.Frame();
     },
     {"A.Awake", "A.OnEnable", "A.Start", "A.Update", "B.Awake", "B.OnEnable", "A.LateUpdate", "|", "B.Start",
      "B.Update", "A.Update", "B.LateUpdate", "A.LateUpdate"}},

    {"destroyed during Update: no further calls that frame, taken apart at its end",
     [](World& w) {
       Probe* a = w.Add(w.scene.CreateObject("A"));
       GameObject* b = w.scene.CreateObject("B");
       w.Add(b);
       w.Add(w.scene.CreateObject("BChild", b));
       a->hooks["Update"] = [&w, b](Probe& self) {
         // B comes after A, so its first Start and Update were still due in this frame. Neither
         // appears, so marking the object is enough to hold them back, and Start is not run for
         // all components ahead of the first Update.
         w.scene.Destroy(b);
         // B is gone after the first frame, so the hook must not run again with the old pointer.
         self.hooks.erase("Update");
       };
       w.journal.clear();
       w.Frame();
       w.Mark("|");
       w.Frame();
     },
     {"A.Start", "A.Update", "A.LateUpdate", "B.OnDisable", "BChild.OnDisable", "B.OnDestroy", "BChild.OnDestroy", "|",
      "A.Update", "A.LateUpdate"}},

    {"a destroyed component goes alone; its neighbour keeps running",
     [](World& w) {
       GameObject* a = w.scene.CreateObject("A");
       Probe* gone = w.Add(a, true, "Gone");
       w.Add(a, true, "Kept");
       w.Frame();
       w.journal.clear();
       // Called between frames, yet the component is taken apart only after the next frame's
       // LateUpdate; until then it is merely skipped.
       w.scene.Destroy(gone);
       w.Frame();
     },
     {"Kept.Update", "Kept.LateUpdate", "Gone.OnDisable", "Gone.OnDestroy"}},

    {"an object that was never active is destroyed without any callback",
     [](World& w) {
       GameObject* a = w.scene.CreateObject("A");
       a->SetActive(false);
       w.Add(a);
       // The probe never woke, so it is owed neither OnDisable nor OnDestroy.
       w.scene.Destroy(a);
       w.Frame();
     },
     {}},

    {"moving under an inactive parent stops the object, moving out starts it again",
     [](World& w) {
       GameObject* hidden = w.scene.CreateObject("Hidden");
       hidden->SetActive(false);
       GameObject* b = w.scene.CreateObject("B");
       w.Add(b);
       // B's own active flag is untouched; only the parent's state stops it. Becoming a root again
       // therefore enables it without a second Awake.
       b->transform()->SetParent(hidden->transform());
       b->transform()->SetParent(nullptr);
     },
     {"B.Awake", "B.OnEnable", "B.OnDisable", "B.OnEnable"}},

    {"an OnEnable that deactivates its own object: disabled again, later components never wake",
     [](World& w) {
       GameObject* a = w.scene.CreateObject("A");
       a->SetActive(false);
       Probe* first = w.Add(a, true, "First");
       w.Add(a, true, "Second");
       // The hook runs while the object's activation is still under way. First was already enabled
       // and gets its matching OnDisable; Second had not been reached and stays asleep, in the
       // following frame too.
       first->hooks["OnEnable"] = [](Probe& self) {
         self.hooks.erase("OnEnable");
         self.gameObject()->SetActive(false);
       };
       a->SetActive(true);
       w.Frame();
     },
     {"First.Awake", "First.OnEnable", "First.OnDisable"}},

    {"disabling itself in Start: no Update",
     [](World& w) {
       Probe* a = w.Add(w.scene.CreateObject("A"));
       // The same frame's Update and LateUpdate are both skipped, although Start has already run.
       a->hooks["Start"] = [](Probe& self) { self.set_enabled(false); };
       w.Frame();
     },
     {"A.Awake", "A.OnEnable", "A.Start", "A.OnDisable"}},
};

// The parameterised suite is registered as Cases/Lifecycle, so the plain tests below can use the
// name Lifecycle with a different fixture.
class Lifecycle : public testing::TestWithParam<LifecycleCase> {};

TEST_P(Lifecycle, CallbacksInOrder) {
  World world;
  GetParam().act(world);
  // Compared while the world is still alive, so what the engine's shutdown writes is not part of
  // any expected list.
  EXPECT_EQ(world.journal, GetParam().expected);
}

// Test names can't hold spaces or punctuation, so only letters and digits are kept. The index
// keeps names distinct even when two agree in their first 60 characters; the last case becomes
// "disablingitselfinStartnoUpdate11".
INSTANTIATE_TEST_SUITE_P(Cases, Lifecycle, testing::ValuesIn(kCases), [](const auto& info) {
  std::string name;
  for (const char* p = info.param.name; *p; ++p)
    if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
  return name.substr(0, 60) + std::to_string(info.index);
});

TEST(Lifecycle, DestroyMarksAtOnceAndRefsTurnNullAtTheEndOfTheFrame) {
  World w;
  GameObject* root = w.scene.CreateObject("Root");
  GameObject* child = w.scene.CreateObject("Child", root);
  Probe* probe = w.Add(child);
  Ref<GameObject> rootRef = root;
  Ref<Probe> probeRef = probe;

  bool aliveAtEndOfFrame = false;
  struct EndCheck final : FrameService {
    std::function<void()> fn;
    void Tick(const Time&) override { fn(); }
    std::string_view ServiceName() const override { return "check"; }
  } check;
  check.fn = [&] { aliveAtEndOfFrame = rootRef && probeRef; };
  // Order -1 puts the check ahead of the removal in the same phase, so it sees the Refs at the
  // last moment they still hold.
  w.engine.AddService(FramePhase::EndOfFrame, -1, &check);

  w.scene.Destroy(root);
  EXPECT_TRUE(rootRef);
  EXPECT_EQ(probeRef.Get(), probe);
  EXPECT_EQ(w.scene.Find("Root"), nullptr) << "objects on their way out are not found";
  EXPECT_EQ(w.scene.FindByPath("Root/Child"), child) << "but stay in the tree until the frame ends";

  w.Frame();
  EXPECT_TRUE(aliveAtEndOfFrame);
  EXPECT_FALSE(rootRef);
  EXPECT_EQ(probeRef, nullptr);
  EXPECT_EQ(w.scene.rootCount(), 0);
  // Destroying the root takes the child's probe along. There is no Start or Update entry, because
  // the mark was set before the first frame.
  EXPECT_EQ(w.journal,
            (std::vector<std::string>{"Child.Awake", "Child.OnEnable", "Child.OnDisable", "Child.OnDestroy"}));
}

TEST(Lifecycle, DestroyFromOnDestroyIsHandledInTheSamePass) {
  World w;
  GameObject* a = w.scene.CreateObject("A");
  GameObject* b = w.scene.CreateObject("B");
  // This runs inside the end-of-frame pass itself. Only one frame is ticked, so the pass has to
  // pick up B, which is marked while it is already working.
  w.Add(a)->hooks["OnDestroy"] = [&](Probe&) { w.scene.Destroy(b); };
  Ref<GameObject> bRef = b;
  w.scene.Destroy(a);
  w.Frame();
  EXPECT_FALSE(bRef);
}

TEST(Lifecycle, ImmediateDestroyInsideACallbackWaitsForTheEndOfTheFrame) {
  World w;
  GameObject* a = w.scene.CreateObject("A");
  Ref<GameObject> aRef = a;
  bool aliveAfterCall = false;
  w.Add(a)->hooks["Update"] = [&](Probe& self) {
    // The object's own probe is executing here, so freeing it now would pull it from under the
    // running call. The request is put off instead, and a warning is logged.
    w.scene.DestroyImmediate(self.gameObject());
    aliveAfterCall = static_cast<bool>(aRef);
  };
  // Has to exist before the frame runs, since the warning is logged during it.
  LogCapture log;
  w.Frame();
  EXPECT_TRUE(aliveAfterCall);
  EXPECT_FALSE(aRef);
  EXPECT_TRUE(log.Has(LogLevel::Warning, "'A' is destroyed inside a callback"));
}

TEST(Lifecycle, ReparentingAndCreatingDuringUpdateKeepTheFrameGoing) {
  World w;
  GameObject* a = w.scene.CreateObject("A");
  GameObject* b = w.scene.CreateObject("B");
  GameObject* c = w.scene.CreateObject("C");
  // Everything here changes the tree while the scene is walking it: the roots A, B, C become B
  // with the children C and New, followed by A, which is marked for removal.
  w.Add(a)->hooks["Update"] = [&](Probe&) {
    c->transform()->SetParent(b->transform());
    b->transform()->SetAsFirstSibling();
    w.scene.CreateObject("New", b);
    w.scene.Destroy(a);
  };
  w.Add(b);
  w.Add(c);
  w.Frame();
  // The order within the disturbed frame is left open; only the frame after it is checked.
  w.journal.clear();
  w.Frame();
  EXPECT_EQ(w.journal, (std::vector<std::string>{"B.Update", "C.Update", "B.LateUpdate", "C.LateUpdate"}));
  EXPECT_NE(w.scene.FindByPath("B/New"), nullptr);
}

TEST(Lifecycle, ClearAndEngineShutdownTakeEverythingApartWhileTheEngineIsCurrent) {
  std::vector<std::string> journal;
  std::vector<bool> engineSeen;
  {
    // The inner scope ends the engine's life while the journal and engineSeen, which the probe
    // still writes to, live on.
    Engine engine;
    GameObject* a = engine.GetScene().CreateObject("A");
    a->AddComponent<Probe>(&journal)->hooks["OnDestroy"] = [&](Probe&) {
      // OnDestroy code may ask for the current engine, so it must still be set while the shutdown
      // takes objects apart.
      engineSeen.push_back(Engine::Current() == &engine);
    };
  }
  EXPECT_EQ(journal, (std::vector<std::string>{"A.Awake", "A.OnEnable", "A.OnDisable", "A.OnDestroy"}));
  EXPECT_EQ(engineSeen, std::vector<bool>{true});
}

}  // namespace
}  // namespace eng
