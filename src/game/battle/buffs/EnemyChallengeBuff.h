#pragma once
// A challenge modifier on the enemies' side (none exists yet).

namespace ashgrave {

class DRChallengeBuff;

class EnemyChallengeBuff {
 public:
  virtual ~EnemyChallengeBuff() = default;
};

}  // namespace ashgrave
