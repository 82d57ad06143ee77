/*
 * Parses the evaluation commands' arguments into Options. Only commands whose Command marks them
 * as sweeping accept --peers, --detections, --neighbours, --adjust and --cascades; those commands
 * read --dthresh as a grid, while the others need exactly one number. parsegrid expands comma
 * lists and FROM:STEP:TO ranges into values. parseoptions checks every value, then takes the
 * labels path from --labels, from --data, or from the first default folder holding
 * validation/caltech.csv. It returns 0 to go on, 1 after printing an error, and 2 after printing
 * the usage text.
 */
#include "options.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

// The options that choose the labelled set, in both usage texts.
#define SET_OPTIONS                                                                              \
    "  --data DIR         data folder; the labels are DIR/validation/caltech.csv\n"              \
    "                     (default: the first folder of the build's data paths that holds it)\n" \
    "  --labels CSV       labelled set file,lex,ley,rex,rey,nx,ny,mx,my (files relative\n"       \
    "                     to the CSV's folder); replaces --data\n"

// The final true marks evaluate as a sweeping command.
const Command evaluatecommand = {
    "evaluate",
    "usage: evaluate --out DIR [options]\n"
    SET_OPTIONS
    "  --out DIR          folder of points.csv, quality.md, roc.dat, roc.gp, roc.png\n"
    "  --peers WHICH      all, none, opencv or dlib (default all: every peer built in)\n"
    "  --threads N        images detected in parallel (default: all cores)\n"
    "  --limit N          only the first N images of the CSV\n"
    "  --detections FILE  write the detections at each curve's default setting as CSV\n"
    "  --dthresh GRID     tovrinal's detection thresholds (default -10:0.5:10)\n"
    "  --neighbours GRID  OpenCV minNeighbors (default 0:1:25,30,35,40,50,60,80,100)\n"
    "  --adjust GRID      dlib adjust thresholds (default -1.5:0.1:1.5)\n"
    "  --cascades DIR     folder holding OpenCV's haarcascades/ and lbpcascades/\n"
    "                     (default /usr/share/opencv4)\n"
    "GRID: comma-separated numbers and FROM:STEP:TO ranges.\n",
    true};

// The final false limits lossreport to the set options, --out, --dthresh, --threads and --limit.
const Command lossreportcommand = {
    "lossreport",
    "usage: lossreport --out DIR [options]\n"
    SET_OPTIONS
    "  --out DIR          folder of faces.csv and loss.md\n"
    "  --dthresh X        tovrinal's detection threshold (default 0)\n"
    "  --threads N        images run in parallel (default: all cores)\n"
    "  --limit N          only the first N images of the CSV\n",
    false};

const Command facetracecommand = {
    "facetrace",
    "usage: facetrace --out DIR [options]\n"
    SET_OPTIONS
    "  --out DIR          folder of trace.md, faces.csv, stages.csv, windows.csv\n"
    "  --dthresh X        tovrinal's detection threshold (default 0)\n"
    "  --threads N        images run in parallel (default: all cores)\n"
    "  --limit N          only the first N images of the CSV\n",
    false};

namespace {

const char* const defaultdthresh = "-10:0.5:10";
const char* const defaultneighbours = "0:1:25,30,35,40,50,60,80,100";
const char* const defaultadjust = "-1.5:0.1:1.5";

bool isfile(const std::string& path)
{
    struct stat st;
    // Only a regular file counts; a directory with that name does not.
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Empty parts are kept: "1,,2" gives "1", "" and "2", and an empty string gives one empty part,
// which parsenumber then rejects.
std::vector<std::string> split(const std::string& s, char sep)
{
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    for (;;) {
        std::string::size_type at = s.find(sep, start);
        parts.push_back(s.substr(start, at - start));
        if (at == std::string::npos)
            return parts;
        start = at + 1;
    }
}

bool parsenumber(const std::string& s, double& v)
{
    char* end = nullptr;
    v = std::strtod(s.c_str(), &end);
    // The whole string must be consumed, so "3x" fails, and infinities and NaN are refused.
    return !s.empty() && *end == '\0' && std::isfinite(v);
}

double rounded(double v)
{
    // Rounding to nine decimals removes floating-point drift from range steps; for example 0.1*3
    // gives 0.30000000000000004 and rounds to 0.3.
    return std::round(v * 1e9) / 1e9;
}

bool parsecount(const std::string& s, long lowest, long& v)
{
    double d;
    // A count must be a whole number between lowest and 1e9.
    if (!parsenumber(s, d) || d != std::floor(d) || d < lowest || d > 1e9)
        return false;
    v = (long)d;
    return true;
}

bool wholenumbers(const std::vector<double>& values)
{
    // minNeighbors values are later cast to int, so they must be whole, non-negative and at most
    // 1e6.
    for (double v : values)
        if (v != std::floor(v) || v < 0 || v > 1e6)
            return false;
    return true;
}

}  // namespace

bool parsegrid(const std::string& text, std::vector<double>& values)
{
    values.clear();
    for (const std::string& item : split(text, ',')) {
        std::vector<std::string> r = split(item, ':');
        double from, step, to;
        if (r.size() == 1 && parsenumber(r[0], from)) {
            values.push_back(rounded(from));
            continue;
        }
        // A range needs a positive step and to >= from, and it may expand to at most 100000 steps.
        if (r.size() != 3 || !parsenumber(r[0], from) || !parsenumber(r[1], step) ||
            !parsenumber(r[2], to) || !(step > 0) || to < from || (to - from) / step > 100000)
            return false;
        // The 1e-9 keeps the endpoint when the division lands just below a whole number. For
        // example, -10:0.5:10 gives 40 steps and 41 values from -10 to 10.
        long steps = (long)std::floor((to - from) / step + 1e-9);
        for (long k = 0; k <= steps; ++k)
            values.push_back(rounded(from + k * step));
    }
    return true;
}

int parseoptions(int argc, char** argv, const std::vector<std::string>& datadefaults,
                 Options& o, const Command& command)
{
    const char* const name = command.name;
    const char* const usage = command.usage;
    std::string data;
    // A non-sweeping command defaults to a threshold of 0.
    std::string dthresh = command.sweeps ? defaultdthresh : "0";
    std::string neighbours = defaultneighbours, adjust = defaultadjust;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i], value;
        if (arg == "--help" || arg == "-h") {
            std::fputs(usage, stdout);
            return 2;
        }
        std::string::size_type eq = arg.find('=');
        // An inline value is recognised only in the --name=value form, so "-h" and values given as
        // separate arguments are unaffected.
        bool inlinevalue = arg.compare(0, 2, "--") == 0 && eq != std::string::npos;
        if (inlinevalue) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
        }
        std::string* target = nullptr;
        if (arg == "--data")
            target = &data;
        else if (arg == "--labels")
            target = &o.labels;
        else if (arg == "--out")
            target = &o.out;
        else if (arg == "--dthresh")
            target = &dthresh;
        else if (!command.sweeps)
            target = nullptr;
        else if (arg == "--peers")
            target = &o.peers;
        else if (arg == "--detections")
            target = &o.detfile;
        else if (arg == "--neighbours")
            target = &neighbours;
        else if (arg == "--adjust")
            target = &adjust;
        else if (arg == "--cascades")
            target = &o.cascades;
        bool count = arg == "--threads" || arg == "--limit";
        if (!target && !count) {
            std::fprintf(stderr, "%s: unknown option %s\n%s", name, arg.c_str(), usage);
            return 1;
        }
        if (!inlinevalue) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "%s: %s needs a value\n%s", name, arg.c_str(), usage);
                return 1;
            }
            // The next argument is taken as the value even if it begins with "--".
            value = argv[++i];
        }
        if (target) {
            *target = value;
            continue;
        }
        long n;
        // --threads must be at least 1, while --limit may be 0.
        if (!parsecount(value, arg == "--threads" ? 1 : 0, n)) {
            std::fprintf(stderr, "%s: bad value for %s: %s\n", name, arg.c_str(), value.c_str());
            return 1;
        }
        if (arg == "--threads")
            o.threads = (int)n;
        else
            o.limit = n;
    }

    // One number, or a range such as 0:1:0 that expands to a single value, passes this check.
    if (!command.sweeps && (!parsegrid(dthresh, o.dthresh) || o.dthresh.size() != 1)) {
        std::fprintf(stderr, "%s: --dthresh takes one number\n%s", name, usage);
        return 1;
    }
    if (command.sweeps &&
        (!parsegrid(dthresh, o.dthresh) || !parsegrid(adjust, o.adjust) ||
         !parsegrid(neighbours, o.neighbours) || !wholenumbers(o.neighbours))) {
        std::fprintf(stderr, "%s: bad grid in --dthresh, --neighbours or --adjust\n%s", name,
                     usage);
        return 1;
    }
    if (o.peers != "all" && o.peers != "none" && o.peers != "opencv" && o.peers != "dlib") {
        std::fprintf(stderr, "%s: --peers takes all, none, opencv or dlib\n", name);
        return 1;
    }
    if (o.out.empty()) {
        std::fprintf(stderr, "%s: give the report folder with --out\n%s", name, usage);
        return 1;
    }
    // --labels takes precedence over --data. A path built from --data is not checked for existence
    // here, unlike the default folders.
    if (o.labels.empty()) {
        if (!data.empty()) {
            o.labels = data + "/validation/caltech.csv";
        } else {
            // The default folders are tried in order, and the first one holding the CSV wins.
            for (const std::string& dir : datadefaults)
                if (isfile(dir + "/validation/caltech.csv")) {
                    o.labels = dir + "/validation/caltech.csv";
                    break;
                }
            if (o.labels.empty()) {
                std::fprintf(stderr, "%s: no data folder found; give --data or --labels\n", name);
                return 1;
            }
        }
    }
    return 0;
}
