/*
 * Picks the clear faces facetrace follows and reads measures off a face's traced windows. Every
 * window helper keys on HitWindow::last, the last step after which a window is alive, so a window
 * with last k entered step k + 1 unless it passed them all.
 */
#include "tracefaces.h"

#include <algorithm>
#include <cmath>

const char* const selectionname[2] = {"missed", "found"};

std::vector<int> enteringmargins(const FaceWindows& w, size_t s)
{
    std::vector<int> m;
    // Entering step s means last + 1 >= s; margins[s - 1] is the margin in step s, and it exists
    // only for scored windows.
    for (const HitWindow& h : w.hits)
        if (h.last + 1 >= (int)s && h.margins.size() >= s)
            m.push_back(h.margins[s - 1]);
    std::sort(m.rbegin(), m.rend());
    return m;
}

long placedalive(const FaceWindows& w, size_t s)
{
    return std::count_if(w.hits.begin(), w.hits.end(),
                         [s](const HitWindow& h) { return h.placed && h.last >= (int)s; });
}

size_t endstep(const HitWindow& h, size_t steps)
{
    return std::min<size_t>(h.last + 1, steps);
}

bool isclear(const FaceTraits& t)
{
    return t.eyedistance >= 20 && std::fabs(t.tilt) < 10;
}

TraceSelection selectclear(const std::vector<FaceLoss>& faces)
{
    TraceSelection sel;
    std::vector<int> found;
    for (size_t i = 0; i < faces.size(); ++i) {
        if (!isclear(faces[i].traits))
            continue;
        (faces[i].outcome == Outcome::found ? found : sel.missed).push_back((int)i);
    }
    const size_t n = std::min(found.size(), sel.missed.size());
    // With 10 found and 4 missed, n = 4 and the found positions taken are 0, 2, 5 and 7; when
    // there are fewer found than missed, k * size / n is k and all of them are taken.
    for (size_t k = 0; k < n; ++k)
        sel.found.push_back(found[k * found.size() / n]);
    return sel;
}

int bestwindow(const FaceWindows& w)
{
    int best = -1;
    for (size_t i = 0; i < w.hits.size(); ++i) {
        const HitWindow& h = w.hits[i];
        if (best < 0)
            best = (int)i;
        const HitWindow& b = w.hits[best];
        const int hm = h.margins.empty() ? 0 : h.margins.back();
        const int bm = b.margins.empty() ? 0 : b.margins.back();
        // Returns -1 only when hits is empty; a tie on last goes to the higher final margin, and a
        // window with no margins counts as 0.
        if (h.last > b.last || (h.last == b.last && hm > bm))
            best = (int)i;
    }
    return best;
}
