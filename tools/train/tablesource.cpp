// Writing and reading back the source of a cascade stage.

#include "tablesource.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

// Pads the stage to at least two digits, so stage 3 gives root + "/detector/detectorcore03.cpp".
std::string stagesourcepath(const std::string& root, int stage)
{
    char name[64];
    std::snprintf(name, sizeof name, "/detector/detectorcore%02d.cpp", stage);
    return root + name;
}

// The text is laid out the way parsestagesource reads it back: the row array comes before the
// table, each row on one line as {dlevel, dy, dx, thresh, above, below}, and the table's
// initialiser is {rows, count, cutoff}.
std::string formatstagesource(int stage, const std::vector<Stump>& rows, int cutoff)
{
    std::ostringstream s;
    const int n = static_cast<int>(rows.size());
    if (stage == 24)
        s << "// Cascade stage 24: " << n << " stumps, cutoff dgate " << cutoff << ".\n";
    else
        s << "// Cascade stage " << stage << ": " << n << " stumps, cutoff " << cutoff << ".\n";
    s << "// Learned by tools/train; regenerate rather than edit.\n\n";
    s << "#include \"stages.h\"\n#include \"evaluator/stagewalk.h\"\n\n";
    s << "static const Stump rows[] = {\n    // dlevel, dy, dx, thresh, above, below\n";
    for (const Stump& r : rows)
        s << "    {" << r.dlevel << ", " << r.dy << ", " << r.dx << ", " << r.thresh << ", " << r.above
          << ", " << r.below << "},\n";
    s << "};\n\n";
    s << "const StageTable stage" << stage << "table = {rows, " << n << ", " << cutoff << "};\n\n";
    // Only stage 24's function takes a dgate argument and hands dgate + cutoff to runstage; every
    // other stage hands over its table's cutoff alone.
    if (stage == 24) {
        s << "void stage24(Blobspace* bs, DetectionList* list, int dgate)\n{\n"
          << "    runstage(bs, list, stage24table, dgate + stage24table.cutoff);\n}\n";
    } else {
        s << "void stage" << stage << "(Blobspace* bs, DetectionList* list)\n{\n"
          << "    runstage(bs, list, stage" << stage << "table, stage" << stage << "table.cutoff);\n}\n";
    }
    return s.str();
}

namespace {

// Reads a signed decimal integer at p, skipping blanks; advances p.
bool readint(const char*& p, long& value)
{
    // Skips blanks only, not // comments; strtol leaving end at p means no digits were there, and
    // p is then left after the blanks.
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')
        ++p;
    char* end = nullptr;
    value = std::strtol(p, &end, 10);
    if (end == p)
        return false;
    p = end;
    return true;
}

// Consumes c only when it is the next non-blank character; otherwise p stays just after the
// blanks.
bool expect(const char*& p, char c)
{
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')
        ++p;
    if (*p != c)
        return false;
    ++p;
    return true;
}

// Skips blanks and // comments.
void skipspace(const char*& p)
{
    for (;;) {
        while (*p && std::isspace(static_cast<unsigned char>(*p)))
            ++p;
        // Stops at the newline without consuming it; the next pass of the loop eats it, so runs of
        // comment lines and blanks are all skipped.
        if (p[0] == '/' && p[1] == '/') {
            while (*p && *p != '\n')
                ++p;
            continue;
        }
        return;
    }
}

}  // namespace

bool parsestagesource(const std::string& text, int stage, std::vector<Stump>& rows, int& cutoff,
                      std::string& error)
{
    // On any failure, rows keeps the rows parsed before the error.
    rows.clear();
    const std::string tablename = "StageTable stage" + std::to_string(stage) + "table";
    const size_t tablepos = text.find(tablename);
    if (tablepos == std::string::npos) {
        error = "no " + tablename + " in the source";
        return false;
    }
    // Searched from the start of the text, so the first row array must come before this stage's
    // table.
    const size_t rowspos = text.find("Stump rows[] =");
    if (rowspos == std::string::npos || rowspos > tablepos) {
        error = "no row array before the table";
        return false;
    }
    // Points just past the array's opening brace.
    const char* p = text.c_str() + text.find('{', rowspos) + 1;
    // Comments and blanks are allowed between rows and before the closing brace; inside a row only
    // blanks are skipped. The comma after a row is optional.
    for (;;) {
        skipspace(p);
        if (*p == '}')
            break;
        long f[6];
        if (!expect(p, '{')) {
            error = "malformed row " + std::to_string(rows.size() + 1);
            return false;
        }
        for (int k = 0; k < 6; ++k) {
            if (!readint(p, f[k]) || (k < 5 && !expect(p, ','))) {
                error = "malformed row " + std::to_string(rows.size() + 1);
                return false;
            }
        }
        if (!expect(p, '}')) {
            error = "malformed row " + std::to_string(rows.size() + 1);
            return false;
        }
        rows.push_back({static_cast<int>(f[0]), static_cast<int>(f[1]), static_cast<int>(f[2]),
                        static_cast<int>(f[3]), static_cast<int>(f[4]), static_cast<int>(f[5])});
        skipspace(p);
        if (*p == ',')
            ++p;
    }
    // = {rows, count, cutoff};
    const char* q = text.c_str() + tablepos + tablename.size();
    long count = 0, cut = 0;
    if (!expect(q, '=') || !expect(q, '{')) {
        error = "malformed table initialiser";
        return false;
    }
    // Skips the first field of the initialiser (the array's name) and its comma.
    while (*q && *q != ',')
        ++q;
    ++q;
    if (!readint(q, count) || !expect(q, ',') || !readint(q, cut)) {
        error = "malformed table initialiser";
        return false;
    }
    // A count that disagrees with the parsed array is an error, not corrected.
    if (count != static_cast<long>(rows.size())) {
        error = "the table says " + std::to_string(count) + " rows, the array holds " +
                std::to_string(rows.size());
        return false;
    }
    cutoff = static_cast<int>(cut);
    return true;
}

bool readtextfile(const std::string& path, std::string& text)
{
    // Binary mode reads the bytes without newline translation, so a file written by writetextfile
    // reads back unchanged.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

bool writetextfile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    if (!out)
        return false;
    out << text;
    // False when a write failed, not only when the file could not be opened.
    return static_cast<bool>(out);
}
