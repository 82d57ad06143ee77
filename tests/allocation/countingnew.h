#pragma once
// A global operator new that counts the blocks allocated while counting is on
// and still live, and fails the n-th allocation when told to.

// Starts counting from zero; with failat n > 0 the n-th allocation from now
// on throws std::bad_alloc (counting goes on after it).
void startcounting(long failat = 0);
// Stops counting; allocations and releases are no longer recorded.
void stopcounting();
// Allocations requested since startcounting, the failed one included.
long allocations();
// Blocks allocated since startcounting and not yet released.
long liveblocks();
