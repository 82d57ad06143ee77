// Grouping of the surviving candidate windows: each becomes a square box in
// level-0 pixels, boxes that agree are linked by a sweep along x with an
// interval tree over y, linked boxes are averaged into groups, and groups that
// overlap others too much are dropped, smallest first.

#include "mergecore.h"

#include <cmath>

#include "inttree.h"

// One box edge of the sweep.
struct xevent {
    int id;      // box index
    bool start;  // true at the left edge x - rx, false at the right edge x + rx
};

// One list of agreeing box indices per box; frees the lists however merge is left.
struct neighbourlists {
    Array<int>* lists;

    explicit neighbourlists(int n) : lists(new Array<int>[n]) {}
    ~neighbourlists() { delete[] lists; }
    neighbourlists(const neighbourlists&) = delete;
    neighbourlists& operator=(const neighbourlists&) = delete;
};

// Overlap length of [a1, b1] and [a2, b2], ends included; 0 when disjoint.
static int overlap(int a1, int b1, int a2, int b2)
{
    int o = (b1 < b2 ? b1 : b2) - (a1 > a2 ? a1 : a2) + 1;
    return o > 0 ? o : 0;
}

bool agree(int x1, int y1, int h1, int k1, int x2, int y2, int h2, int k2)
{
    if (h1 != h2) {
        float small = (float)(h1 < h2 ? h1 : h2);
        float large = (float)(h1 < h2 ? h2 : h1);
        float ratio = small / large;
        if ((double)ratio < 0.7)
            return false;
        int h = (int)((double)(h1 + h2) * 0.5 + 0.5);
        int k = (int)((double)(k1 + k2) * 0.5 + 0.5);
        h1 = h2 = h;
        k1 = k2 = k;
    }
    int ox = overlap(x1 - h1, x1 + h1, x2 - h2, x2 + h2);
    int oy = overlap(y1 - k1, y1 + k1, y2 - k2, y2 + k2);
    int inter = ox * oy;
    int area1 = (2 * h1 + 1) * (2 * k1 + 1);
    int area2 = (2 * h2 + 1) * (2 * k2 + 1);
    int uni = area1 + area2 - inter;
    float iou = (float)inter / (float)uni;
    return (double)iou >= 0.6;
}

float levelfactor(int level)
{
    return (float)std::pow(2.0, (double)level / 3.0);
}

int boxhalf(float factor)
{
    return (int)(10.5 * (double)factor);
}

short boxcentre(short c, float factor)
{
    return (short)(int)(((double)c + 0.5) * (double)factor + 0.5);
}

void merge(DetectionList* cands, FinalDetectionList* finals, MergeTrace* trace)
{
    DetectionList& list = *cands;
    const int n = list.count;

    // Highest level among the candidates.
    short maxlevel = -1;
    for (int i = 0, c = list.first; i < n; ++i) {
        maxlevel = mymax<short>(maxlevel, list[c].level);
        c = list[c].next;
    }

    // Scale factor to level 0 and box half-size, per level.
    Array<float> levelscale;
    Array<int> levelhalfx;
    Array<int> levelhalfy;
    levelscale.inflate(maxlevel + 1);
    levelhalfx.inflate(maxlevel + 1);
    levelhalfy.inflate(maxlevel + 1);
    for (int l = 0; l <= maxlevel; ++l) {
        levelscale[l] = levelfactor(l);
        int half = boxhalf(levelscale[l]);
        levelhalfx[l] = half;
        levelhalfy[l] = half;
    }

    // Boxes in level-0 pixels, and the rightmost edge. The stored fields are
    // 16 bits, but an edge is the sum of two of them: a window at the far end
    // of an image of 32767 pixels reaches a few pixels past it, so the edges
    // are formed in int.
    FinalDetectionList boxes(n);
    int maxright = -1;
    for (int i = 0, c = list.first; i < n; ++i) {
        int v = list[c].level;
        short bx = boxcentre(list[c].x, levelscale[v]);
        short by = boxcentre(list[c].y, levelscale[v]);
        short brx = (short)levelhalfx[v];
        short bry = (short)levelhalfy[v];
        FinalDetection& b = boxes[i];
        b.x = bx;
        b.y = by;
        b.rx = brx;
        b.ry = bry;
        maxright = mymax<int>(maxright, (int)bx + (int)brx);
        c = list[c].next;
    }
    boxes.count = n;

    // Counting sort of the 2n edges along x; equal coordinates keep box order.
    Array<int> bucketcount(maxright + 1, 0);
    for (int i = 0; i < n; ++i) {
        int x = boxes[i].x;
        int rx = boxes[i].rx;
        bucketcount[x - rx] += 1;
        bucketcount[x + rx] += 1;
    }
    Array<int> bucketstart(maxright + 1);
    for (int k = 0, s = 0, c = 0; k <= maxright; ++k) {
        if (bucketcount[k] != 0) {
            s += c;
            bucketstart[k] = s;
            c = bucketcount[k];
        }
    }
    Array<xevent> events(2 * n);
    for (int i = 0; i < n; ++i) {
        int x = boxes[i].x;
        int rx = boxes[i].rx;
        int slot = bucketstart[x - rx];
        bucketstart[x - rx] = slot + 1;
        events[slot].id = i;
        events[slot].start = true;
        slot = bucketstart[x + rx];
        bucketstart[x + rx] = slot + 1;
        events[slot].id = i;
        events[slot].start = false;
    }

    // Sweep: a box that opens is tested against every open box whose
    // y-interval overlaps its own; agreeing pairs are linked both ways.
    neighbourlists owner(n);
    Array<int>* neighbours = owner.lists;
    for (int i = 0; i < n; ++i)
        neighbours[i].inflate(128);
    Array<int> degree(n, 0);
    inttree tree(n);
    for (int e = 0; e < 2 * n; ++e) {
        int i = events[e].id;
        bool start = events[e].start;
        int x = boxes[i].x;
        int y = boxes[i].y;
        int rx = boxes[i].rx;
        int ry = boxes[i].ry;
        if (start) {
            int m = tree.query(y - ry, y + ry);
            for (int q = 0; q < m; ++q) {
                int j = tree.lastintersection(q);
                if (agree(x, y, rx, ry, boxes[j].x, boxes[j].y, boxes[j].rx, boxes[j].ry)) {
                    int dj = degree[j];
                    neighbours[j][dj] = i;
                    degree[j] = dj + 1;
                    int di = degree[i];
                    neighbours[i][di] = j;
                    degree[i] = di + 1;
                }
            }
            tree.insert(i, y - ry, y + ry);
        } else {
            tree.remove(i, y - ry);
        }
    }

    // Connected components by depth-first walk with an explicit stack;
    // each group's box is the single-precision mean of its members' boxes.
    Array<int> state(n, 0);  // 0 unvisited, 1 on the stack, 2 done
    Array<int> stack(n);
    int depth = 0;
    FinalDetectionList groups(n);
    int ngroups = 0;
    for (int i = 0; i < n; ++i) {
        if (state[i] == 2)
            continue;
        stack[depth] = i;
        depth = depth + 1;
        state[i] = 1;
        float sumx = 0.0f;
        float sumy = 0.0f;
        float sumrx = 0.0f;
        float sumry = 0.0f;
        int m = 0;
        while (depth > 0) {
            depth = depth - 1;
            int v = stack[depth];
            state[v] = 2;
            if (trace)
                trace->groupof[v] = ngroups;
            sumx += (float)boxes[v].x;
            sumy += (float)boxes[v].y;
            sumrx += (float)boxes[v].rx;
            sumry += (float)boxes[v].ry;
            m = m + 1;
            for (int e = 0; e < degree[v]; ++e) {
                int w = neighbours[v][e];
                if (state[w] == 0) {
                    stack[depth] = w;
                    depth = depth + 1;
                    state[w] = 1;
                }
            }
        }
        float f = (float)m;
        FinalDetection& g = groups[ngroups];
        g.x = (short)(int)((double)(sumx / f) + 0.5);
        g.y = (short)(int)((double)(sumy / f) + 0.5);
        g.rx = (short)(int)((double)(sumrx / f) + 0.5);
        g.ry = (short)(int)((double)(sumry / f) + 0.5);
        g.members = (short)m;
        ngroups = ngroups + 1;
    }

    if (trace) {
        for (int g = 0; g < ngroups; ++g)
            trace->groups[g] = groups[g];
        trace->groups.count = ngroups;
    }

    // Suppression, fewest members first: a group sharing more than 0.3 of the
    // smaller box with a group not yet dropped is dropped itself.
    Array<int> flags(ngroups, 1);  // 1 undecided, 0 kept, -1 dropped
    for (int round = 0; round < ngroups; ++round) {
        int s = -1;
        int fewest = n + 1;
        for (int g = 0; g < ngroups; ++g) {
            if (flags[g] == 1 && groups[g].members < fewest) {
                fewest = groups[g].members;
                s = g;
            }
        }
        int xs = groups[s].x;
        int ys = groups[s].y;
        int rxs = groups[s].rx;
        int rys = groups[s].ry;
        int areas = (2 * rxs + 1) * (2 * rys + 1);
        bool dropped = false;
        for (int j = 0; j < ngroups; ++j) {
            if (j == s || flags[j] == -1)
                continue;
            int xj = groups[j].x;
            int yj = groups[j].y;
            int rxj = groups[j].rx;
            int ryj = groups[j].ry;
            int ox = overlap(xs - rxs, xs + rxs, xj - rxj, xj + rxj);
            int oy = overlap(ys - rys, ys + rys, yj - ryj, yj + ryj);
            int inter = ox * oy;
            int areaj = (2 * rxj + 1) * (2 * ryj + 1);
            float rs = (float)inter / (float)areas;
            float rj = (float)inter / (float)areaj;
            float r = rs > rj ? rs : rj;
            if ((double)r > 0.3) {
                dropped = true;
                break;
            }
        }
        flags[s] = dropped ? -1 : 0;
    }

    if (trace)
        for (int g = 0; g < ngroups; ++g)
            trace->dropped[g] = flags[g] == -1 ? 1 : 0;

    // Kept groups in group order.
    finals->count = 0;
    for (int g = 0; g < ngroups; ++g) {
        if (flags[g] == -1)
            continue;
        FinalDetection rec = groups[g];
        (*finals)[finals->count] = rec;
        finals->count = finals->count + 1;
    }
}
