// Building the 32-lane layout of a stage's rows.

#include "stagelayout.h"

#include <algorithm>

#include "stagebatch.h"
#include "../stagelist.h"

namespace {

// A run of rows that one piece serves: rows first .. first + size - 1 of the
// sorted order, placed in lanes lane .. lane + size - 1 of chunk chunk.
struct Run {
    int first;
    int size;
    int chunk;
    int lane;
};

}  // namespace

bool StageLayout::build(const StageTable& t)
{
    nchunks = 0;
    npieces = 0;
    base = 0;
    dlevels = 0;
    firstpiece[0] = 0;
    if (t.nrows < 0 || t.nrows > maxrows)
        return false;
    std::uint32_t sum = 0;
    for (int r = 0; r < t.nrows; ++r) {
        const Stump& s = t.rows[r];
        if (s.dlevel < 0 || s.dlevel >= maxdlevels)
            return false;
        sum += static_cast<std::uint32_t>(s.below);
        dlevels |= 1u << s.dlevel;
    }
    base = static_cast<std::int32_t>(sum);

    // The rows by line and column.
    int order[maxrows];
    for (int r = 0; r < t.nrows; ++r)
        order[r] = r;
    const Stump* rows = t.rows;
    std::sort(order, order + t.nrows, [rows](int a, int b) {
        const Stump& x = rows[a];
        const Stump& y = rows[b];
        if (x.dlevel != y.dlevel)
            return x.dlevel < y.dlevel;
        if (x.dy != y.dy)
            return x.dy < y.dy;
        if (x.dx != y.dx)
            return x.dx < y.dx;
        return a < b;
    });

    // Runs of at most 32 rows of one line within 32 columns.
    Run runs[maxrows];
    int nruns = 0;
    for (int i = 0; i < t.nrows;) {
        const Stump& s = rows[order[i]];
        int k = i + 1;
        while (k < t.nrows && k - i < lanes && rows[order[k]].dlevel == s.dlevel &&
               rows[order[k]].dy == s.dy && static_cast<long long>(rows[order[k]].dx) - s.dx < lanes)
            ++k;
        runs[nruns++] = Run{i, k - i, -1, 0};
        i = k;
    }

    // Per dlevel, the runs into chunks of that dlevel, longest first, each
    // into the first chunk with room for it (first-fit decreasing).
    int byrun[maxrows];
    int fill[maxchunks];
    for (int i = 0; i < nruns;) {
        const int dlevel = rows[order[runs[i].first]].dlevel;
        int k = i;
        while (k < nruns && rows[order[runs[k].first]].dlevel == dlevel)
            ++k;
        for (int j = i; j < k; ++j)
            byrun[j - i] = j;
        std::sort(byrun, byrun + (k - i), [&runs](int a, int b) {
            return runs[a].size != runs[b].size ? runs[a].size > runs[b].size : a < b;
        });
        const int firstchunk = nchunks;
        for (int j = 0; j < k - i; ++j) {
            Run& run = runs[byrun[j]];
            int c = firstchunk;
            while (c < nchunks && fill[c] + run.size > lanes)
                ++c;
            if (c == nchunks) {
                if (nchunks == maxchunks)
                    return false;
                fill[nchunks] = 0;
                chunkdlevel[nchunks] = dlevel;
                ++nchunks;
            }
            run.chunk = c;
            run.lane = fill[c];
            fill[c] += run.size;
        }
        i = k;
    }

    // The chunks' lanes and pieces.
    for (int c = 0; c < nchunks; ++c) {
        Chunk& ch = chunks[c];
        for (int l = 0; l < lanes; ++l) {
            ch.thresh[l] = 0;
            ch.gain[l] = 0;
        }
    }
    for (int c = 0; c < nchunks; ++c) {
        firstpiece[c] = npieces;
        for (int i = 0; i < nruns; ++i) {
            const Run& run = runs[i];
            if (run.chunk != c)
                continue;
            if (npieces == maxpieces)
                return false;
            LayoutPiece& p = pieces[npieces];
            Columns& col = columns[npieces];
            ++npieces;
            const Stump& s = rows[order[run.first]];
            const int span = rows[order[run.first + run.size - 1]].dx - s.dx + 1;
            p.dy = s.dy;
            p.dx0 = s.dx;
            p.load = span == lanes ? ~0u : (1u << span) - 1;
            p.lanes = 0;
            for (int l = 0; l < lanes; ++l)
                col.at[l] = 0;
            for (int k = 0; k < run.size; ++k) {
                const Stump& row = rows[order[run.first + k]];
                const int l = run.lane + k;
                p.lanes |= 1u << l;
                col.at[l] = static_cast<std::uint16_t>(row.dx - s.dx);
                chunks[c].thresh[l] = row.thresh;
                chunks[c].gain[l] = static_cast<std::int32_t>(static_cast<std::uint32_t>(row.above) -
                                                              static_cast<std::uint32_t>(row.below));
            }
        }
    }
    firstpiece[nchunks] = npieces;
    return true;
}

namespace {

// The stage list has 23 stages; a longer one lays out its first ones.
constexpr int maxlisted = 24;

struct ListedLayouts {
    const StageTable* table[maxlisted];
    bool fits[maxlisted];
    StageLayout layout[maxlisted];
    int count;

    ListedLayouts() : count(stagecount < maxlisted ? stagecount : maxlisted)
    {
        for (int i = 0; i < count; ++i) {
            table[i] = stagelist[i].table;
            // Only the tables that are scored by their layout.
            fits[i] = table[i]->nrows >= layoutrows && layout[i].build(*table[i]);
        }
    }
};

}  // namespace

bool listedlayout(const StageTable& t, const StageLayout** layout)
{
    // Built once, by the first caller, without allocating.
    static const ListedLayouts listed;
    for (int i = 0; i < listed.count; ++i) {
        if (listed.table[i] == &t) {
            *layout = listed.fits[i] ? &listed.layout[i] : nullptr;
            return true;
        }
    }
    *layout = nullptr;
    return false;
}
