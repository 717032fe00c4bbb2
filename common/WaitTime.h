#pragma once

// A wait that keeps the application's events going.

// Waits Milliseconds while the application's pending events are processed, sleeping 1 ms
// between rounds; always true.
bool fnWaitTime(int Milliseconds);
