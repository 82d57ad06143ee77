/*
 * Renders the comparison as three markdown tables built up in one string stream. For each table,
 * comparetable writes a header with headercells and a separator with rule, then one row per
 * detector with figurecells. figurecells looks up each cell by detector and size through
 * findresult, then prints either the value through shortnumber or its ratio to the reference
 * detector's cell at the same size. Lookups are linear scans, so when two results share a detector
 * and size, the first one is used.
 */
#include "comparetable.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "growth.h"

namespace {

// Returns the first result with this detector and the exact width and height, or null when none
// matches.
const PeerResult* findresult(const std::vector<PeerResult>& results, const std::string& detector,
                             const ImageSize& size)
{
    for (const PeerResult& r : results)
        if (r.detector == detector && r.width == size.width && r.height == size.height)
            return &r;
    return nullptr;
}

std::string decimals(double v, int digits)
{
    char buf[64];
    // The %.*f format takes the precision from digits, so decimals(0.4567, 2) gives 0.46.
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return buf;
}

std::string sizename(const ImageSize& s)
{
    return std::to_string(s.width) + "x" + std::to_string(s.height);
}

using Figure = double PeerResult::*;

// Row cells of one figure over the sizes, as values or as ratios to the
// reference row.
void figurecells(std::ostringstream& out, const std::vector<PeerResult>& results,
                 const std::string& detector, const std::string& reference,
                 const std::vector<ImageSize>& sizes, Figure figure, bool ratio)
{
    for (const ImageSize& s : sizes) {
        const PeerResult* r = findresult(results, detector, s);
        const PeerResult* ref = findresult(results, reference, s);
        out << " | ";
        // A detector without a result at this size shows "-". A ratio also needs the reference's
        // result at the same size with a positive figure, so a zero reference gives "-" rather
        // than a division by zero. For example, 30 ms against 12 ms prints 2.50.
        if (!r)
            out << "-";
        else if (!ratio)
            out << shortnumber(r->*figure);
        else if (ref && ref->*figure > 0)
            out << decimals(r->*figure / (ref->*figure), 2);
        else
            out << "-";
    }
}

void headercells(std::ostringstream& out, const std::vector<ImageSize>& sizes,
                 const std::string& label)
{
    for (const ImageSize& s : sizes)
        out << " | " << sizename(s) << " " << label;
}

// The line under the header: the name column, then numbers aligned right.
void rule(std::ostringstream& out, size_t numbercolumns)
{
    out << "|---|";
    for (size_t c = 0; c < numbercolumns; ++c)
        out << "---:|";
    out << "\n";
}

}  // namespace

std::string shortnumber(double v)
{
    const double a = std::fabs(v);
    // The number of decimals shrinks as the magnitude grows: 1234.6 gives 1235, 42.37 gives 42.4
    // and 3.14159 gives 3.14. fabs makes negative values follow the same rule.
    return decimals(v, a >= 100 ? 0 : a >= 10 ? 1 : 2);
}

std::string comparetable(const std::vector<std::string>& detectors,
                         const std::vector<ImageSize>& sizes,
                         const std::vector<PeerResult>& results, const std::string& reference)
{
    std::ostringstream out;
    out << "Time per image (ms), as a ratio to " << reference
        << ", and its growth with pixel count:\n\n| detector";
    headercells(out, sizes, "ms");
    headercells(out, sizes, "/ " + reference);
    out << " | k (time ~ pixels^k) |\n";
    // Each headercells call adds one column per size, and the k column adds one more, so two sizes
    // give five numeric columns.
    rule(out, 2 * sizes.size() + 1);
    for (const std::string& d : detectors) {
        out << "| " << d;
        figurecells(out, results, d, reference, sizes, &PeerResult::msperimage, false);
        figurecells(out, results, d, reference, sizes, &PeerResult::msperimage, true);
        // Only sizes with a result enter the fit, with pixels as width times height (640 x 480
        // gives 307200). With fewer than two such sizes, k is NaN and the cell shows "-".
        std::vector<SizePoint> points;
        for (const ImageSize& s : sizes)
            if (const PeerResult* r = findresult(results, d, s))
                points.push_back({static_cast<double>(s.width) * s.height, r->msperimage});
        const double k = growthexponent(points);
        out << " | " << (std::isnan(k) ? "-" : decimals(k, 2)) << " |\n";
    }

    out << "\nPeak memory above the baseline (MB), and as a ratio to " << reference
        << ":\n\n| detector";
    headercells(out, sizes, "MB");
    headercells(out, sizes, "/ " + reference);
    out << " |\n";
    // This table has no k column, so there are only two columns per size.
    rule(out, 2 * sizes.size());
    for (const std::string& d : detectors) {
        out << "| " << d;
        figurecells(out, results, d, reference, sizes, &PeerResult::peakabovemb, false);
        figurecells(out, results, d, reference, sizes, &PeerResult::peakabovemb, true);
        out << " |\n";
    }

    out << "\nFaces reported per image, and the absolute peak (MB):\n\n| detector";
    headercells(out, sizes, "faces");
    headercells(out, sizes, "peak MB");
    out << " |\n";
    rule(out, 2 * sizes.size());
    for (const std::string& d : detectors) {
        out << "| " << d;
        // The ratio flag is false for both calls, so both figures print as plain values.
        figurecells(out, results, d, reference, sizes, &PeerResult::facesperimage, false);
        figurecells(out, results, d, reference, sizes, &PeerResult::peakmb, false);
        out << " |\n";
    }
    return out.str();
}
