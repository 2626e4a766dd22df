/*
 * Checks three QSdkHelper operations against a probe that takes the SDK's place. Each test sets
 * the GameEntry switches, the probe's support flags and, for the shortcut offer, the saved
 * progress record, then calls the helper and reads what the probe recorded. The switches and the
 * probe outlive a single call, so each table row sets the inputs it depends on before calling.
 */
#include <gtest/gtest.h>

#include "SdkProbe.h"
#include "game/progress/GameProgressData.h"
#include "game/progress/ProgressFixture.h"
#include "game/services/QSdkHelper.h"

namespace ashgrave {
namespace {

using testing_services::SdkProbe;
using testing_services::SdkProbeBench;

class QSdkHelperTest : public testing_progress::ProgressFixture {
 protected:
  GameProgressData& Progress() { return *Save().GetData<GameProgressData>(); }
  SdkProbeBench bench;
};

TEST_F(QSdkHelperTest, CommonUseIsMarkedOnlyWhereSupported) {
  struct Case {
    bool openSdk, supported;
    int calls;
  };
  for (const Case& c : {Case{true, true, 1}, Case{true, false, 0}, Case{false, true, 0}}) {
    SdkProbe& probe = bench.Probe();
    // Starts the count again for this row, so the expected 1 or 0 is not mixed with earlier rows.
    probe.commonUseCalls = 0;
    probe.commonUseSupported = c.supported;
    GameEntry::OpenSdk = c.openSdk;
    QSdkHelper::SetCommonUse();
    EXPECT_EQ(probe.commonUseCalls, c.calls) << c.openSdk << c.supported;
    EXPECT_FALSE(probe.commonUseCallbacksGiven);
  }
}

TEST_F(QSdkHelperTest, ShortcutOfferNeedsBothSwitchesSupportAndNoShortcutYet) {
  struct Case {
    bool openSdk, openAddShortcut, supported, completed, need;
  };
  // The first row has everything in favour; each later row changes one input, so a condition
  // dropped from the helper shows up as one failing row.
  const Case cases[] = {
      {true, true, true, false, true},   {false, true, true, false, false}, {true, false, true, false, false},
      {true, true, false, false, false}, {true, true, true, true, false},
  };
  for (const Case& c : cases) {
    GameEntry::OpenSdk = c.openSdk;
    GameEntry::OpenAddShortcut = c.openAddShortcut;
    bench.Probe().shortcutSupported = c.supported;
    Progress().CompletedAddShortcut = c.completed;
    EXPECT_EQ(QSdkHelper::NeedShowShortcut(), c.need) << c.openSdk << c.openAddShortcut << c.supported << c.completed;
  }
}

TEST_F(QSdkHelperTest, CreateShortcutRunsOnSuccessOnlyWhenTheSdkReportsIt) {
  SdkProbe& probe = bench.Probe();
  int created = 0;
  QSdkHelper::CreateShortcut([&] { ++created; });
  ASSERT_EQ(probe.shortcutCalls, 1);
  EXPECT_FALSE(probe.shortcutFailGiven);
  EXPECT_EQ(created, 0);
  ASSERT_TRUE(probe.shortcutSuccess);
  // The test plays the SDK's part here: asking for the shortcut left created at 0, and running the
  // stored callback raises it to 1.
  probe.shortcutSuccess();
  EXPECT_EQ(created, 1);

  // A channel without shortcut support, and SDK calls off: nothing is asked, onSuccess never runs.
  probe.shortcutSupported = false;
  QSdkHelper::CreateShortcut([&] { ++created; });
  probe.shortcutSupported = true;
  GameEntry::OpenSdk = false;
  QSdkHelper::CreateShortcut([&] { ++created; });
  EXPECT_EQ(probe.shortcutCalls, 1);
  EXPECT_EQ(created, 1);
}

}  // namespace
}  // namespace ashgrave
