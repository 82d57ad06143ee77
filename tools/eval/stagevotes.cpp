/*
 * Recomputes each row's stump vote for one window, reading the plane d.level + dlevel at the
 * window's position scaled through scalemap, and sums the votes by dlevel.
 */
#include "stagevotes.h"

#include "detector/evaluator/stagewalk.h"

std::vector<int> dlevelvotes(const Blobspace& bs, const Detection& d, const StageTable& t)
{
    std::vector<int> sums(dlevelcount, 0);
    for (int r = 0; r < t.nrows; ++r) {
        const Stump& s = t.rows[r];
        const int p = d.level + s.dlevel;
        const int* map = bs.scalemap[s.dlevel];
        const int stride = static_cast<short>(bs.width[p]);
        sums[s.dlevel] += stumpvote(bs.image[p] + (map[d.y] * stride + map[d.x]), stride, d.norm, s);
    }
    return sums;
}
