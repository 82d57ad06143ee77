#pragma once
// The images of the benchmarks: the same tiles of real photos at 320 x 240,
// 640 x 480 and 1280 x 960, handed to the detector as the gateway hands them.

#include <string>
#include <vector>

#include "tools/photo/photoset.h"

// The images of one size, each as the pyramid's view (pyramidview without
// mirroring): level 0 is photo-height wide and photo-width high.
struct BenchSet {
    int width;   // photo columns
    int height;  // photo rows
    std::vector<std::vector<unsigned char>> views;
};

// Removes "--data DIR" or "--data=DIR" from argv and stores DIR in data
// (which keeps its value when the flag is absent). False with a message when
// the flag has no value.
bool takedataflag(int& argc, char** argv, std::string& data, std::string& error);

// The sets of every benchmark size from the validation photos of the data
// folder (validation/caltech.csv). When those cannot be read, the sample
// photo is the only source, and note says that the figures are not the
// real-photo ones; otherwise note is empty. False with a message only when
// neither can be read.
bool loadbenchsets(const std::string& data, std::vector<BenchSet>& sets, std::string& note,
                   std::string& error);
