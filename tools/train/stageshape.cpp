// Shape bookkeeping for the row search, and table assembly.

#include "stageshape.h"

#include <algorithm>

#include "featureset.h"

namespace {

// The first and last segment of a group that contain a feature (-1 if none).
void segmentrange(const ShapeGroup& g, int f, int& a, int& b)
{
    // Neighbouring segments share their pinned feature: one segment's hi is the next one's lo. A
    // feature at a pinned position can therefore lie in two segments, and a < b.
    a = b = -1;
    for (int s = 0; s < static_cast<int>(g.segments.size()); ++s)
        if (g.segments[s].lo <= f && f <= g.segments[s].hi) {
            if (a < 0)
                a = s;
            b = s;
        }
}

// Whether the rows of a group, together with `extra[s]` rows that can only
// go to segment s, can still be given segments within their quotas: every
// interval of segments must have room for the rows that can only go there.
bool fits(const ShapeGroup& g, const int* extra)
{
    // For every interval a..b of segments, this adds up their quotas as room. It adds up as rows
    // the extras plus the chosen rows whose whole segment range lies inside a..b; rangecount[x * n
    // + y] counts rows that can go to segments x..y. For example, quotas 2 and 1 with two rows
    // only in segment 0 and extra[0] = 1 give 3 > 2, so the result is false.
    const int n = static_cast<int>(g.segments.size());
    for (int a = 0; a < n; ++a)
        for (int b = a; b < n; ++b) {
            int rows = 0, room = 0;
            for (int s = a; s <= b; ++s) {
                room += g.segments[s].quota;
                rows += extra[s];
            }
            for (int x = a; x <= b; ++x)
                for (int y = x; y <= b; ++y)
                    rows += g.rangecount[x * n + y];
            if (rows > room)
                return false;
        }
    return true;
}

bool excluded(const StageProfile& p, int dlevel, int dy)
{
    const std::vector<int>& e = p.excludeddy[dlevel];
    return std::find(e.begin(), e.end(), dy) != e.end();
}

}  // namespace

// Group d takes table places start..end. Its pinned rows, sorted by place, cut its features into
// segments, and each segment's quota is the number of free places before the next pin. In the
// smoke shape, dlevel 0 has places 1..20 and pins at 1, 2 and 12, giving quotas 0, 0, 9 and 8,
// which sum to 20 minus 3 pins.
bool StageShape::init(const StageProfile& p, std::string& error)
{
    profile = &p;
    pinnedfeature.assign(p.pinned.size(), -1);
    int start = 1;  // table place of each group's first row
    for (int d = 0; d < 10; ++d) {
        ShapeGroup& g = groups[d];
        g = ShapeGroup();
        const int end = start + p.perdlevel[d] - 1;
        for (int i = 0; i < static_cast<int>(p.pinned.size()); ++i)
            if (p.pinned[i].row >= start && p.pinned[i].row <= end)
                g.pinned.push_back(i);
        std::sort(g.pinned.begin(), g.pinned.end(),
                  [&](int x, int y) { return p.pinned[x].row < p.pinned[y].row; });
        int lo = featurestart(d), previousplace = start - 1;
        for (int i : g.pinned) {
            const PinnedRow& r = p.pinned[i];
            // Every pinned row whose place falls in this group must belong to this dlevel and give
            // a fixed dy and dx.
            if (r.dlevel != d || r.dy == anyvalue || r.dx == anyvalue) {
                error = "pinned row " + std::to_string(r.row) + " has no fixed position in dlevel group " +
                        std::to_string(d);
                return false;
            }
            const int f = featureindex(r.dlevel, r.dy, r.dx);
            // Pinned features may not go down in feature order within a group. Equal is allowed,
            // as for two pins at one position.
            if (f < lo) {
                error = "pinned row " + std::to_string(r.row) + " lies out of reach or out of order";
                return false;
            }
            pinnedfeature[i] = f;
            g.segments.push_back({lo, f, r.row - previousplace - 1});
            // Offsets are stored shifted by 10, so dy and dx index from -10 up.
            g.dycount[r.dy + 10]++;
            g.dxcount[r.dx + 10]++;
            lo = f;
            previousplace = r.row;
        }
        g.segments.push_back({lo, featurestart(d + 1) - 1, end - previousplace});
        g.quota = p.perdlevel[d] - static_cast<int>(g.pinned.size());
        const int n = static_cast<int>(g.segments.size());
        g.rangecount.assign(n * n, 0);
        start = end + 1;
    }
    // A pinned row whose place lies in no group's range is never assigned a feature and fails
    // here.
    for (int i = 0; i < static_cast<int>(p.pinned.size()); ++i)
        if (pinnedfeature[i] < 0) {
            error = "pinned row " + std::to_string(p.pinned[i].row) + " lies outside every dlevel group";
            return false;
        }

    // A feature is usable when its dy is not excluded and some segment holding it still has quota.
    // All feature caches are reset along with the versions.
    usable.assign(featurecount, 0);
    knownversion.assign(featurecount, -1);
    known.assign(featurecount, 0);
    for (int d = 0; d < 10; ++d)
        version[d] = 0;
    for (int f = 0; f < featurecount; ++f) {
        const FeaturePosition& pos = featureposition(f);
        if (excluded(p, pos.dlevel, pos.dy))
            continue;
        const ShapeGroup& g = groups[pos.dlevel];
        for (const ShapeSegment& s : g.segments)
            if (s.lo <= f && f <= s.hi && s.quota > 0)
                usable[f] = 1;
    }
    // For each segment, masks of the dy and dx values its usable features offer, with bit v + 10.
    // Segments with no quota offer none.
    for (int d = 0; d < 10; ++d) {
        ShapeGroup& g = groups[d];
        g.dyin.assign(g.segments.size(), 0);
        g.dxin.assign(g.segments.size(), 0);
        for (size_t s = 0; s < g.segments.size(); ++s) {
            if (g.segments[s].quota <= 0)
                continue;
            for (int f = g.segments[s].lo; f <= g.segments[s].hi; ++f)
                if (usable[f]) {
                    g.dyin[s] |= 1u << (featureposition(f).dy + 10);
                    g.dxin[s] |= 1u << (featureposition(f).dx + 10);
                }
        }
    }
    return true;
}

int StageShape::remaining() const
{
    int n = 0;
    for (int d = 0; d < 10; ++d)
        n += remaining(d);
    return n;
}

int StageShape::remaining(int dlevel) const
{
    return groups[dlevel].quota - groups[dlevel].chosen;
}

// A lower bound on the rows still needed to meet the dlevel's offset rule, counting the pinned and
// chosen rows already there. Under everyvalue, exclusions drop dy values only, never dx values.
int StageShape::need(int dlevel) const
{
    const ShapeGroup& g = groups[dlevel];
    const int r = stagereach[dlevel];
    auto dy = [&](int v) { return g.dycount[v + 10] > 0; };
    auto dx = [&](int v) { return g.dxcount[v + 10] > 0; };
    switch (profile->offsets[dlevel]) {
    case OffsetRule::withinreach:
        return 0;
    case OffsetRule::fullreachoneaxis:
        return dy(-r) || dy(r) || dx(-r) || dx(r) ? 0 : 1;
    case OffsetRule::fullreachbothaxes:
        return (dy(-r) || dy(r)) && (dx(-r) || dx(r)) ? 0 : 1;
    case OffsetRule::bothendsbothaxes:
        // A corner row meets one dy end and one dx end at once.
        return std::max(!dy(-r) + !dy(r), !dx(-r) + !dx(r));
    case OffsetRule::everyvalue: {
        int ny = 0, nx = 0;
        for (int v = -r; v <= r; ++v) {
            if (!dy(v) && !excluded(*profile, dlevel, v))
                ++ny;
            if (!dx(v))
                ++nx;
        }
        return std::max(ny, nx);
    }
    }
    return 0;
}

// Fails when the rows left cannot reach need. Otherwise it lists the open targets, reserves a row
// in any segment that alone can supply a target, and asks fits whether the reservations and the
// rows already chosen still fit the quotas.
bool StageShape::completable(int d) const
{
    const ShapeGroup& g = groups[d];
    const int left = g.quota - g.chosen;
    if (left < 0 || left < need(d))
        return false;
    // Targets still open: dy values and dx values that some row must take
    // (an "either axis" target counts as a dy target). A target that only one
    // segment can supply reserves a row there; a row can meet one dy and one
    // dx target at once.
    const int r = stagereach[d];
    const int nseg = static_cast<int>(g.segments.size());
    // Masks of the values that meet each open target.
    unsigned dytargets[21], dxtargets[21];
    int ndy = 0, ndx = 0;
    auto bit = [](int v) { return 1u << (v + 10); };
    auto hasdy = [&](int v) { return g.dycount[v + 10] > 0; };
    auto hasdx = [&](int v) { return g.dxcount[v + 10] > 0; };
    switch (profile->offsets[d]) {
    case OffsetRule::withinreach:
        break;
    case OffsetRule::fullreachoneaxis:
        if (!hasdy(-r) && !hasdy(r) && !hasdx(-r) && !hasdx(r)) {
            // Either axis: a segment supplies it when it has an end value on either axis.
            unsigned segs = 0;
            for (int s = 0; s < nseg; ++s)
                if ((g.dyin[s] | g.dxin[s]) & (bit(-r) | bit(r)))
                    segs |= 1u << s;
            if (segs == 0)
                return false;
            // segs has a single bit, so only one segment can give an end value, and a row is
            // reserved there.
            if ((segs & (segs - 1)) == 0) {
                int only = 0;
                while (!(segs & (1u << only)))
                    ++only;
                int extra[32] = {};
                extra[only] = 1;
                return fits(g, extra);
            }
        }
        return true;
    case OffsetRule::fullreachbothaxes:
        if (!hasdy(-r) && !hasdy(r))
            dytargets[ndy++] = (bit(-r) | bit(r));
        if (!hasdx(-r) && !hasdx(r))
            dxtargets[ndx++] = (bit(-r) | bit(r));
        break;
    case OffsetRule::bothendsbothaxes:
        for (int v : {-r, r}) {
            if (!hasdy(v))
                dytargets[ndy++] = (bit(v));
            if (!hasdx(v))
                dxtargets[ndx++] = (bit(v));
        }
        break;
    case OffsetRule::everyvalue:
        for (int v = -r; v <= r; ++v) {
            const std::vector<int>& e = profile->excludeddy[d];
            if (!hasdy(v) && std::find(e.begin(), e.end(), v) == e.end())
                dytargets[ndy++] = (bit(v));
            if (!hasdx(v))
                dxtargets[ndx++] = (bit(v));
        }
        break;
    }
    int ny[32] = {}, nx[32] = {};
    auto reserve = [&](const unsigned* targets, int ntargets, const std::vector<unsigned>& in, int* count) {
        for (int k = 0; k < ntargets; ++k) {
            const unsigned t = targets[k];
            int found = -1, segs = 0;
            for (int s = 0; s < nseg; ++s)
                if (in[s] & t) {
                    found = s;
                    ++segs;
                }
            if (segs == 0)
                return false;
            // A target that several segments can supply reserves nothing.
            if (segs == 1)
                ++count[found];
        }
        return true;
    };
    if (!reserve(dytargets, ndy, g.dyin, ny) || !reserve(dxtargets, ndx, g.dxin, nx))
        return false;
    int extra[32] = {};
    for (int s = 0; s < nseg; ++s)
        extra[s] = std::max(ny[s], nx[s]);
    return fits(g, extra);
}

// Adds or removes one row at feature f in every tally: the count for its segment span, chosen, and
// the dy and dx counts. admissible uses this to try a row and undo it.
static void tally(ShapeGroup& g, int f, int step)
{
    const FeaturePosition& pos = featureposition(f);
    int a, b;
    segmentrange(g, f, a, b);
    g.rangecount[a * static_cast<int>(g.segments.size()) + b] += step;
    g.chosen += step;
    g.dycount[pos.dy + 10] += step;
    g.dxcount[pos.dx + 10] += step;
}

// The answer is cached per feature, stamped with its dlevel's version. Any add or remove in that
// dlevel makes the stamp stale. A full group rejects every feature.
bool StageShape::admissible(int f)
{
    if (!usable[f])
        return false;
    const int d = featureposition(f).dlevel;
    if (knownversion[f] == version[d])
        return known[f] != 0;
    ShapeGroup& g = groups[d];
    bool ok = false;
    if (g.chosen < g.quota) {
        tally(g, f, 1);
        ok = completable(d);
        tally(g, f, -1);
    }
    knownversion[f] = version[d];
    known[f] = ok;
    return ok;
}

// Bumping the version invalidates every cached admissibility answer in this dlevel.
void StageShape::add(int f)
{
    const int d = featureposition(f).dlevel;
    tally(groups[d], f, 1);
    ++version[d];
}

void StageShape::remove(int f)
{
    const int d = featureposition(f).dlevel;
    tally(groups[d], f, -1);
    ++version[d];
}

// Sorts each group's chosen rows by feature, stably, so ties keep choice order. Segments go
// upward, and each takes the lowest waiting rows in its range, because those cannot reach later
// segments. The pinned row follows its segment.
bool assembletable(const StageShape& shape, const std::vector<Stump>& chosen, const std::vector<Stump>& pinned,
                   std::vector<Stump>& table, std::string& error)
{
    table.clear();
    const StageProfile& p = *shape.profile;
    for (int d = 0; d < 10; ++d) {
        const ShapeGroup& g = shape.groups[d];
        // This group's chosen rows in position order (choice order within one position).
        std::vector<std::pair<int, int>> rows;  // (feature, index into chosen)
        for (int i = 0; i < static_cast<int>(chosen.size()); ++i)
            if (chosen[i].dlevel == d)
                rows.push_back({featureindex(d, chosen[i].dy, chosen[i].dx), i});
        std::stable_sort(rows.begin(), rows.end(),
                         [](const std::pair<int, int>& x, const std::pair<int, int>& y) { return x.first < y.first; });
        // The rows chosen in each dlevel must match its free quota exactly.
        if (static_cast<int>(rows.size()) != g.quota) {
            error = "dlevel " + std::to_string(d) + " has " + std::to_string(rows.size()) + " chosen rows, not " +
                    std::to_string(g.quota);
            return false;
        }
        // Segment by segment, take the waiting rows that must leave soonest.
        std::vector<char> used(rows.size(), 0);
        const int nseg = static_cast<int>(g.segments.size());
        for (int s = 0; s < nseg; ++s) {
            const ShapeSegment& seg = g.segments[s];
            int taken = 0;
            for (size_t i = 0; i < rows.size() && taken < seg.quota; ++i) {
                if (used[i] || rows[i].first < seg.lo || rows[i].first > seg.hi)
                    continue;
                used[i] = 1;
                ++taken;
                table.push_back(chosen[rows[i].second]);
            }
            if (taken != seg.quota) {
                error = "dlevel " + std::to_string(d) + ": segment " + std::to_string(s) + " holds " +
                        std::to_string(taken) + " rows, not " + std::to_string(seg.quota);
                return false;
            }
            // There is one more segment than pinned rows, so pinned row s sits between segments s
            // and s + 1, at its table place.
            if (s < static_cast<int>(g.pinned.size()))
                table.push_back(pinned[g.pinned[s]]);
        }
        // A row left over means no segment had a place for it.
        if (std::find(used.begin(), used.end(), 0) != used.end()) {
            error = "dlevel " + std::to_string(d) + ": a chosen row found no place between the pinned rows";
            return false;
        }
    }
    if (static_cast<int>(table.size()) != p.nrows) {
        error = "the table has " + std::to_string(table.size()) + " rows, not " + std::to_string(p.nrows);
        return false;
    }
    return true;
}
