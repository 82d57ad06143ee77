// bench_compare: runs bench_peer once per detector and image size, one
// process after the other, and writes the comparison as markdown.
//
//   bench_compare [--data DIR] [--out FILE] [--detectors a,b,c] [--quick]
//
// tovrinal is always measured, as the reference of the ratios. --quick
// takes one image per size and one timed pass. The exit status is 1 when a
// run of a built detector gave no result line.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "comparetable.h"
#include "peernames.h"
#include "resultline.h"
#include "spawnprogram.h"
#include "tools/photo/photoset.h"

namespace {

// Always run first, and passed to comparetable as the denominator of the ratios.
const std::string reference = "tovrinal";

struct Options {
    std::string data = TOVRINAL_DATA_DEFAULT;
    std::string out;
    std::vector<std::string> detectors;
    // --quick gives each bench_peer run a count of 1 and --repeat 1.
    bool quick = false;
};

// Lists every known detector name, marking the ones this build lacks.
void usage()
{
    std::fprintf(stderr, "usage: bench_compare [--data DIR] [--out FILE] [--detectors a,b,c] [--quick]\n"
                         "detectors:");
    for (const PeerName& p : peernames())
        std::fprintf(stderr, " %s%s", p.name.c_str(), p.built ? "" : " (not built)");
    std::fprintf(stderr, "\n");
}

// Splits on commas and drops empty items, so a,,b, gives a and b.
std::vector<std::string> splitlist(const std::string& text)
{
    std::vector<std::string> items;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ','))
        if (!item.empty())
            items.push_back(item);
    return items;
}

// --quick is the only flag without a value; any other key takes the next argument, and a missing
// value or an unknown key fails, which main turns into status 2.
bool parseoptions(int argc, char** argv, Options& o)
{
    for (int i = 1; i < argc; ++i) {
        const std::string key = argv[i];
        if (key == "--quick") {
            o.quick = true;
            continue;
        }
        if (i + 1 >= argc)
            return false;
        const std::string value = argv[++i];
        if (key == "--data")
            o.data = value;
        else if (key == "--out")
            o.out = value;
        else if (key == "--detectors")
            o.detectors = splitlist(value);
        else
            return false;
    }
    return true;
}

// The result line among the program's output, if any.
bool resultfrom(const std::string& output, PeerResult& r)
{
    std::istringstream in(output);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("detector=", 0) == 0 && parseresult(line, r))
            return true;
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    Options o;
    if (!parseoptions(argc, argv, o)) {
        usage();
        return 2;
    }

    // Detectors to run: the reference first, then the chosen ones (all by
    // default) that this build has.
    std::vector<std::string> chosen = o.detectors;
    // Without --detectors every known detector is chosen, built or not; the unbuilt ones become
    // notes below rather than errors.
    if (chosen.empty())
        for (const PeerName& p : peernames())
            chosen.push_back(p.name);
    std::vector<std::string> detectors = {reference};
    std::vector<std::string> notes;
    // An unknown name stops the program before any run; the reference is already first, so naming
    // it again adds no second entry.
    for (const std::string& d : chosen) {
        const PeerName* p = findpeer(d);
        if (!p) {
            std::fprintf(stderr, "bench_compare: unknown detector %s\n", d.c_str());
            usage();
            return 2;
        }
        if (!p->built)
            notes.push_back(d + " left out: not built (" + p->library +
                            " was not found when the build was configured)");
        else if (d != reference)
            detectors.push_back(d);
    }

    std::vector<PeerResult> results;
    std::vector<ImageSize> sizes;
    std::string source;
    bool complete = true;
    // Every size from benchsizes becomes a column of the table, even when a run for it fails.
    for (const BenchSize& s : benchsizes())  // the sizes share their tiles
        sizes.push_back({s.width, s.height});
    for (const std::string& d : detectors)
        for (const BenchSize& s : benchsizes()) {
            // With --quick the per-size image count is replaced by 1.
            std::vector<std::string> args = {BENCH_PEER_PATH, "--detector", d,
                                             "--width", std::to_string(s.width),
                                             "--height", std::to_string(s.height),
                                             "--count", std::to_string(o.quick ? 1 : s.count),
                                             "--data", o.data};
            if (o.quick)
                args.insert(args.end(), {"--repeat", "1"});
            std::fprintf(stderr, "bench_compare: %s %dx%d\n", d.c_str(), s.width,
                         s.height);
            // Each detector and size runs in its own bench_peer process, so one run's memory
            // figures do not mix with another's.
            const ProgramRun run = runprogram(args);
            PeerResult r;
            // A run fails if it did not start, exited non-zero or printed no parsable result line;
            // it then leaves a note, clears complete and adds nothing to results.
            if (!run.started || run.status != 0 || !resultfrom(run.output, r)) {
                std::fprintf(stderr, "bench_compare: %s at %dx%d gave no result (%s)\n", d.c_str(),
                             s.width, s.height,
                             run.started ? ("exit status " + std::to_string(run.status)).c_str()
                                         : "could not start " BENCH_PEER_PATH);
                notes.push_back(d + " at " + std::to_string(s.width) + "x" +
                                std::to_string(s.height) + ": no result");
                complete = false;
                continue;
            }
            // These notes use the width and height that the child reported.
            if (!r.peakreset)
                notes.push_back(d + " at " + std::to_string(r.width) + "x" +
                                std::to_string(r.height) +
                                ": VmHWM could not be reset; its peak is the process's absolute peak");
            if (r.threads > 1)
                notes.push_back(d + " at " + std::to_string(r.width) + "x" +
                                std::to_string(r.height) + ": ran " + std::to_string(r.threads) +
                                " threads");
            // Any run whose source is not photos sets the source for good, so the heading says
            // sample if a single run fell back; e.g. photos, sample, photos leaves sample.
            if (source.empty() || r.source != "photos")
                source = r.source;
            results.push_back(r);
        }

    std::ostringstream report;
    // The heading describes how bench_peer measures; comparetable builds the table itself from
    // results.
    report << "# tovrinal and its peers: time and memory per image\n\n"
           << "One process per detector and size, one thread, images decoded and converted "
              "before timing. ms: median time per image over the timed passes; MB: peak "
              "resident memory (VmHWM) above the baseline taken before the detector was "
              "created; k: slope of log time over log pixels across the sizes. Ratios are "
              "to "
           << reference << ".\n\n"
           << "Images: "
           << (source == "photos" ? "tiles of the validation photos (" + o.data + ")"
                                  : "tiles of the sample photo (validation photos not found)")
           << (o.quick ? "; quick run: one image per size, one timed pass" : "") << ".\n\n"
           << comparetable(detectors, sizes, results, reference);
    // Notes on unbuilt detectors, failed runs and per-run caveats go under the table.
    if (!notes.empty()) {
        report << "\n";
        for (const std::string& n : notes)
            report << "- " << n << "\n";
    }
    // The report goes to stdout even when --out is given.
    std::cout << report.str();
    if (!o.out.empty()) {
        std::ofstream out(o.out);
        out << report.str();
        // Checking the stream state after writing catches both a failed open and a failed write.
        if (!out) {
            std::fprintf(stderr, "bench_compare: cannot write %s\n", o.out.c_str());
            return 1;
        }
    }
    // Status 1 for any failed run, 0 otherwise; the report is written either way.
    return complete ? 0 : 1;
}
