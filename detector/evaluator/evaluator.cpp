// Choice of the stage evaluator by what the CPU can run.

#include "evaluator.h"

#include "stagebatch.h"
#include "../stagelist.h"
#include "stagewalk.h"
#include "x86vectors.h"

// The scalar evaluator needs no check. In a build with x86 vectors, each vector case asks the CPU
// after __builtin_cpu_init. In other builds, every vector case is false.
bool evaluatorsupported(StageEvaluator e)
{
    switch (e) {
    case StageEvaluator::scalar:
        return true;
#if TOVRINAL_X86_VECTORS
    case StageEvaluator::sse2:
        __builtin_cpu_init();
        return __builtin_cpu_supports("sse2");
    case StageEvaluator::avx2:
        // Also false when the operating system does not save the 256-bit
        // registers.
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2");
    case StageEvaluator::avx512:
        // The window scan of this evaluator is the AVX2 one.
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("avx512f") &&
               __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512dq") &&
               __builtin_cpu_supports("avx512vl");
#else
    case StageEvaluator::sse2:
    case StageEvaluator::avx2:
    case StageEvaluator::avx512:
        return false;
#endif
    }
    return false;
}

// Tries the evaluators from widest to narrowest and returns the first one supported. The scalar
// evaluator is the fallback, so a result always comes back.
StageEvaluator fastestevaluator()
{
    if (evaluatorsupported(StageEvaluator::avx512))
        return StageEvaluator::avx512;
    if (evaluatorsupported(StageEvaluator::avx2))
        return StageEvaluator::avx2;
    if (evaluatorsupported(StageEvaluator::sse2))
        return StageEvaluator::sse2;
    return StageEvaluator::scalar;
}

const char* evaluatorname(StageEvaluator e)
{
    switch (e) {
    case StageEvaluator::scalar:
        return "scalar";
    case StageEvaluator::sse2:
        return "sse2";
    case StageEvaluator::avx2:
        return "avx2";
    case StageEvaluator::avx512:
        return "avx512";
    }
    // Reached only for a value outside the four enumerators.
    return "?";
}

void runstagewith(StageEvaluator e, Blobspace* bs, DetectionList* list, const StageTable& t,
                  int cutoff)
{
    switch (e) {
    case StageEvaluator::scalar:
        runstagescalar(bs, list, t, cutoff);
        return;
    case StageEvaluator::sse2:
        runstagebatched(bs, list, t, cutoff, batchscoressse2);
        return;
    case StageEvaluator::avx2:
        runstagebatched(bs, list, t, cutoff, batchscoresavx2);
        return;
    // runstageavx512 itself uses AVX2 batches when the stage has fewer than layoutrows rows or
    // when no layout can be built for it.
    case StageEvaluator::avx512:
        runstageavx512(bs, list, t, cutoff);
        return;
    }
}

void runstage(Blobspace* bs, DetectionList* list, const StageTable& t, int cutoff)
{
    // Asks the CPU again on every call, since fastestevaluator keeps no cached choice.
    runstagewith(fastestevaluator(), bs, list, t, cutoff);
}

void detectwith(StageEvaluator e, Blobspace* bs, DetectionList* list, int cgate, int dgate)
{
    stage1with(e, bs, list, cgate);
    // Stops at the first stage that leaves the list empty, and runs no stage when stage1 found
    // nothing. Each stage's cutoff comes from its list entry adjusted by dgate.
    for (int i = 0; i < stagecount && list->count > 0; ++i)
        runstagewith(e, bs, list, *stagelist[i].table, listedcutoff(stagelist[i], dgate));
}
