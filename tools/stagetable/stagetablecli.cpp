/*
 * Implements the stagetable command. It parses a command word and a stage number, then either
 * prints that stage's compiled rows and cutoff or runs checkstage on them against the stage's
 * profile and prints the report. Every usage or lookup failure exits with status 2.
 */
#include "stagetablecli.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "detector/stagelist.h"
#include "detector/stages.h"
#include "stagecheck.h"
#include "stageprofile.h"

namespace {

const char usage[] =
    "usage: stagetable rows N    print the rows of stage N (1 to 24) as built into the detector:\n"
    "                            dlevel, dy, dx, thresh, above, below, tab-separated, one row\n"
    "                            per line in table order, then the cutoff (stage 24: at dthresh 0)\n"
    "       stagetable check N   check the table of stage N (2 to 24) against its profile;\n"
    "                            exits with 1 when a binding rule fails\n";

// The whole argument as a decimal integer.
bool parsestage(const char* text, int& n)
{
    if (!*text)
        return false;
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text, &end, 10);
    // Trailing text and range errors are rejected; the ±1000000 limit keeps the cast to int exact.
    if (*end || errno || v < -1000000 || v > 1000000)
        return false;
    n = (int)v;
    return true;
}

// The compiled table of stage n, or null when the detector does not run it.
const StageTable* builttable(int n)
{
    // Stage 1 is taken from stage1table directly rather than through findstage.
    if (n == 1)
        return &stage1table;
    const StageEntry* entry = findstage(n);
    return entry ? entry->table : nullptr;
}

int printrows(int n, std::ostream& out, std::ostream& err)
{
    const StageTable* table = builttable(n);
    if (!table) {
        err << "stagetable: stage " << n << " is not built into the detector\n";
        return 2;
    }
    for (int i = 0; i < table->nrows; i++) {
        const Stump& s = table->rows[i];
        out << s.dlevel << '\t' << s.dy << '\t' << s.dx << '\t' << s.thresh << '\t' << s.above << '\t' << s.below
            << '\n';
    }
    // Only stage 24's stored cutoff is shifted by defaultdgate before printing.
    const int cutoff = n == 24 ? table->cutoff + defaultdgate : table->cutoff;
    out << "cutoff\t" << cutoff << '\n';
    return 0;
}

int checkbuilt(int n, std::ostream& out, std::ostream& err)
{
    // The profile is looked up first, so stage 1, which has a table but no profile, reports the
    // missing profile.
    const StageProfile* profile = findprofile(n);
    if (!profile) {
        err << "stagetable: stage " << n << " has no profile (profiles cover stages 2 to 24)\n";
        return 2;
    }
    const StageTable* table = builttable(n);
    if (!table) {
        err << "stagetable: stage " << n << " is not built into the detector\n";
        return 2;
    }
    // The stored cutoff goes to checkstage unshifted, unlike in printrows.
    const StageCheck check = checkstage(*profile, table->rows, table->nrows, table->cutoff);
    out << formatcheck(check);
    return check.passed ? 0 : 1;
}

}  // namespace

int runstagetable(int argc, const char* const* argv, std::ostream& out, std::ostream& err)
{
    int n = 0;
    // The stage range is checked before the command word, so any bad input yields the usage text
    // and status 2.
    if (argc != 3 || !parsestage(argv[2], n) || n < 1 || n > 24) {
        err << usage;
        return 2;
    }
    if (std::strcmp(argv[1], "rows") == 0)
        return printrows(n, out, err);
    if (std::strcmp(argv[1], "check") == 0)
        return checkbuilt(n, out, err);
    err << usage;
    return 2;
}
