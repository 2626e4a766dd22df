#pragma once
// Order of the framework services inside the engine's services phase (lower runs first).
// Resource completions come first so that a procedure sees them in the same frame.

namespace fw::ServiceOrder {
inline constexpr int Resource = 50;
inline constexpr int Procedure = 100;
inline constexpr int Fsm = 110;
inline constexpr int UI = 200;
inline constexpr int Entity = 300;
inline constexpr int Timer = 400;
inline constexpr int Event = 500;
inline constexpr int Tween = 600;
inline constexpr int WebRequest = 700;
inline constexpr int Sound = 800;
inline constexpr int Debugger = 900;
}  // namespace fw::ServiceOrder
