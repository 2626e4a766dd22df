#include "game/shell/GameEntry.h"

namespace ashgrave {
GameEntry::Bindings GameEntry::s_;
}
