#pragma once
// Scoring of several candidates of one level at once, and the walk over the
// candidate chain that scores it batch by batch. The scores are exactly those
// of stagescore; only the order of the work differs.

#include "../../common/detectionlist.h"
#include "../../pyramid/blobspace.h"
#include "../stump.h"

// Candidates of one pyramid level scored together. Lanes past the last
// candidate of a short batch repeat the first candidate, so that a scorer
// always works on full batches and every read stays one that a real
// candidate makes; count says how many lanes hold candidates of their own.
template <int lanes>
struct CandidateBatchOf {
    int level;
    int count;
    int x[lanes];
    int y[lanes];
    int norm[lanes];
};

constexpr int batchlanes = 8;
using CandidateBatch = CandidateBatchOf<batchlanes>;

// The AVX-512 scorers take batches of sixteen.
constexpr int widebatchlanes = 16;
using WideCandidateBatch = CandidateBatchOf<widebatchlanes>;

// Writes the stage score of every lane of the batch to scores[0 .. batchlanes - 1].
using BatchScorer = void (*)(const Blobspace* bs, const StageTable& t, const CandidateBatch& b,
                             int* scores);

// The scalar evaluator lane by lane: the reference for the vector scorers.
void batchscoresscalar(const Blobspace* bs, const StageTable& t, const CandidateBatch& b,
                       int* scores);
void batchscoresscalar(const Blobspace* bs, const StageTable& t, const WideCandidateBatch& b,
                       int* scores);

// The vector scorers; each may only be called on a CPU that has its
// instruction set (see evaluator.h). On other builds they fall back to the
// scalar scorer.
void batchscoressse2(const Blobspace* bs, const StageTable& t, const CandidateBatch& b,
                     int* scores);
void batchscoresavx2(const Blobspace* bs, const StageTable& t, const CandidateBatch& b,
                     int* scores);

// The AVX-512 scorer: each candidate of the batch against 32 rows at a time
// (stagelayout.h). For the tests: it lays out t at every call.
void batchscoresavx512(const Blobspace* bs, const StageTable& t, const WideCandidateBatch& b,
                       int* scores);

// runstagebatched with the AVX-512 scorer, in batches of sixteen, for tables
// of layoutrows rows or more: a table of the stage list uses its layout built
// once, any other one is laid out for the call. Smaller tables, where reading
// the plane values candidate by candidate measured faster, and tables that do
// not fit a layout are scored by the AVX2 scorer.
constexpr int layoutrows = 1000;
void runstageavx512(Blobspace* bs, DetectionList* list, const StageTable& t, int cutoff);

// The walk of runstagescalar with the scores of score: candidates are taken
// from the chain in order and scored in batches of consecutive candidates of
// one level. It leaves the chain, first and count exactly as the scalar walk
// leaves them and, like it, writes no other field.
void runstagebatched(Blobspace* bs, DetectionList* list, const StageTable& t, int cutoff,
                     BatchScorer score);

// The same walk with batches of sixteen, scored by score(state, b, scores).
using WideBatchScorer = void (*)(void* state, const WideCandidateBatch& b, int* scores);
void runstagewidebatched(DetectionList* list, int cutoff, WideBatchScorer score, void* state);
