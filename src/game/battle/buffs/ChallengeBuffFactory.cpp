/*
 * Turns a challenge row into a buff object through name-keyed tables of makers, one set for enemy
 * buffs and one for player buffs. Registration fills a table with makers under full class names; a
 * later request builds such a name from the row's Function, finds the maker and calls it with the
 * row. Both sides run through the same templates, so their tables and caches stay separate by base
 * class.
 */
#include "game/battle/buffs/ChallengeBuffFactory.h"

#include <map>

#include "engine/Log.h"
#include "game/data/DRChallengeBuff.h"

namespace ashgrave::ChallengeBuffFactory {

namespace {

// The table is a local static, built on first use, so a registration run from another file's
// static initialiser already finds it constructed.
template <class Base>
std::map<std::string, Maker<Base>, std::less<>>& Table() {
  static std::map<std::string, Maker<Base>, std::less<>> table;
  return table;
}

// The class found for a Function is kept, so a row's lookups after the first skip the name search.
template <class Base>
std::map<std::string, const Maker<Base>*, std::less<>>& Cache() {
  static std::map<std::string, const Maker<Base>*, std::less<>> cache;
  return cache;
}

// A miss is not cached: it logs again at each request, and a maker registered later is still
// found.
template <class Base>
std::unique_ptr<Base> Get(const DRChallengeBuff& config) {
  auto& cache = Cache<Base>();
  auto cached = cache.find(config.Function());
  if (cached == cache.end()) {
    const std::string name = "Ashgrave." + config.Function() + "ChallengeBuff";
    const auto it = Table<Base>().find(name);
    if (it == Table<Base>().end()) {
      eng::log::Error("获取能力失败，能力类型{0}不存在", name);
      return nullptr;
    }
    // The cache keeps a pointer into the table. This holds because a std::map never moves its
    // nodes when it grows and nothing here erases or replaces an entry.
    cached = cache.emplace(config.Function(), &it->second).first;
  }
  return (*cached->second)(config);
}

}  // namespace

// The first registration of a name wins; a duplicate leaves it in place and answers false.
bool RegisterEnemyBuff(std::string name, Maker<EnemyChallengeBuff> maker) {
  return Table<EnemyChallengeBuff>().emplace(std::move(name), std::move(maker)).second;
}
bool RegisterPlayerBuff(std::string name, Maker<PlayerChallengeBuff> maker) {
  return Table<PlayerChallengeBuff>().emplace(std::move(name), std::move(maker)).second;
}

std::unique_ptr<EnemyChallengeBuff> GetEnemyBuff(const DRChallengeBuff& config) {
  return Get<EnemyChallengeBuff>(config);
}
std::unique_ptr<PlayerChallengeBuff> GetPlayerBuff(const DRChallengeBuff& config) {
  return Get<PlayerChallengeBuff>(config);
}

}  // namespace ashgrave::ChallengeBuffFactory
