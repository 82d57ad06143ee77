#pragma once
// What the fuzzer asserts of one input: the detection runs, the scalar stage
// evaluator leaves the same windows as the detector, its merged boxes lie in
// the image, they are the groups that testing every pair of surviving
// windows gives, and a second run on the same Detector gives the same boxes.

#include <string>

#include "fuzzinput.h"

// Empty when everything holds, else a description of the first failure.
std::string checkdetection(const FuzzImage& img);
