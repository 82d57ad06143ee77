// Cascade stage 1: the window scan that creates the candidates. Everything it
// looks at lies three levels coarser than the window, so the windows of a
// level that map to one coarse pixel share one gate decision and one score,
// kept in the pyramid's scratch cells.

#include <algorithm>
#include <climits>
#include <memory>

#include "evaluator/evaluator.h"
#include "evaluator/scanrow.h"
#include "evaluator/stagewalk.h"
#include "stages.h"
#include "windowscan.h"

static const Stump rows[] = {
    // dlevel, dy, dx, thresh, above, below
    {3, -4, -2, 1477, 32453, -34507},
    {3, -4, -1, -4181, 16266, -73848},
    {3, -3, -4, -4822, -20703, 38658},
    {3, -3, -3, -3058, -23833, 29949},
    {3, -3, -2, 730, 36211, -49615},
    {3, -3, -1, 1002, 77937, -39688},
    {3, -3, 0, 858, 25038, -24239},
    {3, -2, -4, -2633, -55799, 59204},
    {3, -2, -3, -2296, -44965, 40643},
    {3, -2, -2, -2735, 13881, -43451},
    {3, -1, -5, 85, 36316, -66853},
    {3, -1, -5, 12651, -101751, 7549},
    {3, -1, -2, -6602, 8676, -68469},
    {3, 0, -5, 397, 41101, -68228},
    {3, 0, -5, 8113, -66547, 14061},
    {3, 0, -2, -4486, 18341, -81909},
    {3, 0, 4, 1043, 32208, -32089},
    {3, 1, -4, -2219, -46287, 39950},
    {3, 1, -3, -4531, -29059, 43836},
    {3, 1, -2, -5916, 15248, -76910},
    {3, 2, -4, -4007, -32274, 41397},
    {3, 2, -3, 8965, -95461, 8370},
    {3, 2, -2, -3018, 18529, -65119},
    {3, 2, -1, 1037, 34136, -50993},
    {3, 3, -2, 884, 39416, -57583},
    {3, 3, -1, -6394, 17289, -102182},
    {3, 3, -1, 1536, 23587, -25342},
};

const StageTable stage1table = {rows, 27, -153990};

// Mark of a coarse pixel's cell that the lazy scan has not evaluated yet;
// every other value is its score or the gate mark.
static const int notevaluated = INT_MIN;

// The stumps all read plane level + 3; the loop is unrolled so that each one
// becomes straight-line code with its constants inline.
static int stage1score(const short* centre, int stride, int norm)
{
    int score = 0;
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC unroll 32
#endif
    for (const Stump& s : rows)
        score += stumpvote(centre, stride, norm, s);
    return score;
}

// Appends the window (x, y) of level with contrast n to the list.
static void append(DetectionList& l, int x, int y, int level, int n)
{
    const int i = l.count;
    Detection& d = l[i];
    d.x = static_cast<short>(x);
    d.y = static_cast<short>(y);
    d.level = static_cast<short>(level);
    d.norm = n;
    d.next = i + 1;
    l.count = i + 1;
}

// The scalar scan of one level: each coarse pixel is gated and scored when
// the first window that maps to it is visited.
static void scanlazily(Blobspace* bs, DetectionList& l, int level, int cgate)
{
    const int* map = bs->scalemap[3];
    int* cache = bs->cache;
    const int cutoff = stage1table.cutoff;
    const int c = level + 3;
    const int wc = bs->width[c];
    const int cells = wc * bs->height[c];
    if (cells > 0)
        std::fill(cache, cache + cells, notevaluated);
    const int* contrast = bs->stdplane[c];
    const short* plane = bs->image[c];
    const int lastx = bs->width[level] - 1 - windowmargin;
    const int lasty = bs->height[level] - 1 - windowmargin;
    for (int y = windowmargin; y <= lasty; ++y) {
        const int rowstart = map[y] * wc;
        for (int x = windowmargin; x <= lastx; ++x) {
            const int q = rowstart + map[x];
            const int n = contrast[q];
            int s = cache[q];
            if (s == notevaluated) {
                if (cgate + n <= gatebar) {
                    cache[q] = gatefailed;
                    continue;
                }
                s = stage1score(plane + q, wc, n);
                cache[q] = s;
            }
            if (s > cutoff)
                append(l, x, y, level, n);
        }
    }
}

// The vector scan of one level: first the values of every coarse pixel that
// a window maps to, row by row, then the windows. The mapped centres of the
// windows run without gaps from the mapping of the first to that of the
// last window, so each such pixel is computed exactly once, and no other
// cell is read. firstx has room for the level's coarse columns plus one.
static void scanbyrows(StageEvaluator e, Blobspace* bs, DetectionList& l, int level, int cgate,
                       int* firstx)
{
    const int lastx = bs->width[level] - 1 - windowmargin;
    const int lasty = bs->height[level] - 1 - windowmargin;
    if (lastx < windowmargin || lasty < windowmargin)
        return;  // no window on this level
    const int* map = bs->scalemap[3];
    int* cache = bs->cache;
    const int cutoff = stage1table.cutoff;
    const int c = level + 3;
    const int wc = bs->width[c];
    const int* contrast = bs->stdplane[c];
    const short* plane = bs->image[c];
    const int x0 = map[windowmargin];
    const int columns = map[lastx] - x0 + 1;
    for (int row = map[windowmargin]; row <= map[lasty]; ++row) {
        const int q = row * wc + x0;
        scanrow(e, plane + q, contrast + q, wc, columns, stage1table, cgate, cache + q);
    }

    // The windows of coarse column x0 + i are firstx[i] .. firstx[i + 1] - 1.
    int i = 0;
    for (int x = windowmargin; x <= lastx; ++x)
        while (x0 + i <= map[x])
            firstx[i++] = x;
    firstx[columns] = lastx + 1;

    // Most coarse pixels fail, often many side by side: eight at a time are
    // passed over with one test, and only the windows of pixels that pass
    // are visited, in scan order.
    for (int y = windowmargin; y <= lasty; ++y) {
        const int* cells = cache + map[y] * wc + x0;
        const int* norms = contrast + map[y] * wc + x0;
        for (int first = 0; first < columns; first += 8) {
            const int end = first + 8 < columns ? first + 8 : columns;
            bool any = false;
            for (int k = first; k < end; ++k)
                any |= cells[k] > cutoff;
            if (!any)
                continue;
            for (int k = first; k < end; ++k)
                if (cells[k] > cutoff)
                    for (int x = firstx[k]; x < firstx[k + 1]; ++x)
                        append(l, x, y, level, norms[k]);
        }
    }
}

void stage1with(StageEvaluator e, Blobspace* bs, DetectionList* list, int cgate)
{
    DetectionList& l = *list;
    l.count = 0;
    const int scanned = scannedlevels(bs);
    if (e == StageEvaluator::scalar) {
        for (int level = 0; level < scanned; ++level)
            scanlazily(bs, l, level, cgate);
    } else if (scanned > 0) {
        // Room for the coarse columns of level 3 and one more.
        std::unique_ptr<int[]> firstx(new int[bs->width[3] + 1]);
        for (int level = 0; level < scanned; ++level)
            scanbyrows(e, bs, l, level, cgate, firstx.get());
    }
    if (l.count > 0) {
        l[l.count - 1].next = -1;
        l.first = 0;
    }
}

void stage1(Blobspace* bs, DetectionList* list, int cgate, float**, int*, int*, int*)
{
    stage1with(fastestevaluator(), bs, list, cgate);
}
