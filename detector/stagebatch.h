#pragma once
// Scoring of several candidates of one level at once, and the walk over the
// candidate chain that scores it batch by batch. The scores are exactly those
// of stagescore; only the order of the work differs.

#include "../common/detectionlist.h"
#include "../pyramid/blobspace.h"
#include "stump.h"

// Candidates of one pyramid level scored together. Lanes past the last
// candidate of a short batch repeat the first candidate, so that a scorer
// always works on full batches and every read stays one that a real
// candidate makes.
constexpr int batchlanes = 8;

struct CandidateBatch {
    int level;
    int x[batchlanes];
    int y[batchlanes];
    int norm[batchlanes];
};

// Writes the stage score of every lane of the batch to scores[0 .. batchlanes - 1].
using BatchScorer = void (*)(const Blobspace* bs, const StageTable& t, const CandidateBatch& b,
                             int* scores);

// The scalar evaluator lane by lane: the reference for the vector scorers.
void batchscoresscalar(const Blobspace* bs, const StageTable& t, const CandidateBatch& b,
                       int* scores);

// The vector scorers; each may only be called on a CPU that has its
// instruction set (see evaluator.h). On other builds they fall back to the
// scalar scorer.
void batchscoressse2(const Blobspace* bs, const StageTable& t, const CandidateBatch& b,
                     int* scores);
void batchscoresavx2(const Blobspace* bs, const StageTable& t, const CandidateBatch& b,
                     int* scores);

// The walk of runstagescalar with the scores of score: candidates are taken
// from the chain in order and scored in batches of consecutive candidates of
// one level. It leaves the chain, first and count exactly as the scalar walk
// leaves them and, like it, writes no other field.
void runstagebatched(Blobspace* bs, DetectionList* list, const StageTable& t, int cutoff,
                     BatchScorer score);
