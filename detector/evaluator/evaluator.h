#pragma once
// The stage evaluators: the scalar reference and the vector ones, which give
// the same scores batch by batch. runstage uses the fastest one that the CPU
// has; the others serve the tests and the benchmarks.

#include "../../common/detectionlist.h"
#include "../../pyramid/blobspace.h"
#include "../stump.h"

enum class StageEvaluator {
    scalar,  // one candidate and one stump at a time
    sse2,    // batches of eight candidates in two 128-bit registers
    avx2,    // batches of eight candidates in one 256-bit register
    avx512,  // stages of 1000 rows and more: one candidate against 32 rows in a 512-bit register
};

// Whether this build and this CPU can run e (scalar always can).
bool evaluatorsupported(StageEvaluator e);

// The fastest evaluator that this build and this CPU can run.
StageEvaluator fastestevaluator();

// Its name as the benchmarks print it: "scalar", "sse2", "avx2" or "avx512".
const char* evaluatorname(StageEvaluator e);

// runstage with the given evaluator, which must be supported.
void runstagewith(StageEvaluator e, Blobspace* bs, DetectionList* list, const StageTable& t,
                  int cutoff);

// stage1 with the given evaluator, which must be supported: the scalar one
// gates and scores each coarse pixel when a window first needs it, the
// vector ones score the coarse pixels row by row before they visit the
// windows. Both leave the same list.
void stage1with(StageEvaluator e, Blobspace* bs, DetectionList* list, int cgate);

// The cascade of detect with the given evaluator, which must be supported:
// stage1with, then runstagewith for each stage of the stage list with the
// cutoff of listedcutoff, while candidates remain.
void detectwith(StageEvaluator e, Blobspace* bs, DetectionList* list, int cgate, int dgate);
