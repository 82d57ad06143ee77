// Reading the CSVs of the data folder.

#include "facedata.h"

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "rng.h"
#include "windowset.h"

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
    return mix64(hashtext(std::to_string(source) + ":" + person)) % 10 == 0;
}

double mouthsideways(const FaceRecord& f)
{
    const double ux = f.rex - f.lex, uy = f.rey - f.ley;
    const double d = std::sqrt(ux * ux + uy * uy);
    const double cx = 0.5 * (f.lex + f.rex), cy = 0.5 * (f.ley + f.rey);
    return ((f.mx - cx) * ux + (f.my - cy) * uy) / (d * d);
}

static bool loadset(const std::string& datadir, const std::string& name, int source,
                    std::vector<FaceRecord>& out, std::string& error)
{
    const std::string csv = datadir + "/faces/" + name + ".csv";
    std::ifstream in(csv);
    if (!in) {
        error = "cannot read " + csv;
        return false;
    }
    std::string line;
    std::getline(in, line);  // header
    int row = 0;
    while (std::getline(in, line)) {
        if (line.empty())
            continue;
        const std::vector<std::string> f = splitcsv(line);
        if (f.size() < 8) {
            error = csv + ": short row " + std::to_string(row + 1);
            return false;
        }
        FaceRecord r;
        r.source = source;
        r.row = row++;
        r.path = datadir + "/faces/" + f[0];
        r.person = f[1];
        double v[6];
        for (int k = 0; k < 6; ++k)
            v[k] = std::strtod(f[2 + k].c_str(), nullptr);
        r.lex = v[0];
        r.ley = v[1];
        r.rex = v[2];
        r.rey = v[3];
        r.mx = v[4];
        r.my = v[5];
        r.heldout = heldoutperson(source, r.person);
        out.push_back(r);
    }
    return true;
}

bool loadphotofaces(const std::string& datadir, std::vector<FaceRecord>& out, std::string& error)
{
    out.clear();
    const std::string csv = datadir + "/faces/300w.csv";
    std::ifstream in(csv);
    if (!in) {
        error = "cannot read " + csv;
        return false;
    }
    std::string line;
    std::getline(in, line);  // header: file,lex,ley,rex,rey,nx,ny,mx,my
    int row = 0;
    while (std::getline(in, line)) {
        if (line.empty())
            continue;
        const std::vector<std::string> f = splitcsv(line);
        if (f.size() < 9) {
            error = csv + ": short row " + std::to_string(row + 1);
            return false;
        }
        FaceRecord r;
        r.source = source_300w;
        r.row = row++;
        r.path = datadir + "/faces/" + f[0];
        r.person = f[0];
        const int columns[6] = {1, 2, 3, 4, 7, 8};
        double v[6];
        for (int k = 0; k < 6; ++k)
            v[k] = std::strtod(f[columns[k]].c_str(), nullptr);
        r.lex = v[0];
        r.ley = v[1];
        r.rex = v[2];
        r.rey = v[3];
        r.mx = v[4];
        r.my = v[5];
        // The photo decides: its other faces never train while one is held out.
        r.heldout = mix64(hashtext("300w:" + r.person)) % 5 == 0;
        out.push_back(r);
    }
    return true;
}

bool loadfaces(const std::string& datadir, std::vector<FaceRecord>& out, std::string& error)
{
    out.clear();
    return loadset(datadir, "lfw", source_lfw, out, error) &&
           loadset(datadir, "celeba", source_celeba, out, error);
}

bool loadnegatives(const std::string& datadir, std::vector<NegativeRecord>& out, std::string& error)
{
    out.clear();
    const std::string csv = datadir + "/negatives.csv";
    std::ifstream in(csv);
    if (!in) {
        error = "cannot read " + csv;
        return false;
    }
    std::string line;
    std::getline(in, line);
    int row = 0;
    while (std::getline(in, line)) {
        if (line.empty())
            continue;
        const std::vector<std::string> f = splitcsv(line);
        NegativeRecord r;
        r.row = row++;
        r.path = datadir + "/" + f[0];
        r.source = f.size() > 1 ? f[1] : "";
        out.push_back(r);
    }
    return true;
}
