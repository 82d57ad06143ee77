/*
 * Produces the ROC plot. rocdata writes the points as gnuplot data blocks, rocscript writes a
 * script that reads those blocks by index, and drawroc runs gnuplot on that script inside the
 * report folder. The two texts must be built from the same curves in the same order. Curve k's
 * sweep points are block 2k and its default point is block 2k+1.
 */
#include "rocplot.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>

// posix_spawnp needs an explicit environment, and passing this process's own lets gnuplot inherit
// it.
extern char** environ;

namespace {

// Distinct colours for up to this many curves (the first drawn thicker);
// more reuse them dashed.
const char* const palette[] = {"#000000", "#d62728", "#ff7f0e", "#9467bd", "#e377c2",
                               "#8c564b", "#bcbd22", "#1f77b4", "#17becf", "#2ca02c"};
// There are ten colours, so curve 10 reuses black with dash type 2.
const int palettesize = sizeof palette / sizeof palette[0];

// Quotes text for a gnuplot string in single quotes.
std::string quoted(const std::string& s)
{
    // gnuplot doubles a single quote inside a single-quoted string, so it's becomes 'it''s'.
    std::string out = "'";
    for (char c : s)
        out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

}  // namespace

std::string rocdata(const std::vector<Curve>& curves)
{
    std::string out;
    char line[128];
    for (const Curve& c : curves) {
        // gnuplot treats lines that start with # as comments.
        out += "# " + c.detector + ": " + c.parameter + ", FP/image, detection rate (%)\n";
        for (size_t i = 0; i < c.points.size(); ++i) {
            std::snprintf(line, sizeof line, "%g %.5f %.3f\n", c.values[i],
                          c.points[i].fpperimage(), 100.0 * c.points[i].rate());
            out += line;
        }
        const Tally& d = c.points[c.defaultindex];
        // Two blank lines end a gnuplot data block. The leading "\n\n" closes this curve's points
        // block (index 2k), and the "\n\n\n" after the default line closes block 2k+1.
        out += "\n\n# " + c.detector + " default: " + c.setting(c.defaultindex) + "\n";
        std::snprintf(line, sizeof line, "%g %.5f %.3f\n\n\n", c.values[c.defaultindex],
                      d.fpperimage(), 100.0 * d.rate());
        out += line;
    }
    return out;
}

std::string rocscript(const std::vector<Curve>& curves, const SetInfo& set)
{
    // Down to below one false positive in the whole set, at least 0.001.
    double xmin = set.images > 0 ? std::min(0.001, 0.8 / set.images) : 0.001;
    // Without a slash, rfind returns npos, and npos + 1 wraps to 0, so the whole labels path
    // becomes the title.
    std::string name = set.labels.substr(set.labels.rfind('/') + 1);
    char head[1024];
    // For example, 500 images give 0.8/500 = 0.0016, which is above 0.001, so the axis starts at
    // 0.001; 2000 images give 0.0004. noenhanced keeps underscores in names literal.
    std::snprintf(head, sizeof head,
                  "# Draws roc.dat into roc.png; run in this folder: gnuplot roc.gp\n"
                  "set terminal pngcairo size 1000,750 noenhanced font ',11'\n"
                  "set output 'roc.png'\n"
                  "set title %s\n"
                  "set logscale x\n"
                  "set xrange [%g:10]\n"
                  "set yrange [0:100]\n"
                  "set xlabel 'false positives per image'\n"
                  "set ylabel 'detection rate (%%)'\n"
                  "set grid xtics mxtics ytics\n"
                  "set key inside right bottom opaque box font ',10'\n"
                  "# no point at 0 false positives on a log axis\n"
                  "x(v) = v > 0 ? v : NaN\n"
                  "plot \\\n",
                  quoted(name + ": " + std::to_string(set.images) + " images, " +
                         std::to_string(set.faces) + " faces")
                      .c_str(),
                  xmin);
    std::string out = head;
    for (size_t k = 0; k < curves.size(); ++k) {
        const Curve& c = curves[k];
        // Curve k takes colour k mod 10 and dash type 1 + k/10, so curve 12 uses the third colour
        // with dash type 2.
        std::string colour = palette[k % palettesize];
        int dash = 1 + (int)(k / palettesize);
        char block[512];
        // The first entry draws the sweep as a titled line, thicker for curve 0. The second entry
        // ('' re-reads the same file) draws block 2k+1 as a large untitled marker for the default.
        std::snprintf(block, sizeof block,
                      "  'roc.dat' index %zu using (x($2)):3 with linespoints lc rgb '%s' dt %d "
                      "lw %g pt 7 ps 0.4 title %s, \\\n"
                      "  '' index %zu using (x($2)):3 with points lc rgb '%s' pt 9 ps 2.2 "
                      "notitle, \\\n",
                      2 * k, colour.c_str(), dash, k == 0 ? 2.5 : 1.5,
                      quoted(c.detector + " (" + c.parameter + ")").c_str(), 2 * k + 1,
                      colour.c_str());
        out += block;
    }
    // A single grey key entry stands for every default marker, because those plots carry notitle.
    // Having no trailing backslash ends the plot command.
    out += "  keyentry with points lc rgb '#808080' pt 9 ps 2.2 title 'default setting'\n";
    return out;
}

int drawroc(const std::string& dir, std::string& error)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The chdir file action, a glibc extension, runs gnuplot inside dir, so roc.gp finds roc.dat
    // and writes roc.png by relative name.
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    // These are writable arrays because the argv that posix_spawnp takes holds non-const char
    // pointers.
    char program[] = "gnuplot";
    char script[] = "roc.gp";
    char* argv[] = {program, script, nullptr};
    pid_t pid;
    // posix_spawnp searches PATH for gnuplot and returns its error code rather than setting errno.
    int rc = posix_spawnp(&pid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc == ENOENT) {
        error = "gnuplot is not installed (Debian package gnuplot-nox)";
        return 1;
    }
    if (rc != 0) {
        error = std::string("cannot start gnuplot: ") + std::strerror(rc);
        return 2;
    }
    int status = 0;
    // The wait is retried when a signal interrupts it; any other error gives up with code 2.
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) {
            error = std::string("waiting for gnuplot: ") + std::strerror(errno);
            return 2;
        }
    // Death by a signal and a nonzero exit status both count as failure.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = "gnuplot failed on roc.gp";
        return 2;
    }
    return 0;
}
