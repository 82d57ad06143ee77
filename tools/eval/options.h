#pragma once
// Command lines of the evaluation tools: evaluate (every detector swept),
// lossreport and facetrace (tovrinal at one threshold, face by face).

#include <string>
#include <vector>

struct Options {
    std::string labels;  // CSV of the labelled set
    std::string out;     // folder of the report
    std::string peers = "all";  // all, none, opencv or dlib
    int threads = 0;     // 0: OpenMP's default
    long limit = -1;     // only the first N images of the CSV
    std::string detfile;
    std::vector<double> dthresh;  // one value when the command does not sweep
    std::vector<double> neighbours;
    std::vector<double> adjust;
    std::string cascades = "/usr/share/opencv4";
};

// The tool whose command line is read: its name, its usage text, and whether
// it sweeps (peers, grids, detections file) or runs one tovrinal threshold.
struct Command {
    const char* name;
    const char* usage;
    bool sweeps;
};
extern const Command evaluatecommand;
extern const Command lossreportcommand;
extern const Command facetracecommand;

// Reads the arguments; the folders to look for the data in when neither
// --data nor --labels is given come from datadefaults. Returns 0 to go on, 1
// on an error (after a message), 2 after --help.
int parseoptions(int argc, char** argv, const std::vector<std::string>& datadefaults,
                 Options& o, const Command& command = evaluatecommand);

// A sweep grid: comma-separated numbers and FROM:STEP:TO ranges (TO
// included when the steps reach it), e.g. "-10:0.5:10" or "0:1:25,30,40".
// Values are rounded to 9 decimals so that steps do not accumulate error.
bool parsegrid(const std::string& text, std::vector<double>& values);
