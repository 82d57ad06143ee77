// Feature positions, window reads and feature-based stage scores.

#include "featureset.h"

#include "detector/stages.h"
#include "tools/stagetable/stageprofile.h"

namespace {

// Lists every reachable position in ascending (dlevel, dy, dx) order. start[d] to start[d + 1]
// bounds a dlevel's slice, and index inverts the list.
struct PositionTable {
    FeaturePosition positions[featurecount];
    int start[11];
    int index[10][21][21];  // [dlevel][dy + 10][dx + 10], -1 outside reach

    PositionTable()
    {
        int n = 0;
        // Each dlevel is first filled with -1, then the square of side 2·reach + 1 is numbered.
        // This only fits the 21 × 21 grid while stagereach stays at most 10.
        for (int d = 0; d < 10; ++d) {
            start[d] = n;
            for (int dy = -10; dy <= 10; ++dy)
                for (int dx = -10; dx <= 10; ++dx)
                    index[d][dy + 10][dx + 10] = -1;
            const int r = stagereach[d];
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx) {
                    index[d][dy + 10][dx + 10] = n;
                    positions[n++] = {d, dy, dx};
                }
        }
        // The total count, which the header's featurecount must equal for the fixed-size positions
        // array.
        start[10] = n;
    }
};

const PositionTable& table()
{
    // A function-local static, so the table is built once on first use.
    static const PositionTable t;
    return t;
}

}  // namespace

const FeaturePosition& featureposition(int i)
{
    return table().positions[i];
}

int featureindex(int dlevel, int dy, int dx)
{
    // Out-of-grid arguments are rejected before they can index the array.
    if (dlevel < 0 || dlevel > 9 || dy < -10 || dy > 10 || dx < -10 || dx > 10)
        return -1;
    return table().index[dlevel][dy + 10][dx + 10];
}

int featurestart(int dlevel)
{
    return table().start[dlevel];
}

int windownorm(const Blobspace* bs, int x, int y, int level)
{
    // Contrast is read three levels coarser than the window, and scalemap[3] maps the window's
    // coordinates onto that plane.
    const int c = level + 3;
    const int* map = bs->scalemap[3];
    return bs->stdplane[c][map[y] * bs->width[c] + map[x]];
}

void readfeatures(const Blobspace* bs, int x, int y, int level, short* out)
{
    const PositionTable& t = table();
    for (int d = 0; d < 10; ++d) {
        const int p = level + d;
        const int stride = static_cast<short>(bs->width[p]);
        const int* map = bs->scalemap[d];
        // The centre pixel of the window on plane p. Each feature is then a signed offset
        // dy·stride + dx from it.
        const short* centre = bs->image[p] + (map[y] * stride + map[x]);
        for (int i = t.start[d]; i < t.start[d + 1]; ++i)
            out[i] = centre[t.positions[i].dy * stride + t.positions[i].dx];
    }
}

bool makefeaturestage(const Stump* rows, int nrows, int cutoff, FeatureStage& out)
{
    // Reset first, so a failing call leaves out with only the rows before the one out of reach.
    out = FeatureStage();
    out.cutoff = cutoff;
    for (int i = 0; i < nrows; ++i) {
        const int f = featureindex(rows[i].dlevel, rows[i].dy, rows[i].dx);
        if (f < 0)
            return false;
        out.feature.push_back(f);
        out.thresh.push_back(rows[i].thresh);
        out.above.push_back(rows[i].above);
        out.below.push_back(rows[i].below);
    }
    return true;
}

int featurescore(const FeatureStage& stage, const short* features, int norm)
{
    int score = 0;
    const int n = static_cast<int>(stage.feature.size());
    // Each row adds its above vote when the stump holds, else its below vote.
    for (int i = 0; i < n; ++i)
        score += stumpholds(features[stage.feature[i]], norm, stage.thresh[i]) ? stage.above[i]
                                                                                 : stage.below[i];
    return score;
}

bool passesstage1(const short* features, int norm, int cgate)
{
    // Stage 1 is converted once, on the first call.
    static const FeatureStage first = [] {
        FeatureStage s;
        makefeaturestage(stage1table.rows, stage1table.nrows, stage1table.cutoff, s);
        return s;
    }();
    // The scan scores a window only when cgate + norm is above 2011.
    if (cgate + norm <= 2011)
        return false;
    return featurepasses(first, features, norm);
}
