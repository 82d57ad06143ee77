#pragma once
// Where a detection spends its time: the pyramid, stage 1, each stage of the
// stage list and the grouping, timed one by one on the same work that
// Detector::run does.

#include <string>
#include <vector>

#include "tools/eval/detectionparts.h"

// Time and candidate counts of one part, summed over the images profiled.
// The stages also run with the scalar evaluator, from the same list, so
// that each is timed both ways in one run.
struct PartTally {
    std::string name;
    long in = 0;   // candidates entering the part
    long out = 0;  // candidates leaving it (merge: final groups)
    double seconds = 0;        // with the detector's evaluator
    double scalarseconds = 0;  // the stages (1 to 24) with the scalar evaluator
    double tests = 0;          // stump tests of stages 2 to 24: candidates in x rows
    bool same = true;          // the scalar run left the same list
};

// The parts in the order of a detection, all counts and times zero:
// pyramid, stage 1, the stages of stagelist, merge.
std::vector<PartTally> cascadeparts();

// Runs one detection on width x height bytes (the pyramid's view) part by
// part and adds each part's time and counts to parts; each stage runs as the
// detector runs it, whose result goes on, and then once more with the
// scalar evaluator from the list as it was before. lists must be sized for
// this image size; it holds the surviving candidates and the final groups
// afterwards.
void profiledetection(const unsigned char* view, int width, int height, PartLists& lists,
                      std::vector<PartTally>& parts);

// Per part, the median times of several profiles of the same images (their
// counts are equal).
std::vector<PartTally> medianprofile(const std::vector<std::vector<PartTally>>& runs);
