/*
 * Turns measured curves into the run's report texts: a CSV row for each curve point, a Markdown
 * summary that reads each curve at the false-positive budgets in fpbudgets, and a Markdown table
 * of found rates by eye-distance bin. The tables print their numbers through formatted and
 * percent. The caller writes the texts with writetext into a folder made by makefolder.
 */
#include "report.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

std::string formatted(const char* fmt, double value)
{
    // 64 bytes hold any single number these callers print, and snprintf cuts off longer output
    // instead of writing past the buffer.
    char text[64];
    std::snprintf(text, sizeof text, fmt, value);
    return text;
}

std::string percent(double rate)
{
    // A negative rate means there is no value, such as an empty size bin, and it prints "-". For
    // example, 0.25 prints as "25.0 %".
    return rate < 0 ? "-" : formatted("%.1f %%", 100.0 * rate);
}

std::string pointstable(const std::vector<Curve>& curves)
{
    std::string out = "detector,setting,faces,found,detection_rate,detections,false_positives,"
                      "fp_per_image,ms_per_image\n";
    for (const Curve& c : curves)
        for (size_t i = 0; i < c.points.size(); ++i) {
            const Tally& t = c.points[i];
            char line[512];
            // The columns follow the header's order; rate is found/faces and fp_per_image is
            // falsepos/images, both from the Tally.
            std::snprintf(line, sizeof line, "%s,%s,%ld,%ld,%.4f,%ld,%ld,%.4f,%.3f\n",
                          c.detector.c_str(), c.setting(i).c_str(), t.faces, t.found, t.rate(),
                          t.detections, t.falsepos, t.fpperimage(), t.msperimage());
            out += line;
        }
    return out;
}

std::string qualitytable(const std::vector<Curve>& curves, const SetInfo& set)
{
    std::string out = "# Detection quality\n\nMeasured on `" + set.labels + "`: " +
                      std::to_string(set.images) + " images, " + std::to_string(set.faces) +
                      " labelled faces.\n\n| detector | swept |";
    // Each budget in fpbudgets adds one rate column, so {0.1, 0.5, 1.0} gives three, and the
    // separator loop below must add the same number of cells.
    for (double b : fpbudgets)
        out += formatted(" rate at <= %g FP/image |", b);
    out += " default setting | default rate | default FP/image |\n|---|---|";
    for (size_t i = 0; i < sizeof fpbudgets / sizeof fpbudgets[0]; ++i)
        out += "---:|";
    out += "---|---:|---:|\n";
    for (const Curve& c : curves) {
        out += "| " + c.detector + " | " + c.parameter + " |";
        for (double b : fpbudgets)
            out += " " + percent(ratewithin(c.points, b)) + " |";
        // defaultindex must be a valid index into points, or this read goes out of range.
        const Tally& d = c.points[c.defaultindex];
        out += " " + c.setting(c.defaultindex) + " | " + percent(d.rate()) + " | " +
               formatted("%.3f", d.fpperimage()) + " |\n";
    }
    out += "\nA rate at <= x FP/image is the best detection rate among the sweep's points with at "
           "most x false positives per image (\"-\": no point stays within).\n";
    return out;
}

std::string sizetable(const std::vector<Curve>& curves)
{
    // The size table reads each curve only at the first and tightest budget, 0.1 FP/image.
    const double budget = fpbudgets[0];
    std::string out = "## Found rate by eye distance\n\nEach detector at its best setting with at "
                      "most " + formatted("%g", budget) + " false positives per image; tovrinal "
                      "at its default setting.\n\n| detector | setting | FP/image |";
    for (const EyeBin& b : eyebins)
        out += std::string(" ") + b.name + " |";
    out += " all |\n|---|---|---:|";
    // This writes eyebincount + 1 right-aligned cells: one for each bin and one for "all".
    for (int bin = 0; bin <= eyebincount; ++bin)
        out += "---:|";
    out += "\n";
    // Without any size tally there are no face counts to print, so only the header is returned.
    if (curves.empty() || curves.front().bysize.empty())
        return out;
    // Every setting counts every labelled face of the set, so the first curve's first size tally
    // gives the face count of each bin for all rows.
    const SizeTally& counted = curves.front().bysize.front();
    out += "| faces | | |";
    for (int bin = 0; bin < eyebincount; ++bin)
        out += " " + std::to_string(counted.faces[bin]) + " |";
    out += " " + std::to_string(curves.front().points.front().faces) + " |\n";
    for (const Curve& c : curves) {
        // A curve marked sizesatdefault is shown at its default point; any other curve is shown at
        // the point bestwithin picks, and a negative result means no point was found.
        const long at = c.sizesatdefault ? (long)c.defaultindex : bestwithin(c.points, budget);
        out += "| " + c.detector + " |";
        // When there is no usable point, dashes fill the setting cell, the FP cell, each bin cell
        // and the "all" cell.
        if (at < 0 || (size_t)at >= c.bysize.size()) {
            out += " - | - |";
            for (int bin = 0; bin <= eyebincount; ++bin)
                out += " - |";
            out += "\n";
            continue;
        }
        out += " " + c.setting(at) + " | " + formatted("%.3f", c.points[at].fpperimage()) + " |";
        for (int bin = 0; bin < eyebincount; ++bin)
            out += " " + percent(c.bysize[at].rate(bin)) + " |";
        out += " " + percent(c.points[at].rate()) + " |\n";
    }
    return out;
}

bool writetext(const std::string& path, const std::string& text, std::string& error)
{
    // Binary mode writes the text byte for byte, with no newline translation.
    std::ofstream out(path, std::ios::binary);
    out << text;
    out.close();
    // Checking the stream after close catches a failed final flush as well as a failed open.
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

bool makefolder(const std::string& path, std::string& error)
{
    std::error_code fserror;
    // A folder that already exists is not an error, and the error_code overload reports a failure
    // without throwing.
    std::filesystem::create_directories(path, fserror);
    if (fserror) {
        error = "cannot create " + path + ": " + fserror.message();
        return false;
    }
    return true;
}
