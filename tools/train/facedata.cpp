// Reading the CSVs of the data folder.

#include "facedata.h"

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "rng.h"
#include "windowset.h"

// There is no quoting, so a comma always splits. The result has at least one field: an empty line
// gives one empty field, and "a,,b" gives three. Carriage returns are dropped, so CRLF files read
// the same as LF files.
std::vector<std::string> splitcsv(const std::string& line)
{
    std::vector<std::string> out(1);
    for (char c : line) {
        if (c == ',')
            out.emplace_back();
        else if (c != '\r')
            out.back() += c;
    }
    return out;
}

bool heldoutperson(int source, const std::string& person)
{
    // The source number is part of the hashed key, so the same name in two sets is held out or
    // kept independently in each.
    return mix64(hashtext(std::to_string(source) + ":" + person)) % 10 == 0;
}

double mouthsideways(const FaceRecord& f)
{
    const double ux = f.rex - f.lex, uy = f.rey - f.ley;
    const double d = std::sqrt(ux * ux + uy * uy);
    const double cx = 0.5 * (f.lex + f.rex), cy = 0.5 * (f.ley + f.rey);
    // This is the mouth's offset projected onto the eye vector, divided by d squared. Example:
    // eyes at (0,0) and (10,0) with the mouth at (2,8) give (2-5)*10/100 = -0.3.
    return ((f.mx - cx) * ux + (f.my - cy) * uy) / (d * d);
}

namespace {

// Reads the face rows of a CSV below faces/: each row's file becomes its path,
// and fill takes the rest from the row's fields.
template <class Fill>
bool readfacecsv(const std::string& datadir, const std::string& name, size_t columns, int source,
                 std::vector<FaceRecord>& out, std::string& error, Fill fill)
{
    const std::string csv = datadir + "/faces/" + name + ".csv";
    std::ifstream in(csv);
    if (!in) {
        error = "cannot read " + csv;
        return false;
    }
    std::string line;
    // The first line is always taken as the header and dropped.
    std::getline(in, line);  // header
    // row counts only non-empty data lines, and the error message reports it from 1.
    int row = 0;
    while (std::getline(in, line)) {
        if (line.empty())
            continue;
        const std::vector<std::string> f = splitcsv(line);
        if (f.size() < columns) {
            error = csv + ": short row " + std::to_string(row + 1);
            // A short row stops the read, but the records appended before it stay in out.
            return false;
        }
        FaceRecord r;
        r.source = source;
        r.row = row++;
        r.path = datadir + "/faces/" + f[0];
        fill(f, r);
        out.push_back(r);
    }
    return true;
}

// Eyes and mouth from the given columns: lex, ley, rex, rey, mx, my.
void readpoints(const std::vector<std::string>& f, const int (&columns)[6], FaceRecord& r)
{
    double v[6];
    for (int k = 0; k < 6; ++k)
        v[k] = std::strtod(f[columns[k]].c_str(), nullptr);
    r.lex = v[0];
    r.ley = v[1];
    r.rex = v[2];
    r.rey = v[3];
    r.mx = v[4];
    r.my = v[5];
}

// A crop set: file,person,lex,ley,rex,rey,mx,my.
bool loadset(const std::string& datadir, const std::string& name, int source, std::vector<FaceRecord>& out,
             std::string& error)
{
    // The crop's columns are: file, person, lex, ley, rex, rey, mx, my.
    return readfacecsv(datadir, name, 8, source, out, error,
                       [source](const std::vector<std::string>& f, FaceRecord& r) {
                           r.person = f[1];
                           readpoints(f, {2, 3, 4, 5, 6, 7}, r);
                           r.heldout = heldoutperson(source, r.person);
                       });
}

}  // namespace

bool loadphotofaces(const std::string& datadir, std::vector<FaceRecord>& out, std::string& error)
{
    // The person is the file name, so every face of one photo shares the same held-out choice, and
    // a remainder of 0 modulo 5 holds out about a fifth of them.
    out.clear();
    // file,lex,ley,rex,rey,nx,ny,mx,my
    return readfacecsv(datadir, "300w", 9, source_300w, out, error,
                       [](const std::vector<std::string>& f, FaceRecord& r) {
                           r.person = f[0];
                           // Columns 5 and 6, nx and ny, are not read.
                           readpoints(f, {1, 2, 3, 4, 7, 8}, r);
                           // The photo decides: its other faces never train while one is held out.
                           r.heldout = mix64(hashtext("300w:" + r.person)) % 5 == 0;
                       });
}

bool loadfaces(const std::string& datadir, std::vector<FaceRecord>& out, std::string& error)
{
    out.clear();
    // out is cleared once and then appended to. && skips CelebA when LFW fails, and any LFW rows
    // read before the failure are kept.
    return loadset(datadir, "lfw", source_lfw, out, error) &&
           loadset(datadir, "celeba", source_celeba, out, error);
}

bool readcsvrows(const std::string& csv, std::vector<std::vector<std::string>>& rows, std::string& error)
{
    rows.clear();
    std::ifstream in(csv);
    if (!in) {
        error = "cannot read " + csv;
        return false;
    }
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line))
        if (!line.empty())
            rows.push_back(splitcsv(line));
    return true;
}

bool loadnegatives(const std::string& datadir, std::vector<NegativeRecord>& out, std::string& error)
{
    out.clear();
    std::vector<std::vector<std::string>> rows;
    if (!readcsvrows(datadir + "/negatives.csv", rows, error))
        return false;
    for (const std::vector<std::string>& f : rows) {
        NegativeRecord r;
        r.row = static_cast<int>(out.size());
        // These paths are relative to the data folder itself, not to faces/. A row with a single
        // field gets an empty source.
        r.path = datadir + "/" + f[0];
        r.source = f.size() > 1 ? f[1] : "";
        out.push_back(r);
    }
    return true;
}
