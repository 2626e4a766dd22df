#pragma once
// A challenge modifier on the hero's side (none exists yet).

namespace ashgrave {

class DRChallengeBuff;

class PlayerChallengeBuff {
 public:
  virtual ~PlayerChallengeBuff() = default;
};

}  // namespace ashgrave
