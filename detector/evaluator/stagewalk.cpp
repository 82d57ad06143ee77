// The scalar evaluator of every stage from 2 on: the score of a candidate and
// the walk that unlinks the rejected ones in place. The vector evaluators
// (evaluator.h) must give exactly its results.

#include "stagewalk.h"

int stagescore(const Blobspace* bs, const Detection& d, const StageTable& t)
{
    const Stump* row = t.rows;
    const Stump* const end = t.rows + t.nrows;
    int score = 0;
    // Rows come grouped by dlevel: the plane, its stride and the mapped centre
    // are set up once per group.
    while (row < end) {
        const int dlevel = row->dlevel;
        const int p = d.level + dlevel;
        const int stride = static_cast<short>(bs->width[p]);
        const int* map = bs->scalemap[dlevel];
        const short* centre = bs->image[p] + (map[d.y] * stride + map[d.x]);
        do {
            score += stumpvote(centre, stride, d.norm, *row);
            ++row;
        } while (row < end && row->dlevel == dlevel);
    }
    return score;
}

void runstagescalar(Blobspace* bs, DetectionList* list, const StageTable& t, int cutoff)
{
    DetectionList& l = *list;
    int prev = -1;  // last record kept in this walk
    int cur = l.first;
    while (cur >= 0) {
        const Detection d = l[cur];
        if (stagescore(bs, d, t) > cutoff) {
            prev = cur;
        } else {
            if (prev < 0) {
                // Everything before cur is gone, so cur is the head.
                const int after = l[l.first].next;
                l.first = after;
            } else {
                const int removed = l[prev].next;  // this is cur
                const int after = l[removed].next;
                l[prev].next = after;
            }
            --l.count;
        }
        cur = l[cur].next;
    }
}
