#pragma once
// The stagetable command: prints a stage's compiled table or checks it
// against the stage's profile.

#include <ostream>

// dgate at the default threshold (dthresh 0): stage 24's cutoff is printed at it.
constexpr int defaultdgate = 700000;

// Runs the command on argv[1 ..]; returns the exit status: 0 done (check:
// every binding rule holds), 1 a binding rule fails, 2 bad arguments or a
// stage that is not built or has no profile.
int runstagetable(int argc, const char* const* argv, std::ostream& out, std::ostream& err);
