// Votes shrunk by how well each row carries to held-out positives.

#include <gtest/gtest.h>

#include <cmath>

#include "tools/train/carryshrink.h"
#include "tools/train/featureset.h"
#include "tools/train/rng.h"
#include "tools/train/smokeprofile.h"

TEST(CarryShrink, RowsThatOnlyFitTheTrainingFacesLoseTheirVotes)
{
    // Two positions: at `kept` every positive is larger, at `fitted` only the
    // training positives are; a third row sits on a coarse dlevel.
    const int kept = featureindex(0, 1, 1), fitted = featureindex(0, -2, 3), coarse = featureindex(5, 0, 0);
    const int npos = 400, nneg = 400, nheld = 400;
    Random rng(9);
    TrainingMatrix m;
    m.n = npos + nneg;
    m.npos = npos;
    m.norm.assign(m.n, 4000);
    m.values.assign(static_cast<size_t>(featurecount) * m.n, 0);
    WindowSet held;
    std::vector<short> f(featurecount, 0);
    for (int i = 0; i < m.n + nheld; ++i) {
        const bool training = i < m.n, positive = i < npos || !training;
        const short a = static_cast<short>(rng.below(101) - 50 + (positive ? 60 : 0));
        const short b = static_cast<short>(rng.below(101) - 50 + (positive && training ? 60 : 0));
        const short c = static_cast<short>(rng.below(101) - 50 + (positive && training ? 60 : 0));
        if (training) {
            m.values[static_cast<size_t>(kept) * m.n + i] = a;
            m.values[static_cast<size_t>(fitted) * m.n + i] = b;
            m.values[static_cast<size_t>(coarse) * m.n + i] = c;
        } else {
            f[kept] = a;
            f[fitted] = b;
            f[coarse] = c;
            held.add(WindowInfo{source_lfw, i, 0, 0, 0, 0, 1}, 4000, f.data());
        }
    }
    std::vector<int> heldrows(nheld);
    for (int i = 0; i < nheld; ++i)
        heldrows[i] = i;
    const StageProfile p = smokeprofile();
    const int thresh = 3932;  // at norm 4000 the test holds from value 30 on
    std::vector<Stump> rows = {{0, 1, 1, thresh, 20000, -20000},
                               {0, -2, 3, thresh, 20000, -20000},
                               {5, 0, 0, thresh, 20000, -20000}};
    const CarryShrinkResult r = carryshrink(p, rows, m, held, heldrows, 1);
    EXPECT_EQ(r.rows, 2);
    EXPECT_GT(rows[0].above, 17000);   // carries: about its full votes
    EXPECT_LT(rows[1].above, 3000);    // fits only the training faces: about none
    EXPECT_GE(rows[1].above, 1);
    EXPECT_LT(rows[1].below, 0);
    EXPECT_EQ(rows[2].above, 20000);   // dlevel 5: not asked for
    EXPECT_EQ(rows[2].below, -20000);
}
