/*
 * Plays scripted taps and drags through a real engine and checks what buttons, sliders, scroll
 * areas and custom handlers make of them. The script feeds the input, the event system turns that
 * input into pointer events, and handlers note what they receive, usually in a list of strings
 * compared in order. Most forms are built from JSON templates, so loading is tested along the way.
 * Other tests call listener events directly, check where layout groups place their children, or
 * load faulty template values and see which defaults remain.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/LayoutGroup.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ScrollRect.h"
#include "engine/Slider.h"
#include "engine/Template.h"
#include "engine/UIEvents.h"

namespace eng {
namespace {

// Writes "<object>.<event>" for every pointer event it gets.
class Recorder : public Behaviour,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
 public:
  // The journal belongs to the fixture and is shared by several recorders, which puts the events
  // of different objects into one order.
  explicit Recorder(std::vector<std::string>* journal) : journal_(journal) {}
  void OnPointerDown(PointerEventData&) override { Note("Down"); }
  void OnPointerUp(PointerEventData&) override { Note("Up"); }
  void OnPointerClick(PointerEventData&) override { Note("Click"); }
  void OnBeginDrag(PointerEventData&) override { Note("BeginDrag"); }
  // Keeps the movement of the latest frame as well, so a test can check its size and unit.
  void OnDrag(PointerEventData& data) override {
    Note("Drag");
    lastDelta = data.delta;
  }
  void OnEndDrag(PointerEventData&) override { Note("EndDrag"); }
  Vector2 lastDelta;

 private:
  // Takes the name of the object it sits on, so one class can tell several objects apart.
  void Note(const char* what) { journal_->push_back(name() + "." + what); }
  std::vector<std::string>* journal_;
};

// An engine with scripted input and the event system registered as the app does.
class UiEventsTest : public ::testing::Test {
 protected:
  // The widget types are registered first because templates refer to them by name. The script runs
  // in the same phase as the input it feeds, with the lower order number, and the event system
  // follows in the update phase, so a frame's input is ready when events are worked out.
  void SetUp() override {
    RegisterWidgets();
    engine.AddService(FramePhase::Input, -1, &script);
    engine.AddService(FramePhase::Input, 0, &input);
    engine.AddService(FramePhase::Update, -10, &events);
  }
  // Malformed JSON throws here and fails the test.
  GameObject* Build(const char* text) { return Instantiate(engine.GetScene(), nlohmann::json::parse(text)); }
  // The path starts below root, with a slash between levels, as in "List/Item". It must exist,
  // because the result is used without a null check.
  GameObject* Find(GameObject* root, const char* path) { return root->transform()->Find(path)->gameObject(); }
  // Ticks until the script has played everything, then once more so that its last input is
  // handled. The guard of 100 frames keeps a script that never finishes from hanging the test.
  void Run() {
    for (int guard = 0; guard < 100 && !script.Done(); ++guard) engine.Tick(1.0f / 60);
    engine.Tick(1.0f / 60);
  }
  // The tests place their pointer in canvas units; the script plays screen pixels.
  Vector2 Px(Vector2 reference) { return engine.GetScreen().ToPixel(reference); }
  // Plays the tap to its end before returning, unlike Drag, which only queues the movement and
  // needs a Run after it.
  void Tap(Vector2 p) {
    const Vector2 at = Px(p);
    script.Tap(at.x, at.y);
    Run();
  }
  void Drag(Vector2 from, Vector2 to, int frames) { script.Drag(Px(from), Px(to), frames); }

  // Members are constructed in this order: the script needs the input, and the event system needs
  // both the engine's scene and the input.
  Engine engine;
  Input input;
  InputScript script{input};
  EventSystem events{engine.GetScene(), input};
  std::vector<std::string> journal;
};

// Reference (540, 960) is the centre of the canvas.
constexpr Vector2 kCentre{540, 960};

// Measured from the centre, Under spans -100..100 across, Over 50..250 and Cover -350..-250. Under
// and Over thus overlap at 50..100. Cover draws nothing itself; its Pane takes the rays, and its
// CanvasGroup decides whether they are taken at all.
constexpr const char* kTwoButtons = R"({"name": "Form", "rect": {}, "components": [{"type": "Canvas"}], "children": [
  {"name": "Under", "rect": {"sizeDelta": [200, 200]}, "components": [{"type": "Image"}, {"type": "Button"}]},
  {"name": "Over", "rect": {"anchoredPosition": [150, 0], "sizeDelta": [200, 200]},
   "components": [{"type": "Image"}, {"type": "Button"}]},
  {"name": "Cover", "rect": {"anchoredPosition": [-300, 0], "sizeDelta": [100, 100]},
   "components": [{"type": "CanvasGroup"}], "children": [{"name": "Pane", "rect": {"sizeDelta": [100, 100]},
     "components": [{"type": "Image"}]}]}]})";

TEST_F(UiEventsTest, ClicksReachOnlyTheTopMostButton) {
  GameObject* form = Build(kTwoButtons);
  // A third button under the blocking cover.
  GameObject* hidden = engine.GetScene().CreateObject("Hidden", form, true);
  // First among the siblings means below all of them, so the cover lies on top of it.
  hidden->transform()->SetSiblingIndex(0);
  hidden->rectTransform()->set_anchoredPosition({-300, 0});
  hidden->AddComponent<Image>();
  hidden->AddComponent<Button>();
  std::vector<std::string> clicks;
  // With a null owner the listeners are tied to no object. The loop variable is captured by value,
  // since each listener has to remember its own button.
  for (GameObject* o : {Find(form, "Under"), Find(form, "Over"), hidden})
    o->GetComponent<Button>()->onClick.AddListener(nullptr, [&clicks, o] { clicks.push_back(o->name()); });

  struct Case {
    Vector2 at;
    std::vector<std::string> clicks;
    const char* why;
  };
  // -50 lies in Under alone, while 80 lies in both buttons and goes to the one drawn later. At
  // -300 the pane stops the ray, though it has no click handler, so Hidden below gets nothing.
  const Case cases[] = {
      {kCentre + Vector2{-50, 0}, {"Under"}, "only the lower button is here"},
      {kCentre + Vector2{80, 0}, {"Over"}, "the overlap belongs to the later sibling"},
      {kCentre + Vector2{-300, 0}, {}, "the cover's pane takes the ray"},
      {kCentre + Vector2{500, 500}, {}, "nothing there"},
  };
  for (const auto& c : cases) {
    clicks.clear();
    Tap(c.at);
    EXPECT_EQ(clicks, c.clicks) << c.why;
  }

  // A cover that lets rays through, then a button that is not interactable.
  Find(form, "Cover")->GetComponent<CanvasGroup>()->blocksRaycasts = false;
  clicks.clear();
  Tap(kCentre + Vector2{-300, 0});
  EXPECT_EQ(clicks, std::vector<std::string>{"Hidden"});
  hidden->GetComponent<Button>()->interactable = false;
  Tap(kCentre + Vector2{-300, 0});
  // The list was not cleared after the previous tap, so a single entry means the second tap did
  // nothing.
  EXPECT_EQ(clicks, std::vector<std::string>{"Hidden"}) << "no second click";
  // At 80 the tap also lies within Under, which ends at 100, and Under gets it once Over is gone.
  Find(form, "Over")->SetActive(false);
  clicks.clear();
  Tap(kCentre + Vector2{80, 0});
  EXPECT_EQ(clicks, std::vector<std::string>{"Under"}) << "an inactive button neither clicks nor covers";
}

TEST_F(UiEventsTest, ListenersBelongToTheirOwners) {
  GameObject* form = Build(kTwoButtons);
  auto* button = Find(form, "Under")->GetComponent<Button>();
  GameObject* formA = engine.GetScene().CreateObject("A");
  GameObject* formB = engine.GetScene().CreateObject("B");
  std::vector<std::string> calls;
  button->onClick.AddListener(formA, [&] { calls.push_back("A1"); });
  button->onClick.AddListener(formB, [&] { calls.push_back("B"); });
  button->onClick.AddListener(formA, [&] { calls.push_back("A2"); });
  // Removes both listeners of A in one call and leaves B, which was added between them.
  button->onClick.RemoveListeners(formA);
  Tap(kCentre);
  EXPECT_EQ(calls, std::vector<std::string>{"B"});

  // During the call: A removes itself and B's listener; C adds one that waits for the next click.
  button->onClick.RemoveAllListeners();
  calls.clear();
  GameObject* formC = engine.GetScene().CreateObject("C");
  button->onClick.AddListener(formA, [&] {
    calls.push_back("A");
    // The listener removes itself while it runs and then still uses its captures, so the event has
    // to keep the function alive until it returns.
    button->onClick.RemoveListeners(formA);
    button->onClick.RemoveListeners(formB);
  });
  button->onClick.AddListener(formB, [&] { calls.push_back("B"); });
  button->onClick.AddListener(formC, [&] {
    calls.push_back("C");
    button->onClick.AddListener(formC, [&] { calls.push_back("C-late"); });
  });
  button->onClick.Invoke();
  // B was removed before its turn and is skipped. The listener added by C is not part of the
  // running call.
  EXPECT_EQ(calls, (std::vector<std::string>{"A", "C"}));
  calls.clear();
  // The tick gives the scene a frame to carry out the destruction before the event is invoked
  // again.
  engine.GetScene().Destroy(formC);
  engine.Tick(1.0f / 60);
  button->onClick.Invoke();
  EXPECT_EQ(calls, std::vector<std::string>{}) << "a destroyed owner's listeners are gone";
  // A and B were removed during the earlier call, and both of C's listeners went with their owner,
  // so nothing is left behind.
  EXPECT_EQ(button->onClick.listenerCount(), 0);

  button->onClick.AddListener(formA, [] { throw std::runtime_error("broken form"); });
  button->onClick.AddListener(formB, [&] { calls.push_back("B"); });
  // The exception must not leave Invoke either, or it would end this test.
  button->onClick.Invoke();
  EXPECT_EQ(calls, std::vector<std::string>{"B"}) << "a throwing listener does not stop the others";
}

TEST_F(UiEventsTest, AHandleTakesBackOnlyItsOwnListener) {
  UIEvent<int> event;
  GameObject* owner = engine.GetScene().CreateObject("Owner");
  std::vector<std::string> calls;
  // The handle names one listener, where an owner can have several. Here one owner has two, and
  // only the second is to go.
  const ListenerHandle first = event.AddListener(owner, [&](int) { calls.push_back("first"); });
  const ListenerHandle second = event.AddListener(owner, [&](int) { calls.push_back("second"); });
  // A listener without an owner can be taken back through its handle.
  const ListenerHandle nobodys = event.AddListener(nullptr, [&](int) { calls.push_back("nobody's"); });
  EXPECT_FALSE(event.AddListener(owner, nullptr)) << "nothing added, no handle";
  ASSERT_TRUE(first && second && nobodys);
  EXPECT_NE(first, second);

  EXPECT_TRUE(event.RemoveListener(second));
  EXPECT_TRUE(event.RemoveListener(nobodys));
  EXPECT_FALSE(event.RemoveListener(second)) << "a handle takes back once";
  // An empty handle matches nothing, not even in an event that has listeners.
  EXPECT_FALSE(event.RemoveListener({}));
  UIEvent<int> other;
  other.AddListener(owner, [&](int) { calls.push_back("other"); });
  // Both listeners are the first of their event and have the same owner, so handles that merely
  // counted within one event would be confused here.
  EXPECT_FALSE(other.RemoveListener(first)) << "another event's handle";
  event.Invoke(1);
  EXPECT_EQ(calls, std::vector<std::string>{"first"});

  // A listener may take itself back while the event runs.
  calls.clear();
  // Declared before the listener because the listener captures it by reference; it is filled in
  // before the first Invoke can read it.
  ListenerHandle once;
  once = event.AddListener(owner, [&](int) {
    calls.push_back("once");
    event.RemoveListener(once);
  });
  event.Invoke(2);
  event.Invoke(3);
  // The first Invoke calls both, the second only the listener that stayed.
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "once", "first"}));
}

TEST_F(UiEventsTest, PointerEventsGoToTheNearestHandlerInOrder) {
  GameObject* form = Build(R"({"name": "Form", "rect": {}, "components": [{"type": "Canvas"}], "children": [
    {"name": "Left", "rect": {"anchoredPosition": [-200, 0], "sizeDelta": [200, 200]},
     "children": [{"name": "Icon", "rect": {"sizeDelta": [100, 100]}, "components": [{"type": "Image"}]}]},
    {"name": "Right", "rect": {"anchoredPosition": [200, 0], "sizeDelta": [200, 200]}, "components": [{"type": "Image"}]}]})");
  GameObject* left = Find(form, "Left");
  // Left has no image of its own. Its Icon takes the ray, and the event climbs from there to the
  // nearest parent that handles it.
  left->AddComponent<Recorder>(&journal);
  auto* right = Find(form, "Right")->AddComponent<Recorder>(&journal);
  using Journal = std::vector<std::string>;

  Tap(kCentre + Vector2{-200, 0});
  EXPECT_EQ(journal, (Journal{"Left.Down", "Left.Up", "Left.Click"})) << "the icon's parent handles it";

  journal.clear();
  // 400 units over 4 frames, from the icon on Left to the middle of Right.
  Drag(kCentre + Vector2{-200, 0}, kCentre + Vector2{200, 0}, 4);
  Run();
  // The drag begins once, before the first of the four moves, and on release up comes before the
  // end of the drag. Right records nothing, although the pointer is let go above it.
  EXPECT_EQ(journal, (Journal{"Left.Down", "Left.BeginDrag", "Left.Drag", "Left.Drag", "Left.Drag", "Left.Drag",
                              "Left.Up", "Left.EndDrag"}))
      << "up goes to the pressed object and no click on another one";
  // 400 / 4 = 100 per frame, in canvas units although the script plays screen pixels.
  EXPECT_EQ(left->GetComponent<Recorder>()->lastDelta, (Vector2{100, 0}));

  journal.clear();
  // Only 5 units, which still counts as a tap and ends in a click.
  Drag(kCentre + Vector2{-200, 0}, kCentre + Vector2{-195, 0}, 1);
  Run();
  EXPECT_EQ(journal, (Journal{"Left.Down", "Left.Up", "Left.Click"})) << "a move under the threshold is no drag";

  journal.clear();
  // The object stays active and its image still takes the ray; only the handler is switched off.
  right->set_enabled(false);
  Tap(kCentre + Vector2{200, 0});
  EXPECT_EQ(journal, Journal{}) << "a disabled handler";
}

TEST_F(UiEventsTest, ADragTakenByAParentEndsTheChildsPress) {
  GameObject* form = Build(R"({"name": "Form", "rect": {}, "components": [{"type": "Canvas"}], "children": [
    {"name": "List", "rect": {"sizeDelta": [600, 600]}, "components": [{"type": "Image"}],
     "children": [{"name": "Item", "rect": {"sizeDelta": [200, 200]}, "components": [{"type": "Image"}]}]}]})");
  // The list only drags; the item only presses.
  struct Dragger : Behaviour, IDragHandler {
    explicit Dragger(std::vector<std::string>* j) : journal(j) {}
    // No handler for the beginning or the end of a drag: moves alone are enough to take the drag.
    void OnDrag(PointerEventData&) override { journal->push_back("List.Drag"); }
    std::vector<std::string>* journal;
  };
  struct Presser : Behaviour, IPointerDownHandler, IPointerUpHandler, IPointerClickHandler {
    explicit Presser(std::vector<std::string>* j) : journal(j) {}
    // The item has no drag handler, so a drag that starts on it looks for one further up and finds
    // the list.
    void OnPointerDown(PointerEventData&) override { journal->push_back("Item.Down"); }
    void OnPointerUp(PointerEventData&) override { journal->push_back("Item.Up"); }
    void OnPointerClick(PointerEventData&) override { journal->push_back("Item.Click"); }
    std::vector<std::string>* journal;
  };
  Find(form, "List")->AddComponent<Dragger>(&journal);
  Find(form, "List/Item")->AddComponent<Presser>(&journal);
  // 40 units in two frames, each of which reaches the list as a drag.
  Drag(kCentre, kCentre + Vector2{0, 40}, 2);
  Run();
  // The item gets its up when the list takes over, before the first move. The later release brings
  // it neither a second up nor a click.
  EXPECT_EQ(journal, (std::vector<std::string>{"Item.Down", "Item.Up", "List.Drag", "List.Drag"}));
}

TEST_F(UiEventsTest, SlidersFollowThePointerAlongTheirRect) {
  // 400 wide, centred: reference x 340 is the minimum, 740 the maximum.
  GameObject* form = Build(R"({"name": "Form", "rect": {}, "components": [{"type": "Canvas"}], "children": [
    {"name": "Volume", "rect": {"sizeDelta": [400, 40]}, "components": [{"type": "Image"},
      {"type": "Slider", "minValue": 0, "maxValue": 10, "value": 2, "fillRect": "Volume/Fill"}],
     "children": [{"name": "Fill", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]}}]}]})");
  // The slider covers 0..10 over 400 units, so 40 units of pointer movement make a step of 1.
  auto* slider = Find(form, "Volume")->GetComponent<Slider>();
  ASSERT_NE(slider, nullptr);
  EXPECT_FLOAT_EQ(slider->value(), 2);
  // The fill is stretched by its right anchor: 2 of 10 is 0.2 of the width.
  EXPECT_FLOAT_EQ(slider->fillRect->anchorMax().x, 0.2f) << "the fill follows the loaded value";
  std::vector<float> changes;
  slider->onValueChanged.AddListener(nullptr, [&](float v) { changes.push_back(v); });

  struct Case {
    bool whole;
    float fromX, toX;
    float value;
  };
  // The value follows from the final position alone: (437 - 340) / 40 = 2.425 and (560 - 340) / 40
  // = 5.5. Whole numbers round that result.
  const Case cases[] = {
      {false, 340, 540, 5},                            // press at the minimum, drag to the middle
      {false, 540, 1000, 10},                          // past the end clamps
      {false, 700, 437, 2.425f}, {true, 700, 437, 2},  // 2.425 rounds down
      {true, 540, 560, 6},                             // 5.5 rounds up
  };
  for (const auto& c : cases) {
    slider->set_wholeNumbers(c.whole);
    Drag({c.fromX, 960}, {c.toX, 960}, 3);
    Run();
    EXPECT_NEAR(slider->value(), c.value, 1e-3f) << c.fromX << " -> " << c.toX;
    // The last notification has to carry the same value that the slider ends with, rounding
    // included.
    EXPECT_NEAR(changes.back(), c.value, 1e-3f);
  }
  // The last case left the value at 6, and 6 of 10 is 0.6.
  EXPECT_NEAR(slider->fillRect->anchorMax().x, 0.6f, 1e-5f);

  changes.clear();
  // The bounds come in reverse and are sorted to 10..20. The old value of 6 lies below them and
  // moves up to 10.
  slider->SetRange(20, 10);
  EXPECT_FLOAT_EQ(slider->minValue(), 10);
  EXPECT_FLOAT_EQ(slider->value(), 10) << "clamped into the new range";
  slider->set_value(10);
  slider->SetValueWithoutNotify(15);
  // After the clamp the value is already 10, so SetRange and set_value together may give one
  // notification, and the silent change to 15 none.
  EXPECT_EQ(changes, std::vector<float>{10}) << "only a change notifies, and only through set_value";
}

TEST_F(UiEventsTest, ScrollRectsKeepTheContentInsideTheirBounds) {
  // A 400 x 400 viewport over a 400 x 1000 list hung from its top edge: 600 units of scroll.
  GameObject* form = Build(R"({"name": "Form", "rect": {}, "components": [{"type": "Canvas"}], "children": [
    {"name": "View", "rect": {"sizeDelta": [400, 400]},
     "components": [{"type": "Image"}, {"type": "ScrollRect", "content": "View/List", "horizontal": false}],
     "children": [{"name": "List", "rect": {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
       "sizeDelta": [400, 1000]}}]}]})");
  auto* scroll = Find(form, "View")->GetComponent<ScrollRect>();
  RectTransform* list = Find(form, "View/List")->rectTransform();
  ASSERT_NE(scroll, nullptr);
  // The path in the template has to be resolved to the list itself, or the drags below would move
  // nothing.
  ASSERT_EQ(scroll->content.Get(), list);
  EXPECT_FLOAT_EQ(scroll->normalizedPosition().y, 1) << "the top is shown";

  struct Case {
    Vector2 drag;
    Vector2 anchored;
    const char* why;
  };
  // Upward movement is positive and raises the list to show its lower part. The 1000 - 400 = 600
  // units of overhang are the limit, so a drag of 1000 stops at 600.
  const Case cases[] = {
      {{0, 300}, {0, 300}, "follows the pointer"},
      {{0, 1000}, {0, 600}, "stops at the bottom edge"},
      {{0, -200}, {0, 0}, "stops at the top edge"},
      {{150, 100}, {0, 100}, "the horizontal part is ignored"},
  };
  for (const auto& c : cases) {
    // Each case starts from the top, so no result depends on the one before.
    list->set_anchoredPosition({0, 0});
    Drag(kCentre, kCentre + c.drag, 4);
    Run();
    EXPECT_EQ(list->anchoredPosition(), c.anchored) << c.why;
  }

  // 1 is the top and 0 the bottom, so 0 puts the list at the full 600 and 0.5 at 300.
  scroll->set_normalizedPosition({0, 0});
  EXPECT_EQ(list->anchoredPosition(), (Vector2{0, 600})) << "the bottom shown";
  scroll->set_normalizedPosition({0, 0.5f});
  EXPECT_EQ(list->anchoredPosition(), (Vector2{0, 300}));
  EXPECT_FLOAT_EQ(scroll->normalizedPosition().y, 0.5f);

  list->set_sizeDelta({400, 200});
  // The size changed without a drag. The position is corrected during a frame, from the 300 set
  // above back to 0.
  engine.Tick(1.0f / 60);
  EXPECT_EQ(list->anchoredPosition(), (Vector2{0, 0})) << "content shorter than the view sits at its top";
  EXPECT_FLOAT_EQ(scroll->normalizedPosition().y, 0) << "no room to scroll";
}

TEST_F(UiEventsTest, LayoutGroupsPlaceTheActiveChildren) {
  // A 400 x 300 group with children of 100 x 50, 60 x 80 and 40 x 40, and an inactive one left alone.
  // Expected rects run from the group's upper-left corner, right and down.
  struct Case {
    // The component's JSON, inserted into the same form for each case.
    const char* group;
    std::vector<Rect> placed;
  };
  // Padding is given as left, right, top, bottom. In the first case B starts at 10 + 100 + 5 =
  // 115. In the centred one the row is 220 wide, so it starts at (400 - 220) / 2 = 90. In the
  // lower right one the column is 180 high and ends 10 above the bottom, hence 300 - 10 - 180 =
  // 110. Grids give every child the cell size; with two columns the third child goes to the second
  // row at 50 + 20 = 70.
  const Case cases[] = {
      {R"({"type": "HorizontalLayoutGroup", "padding": [10, 0, 20, 0], "spacing": 5})",
       {{10, 20, 100, 50}, {115, 20, 60, 80}, {180, 20, 40, 40}}},
      {R"({"type": "HorizontalLayoutGroup", "spacing": 10, "childAlignment": "MiddleCenter"})",
       {{90, 125, 100, 50}, {200, 110, 60, 80}, {270, 130, 40, 40}}},
      {R"({"type": "VerticalLayoutGroup", "padding": [0, 10, 0, 10], "spacing": 5, "childAlignment": "LowerRight"})",
       {{290, 110, 100, 50}, {330, 165, 60, 80}, {350, 250, 40, 40}}},
      {R"({"type": "GridLayoutGroup", "padding": [5, 5, 5, 5], "cellSize": [100, 50], "spacing": [10, 10]})",
       {{5, 5, 100, 50}, {115, 5, 100, 50}, {225, 5, 100, 50}}},
      {R"({"type": "GridLayoutGroup", "cellSize": [100, 50], "spacing": [10, 20], "constraint": "FixedColumnCount",
           "constraintCount": 2, "childAlignment": "UpperCenter"})",
       {{95, 0, 100, 50}, {205, 0, 100, 50}, {95, 70, 100, 50}}},
  };
  for (const auto& c : cases) {
    // B's pivot is in its corner, so a group that placed pivots instead of edges would put it
    // wrong. Off stands between B and C, where a slot reserved for it would show as a gap.
    const std::string text =
        std::string(R"({"name": "Form", "rect": {}, "components": [{"type": "Canvas"}], "children": [
      {"name": "Group", "rect": {"sizeDelta": [400, 300]}, "components": [)") +
        c.group + R"(], "children": [
        {"name": "A", "rect": {"sizeDelta": [100, 50]}},
        {"name": "B", "rect": {"sizeDelta": [60, 80], "pivot": [0, 0]}},
        {"name": "Off", "active": false, "rect": {"anchoredPosition": [7, 7], "sizeDelta": [30, 30]}},
        {"name": "C", "rect": {"sizeDelta": [40, 40]}}]}]})";
    GameObject* form = Build(text.c_str());
    // The groups place their children during a frame, so positions read before this tick would be
    // those of the template.
    engine.Tick(1.0f / 60);
    const Rect group = Find(form, "Group")->rectTransform()->rect();
    std::vector<Rect> placed;
    for (const char* path : {"Group/A", "Group/B", "Group/C"}) {
      const RectTransform* rt = Find(form, path)->rectTransform();
      const Rect r = rt->rect();
      // The local position is that of the pivot, and the rect is measured from the pivot, so their
      // sum is the lower left corner in the group's space.
      const Vector2 lowerLeft = rt->localPosition().xy() + r.min();
      // Turns the upward y axis round. With the group spanning -200..200 by -150..150, a lower
      // left corner at (-190, 80) and a size of 100 x 50 give x = -190 + 200 = 10 and y = 150 -
      // (80 + 50) = 20.
      placed.push_back({lowerLeft.x - group.x, group.yMax() - (lowerLeft.y + r.height), r.width, r.height});
    }
    EXPECT_EQ(placed, c.placed) << c.group;
    EXPECT_EQ(Find(form, "Group/Off")->rectTransform()->anchoredPosition(), (Vector2{7, 7})) << c.group;
    // Removed at once, so that the next case does not run beside this form.
    engine.GetScene().DestroyImmediate(form);
  }
}

TEST_F(UiEventsTest, BadTemplateValuesAreLoggedAndKeepTheirDefaults) {
  int warnings = 0;
  // The comparison counts as 1 for a warning and 0 for other levels.
  const int token = log::AddListener([&](LogLevel level, std::string_view) { warnings += level == LogLevel::Warning; });
  GameObject* form = Build(R"({"name": "Form", "rect": {}, "components": [{"type": "Canvas"}], "children": [
    {"name": "S", "rect": {}, "components": [{"type": "Slider", "direction": "Sideways", "minValue": 5, "maxValue": 1,
      "value": 9}]},
    {"name": "G", "rect": {}, "components": [{"type": "GridLayoutGroup", "padding": [1, 2], "childAlignment": "Nowhere",
      "constraint": "Diagonal"}]}]})");
  // The listener refers to a local variable, so it has to go before the test returns.
  log::RemoveListener(token);
  // One each for the slider's direction and for the grid's padding, alignment and constraint. The
  // reversed range and the value outside it are put right without a warning.
  EXPECT_EQ(warnings, 4);
  auto* slider = Find(form, "S")->GetComponent<Slider>();
  EXPECT_EQ(slider->direction, Slider::Direction::LeftToRight);
  // 5 and 1 are swapped to 1..5, and the value of 9 comes down to 5.
  EXPECT_FLOAT_EQ(slider->minValue(), 1) << "a backwards range is turned round";
  EXPECT_FLOAT_EQ(slider->value(), 5) << "and the value clamped into it";
  auto* grid = Find(form, "G")->GetComponent<GridLayoutGroup>();
  // Padding with two numbers instead of four is dropped as a whole; otherwise left would be 1.
  EXPECT_EQ(grid->padding.left, 0);
  EXPECT_EQ(grid->childAlignment, ChildAlignment::UpperLeft);
  EXPECT_EQ(grid->constraint, GridLayoutGroup::Constraint::Flexible);
}

}  // namespace
}  // namespace eng
