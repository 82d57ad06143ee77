#pragma once
// The window scan's values of a run of coarse pixels on one plane row: the
// gate mark where the contrast fails the gate, else the stage-1 score. The
// scan computes them row by row before it visits the windows, so that the
// vector scorers work on neighbouring pixels, which lie next to each other
// in memory.

#include "evaluator.h"
#include "../stump.h"

// A window is scored only when cgate plus its contrast is above gatebar.
constexpr int gatebar = 2011;

// The mark of a coarse pixel that fails the gate; below every cutoff.
constexpr int gatefailed = -2147483647;

// Writes cells[i], for i from 0 to count - 1, for the coarse pixel at
// plane[i] with contrast contrast[i]: gatefailed when cgate + contrast[i] is
// gatebar or less, else the sum of the votes of all rows of t, each row read
// at plane[i + dy * stride + dx] whatever its dlevel.
void scanrow(StageEvaluator e, const short* plane, const int* contrast, int stride, int count,
             const StageTable& t, int cgate, int* cells);

// The same for one evaluator each; the vector ones need count >= 8 and may
// only run on a CPU that has their instruction set.
void scanrowscalar(const short* plane, const int* contrast, int stride, int count,
                   const StageTable& t, int cgate, int* cells);
void scanrowsse2(const short* plane, const int* contrast, int stride, int count,
                 const StageTable& t, int cgate, int* cells);
void scanrowavx2(const short* plane, const int* contrast, int stride, int count,
                 const StageTable& t, int cgate, int* cells);
