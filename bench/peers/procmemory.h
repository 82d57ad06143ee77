#pragma once
// The process's resident memory as Linux reports it in /proc/self/status.

// A field of /proc/self/status in kB (VmRSS: resident now, VmHWM: highest
// resident since start or since the last reset); -1 when it cannot be read.
long statuskb(const char* field);

// Resets VmHWM to the current VmRSS (clear_refs, value 5); true when the
// kernel accepted it and VmHWM came down to VmRSS.
bool resetpeakrss();

// Gives the heap's free memory back to the system, so that memory freed
// before a baseline is not silently reused after it.
void releasefreeheap();

// Threads of the process now.
long threadcount();
