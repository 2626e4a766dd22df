// The game's form base, the shared screen dim, forms by form id and the loading screen, over the real
// framework and a small content folder of our own.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Canvas.h"
#include "engine/ClassRegistry.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Format.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/TweenManager.h"
#include "framework/BaseComponent.h"
#include "framework/DataTableComponent.h"
#include "framework/Framework.h"
#include "framework/LocalizationComponent.h"
#include "framework/SceneComponent.h"
#include "framework/ServiceOrder.h"
#include "framework/UIComponent.h"
#include "game/data/DRUIForm.h"
#include "game/shell/GameEntry.h"
#include "game/ui_base/AssetUtility.h"
#include "game/ui_base/LoadingForm.h"
#include "game/ui_base/SceneExtension.h"
#include "game/ui_base/ScreenDim.h"
#include "game/ui_base/UIExtension.h"
#include "game/ui_base/UIFormLoadCover.h"
#include "game/ui_base/VGuiForm.h"

namespace ashgrave {
namespace {

namespace fs = std::filesystem;

// A pop-up that counts its finished openings.
class TestPopupForm : public VGuiForm {
 public:
  // Tells a finished opening from a replayed animation, which must not count.
  int openFinished = 0;
  int loadsCompleted = 0;
  UIAnimationTypes AnimationType() const override { return UIAnimationTypes::PopupAndFade; }
  using VGuiForm::AddLoadAssetsOrder;

 protected:
  void OnOpenFinished() override { ++openFinished; }
  // Counts first, then passes the call on, so the base class still does its own work on
  // completion.
  void OnLoadResourcesCompleted() override {
    ++loadsCompleted;
    VGuiForm::OnLoadResourcesCompleted();
  }
};

// A form that loads its assets in two stages.
class TestStagedForm : public TestPopupForm {
 public:
  // Without an opening animation the staged test depends on loading alone.
  UIAnimationTypes AnimationType() const override { return UIAnimationTypes::None; }

 protected:
  void OnInit(void* userData) override {
    AddLoadAssetsOrder("first", [] { return UIFormResLoader::AssetOrders{{"Assets/GameMain/Data/one.txt", {}}}; });
    // Stages are known by name, and "first" is taken, so this one must be ignored. No such file is
    // written, which lets the test tell whether the stage was added.
    AddLoadAssetsOrder("first", [] { return UIFormResLoader::AssetOrders{{"Assets/GameMain/Data/never.txt", {}}}; });
    AddLoadAssetsOrder("second", [] { return UIFormResLoader::AssetOrders{{"Assets/GameMain/Data/two.txt", {}}}; });
    TestPopupForm::OnInit(userData);
  }
};

// Templates name their components by these strings, so the second argument of FormTemplate must
// match one of them exactly.
ENG_REGISTER_CLASS(eng::Component, "AshgraveTest.PopupForm", TestPopupForm);
ENG_REGISTER_CLASS(eng::Component, "AshgraveTest.StagedForm", TestStagedForm);

// Serves as a member initializer, so the folder exists before the constructor body writes into it.
// mkdtemp fills in the X characters of the string in place.
fs::path MakeTempDir() {
  std::string pattern = (fs::temp_directory_path() / "ashgrave-forms-XXXXXX").string();
  return mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
}

std::string FormTemplate(const std::string& name, const std::string& logic) {
  // Doubled braces stand for literal ones; {0} is the form's name and {1} its component type.
  // Title holds a complete bracketed key, while Plain lacks the closing bracket and must stay as
  // it is. Cover starts inactive, so seeing it active later means that the form switched it on.
  return eng::Format(R"({{"name": "{0}", "rect": {{}},
    "components": [{{"type": "{1}"}}, {{"type": "CanvasGroup"}}],
    "children": [
      {{"name": "Popup", "rect": {{}}, "children": [
        {{"name": "Title", "rect": {{}}, "components": [{{"type": "Label", "text": "[Common.Continue]"}}]}},
        {{"name": "Plain", "rect": {{}}, "components": [{{"type": "Label", "text": "[not a key"}}]}}]}},
      {{"name": "Cover", "active": false, "rect": {{}}, "components": [{{"type": "Ashgrave.UIFormLoadCover"}}]}}]}})",
                     name, logic);
}

// The component sits on the root, while the picture and its canvas group sit on the child Model.
// The visible part can thus be switched off without deactivating the component.
constexpr const char* kScreenDim = R"({"name": "ScreenDim", "rect": {},
  "components": [{"type": "Ashgrave.ScreenDim", "canvasGroup": "Model", "model": "Model"}],
  "children": [{"name": "Model", "active": false, "rect": {},
                "components": [{"type": "CanvasGroup"}, {"type": "Image", "color": "#000000B0"}]}]})";

// The names given to the component are child paths. Fill is anchored and pivoted at its left edge,
// so a smaller width shortens the bar from the right.
constexpr const char* kLoadingForm = R"({"name": "LoadingForm", "rect": {},
  "components": [{"type": "Ashgrave.LoadingForm", "progressFill": "Bar/Fill", "progress": "Text",
                  "companyInfo": "Company", "titleCn": "TitleCn", "titleUs": "TitleUs"}],
  "children": [
    {"name": "Bar", "rect": {"sizeDelta": [800, 40]}, "children": [
      {"name": "Fill", "rect": {"anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5], "sizeDelta": [800, 40]},
       "components": [{"type": "Image"}]}]},
    {"name": "Text", "rect": {}, "components": [{"type": "Label"}]},
    {"name": "Company", "rect": {}},
    {"name": "TitleCn", "rect": {}},
    {"name": "TitleUs", "rect": {}}]})";

class FormBaseTest : public ::testing::Test {
 protected:
  FormBaseTest() {
    // The templates use Label, Image and CanvasGroup, which must be registered before a form is
    // made from them.
    eng::RegisterWidgets();
    Put("Assets/GameMain/UI/UIForms/PopA.prefab", FormTemplate("PopA", "AshgraveTest.PopupForm"));
    Put("Assets/GameMain/UI/UIForms/PopB.prefab", FormTemplate("PopB", "AshgraveTest.PopupForm"));
    Put("Assets/GameMain/UI/UIForms/TopForm.prefab", FormTemplate("TopForm", "AshgraveTest.PopupForm"));
    Put("Assets/GameMain/UI/UIForms/Staged.prefab", FormTemplate("Staged", "AshgraveTest.StagedForm"));
    Put("Assets/GameMain/UI/UIForms/LoadingForm.prefab", kLoadingForm);
    Put("Assets/GameMain/Templates/ScreenDim.prefab", kScreenDim);
    Put("Assets/GameMain/Data/one.txt", "1");
    Put("Assets/GameMain/Data/two.txt", "2");

    fw::FrameworkOptions options;
    options.dataDir = dir_ / "data";
    options.contentDir = dir_;
    framework_ = std::make_unique<fw::Framework>(engine_, options);
    // The fixture owns the tween manager and adds it to the engine by hand, so the destructor has
    // to take it out again.
    engine_.AddService(eng::FramePhase::Services, fw::ServiceOrder::Tween, &tweens_);
    GameEntry::Start(engine_, *framework_);
    // The replacement for the bracketed key in the Title label; it has to be in the dictionary
    // before a form opens.
    framework_->Localization().AddRawString("Common.Continue", "Continue");

    // The table is created by name and comes back as a general type, so the cast holds only while
    // that name stands for DRUIForm rows.
    auto* table = static_cast<fw::DataTable<DRUIForm>*>(framework_->DataTable().CreateDataTable("DRUIForm"));
    // Columns are separated by tabs and include the form id, the template name and the group: 1010
    // opens TopForm in the group Top. The EnumUIForm values used by the tests must match these
    // ids.
    for (const char* row :
         {"\t1002\t\tPopA\tPopup\tfalse\tfalse\ttrue", "\t1005\t\tPopB\tPopup\tfalse\tfalse\ttrue",
          "\t1010\t\tTopForm\tTop\tfalse\tfalse\ttrue", "\t1013\t\tStaged\tPopup\tfalse\tfalse\tfalse"})
      EXPECT_TRUE(table->AddDataRow(row)) << row;
  }
  ~FormBaseTest() override {
    // The reverse of the setup: GameEntry lets go before the framework is destroyed. The tween
    // manager leaves the engine last, because as a later member it is destroyed before the engine,
    // which must not keep a pointer to it.
    GameEntry::Shutdown();
    framework_.reset();
    engine_.RemoveService(&tweens_);
    fs::remove_all(dir_);
  }

  void Put(const std::string& path, const std::string& text) {
    fs::create_directories((dir_ / path).parent_path());
    std::ofstream(dir_ / path, std::ios::binary) << text;
  }
  void Frames(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) {
      clock_.AdvanceSeconds(dt);
      engine_.Tick(dt);
    }
  }
  // Adding 0.5 rounds to the nearest whole frame: 0.3 s gives 18 frames even if the product falls
  // slightly below 18.
  void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
  // Opens by form id and lets the template arrive.
  TestPopupForm* Open(EnumUIForm id) {
    // No value means that the form was refused, and the caller then gets null.
    const std::optional<int> serial = UIExtension::OpenUIForm(id);
    EXPECT_TRUE(serial.has_value());
    // Kept short on purpose of the callers: tests that look at an opening animation expect it to
    // be still running when they get the form.
    Frames(2);
    return serial ? UIExtension::GetUIFormBySerialId<TestPopupForm>(*serial) : nullptr;
  }
  // The fade is read from the form's root and the growth from its Popup child, so the two are
  // checked on different objects.
  static float Alpha(const fw::UIFormLogic& form) { return form.gameObject()->GetComponent<eng::CanvasGroup>()->alpha; }
  static float PopupScale(const fw::UIFormLogic& form) { return form.transform()->Find("Popup")->localScale().x; }

  fs::path dir_ = MakeTempDir();
  eng::ManualClock clock_{0};
  eng::Engine engine_{&clock_};
  eng::TweenManager tweens_;
  std::unique_ptr<fw::Framework> framework_;
};

TEST_F(FormBaseTest, APopupFadesAndGrowsInOnUnscaledTimeAndFinishesOnce) {
  framework_->Base().PauseGame();  // the animation does not care
  TestPopupForm* form = Open(EnumUIForm::SettingForm);
  ASSERT_NE(form, nullptr);
  // Only the two frames of Open have passed, so both values must still be on their way.
  EXPECT_LT(Alpha(*form), 1);
  EXPECT_LT(PopupScale(*form), 1);
  EXPECT_EQ(form->openFinished, 0);
  // These 18 frames run while the game is paused; an animation on scaled time would not get any
  // further.
  Seconds(0.3f);
  EXPECT_FLOAT_EQ(Alpha(*form), 1);
  EXPECT_FLOAT_EQ(PopupScale(*form), 1);
  EXPECT_EQ(form->openFinished, 1);
  // The form fills its group.
  const eng::RectTransform* rect = form->gameObject()->rectTransform();
  // Anchors at (0, 0) and (1, 1) tie the form to all four edges of its parent.
  EXPECT_EQ(rect->anchorMin(), (eng::Vector2{0, 0}));
  EXPECT_EQ(rect->anchorMax(), (eng::Vector2{1, 1}));
  // The dictionary text replaced the bracketed key, and nothing else.
  EXPECT_EQ(form->transform()->Find("Popup/Title")->gameObject()->GetComponent<eng::Label>()->text(), "Continue");
  EXPECT_EQ(form->transform()->Find("Popup/Plain")->gameObject()->GetComponent<eng::Label>()->text(), "[not a key");
}

TEST_F(FormBaseTest, APopupClosedWhileOpeningSkipsItsFinishAndClosesAfterItsAnimation) {
  TestPopupForm* form = Open(EnumUIForm::SettingForm);
  ASSERT_NE(form, nullptr);
  // Five frames in all with those of Open, too few for the opening to finish.
  Frames(3);
  form->Close();
  EXPECT_TRUE(UIExtension::HasUIForm(EnumUIForm::SettingForm));  // still animating out
  // The closing animation must last longer than these 6 frames and be over after 18 more.
  Seconds(0.1f);
  EXPECT_TRUE(UIExtension::HasUIForm(EnumUIForm::SettingForm));
  Seconds(0.3f);
  EXPECT_FALSE(UIExtension::HasUIForm(EnumUIForm::SettingForm));
  // Reading the counter after the close relies on the closed instance being kept for reuse, not
  // destroyed.
  EXPECT_EQ(form->openFinished, 0);
}

TEST_F(FormBaseTest, ARevealedFormReplaysItsAnimationWithoutFinishingAgain) {
  TestPopupForm* lower = Open(EnumUIForm::SettingForm);
  Seconds(0.3f);
  TestPopupForm* upper = Open(EnumUIForm::GameEndForm);
  ASSERT_NE(lower, nullptr);
  ASSERT_NE(upper, nullptr);
  Seconds(0.3f);
  // Skips the closing animation, so the lower form is uncovered by the next frame.
  upper->ImmediatelyClose();
  Frames(1);
  EXPECT_LT(Alpha(*lower), 1);  // replaying
  Seconds(0.3f);
  EXPECT_FLOAT_EQ(Alpha(*lower), 1);
  // Still one: the replay ends at full alpha but does not report a finished opening again.
  EXPECT_EQ(lower->openFinished, 1);
}

TEST_F(FormBaseTest, TheDimSitsBelowTheTopMostFormThatWantsItAndFadesWithTheLast) {
  TestPopupForm* a = Open(EnumUIForm::SettingForm);
  TestPopupForm* b = Open(EnumUIForm::GameEndForm);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  ScreenDim* dim = UIExtension::GetScreenDim();
  ASSERT_NE(dim, nullptr);
  ASSERT_TRUE(dim->model);
  EXPECT_TRUE(dim->Active());
  // The order among siblings decides what covers what. Here it must be a, then the dim, then b,
  // with nothing between the dim and b.
  EXPECT_EQ(dim->transform()->parent(), b->transform()->parent());
  EXPECT_EQ(dim->transform()->GetSiblingIndex() + 1, b->transform()->GetSiblingIndex());
  EXPECT_LT(a->transform()->GetSiblingIndex(), dim->transform()->GetSiblingIndex());
  Seconds(0.3f);
  EXPECT_FLOAT_EQ(dim->canvasGroup->alpha, 1);

  // A form of a higher group takes the dim even when it asked first... here it asks last.
  TestPopupForm* top = Open(EnumUIForm::DialogForm);
  ASSERT_NE(top, nullptr);
  // The dim does not just change its index: it moves to the parent of the higher group's forms,
  // and returns when that form is gone.
  EXPECT_EQ(dim->transform()->parent(), top->transform()->parent());
  EXPECT_EQ(dim->transform()->GetSiblingIndex() + 1, top->transform()->GetSiblingIndex());
  top->ImmediatelyClose();
  Frames(1);
  EXPECT_EQ(dim->transform()->parent(), b->transform()->parent());
  EXPECT_EQ(dim->transform()->GetSiblingIndex() + 1, b->transform()->GetSiblingIndex());

  // Closing the upper pop-up moves the dim below the other without fading.
  b->Close();
  Frames(1);
  // One frame after Close, while b still animates out, the dim has already moved. A form gives up
  // its claim when its closing begins, not when it has gone.
  EXPECT_EQ(dim->transform()->GetSiblingIndex() + 1, a->transform()->GetSiblingIndex());
  EXPECT_FLOAT_EQ(dim->canvasGroup->alpha, 1);
  // Waits through the rest of b's closing; its end must not hide the dim that a still needs.
  Seconds(0.4f);
  EXPECT_TRUE(dim->model->activeSelf());

  // The last one fades it out, then hides it.
  a->Close();
  // Six frames into the fade the alpha lies strictly between its ends, which an abrupt switch
  // would not show.
  Seconds(0.1f);
  EXPECT_GT(dim->canvasGroup->alpha, 0);
  EXPECT_LT(dim->canvasGroup->alpha, 1);
  Seconds(0.3f);
  EXPECT_FALSE(dim->Active());
  EXPECT_FALSE(dim->model->activeSelf());
  EXPECT_TRUE(dim->NeedShowUIForms().empty());
}

TEST_F(FormBaseTest, FormsByIdFollowTheFormTable) {
  eng::LogCapture log;
  // An id without a table row yields no serial id and a warning.
  EXPECT_FALSE(UIExtension::OpenUIForm(9999).has_value());
  EXPECT_TRUE(log.Has(eng::LogLevel::Warning, "Can not load UI form '9999' from data table."));
  // A single-instance form asked for twice in one frame opens once.
  EXPECT_TRUE(UIExtension::OpenUIForm(EnumUIForm::SettingForm).has_value());
  // The first request is still loading at this point, so the check for a single instance has to
  // count forms on their way as well as open ones.
  EXPECT_FALSE(UIExtension::OpenUIForm(EnumUIForm::SettingForm).has_value());
  Frames(2);
  EXPECT_EQ(framework_->UI().GetUIForms(AssetUtility::GetUIFormAsset("PopA")).size(), 1u);
  EXPECT_TRUE(UIExtension::HasUIForm(EnumUIForm::SettingForm, "Popup"));
  // A wrong group and an unknown one both give false, although the form itself is open.
  EXPECT_FALSE(UIExtension::HasUIForm(EnumUIForm::SettingForm, "Top"));
  EXPECT_FALSE(UIExtension::HasUIForm(EnumUIForm::SettingForm, "NoSuchGroup"));
  UIExtension::CloseUIForm(EnumUIForm::SettingForm);
  // One frame is enough after closing by id, whereas Close on the form plays its animation first.
  Frames(1);
  EXPECT_FALSE(UIExtension::HasUIForm(EnumUIForm::SettingForm));
}

TEST_F(FormBaseTest, StagedAssetsLoadBehindTheCoverAndStayLoadedAcrossOpenings) {
  TestPopupForm* form = Open(EnumUIForm::ItemInfoForm);
  ASSERT_NE(form, nullptr);
  // The argument includes inactive objects, so the cover is found whether or not it is showing.
  UIFormLoadCover* cover = form->gameObject()->GetComponentInChildren<UIFormLoadCover>(true);
  ASSERT_NE(cover, nullptr);
  EXPECT_TRUE(cover->gameObject()->activeSelf());
  EXPECT_FALSE(form->AssetsLoaded());
  // Ten frames leave room for both stages, one after the other.
  Frames(10);
  EXPECT_TRUE(form->AssetsLoaded());
  EXPECT_FALSE(cover->gameObject()->activeSelf());
  EXPECT_EQ(form->loadsCompleted, 1);
  // This file belongs to the second stage, so it also shows that loading went on after the first.
  ASSERT_NE(form->GetAsset("Assets/GameMain/Data/two.txt"), nullptr);
  EXPECT_EQ(form->GetAsset("Assets/GameMain/Data/one.txt")->Text(), "1");
  {
    eng::LogCapture log;
    EXPECT_EQ(form->GetAsset("Assets/GameMain/Data/never.txt"), nullptr);  // the repeated stage was not added
    EXPECT_TRUE(log.Has(eng::LogLevel::Error, "未找到资源：Assets/GameMain/Data/never.txt"));
  }

  // The reused instance opens with its assets in place.
  form->ImmediatelyClose();
  // Lets the close take effect, so that the next opening finds a free instance to take.
  Frames(1);
  TestPopupForm* again = Open(EnumUIForm::ItemInfoForm);
  EXPECT_EQ(again, form);
  // Completion is reported for each opening, even when there was nothing left to load.
  EXPECT_EQ(form->loadsCompleted, 2);
  EXPECT_FALSE(cover->gameObject()->activeSelf());
  // Closing kept the assets; this call is what gives them up.
  form->ClearResources();
  EXPECT_FALSE(form->AssetsLoaded());
}

TEST_F(FormBaseTest, TheLoadingScreenCreepsTowardNinetyPercentAndEndsOnlyWhenClosed) {
  UIExtension::OpenLoadingForm(true, true, "", true);
  // No frame has run yet: the loading screen is there as soon as the call returns.
  ASSERT_TRUE(UIExtension::HasLoadingForm());
  LoadingForm* form = UIExtension::GetLoadingForm();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->Text(), "0.0%");
  Seconds(1);
  EXPECT_GT(form->Value(), 0.3f);
  // After about 21 s the value is above 0.85 yet below 0.9, so waiting alone does not complete it.
  Seconds(20);
  EXPECT_GT(form->Value(), 0.85f);
  EXPECT_LT(form->Value(), 0.9f);
  const eng::RectTransform* fill = form->transform()->Find("Bar/Fill")->gameObject()->rectTransform();
  // The full bar is 800 wide, so a value of 0.5 would make it 400.
  EXPECT_NEAR(fill->sizeDelta().x, 800 * form->Value(), 0.01f);

  // A title replaces the percentage.
  UIExtension::SetLoadingFormProgress(0.5f, "Checking");
  EXPECT_EQ(form->Text(), "Checking");

  // A delayed close is cancelled by opening again.
  UIExtension::CloseLoadingForm(0.5f);
  // The value jumps to 1 as soon as the close is asked for, while the form stays up for the delay.
  EXPECT_FLOAT_EQ(form->Value(), 1);
  // Half of the delay has passed when the form is opened again. The following second runs well
  // beyond the old deadline, so a close that was still pending would have hidden it.
  Seconds(0.25f);
  UIExtension::OpenLoadingForm(false, false, "", false);
  Seconds(1);
  EXPECT_TRUE(UIExtension::HasLoadingForm());
  EXPECT_EQ(form->Text(), "100.0%");  // not reset: it was still showing
  EXPECT_FALSE(form->transform()->Find("Company")->gameObject()->activeSelf());

  // The delay runs in real time, also while the game is paused.
  framework_->Base().PauseGame();
  UIExtension::CloseLoadingForm(0.5f);
  // Slightly more than the 0.5 s delay, all of it with the game paused.
  Seconds(0.6f);
  EXPECT_FALSE(UIExtension::HasLoadingForm());
  framework_->Base().ResumeGame();
  UIExtension::OpenLoadingForm(false, true, "", false);
  EXPECT_EQ(form->Text(), "0.0%");  // hidden, so it starts over
  // With no delay the form is gone before the call returns, without a frame in between.
  UIExtension::CloseLoadingForm(0);
  EXPECT_FALSE(UIExtension::HasLoadingForm());
}

TEST_F(FormBaseTest, TheLoadingScreenShowsTheTitleArtOfTheLanguage) {
  for (fw::Language language : {fw::Language::ChineseSimplified, fw::Language::English}) {
    // The form is looked up again after the reset, so neither pass relies on a pointer from the
    // one before.
    UIExtension::Reset();
    framework_->Localization().SetLanguage(language);
    UIExtension::OpenLoadingForm(false, true, "Title", true);
    LoadingForm* form = UIExtension::GetLoadingForm();
    ASSERT_NE(form, nullptr);
    // Exactly one of the two titles may show: for ChineseSimplified TitleCn is on and TitleUs off,
    // for English the other way round.
    const bool chinese = language == fw::Language::ChineseSimplified;
    EXPECT_EQ(form->transform()->Find("TitleCn")->gameObject()->activeSelf(), chinese);
    EXPECT_EQ(form->transform()->Find("TitleUs")->gameObject()->activeSelf(), !chinese);
    EXPECT_EQ(form->Text(), "Title");
    UIExtension::CloseLoadingForm(0);
  }
}

}  // namespace
}  // namespace ashgrave

namespace ashgrave {
namespace {

TEST_F(FormBaseTest, LoadSingleSceneReplacesEveryLoadedScene) {
  Put("Assets/GameMain/Scenes/A.scene", R"({"objects": [{"name": "FloorA"}]})");
  Put("Assets/GameMain/Scenes/B.scene", R"({"objects": [{"name": "FloorB"}]})");
  ASSERT_TRUE(SceneExtension::LoadSingleScene(AssetUtility::GetSceneAsset("A")));
  Frames(2);
  // Finding FloorA first gives meaning to the later check that it is gone.
  EXPECT_NE(engine_.GetScene().Find("FloorA"), nullptr);
  ASSERT_TRUE(SceneExtension::LoadSingleScene(AssetUtility::GetSceneAsset("B")));
  Frames(2);
  EXPECT_EQ(engine_.GetScene().Find("FloorA"), nullptr);
  EXPECT_NE(engine_.GetScene().Find("FloorB"), nullptr);
  // The list must hold B alone, so A has left the scene component's records as well as the
  // engine's scene.
  EXPECT_EQ(framework_->Scene().GetLoadedSceneAssetNames(),
            (std::vector<std::string>{AssetUtility::GetSceneAsset("B")}));
}

}  // namespace
}  // namespace ashgrave
