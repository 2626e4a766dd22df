#pragma once
// Makes a challenge modifier from its row: the class "Ashgrave." + Function + "ChallengeBuff", built
// with the row. No such class exists yet, so every answer is none (logged).

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "game/battle/buffs/EnemyChallengeBuff.h"
#include "game/battle/buffs/PlayerChallengeBuff.h"

namespace ashgrave {

class DRChallengeBuff;

namespace ChallengeBuffFactory {

template <class Base>
using Maker = std::function<std::unique_ptr<Base>(const DRChallengeBuff&)>;

// Classes register here under their full name ("Ashgrave.EnemyHealthUpChallengeBuff").
bool RegisterEnemyBuff(std::string name, Maker<EnemyChallengeBuff> maker);
bool RegisterPlayerBuff(std::string name, Maker<PlayerChallengeBuff> maker);

std::unique_ptr<EnemyChallengeBuff> GetEnemyBuff(const DRChallengeBuff& config);
std::unique_ptr<PlayerChallengeBuff> GetPlayerBuff(const DRChallengeBuff& config);

}  // namespace ChallengeBuffFactory
}  // namespace ashgrave
