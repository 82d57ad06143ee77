#pragma once
// The one line bench_peer prints per run: space-separated key=value pairs.

#include <string>

struct PeerResult {
    std::string detector;
    int width = 0;
    int height = 0;
    int images = 0;
    int passes = 0;
    double msperimage = 0;     // median over the timed passes
    double facesperimage = 0;  // faces reported in one pass / images
    double basemb = 0;         // VmRSS with the images ready, before the detector exists
    double modelmb = 0;        // VmRSS after creating the detector, above the baseline
    double peakmb = 0;         // VmHWM after the runs (absolute)
    double peakabovemb = 0;    // peakmb - basemb
    bool peakreset = false;    // VmHWM was reset at the baseline; otherwise peakmb
                               // may come from before it
    int threads = 0;           // threads of the process after the runs
    std::string source;        // "photos" or "sample"
};

std::string formatresult(const PeerResult& r);

// Reads a line made by formatresult; false when it lacks the detector, the
// size or the time. Unknown keys are passed over.
bool parseresult(const std::string& line, PeerResult& r);
