#pragma once
// Runs a program from an argument vector (no shell) and collects its output.

#include <string>
#include <vector>

struct ProgramRun {
    bool started = false;
    int status = -1;     // exit status, or -1 when it did not exit normally
    std::string output;  // everything it wrote on stdout; stderr is passed through
};

// argv[0] is the program's path.
ProgramRun runprogram(const std::vector<std::string>& argv);
