/*
 * Decides when a refresh has waited long enough by comparing a running count with a rolled target.
 * Initialize takes in the level's values and rolls the first target. After that
 * CountingRefreshMechanism only raises the count, and CheckAndResetRefreshMechanism is the call
 * that compares the two and rolls again.
 */
#include "game/battle/GameDifficultyAdjuster.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Format.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "game/data/RemoteConfigHelper.h"
#include "game/progress/GameProgressData.h"
#include "game/progress/PersistentDataComponent.h"
#include "game/shell/GameEntry.h"

namespace ashgrave {

void GameDifficultyAdjuster::Initialize(int levelId, Int2 slotRefreshMechanismRange) {
  _slotRefreshMechanismRange = slotRefreshMechanismRange;
  _levelId = levelId;
  _additionRefreshMechanismQuantity = 0;
  _reduceRefreshMechanismQuantity = 0;
  // Failures of the first three chapter levels make the piece come sooner there.
  if (levelId >= 10001 && levelId <= 10003) {
    PersistentDataComponent* save = GameEntry::PersistentData();
    // Without saved progress the reduction stays 0. Levels 10001 to 10003 read entries 0 to 2.
    if (const GameProgressData* progress = save ? save->GetData<GameProgressData>() : nullptr)
      _reduceRefreshMechanismQuantity = progress->RefreshMechanismReduceByFail[static_cast<size_t>(levelId - 10001)];
  }
  eng::log::Info("[DifficultyAdjuster] 关卡{0}保底减少标准:{1}", levelId - 10000, _reduceRefreshMechanismQuantity);
  // Has to follow the reduction above, because the roll subtracts it.
  RollTarget();
  _refreshMechanismCounter = 0;
}

void GameDifficultyAdjuster::RollTarget() {
  // The remote range is looked up at each roll, so a changed value takes effect from the next
  // target.
  const Int2 range = RemoteConfigHelper::getSlotRefreshMechanismRange(_levelId).value_or(_slotRefreshMechanismRange);
  int base = range.x;
  if (range.y < range.x) {
    eng::log::Warning("[DifficultyAdjuster] the range ({0}-{1}) is inverted; {0} is used.", range.x, range.y);
  } else if (eng::Engine* engine = eng::Engine::Current()) {
    base = engine->GetRandom().Range(range.x, range.y + 1);
  }
  // With a range of 3 to 3 and a reduction of 1 the target is 2, and 3 once the addition is 1. A
  // reduction as large as the base gives 0 or less, and the check then passes with nothing
  // counted.
  _currentRefreshMechanismQuantity = _additionRefreshMechanismQuantity + base - _reduceRefreshMechanismQuantity;
  eng::log::Info("[DifficultyAdjuster] 保底目标值:{0},基础随机值：{1},关卡失败减少值：{2},保底成功附加值：{3}",
                 _currentRefreshMechanismQuantity, eng::Format("({0}-{1}=>{2})", range.x, range.y, base),
                 _reduceRefreshMechanismQuantity, _additionRefreshMechanismQuantity);
}

bool GameDifficultyAdjuster::CheckAndResetRefreshMechanism(int addition) {
  if (_refreshMechanismCounter < _currentRefreshMechanismQuantity) return false;
  _refreshMechanismCounter = 0;
  // Raised before the roll so that the new target includes it.
  _additionRefreshMechanismQuantity = std::min(_additionRefreshMechanismQuantity + addition, 1);
  RollTarget();
  eng::log::Info("[DifficultyAdjuster] 已获取保底");
  return true;
}

void GameDifficultyAdjuster::CountingRefreshMechanism(int value) {
  _refreshMechanismCounter += value;
  eng::log::Info("[DifficultyAdjuster] 保底计数器增加,当前：{0},目标：{1}", _refreshMechanismCounter,
                 _currentRefreshMechanismQuantity);
}

// The target and the addition are kept, so the same wait starts over.
void GameDifficultyAdjuster::ResetRefreshMechanism() {
  _refreshMechanismCounter = 0;
  eng::log::Info("[DifficultyAdjuster] 保底计数器已重置");
}

}  // namespace ashgrave
