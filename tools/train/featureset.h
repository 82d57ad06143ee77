#pragma once
// The window features that stumps can test: one plane value for every
// (dlevel, dy, dx) within reach of the window centre, read exactly where a
// stage reads it, together with the window's contrast. A stage's score can be
// computed from them alone, bit for bit as the detector computes it.

#include <vector>

#include "detector/stump.h"
#include "pyramid/blobspace.h"

// Sum over dlevel of (2 reach + 1)^2.
constexpr int featurecount = 1258;

struct FeaturePosition {
    int dlevel, dy, dx;
};

// Position i, in table order: ascending (dlevel, dy, dx).
const FeaturePosition& featureposition(int i);
// Index of a position; -1 when it lies outside the reach of its dlevel.
int featureindex(int dlevel, int dy, int dx);
// First index of a dlevel's positions; featurestart(10) is featurecount.
int featurestart(int dlevel);

// The window's contrast: stdplane[level + 3] at the centre mapped by scalemap[3].
int windownorm(const Blobspace* bs, int x, int y, int level);
// All featurecount values of the window centred at (x, y) on level, which
// needs nine coarser levels: image[level + dlevel] at the centre mapped by
// scalemap[dlevel], moved by (dx, dy), with the width as a signed 16-bit stride.
void readfeatures(const Blobspace* bs, int x, int y, int level, short* out);

// The stump test: v << 19 > norm * thresh, in signed 32-bit arithmetic.
inline bool stumpholds(int v, int norm, int thresh)
{
    return v * 524288 > norm * thresh;
}

// A stage table in terms of feature indices.
struct FeatureStage {
    std::vector<int> feature;
    std::vector<int> thresh;
    std::vector<int> above;
    std::vector<int> below;
    int cutoff = 0;
};

// Fails (returns false) when a row lies outside the reach of its dlevel.
bool makefeaturestage(const Stump* rows, int nrows, int cutoff, FeatureStage& out);
int featurescore(const FeatureStage& stage, const short* features, int norm);
inline bool featurepasses(const FeatureStage& stage, const short* features, int norm)
{
    return featurescore(stage, features, norm) > stage.cutoff;
}

// Stage 1's decision for a window: its contrast gate, then its score.
bool passesstage1(const short* features, int norm, int cgate);
