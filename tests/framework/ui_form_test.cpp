/*
 * Runs UI forms through their whole life: opening, covering, pausing, refocusing, closing, pooling
 * and shutdown. The fixture writes prefab files to a temporary folder and puts the resource, UI
 * and event services on an engine with a manual clock. An open request returns a serial, and a
 * following frame loads the prefab, builds the form and delivers the event. Tests then compare two
 * records: the journal of callbacks the forms received, and the lists of events the service fired.
 * The journal is filled during the call that causes a callback, while events wait for a frame.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <stdexcept>

#include "engine/ClassRegistry.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Format.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "framework/EventComponent.h"
#include "framework/ResourceComponent.h"
#include "framework/ServiceOrder.h"
#include "framework/UIComponent.h"
#include "framework/UIEvents.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Every form callback, as "<form>.<callback>", in the order they ran.
Lines journal;
// What a test wants a form to do inside its OnOpen.
std::function<void(fw::UIFormLogic&)> onOpen;

// Form logic that writes its callbacks to journal under the name of its object, so a test can
// compare the exact order across several forms. Updates are only counted, as they come with the
// frames and would bury that order.
class RecordingForm : public fw::UIFormLogic {
 public:
  int updates = 0;
  float lastElapse = 0;
  float lastRealElapse = 0;

 protected:
  void Note(const std::string& what) { journal.push_back(name() + "." + what); }
  void OnInit(void*) override { Note("Init"); }
  void OnOpen(void*) override {
    // The entry is written before the hook runs, so a hook that throws or closes the form still
    // leaves Open in the journal.
    Note("Open");
    if (onOpen) onOpen(*this);
  }
  void OnClose(bool isShutdown, void*) override { Note(isShutdown ? "Close(shutdown)" : "Close"); }
  void OnPause() override { Note("Pause"); }
  void OnResume() override { Note("Resume"); }
  void OnCover() override { Note("Cover"); }
  void OnReveal() override { Note("Reveal"); }
  void OnRefocus(void*) override { Note("Refocus"); }
  void OnDepthChanged(int groupDepth, int depthInGroup) override {
    Note(eng::Format("Depth({0},{1})", groupDepth, depthInGroup));
  }
  void OnUpdate(float elapse, float realElapse) override {
    ++updates;
    lastElapse = elapse;
    lastRealElapse = realElapse;
  }
};
// A valid registered component that is not a form logic, for requests that name the wrong kind of
// class.
class NotAForm : public eng::Behaviour {};
ENG_REGISTER_CLASS(eng::Component, "AshgraveTest.RecordingForm", RecordingForm);
ENG_REGISTER_CLASS(eng::Component, "AshgraveTest.NotAForm", NotAForm);

// form is a bare pointer taken from the event; it is good only while that form's object lives.
struct Opened {
  int serialId;
  std::string asset;
  fw::UIFormLogic* form;
  void* userData;
};
struct Failed {
  int serialId;
  std::string asset;
  std::string group;
  std::string message;
  void* userData;
};
struct Closed {
  int serialId;
  std::string asset;
  std::string group;
  void* userData;
};

std::string FormPath(const std::string& name) { return "Assets/GameMain/UI/UIForms/" + name + ".prefab"; }

class UIFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both are globals that outlast a test. A hook left behind could still hold the this of a
    // fixture that is gone.
    journal.clear();
    onOpen = nullptr;
    std::string pattern = (fs::temp_directory_path() / "ashgrave-ui-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    resources_.SetContentRoot(dir_);
    // Doubled braces are literal ones for Format, and {0} becomes the object name that the journal
    // prints, as in A.Open. Each of these templates carries its own RecordingForm.
    for (const char* name : {"A", "B", "C", "D"})
      Put(FormPath(name),
          eng::Format(R"({{"name": "{0}", "rect": {{}}, "components": [{{"type": "AshgraveTest.RecordingForm"}}]}})",
                      name));
    // Plain has no logic component, so a request must name the class; Broken is cut off in the
    // middle of its JSON.
    Put(FormPath("Plain"), R"({"name": "Plain", "rect": {}})");
    Put(FormPath("Broken"), R"({"name": )");
    // One tick has to run all three for an open to complete: the asset arrives, the form is built
    // and the queued event is handed out.
    engine_.AddService(eng::FramePhase::Services, fw::ServiceOrder::Resource, &resources_);
    engine_.AddService(eng::FramePhase::Services, fw::ServiceOrder::UI, &ui_);
    engine_.AddService(eng::FramePhase::Services, fw::ServiceOrder::Event, &events_);
    events_.Subscribe<fw::OpenUIFormSuccessEventArgs>([this](const void*, const fw::OpenUIFormSuccessEventArgs& e) {
      opened_.push_back({e.SerialId, e.UIFormAssetName, e.UIForm.Get(), e.UserData});
    });
    events_.Subscribe<fw::OpenUIFormFailureEventArgs>([this](const void*, const fw::OpenUIFormFailureEventArgs& e) {
      failed_.push_back({e.SerialId, e.UIFormAssetName, e.UIGroupName, e.ErrorMessage, e.UserData});
    });
    events_.Subscribe<fw::CloseUIFormCompleteEventArgs>([this](const void*, const fw::CloseUIFormCompleteEventArgs& e) {
      closed_.push_back({e.SerialId, e.UIFormAssetName, e.UIGroupName, e.UserData});
    });
    ASSERT_TRUE(ui_.AddUIGroup("Main", 10));
    ASSERT_TRUE(ui_.AddUIGroup("Popup", 20));
  }
  void TearDown() override {
    engine_.RemoveService(&ui_);
    // One test has already shut ui_ down itself by the time this runs, so a second Shutdown has to
    // do no harm.
    ui_.Shutdown();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  void Put(const std::string& path, const std::string& content) {
    const fs::path file = dir_ / path;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
  }
  void Frame() { engine_.Tick(1.0f / 60.0f); }
  int Open(const std::string& name, bool pauseCovered = false, const std::string& group = "Main", bool multi = false) {
    return ui_.OpenUIForm(FormPath(name), group, 0, pauseCovered, nullptr, multi);
  }
  // Opens and lets the template arrive; answers the form.
  RecordingForm* OpenNow(const std::string& name, bool pauseCovered = false, const std::string& group = "Main") {
    // Null comes back when the open failed, when the form closed itself, or when its logic is not
    // a RecordingForm, so tests assert the pointer before using it.
    const int serial = Open(name, pauseCovered, group);
    Frame();
    return dynamic_cast<RecordingForm*>(ui_.GetUIForm(serial));
  }
  static Lines ChildNames(const eng::GameObject* object) {
    Lines names;
    for (int i = 0; i < object->transform()->childCount(); ++i)
      names.push_back(object->transform()->GetChild(i)->gameObject()->name());
    return names;
  }
  // Empties the journal as it reads it, so each check covers only the callbacks since the one
  // before.
  Lines TakeJournal() { return std::exchange(journal, {}); }

  fs::path dir_;
  eng::ManualClock clock_;
  eng::Engine engine_{&clock_};
  fw::EventComponent events_;
  fw::ResourceComponent resources_;
  // Declared after engine_, events_ and resources_ because it is built from them; being destroyed
  // earlier, it never outlives them.
  fw::UIComponent ui_{engine_.GetScene(), events_, resources_};
  std::vector<Opened> opened_;
  std::vector<Failed> failed_;
  std::vector<Closed> closed_;
};

TEST_F(UIFormTest, OpenBuildsTheFormThenFiresTheEventOnALaterFrame) {
  int tag = 7;
  const int serial = ui_.OpenUIForm(FormPath("A"), "Main", 0, false, &tag);
  EXPECT_EQ(serial, 1);
  EXPECT_TRUE(ui_.IsLoadingUIForm(serial));
  EXPECT_TRUE(ui_.IsLoadingUIForm(FormPath("A")));
  EXPECT_FALSE(ui_.HasUIForm(serial));
  // Nothing of the form runs inside OpenUIForm, so the caller knows the serial before the first
  // callback.
  EXPECT_TRUE(journal.empty());
  EXPECT_TRUE(opened_.empty());
  Frame();

  ASSERT_EQ(opened_.size(), 1u);
  // The form learns its depth before it opens: group depth 10 from SetUp, and 0 as the first form
  // in the group.
  EXPECT_EQ(TakeJournal(), (Lines{"A.Init", "A.Depth(10,0)", "A.Open"}));
  EXPECT_EQ(opened_[0].serialId, serial);
  EXPECT_EQ(opened_[0].asset, FormPath("A"));
  EXPECT_EQ(opened_[0].userData, &tag);
  EXPECT_FALSE(ui_.IsLoadingUIForm(serial));

  auto* form = dynamic_cast<RecordingForm*>(ui_.GetUIForm(serial));
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(opened_[0].form, form);
  EXPECT_EQ(ui_.GetUIForm(FormPath("A")), form);
  EXPECT_EQ(form->SerialId(), serial);
  EXPECT_EQ(form->UIFormAssetName(), FormPath("A"));
  EXPECT_EQ(form->GetUIGroup(), ui_.GetUIGroup("Main"));
  EXPECT_EQ(form->Form()->transform()->parent(), ui_.GetUIGroup("Main")->Object()->transform());
  EXPECT_EQ(ui_.GetAllLoadedUIForms(), (std::vector<fw::UIFormLogic*>{form}));

  // Updated every frame from then on, with game and unscaled time.
  const int updates = form->updates;
  engine_.SetTimeScale(0.5f);
  engine_.Tick(0.1f);
  EXPECT_EQ(form->updates, updates + 1);
  EXPECT_FLOAT_EQ(form->lastElapse, 0.05f);
  EXPECT_FLOAT_EQ(form->lastRealElapse, 0.1f);
}

TEST_F(UIFormTest, OpensThatCanNotBuildAFormFireTheFailureEvent) {
  Put(FormPath("Lonely"), R"({"name": "Lonely", "rect": {}, "components": [{"type": "AshgraveTest.NotAForm"}]})");
  struct Row {
    std::string asset;
    std::string logicClass;
    bool opens;
  };
  // The first row builds and closes a working Plain, yet the later Plain rows must still fail: an
  // instance made with one logic class must not answer a request that names another or none.
  const std::vector<Row> rows = {
      {"Plain", "AshgraveTest.RecordingForm", true},  // the logic comes from the class name
      {"A", "AshgraveTest.NotAForm", true},           // the template's own logic wins
      {"Plain", "", false},
      {"Plain", "AshgraveTest.NotAForm", false},
      {"Plain", "AshgraveTest.NoSuchClass", false},
      {"Lonely", "", false},
      {"Missing", "AshgraveTest.RecordingForm", false},
      {"Broken", "AshgraveTest.RecordingForm", false},
  };
  int tag = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.asset + " / " + row.logicClass);
    opened_.clear();
    failed_.clear();
    eng::LogCapture log;
    const int serial = ui_.OpenUIForm(FormPath(row.asset), "Popup", 0, false, &tag, true, row.logicClass);
    ASSERT_GT(serial, 0);
    Frame();
    if (row.opens) {
      ASSERT_EQ(opened_.size(), 1u);
      EXPECT_NE(ui_.GetUIForm(serial), nullptr);
      EXPECT_TRUE(ui_.CloseUIForm(serial));
    } else {
      EXPECT_TRUE(opened_.empty());
      ASSERT_EQ(failed_.size(), 1u);
      EXPECT_EQ(failed_[0].serialId, serial);
      EXPECT_EQ(failed_[0].asset, FormPath(row.asset));
      EXPECT_EQ(failed_[0].group, "Popup");
      EXPECT_EQ(failed_[0].userData, &tag);
      EXPECT_FALSE(failed_[0].message.empty());
      EXPECT_TRUE(log.Has(eng::LogLevel::Warning, FormPath(row.asset)));
      EXPECT_FALSE(ui_.HasUIForm(serial));
      EXPECT_FALSE(ui_.IsLoadingUIForm(serial));
    }
    // Objects go at the end of a frame, so the group is counted only after one more.
    Frame();
    EXPECT_EQ(ui_.GetUIGroup("Popup")->Object()->transform()->childCount(), 0);  // nothing half-built stays
  }

  // Refused at once: no serial, no event.
  eng::LogCapture log;
  // Serials start at 1, which leaves 0 free to mean refused.
  EXPECT_EQ(ui_.OpenUIForm(FormPath("A"), "NoSuchGroup"), 0);
  EXPECT_EQ(ui_.OpenUIForm("", "Main"), 0);
  EXPECT_EQ(log.Count(eng::LogLevel::Warning, ""), 2);
  failed_.clear();
  Frame();
  EXPECT_TRUE(failed_.empty());
}

TEST_F(UIFormTest, AFormThatThrowsOrClosesItselfWhileOpeningLeavesTheManagerConsistent) {
  onOpen = [](fw::UIFormLogic&) { throw std::runtime_error("form broke"); };
  {
    eng::LogCapture log;
    OpenNow("A");
    EXPECT_TRUE(log.Has(eng::LogLevel::Error, "form broke"));
  }
  ASSERT_EQ(opened_.size(), 1u);  // a throw in a callback does not undo the open
  EXPECT_NE(ui_.GetUIForm(FormPath("A")), nullptr);

  // B closes itself from inside its own OnOpen, while the service is still in the middle of
  // opening it.
  onOpen = [this](fw::UIFormLogic& form) { ui_.CloseUIForm(&form); };
  OpenNow("B");
  EXPECT_EQ(opened_.size(), 1u);  // closed before it finished opening: only the close is reported
  ASSERT_EQ(closed_.size(), 1u);
  EXPECT_EQ(closed_[0].asset, FormPath("B"));
  EXPECT_EQ(ui_.GetAllLoadedUIForms().size(), 1u);
  // A form below is covered before the new one gets OnOpen, so B had already covered A. Closing B
  // must undo that, though its open never finished.
  EXPECT_FALSE(ui_.GetUIForm(FormPath("A"))->Covered());
}

TEST_F(UIFormTest, ClosingALoadingFormCancelsIt) {
  const int a = Open("A");
  const int b = Open("B");
  const int c = Open("C", false, "Popup");
  EXPECT_TRUE(ui_.CloseUIForm(a));
  EXPECT_FALSE(ui_.IsLoadingUIForm(a));
  EXPECT_EQ(ui_.GetAllLoadingUIFormSerialIds(), (std::vector<int>{b, c}));
  ui_.CloseAllLoadingUIForms();
  EXPECT_TRUE(ui_.GetAllLoadingUIFormSerialIds().empty());
  // Two frames give any load that was not really cancelled the time to show up as a callback or an
  // event.
  Frame();
  Frame();
  EXPECT_TRUE(journal.empty());
  EXPECT_TRUE(opened_.empty());
  EXPECT_TRUE(closed_.empty());
  EXPECT_TRUE(ui_.GetAllLoadedUIForms().empty());

  eng::LogCapture log;
  EXPECT_FALSE(ui_.CloseUIForm(a));  // already gone
  EXPECT_FALSE(ui_.CloseUIForm(nullptr));
  EXPECT_TRUE(log.Has(eng::LogLevel::Warning, "neither open nor loading"));
}

TEST_F(UIFormTest, APauseCoveredFormPausesTheFormsBelowItUntilItCloses) {
  RecordingForm* a = OpenNow("A");
  RecordingForm* other = OpenNow("D", false, "Popup");
  RecordingForm* b = OpenNow("B", true);
  ASSERT_TRUE(a && b && other);
  // B takes depth 1, then A is covered and paused, and only then does B open. D sits in another
  // group and hears nothing of it.
  EXPECT_EQ(TakeJournal(), (Lines{"A.Init", "A.Depth(10,0)", "A.Open", "D.Init", "D.Depth(20,0)", "D.Open", "B.Init",
                                  "B.Depth(10,1)", "A.Cover", "A.Pause", "B.Open"}));
  EXPECT_TRUE(a->Paused() && a->Covered());
  EXPECT_FALSE(b->Paused() || b->Covered());
  EXPECT_FALSE(other->Paused() || other->Covered());  // other groups are left alone

  const int aUpdates = a->updates, bUpdates = b->updates, otherUpdates = other->updates;
  Frame();
  EXPECT_EQ(a->updates, aUpdates);
  EXPECT_EQ(b->updates, bUpdates + 1);
  EXPECT_EQ(other->updates, otherUpdates + 1);

  // A plain form on top covers B without pausing it; A stays paused under B.
  RecordingForm* c = OpenNow("C");
  ASSERT_NE(c, nullptr);
  // A gets no callback here, since it was covered and paused before C came and still is; callbacks
  // mark changes of state.
  EXPECT_EQ(TakeJournal(), (Lines{"C.Init", "C.Depth(10,2)", "B.Cover", "C.Open"}));
  EXPECT_TRUE(b->Covered());
  EXPECT_FALSE(b->Paused());

  int tag = 3;
  EXPECT_TRUE(ui_.CloseUIForm(c, &tag));
  EXPECT_EQ(TakeJournal(), (Lines{"C.Close", "B.Reveal"}));
  EXPECT_TRUE(ui_.CloseUIForm(b->SerialId()));
  // Closing B undoes both states of A in the reverse of the order they were set: resumed first,
  // then revealed.
  EXPECT_EQ(TakeJournal(), (Lines{"B.Close", "A.Resume", "A.Reveal"}));
  EXPECT_FALSE(a->Paused() || a->Covered());
  Frame();
  ASSERT_EQ(closed_.size(), 2u);
  EXPECT_EQ(closed_[0].asset, FormPath("C"));
  EXPECT_EQ(closed_[0].group, "Main");
  EXPECT_EQ(closed_[0].userData, &tag);
  EXPECT_EQ(closed_[1].asset, FormPath("B"));
  // Of the frames run since the count was taken, only the last one came after A was resumed, so it
  // adds one update.
  EXPECT_EQ(a->updates, aUpdates + 1);
}

TEST_F(UIFormTest, OpeningAnOpenSingleInstanceFormRefocusesIt) {
  const int first = Open("A");
  // A second request for a single-instance form joins the pending one and gets its serial.
  EXPECT_EQ(Open("A"), first);  // still loading: the same request
  Frame();
  RecordingForm* b = OpenNow("B");
  ASSERT_NE(b, nullptr);
  TakeJournal();
  opened_.clear();

  EXPECT_EQ(Open("A"), first);
  // All of this runs inside the call, without a frame. A moves from 0 to 1 and B from 1 to 0;
  // depths are told first, then the change of cover, and Refocus comes last, when A is on top
  // already.
  EXPECT_EQ(TakeJournal(), (Lines{"B.Depth(10,0)", "A.Depth(10,1)", "A.Reveal", "B.Cover", "A.Refocus"}));
  EXPECT_EQ(ui_.GetUIForms(FormPath("A")).size(), 1u);
  EXPECT_EQ(ui_.GetUIGroup("Main")->CurrentUIForm()->SerialId(), first);
  EXPECT_EQ(ChildNames(ui_.GetUIGroup("Main")->Object()), (Lines{"B", "A"}));
  Frame();
  EXPECT_TRUE(opened_.empty());

  EXPECT_TRUE(ui_.RefocusUIForm(b->SerialId()));
  EXPECT_EQ(ChildNames(ui_.GetUIGroup("Main")->Object()), (Lines{"A", "B"}));
}

TEST_F(UIFormTest, MultiInstanceFormsOpenSideBySide) {
  const int first = Open("A", false, "Main", true);
  const int second = Open("A", false, "Main", true);
  EXPECT_NE(first, second);
  Frame();
  ASSERT_EQ(opened_.size(), 2u);
  const auto forms = ui_.GetUIForms(FormPath("A"));
  ASSERT_EQ(forms.size(), 2u);
  // The list runs from the bottom up, so the form opened last is at the end and is the one a
  // lookup by asset name finds.
  EXPECT_EQ(forms[0]->SerialId(), first);
  EXPECT_EQ(forms[1]->SerialId(), second);
  EXPECT_EQ(ui_.GetUIForm(FormPath("A"))->SerialId(), second);  // the top-most
}

TEST_F(UIFormTest, GroupsAndTheirFormsAreOrderedByDepth) {
  EXPECT_TRUE(ui_.AddUIGroup("Top", 100));
  EXPECT_TRUE(ui_.AddUIGroup("Bottom", -5));
  EXPECT_TRUE(ui_.AddUIGroup("AlsoMain", 10));  // ties keep their adding order
  eng::LogCapture log;
  EXPECT_FALSE(ui_.AddUIGroup("Main", 0));
  EXPECT_FALSE(ui_.AddUIGroup("", 0));
  EXPECT_EQ(log.Count(eng::LogLevel::Warning, ""), 2);
  // The pool of closed instances stays below every group.
  EXPECT_EQ(ChildNames(ui_.Root()), (Lines{"UI Form Pool", "UI Group - Bottom", "UI Group - Main",
                                           "UI Group - AlsoMain", "UI Group - Popup", "UI Group - Top"}));
  EXPECT_EQ(ui_.GetUIGroup("Top")->Depth(), 100);
  EXPECT_FALSE(ui_.HasUIGroup("Nope"));

  RecordingForm* a = OpenNow("A");
  RecordingForm* b = OpenNow("B");
  RecordingForm* c = OpenNow("C");
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(ChildNames(ui_.GetUIGroup("Main")->Object()), (Lines{"A", "B", "C"}));
  EXPECT_EQ(c->DepthInUIGroup(), 2);
  TakeJournal();
  ui_.CloseUIForm(b);
  // Taking B out of the middle moves C from 2 to 1. A keeps depth 0 and is still covered by C, so
  // it hears nothing.
  EXPECT_EQ(TakeJournal(), (Lines{"B.Close", "C.Depth(10,1)"}));
  Frame();  // B's object goes at the end of the frame
  EXPECT_EQ(ChildNames(ui_.GetUIGroup("Main")->Object()), (Lines{"A", "C"}));

  // A form whose object is destroyed from outside leaves its group.
  engine_.GetScene().Destroy(a->Form());
  // The object goes at the end of the first frame; the second gives the group a chance to notice
  // and close the gap, which moves C from 1 to 0.
  Frame();
  Frame();
  EXPECT_EQ(ui_.GetUIGroup("Main")->UIFormCount(), 1);
  EXPECT_EQ(c->DepthInUIGroup(), 0);
}

TEST_F(UIFormTest, CloseAllClosesEveryLoadedFormWithoutRevealingAnyAndShutdownClosesTheRest) {
  OpenNow("A");
  OpenNow("B", true);
  OpenNow("C", false, "Popup");
  const int loading = Open("D");
  TakeJournal();
  ui_.CloseAllLoadedUIForms();
  // Popup goes before Main, and within Main the top form goes first. B had paused A, yet A gets
  // neither Resume nor Reveal, as it is about to close too.
  EXPECT_EQ(TakeJournal(), (Lines{"C.Close", "B.Close", "A.Close"}));
  EXPECT_TRUE(ui_.GetAllLoadedUIForms().empty());
  EXPECT_TRUE(ui_.IsLoadingUIForm(loading));
  Frame();
  EXPECT_EQ(closed_.size(), 3u);
  EXPECT_EQ(ui_.GetUIGroup("Main")->Object()->transform()->childCount(), 1);  // D arrived
  TakeJournal();

  // A Ref turns false once its object is destroyed, which a bare pointer could not show.
  const eng::Ref<eng::GameObject> root(ui_.Root());
  closed_.clear();
  ui_.Shutdown();
  EXPECT_EQ(TakeJournal(), (Lines{"D.Close(shutdown)"}));
  EXPECT_FALSE(root);
  EXPECT_EQ(ui_.OpenUIForm(FormPath("A"), "Main"), 0);
  Frame();
  // Forms closed by Shutdown get their callback but send no event, even though the event service
  // still ticks.
  EXPECT_TRUE(closed_.empty());
}

}  // namespace

TEST_F(UIFormTest, AClosedInstanceIsReusedWithoutASecondInitAndThePoolIsBounded) {
  RecordingForm* first = OpenNow("A");
  ASSERT_NE(first, nullptr);
  const eng::Ref<RecordingForm> firstRef(first);
  ASSERT_TRUE(ui_.CloseUIForm(first));
  Frame();
  ASSERT_TRUE(firstRef);  // kept, not destroyed
  EXPECT_FALSE(first->gameObject()->activeInHierarchy());
  EXPECT_EQ(ui_.PooledInstanceCount(FormPath("A")), 1);
  EXPECT_EQ(ui_.GetUIGroup("Main")->Object()->transform()->childCount(), 0);

  journal.clear();
  opened_.clear();
  const int serial = Open("A");
  EXPECT_TRUE(opened_.empty());  // the reuse still arrives on a later frame
  Frame();
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_EQ(ui_.GetUIForm(serial), first);
  EXPECT_TRUE(first->gameObject()->activeInHierarchy());
  // No A.Init this time: it runs once for an instance, while the depth and Open are told again on
  // each reuse. State that belongs to one opening must therefore be reset in OnOpen.
  EXPECT_EQ(journal, (Lines{"A.Depth(10,0)", "A.Open"}));
  EXPECT_EQ(ui_.PooledInstanceCount(FormPath("A")), 0);

  // More closed instances than the capacity: the extra ones are destroyed.
  std::vector<int> serials;
  // Multi-instance requests, because plain ones would all join the first and build a single form.
  // The two beyond the capacity must be destroyed when they close.
  for (int i = 0; i < fw::UIComponent::kInstanceCapacity + 2; ++i) serials.push_back(Open("B", false, "Main", true));
  Frame();
  for (int s : serials) EXPECT_TRUE(ui_.CloseUIForm(s));
  Frame();
  EXPECT_EQ(ui_.PooledInstanceCount(FormPath("B")), fw::UIComponent::kInstanceCapacity);
  ui_.ReleasePooledInstances(FormPath("B"));
  EXPECT_EQ(ui_.PooledInstanceCount(FormPath("B")), 0);
}

TEST_F(UIFormTest, ALockedInstanceOutlastsAFullPoolAndItsRelease) {
  // The pool of B is full of closed instances when the locked one closes.
  std::vector<int> serials;
  // One more than the pool holds. They close in this order, so the unlocked ones fill the pool and
  // the last, locked one arrives when it is full; only the lock can save it.
  for (int i = 0; i < fw::UIComponent::kInstanceCapacity + 1; ++i) serials.push_back(Open("B", false, "Main", true));
  Frame();
  fw::UIFormLogic* locked = ui_.GetUIForm(serials.back());
  ASSERT_NE(locked, nullptr);
  ui_.SetUIFormInstanceLocked(*locked, true);
  const eng::Ref<fw::UIFormLogic> ref(locked);
  for (int s : serials) EXPECT_TRUE(ui_.CloseUIForm(s));
  Frame();
  ASSERT_TRUE(ref) << "kept though the pool was full";
  EXPECT_EQ(ui_.PooledInstanceCount(FormPath("B")), fw::UIComponent::kInstanceCapacity + 1);
  // Releases the unlocked instances. The frame after it lets pending destruction happen, or the
  // Ref would look alive whether or not the lock worked.
  ui_.ReleasePooledInstances(FormPath("B"));
  Frame();
  ASSERT_TRUE(ref) << "releasing the pool keeps it";
  EXPECT_EQ(ui_.PooledInstanceCount(FormPath("B")), 1);
  // Unlocked, it is an instance like the others.
  ui_.SetUIFormInstanceLocked(*locked, false);
  ui_.ReleasePooledInstances(FormPath("B"));
  Frame();
  // The same release now destroys it, so the lock alone had kept it. From here the bare pointer
  // must not be used.
  EXPECT_FALSE(ref);
}
