#include "tally.h"

#include <algorithm>
#include <cstdio>

void Tally::add(const std::vector<Landmarks>& facelist, const std::vector<FaceBox>& dets,
                const std::vector<int>& detofface, double s)
{
    ++images;
    long matched = 0;
    for (size_t f = 0; f < facelist.size(); ++f) {
        double eye = eyedistance(facelist[f]);
        bool hit = detofface[f] >= 0;
        ++faces;
        found += hit;
        for (int k = 0; k < 2; ++k)
            if (eye >= tallymineye[k]) {
                ++bigfaces[k];
                bigfound[k] += hit;
            }
        if (hit) {
            ++matched;
            widthpereye.push_back(dets[detofface[f]].size / eye);
        }
    }
    detections += (long)dets.size();
    falsepos += (long)dets.size() - matched;
    seconds += s;
}

namespace {

double percent(long part, long whole)
{
    return whole > 0 ? 100.0 * part / whole : 0.0;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

}  // namespace

std::string summaryheader()
{
    char line[256];
    std::snprintf(line, sizeof line, "%-9s %-14s %6s %6s %6s %7s %8s %8s %6s %6s %7s %7s %8s",
                  "detector", "setting", "images", "faces", "found", "rate%", "eye>=10%",
                  "eye>=20%", "dets", "false", "fp/img", "w/eye", "ms/img");
    return line;
}

std::string summaryline(const std::string& detector, const std::string& setting,
                        const Tally& t)
{
    char line[256];
    std::snprintf(line, sizeof line,
                  "%-9s %-14s %6ld %6ld %6ld %7.1f %8.1f %8.1f %6ld %6ld %7.3f %7.2f %8.2f",
                  detector.c_str(), setting.c_str(), t.images, t.faces, t.found,
                  percent(t.found, t.faces), percent(t.bigfound[0], t.bigfaces[0]),
                  percent(t.bigfound[1], t.bigfaces[1]), t.detections, t.falsepos,
                  t.images > 0 ? (double)t.falsepos / t.images : 0.0, median(t.widthpereye),
                  t.images > 0 ? 1000.0 * t.seconds / t.images : 0.0);
    return line;
}
