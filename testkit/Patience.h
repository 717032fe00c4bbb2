#pragma once

// How long a test waits at most for what normally takes moments: a window shown, a dialog
// up, a child's line arrived, a process gone, a timer fired. The bound is for a machine
// under heavy load (two cores, many builds); a wait never takes it as a pause: every wait
// polls its condition and returns as soon as it holds, so a passing test does not wait
// longer for it.
namespace testkit {

inline constexpr int kPatienceMs = 120000;

} // namespace testkit
