/*
 * Writes and reads the key=value result line. formatresult prints every PeerResult field in a
 * fixed order with fixed decimals. parseresult resets the record, splits the line on whitespace
 * and fills the fields it recognises, so a formatted line reads back up to those decimals.
 */
#include "resultline.h"

#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>

namespace {

std::string fixed(double v, int digits)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return buf;
}

}  // namespace

std::string formatresult(const PeerResult& r)
{
    std::ostringstream out;
    // Times and face counts keep three decimals and memory keeps two, so 12.34567 ms is written as
    // 12.346.
    out << "detector=" << r.detector << " width=" << r.width << " height=" << r.height
        << " images=" << r.images << " passes=" << r.passes
        << " ms_per_image=" << fixed(r.msperimage, 3)
        << " faces_per_image=" << fixed(r.facesperimage, 3)
        << " base_mb=" << fixed(r.basemb, 2) << " model_mb=" << fixed(r.modelmb, 2)
        << " peak_mb=" << fixed(r.peakmb, 2) << " peak_above_mb=" << fixed(r.peakabovemb, 2)
        << " peak_reset=" << (r.peakreset ? 1 : 0) << " threads=" << r.threads
        << " source=" << r.source;
    return out.str();
}

bool parseresult(const std::string& line, PeerResult& r)
{
    // Resetting the record first means that fields absent from the line keep their defaults
    // instead of earlier values.
    r = PeerResult();
    std::set<std::string> seen;
    std::istringstream in(line);
    std::string pair;
    while (in >> pair) {
        const size_t eq = pair.find('=');
        // A token without '=', or with an empty key, rejects the whole line.
        if (eq == std::string::npos || eq == 0)
            return false;
        const std::string key = pair.substr(0, eq), value = pair.substr(eq + 1);
        char* end = nullptr;
        const double number = std::strtod(value.c_str(), &end);
        // A value counts as numeric only when strtod consumes all of it: "12.5" does, while
        // "12.5ms" and an empty value do not. A non-numeric value for a numeric key is skipped and
        // not marked as seen.
        const bool numeric = !value.empty() && *end == '\0';
        // Repeated keys overwrite earlier ones, so the last one wins. Detector and source are
        // taken as text.
        if (key == "detector")
            r.detector = value;
        else if (key == "source")
            r.source = value;
        else if (!numeric)
            continue;
        else if (key == "width")
            r.width = static_cast<int>(number);
        else if (key == "height")
            r.height = static_cast<int>(number);
        else if (key == "images")
            r.images = static_cast<int>(number);
        else if (key == "passes")
            r.passes = static_cast<int>(number);
        else if (key == "ms_per_image")
            r.msperimage = number;
        else if (key == "faces_per_image")
            r.facesperimage = number;
        else if (key == "base_mb")
            r.basemb = number;
        else if (key == "model_mb")
            r.modelmb = number;
        else if (key == "peak_mb")
            r.peakmb = number;
        else if (key == "peak_above_mb")
            r.peakabovemb = number;
        else if (key == "peak_reset")
            r.peakreset = number != 0;
        else if (key == "threads")
            r.threads = static_cast<int>(number);
        else
            continue;
        // Only stored keys reach this line, so the check below sees width, height and time only
        // when they parsed as numbers.
        seen.insert(key);
    }
    return !r.detector.empty() && seen.count("width") && seen.count("height") &&
           seen.count("ms_per_image");
}
