/*
 * Stands between the game and the SDK singleton: each method tests GameEntry::OpenSdk before it
 * touches the instance, then asks whether the channel supports the feature, and returns quietly
 * when either answer is no.
 */
#include "game/services/QSdkHelper.h"

#include <utility>

#include "game/progress/GameProgressData.h"
#include "game/progress/PersistentDataComponent.h"
#include "game/shell/GameEntry.h"
#include "sdk/QuorloSdk.h"

namespace ashgrave {

void QSdkHelper::SetCommonUse() {
  if (!GameEntry::OpenSdk) return;
  quorlo::QuorloSdk& sdk = quorlo::QuorloSdk::Instance();
  if (sdk.IsSupportCommonUse()) sdk.AddCommonUse(nullptr, nullptr);
}

bool QSdkHelper::NeedShowShortcut() {
  if (!GameEntry::OpenSdk || !GameEntry::OpenAddShortcut) return false;
  if (!quorlo::QuorloSdk::Instance().IsSupportShortcut()) return false;
  PersistentDataComponent* save = GameEntry::PersistentData();
  const GameProgressData* progress = save ? save->GetData<GameProgressData>() : nullptr;
  // Without a save component or progress record the answer is false, so the offer stays hidden
  // while its state is unknown.
  return progress && !progress->CompletedAddShortcut;
}

// CompletedAddShortcut, which NeedShowShortcut reads, is not set here.
void QSdkHelper::CreateShortcut(std::function<void()> onSuccess) {
  if (!GameEntry::OpenSdk) return;
  quorlo::QuorloSdk& sdk = quorlo::QuorloSdk::Instance();
  if (sdk.IsSupportShortcut()) sdk.CreateShortcut(std::move(onSuccess), nullptr);
}

}  // namespace ashgrave
