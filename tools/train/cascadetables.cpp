// Loading the tables of earlier stages and running them on window features.

#include "cascadetables.h"

#include "detector/gates.h"
#include "detector/stagelist.h"
#include "rng.h"
#include "tablesource.h"

// Tables match only with the same number of rows and all six fields equal in every row, in the
// same order.
static bool samerows(const std::vector<Stump>& a, const StageTable& b)
{
    if (static_cast<int>(a.size()) != b.nrows)
        return false;
    for (int i = 0; i < b.nrows; ++i) {
        const Stump& x = a[i];
        const Stump& y = b.rows[i];
        if (x.dlevel != y.dlevel || x.dy != y.dy || x.dx != y.dx || x.thresh != y.thresh ||
            x.above != y.above || x.below != y.below)
            return false;
    }
    return true;
}

// Decision order: a compiled-in table wins when the source is missing, fails to parse, or holds
// the same rows and cutoff. A source that parses and differs wins over it. Without a compiled-in
// table, a missing or unparsable source is an error. A parse error is therefore reported only for
// stages that are not compiled in.
bool loadstage(int n, const std::string& root, LoadedStage& out, std::string& error)
{
    out = LoadedStage();
    out.stage = n;
    const std::string path = stagesourcepath(root, n);
    std::string text;
    const bool havesource = readtextfile(path, text);
    std::vector<Stump> parsed;
    int parsedcutoff = 0;
    std::string parseerror;
    const bool parsedok = havesource && parsestagesource(text, n, parsed, parsedcutoff, parseerror);

    // A source that differs from the compiled-in table is newer training
    // output: it is the table the next stage must be trained on.
    if (const StageEntry* e = findstage(n)) {
        if (!parsedok || (samerows(parsed, *e->table) && parsedcutoff == e->table->cutoff)) {
            out.rows.assign(e->table->rows, e->table->rows + e->table->nrows);
            out.cutoff = e->table->cutoff;
            out.origin = "compiled in";
            return true;
        }
    }
    if (!havesource) {
        error = "stage " + std::to_string(n) + " is neither compiled in nor written (" + path + ")";
        return false;
    }
    if (!parsedok) {
        error = path + ": " + parseerror;
        return false;
    }
    out.rows = parsed;
    out.cutoff = parsedcutoff;
    out.origin = path;
    return true;
}

bool loadstages(int last, const std::string& root, std::vector<LoadedStage>& out, std::string& error)
{
    out.clear();
    // Starts at 2 because stage 1 is not a table here; FeatureCascade covers it with its contrast
    // gate. A last below 2 gives an empty list. On failure, out holds the stages loaded so far.
    for (int n = 2; n <= last; ++n) {
        LoadedStage s;
        if (!loadstage(n, root, s, error))
            return false;
        out.push_back(s);
    }
    return true;
}

// k counts stages passed in a row. Example: with three loaded stages, a window that fails the
// second one returns 2 (stage 1 and the first loaded stage), and one that passes all returns 4.
int FeatureCascade::passed(const short* features, int norm) const
{
    if (!passesstage1(features, norm, cgate))
        return 0;
    int k = 1;
    for (const FeatureStage& s : stages) {
        if (!featurepasses(s, features, norm))
            return k;
        ++k;
    }
    return k;
}

bool makefeaturecascade(const std::vector<LoadedStage>& stages, FeatureCascade& out, std::string& error)
{
    out = FeatureCascade();
    out.cgate = contrastgate(0.0f);
    for (const LoadedStage& s : stages) {
        FeatureStage f;
        // Stage 24's compiled cutoff is its value at dgate 0; the cascade runs
        // with the gateway's default gate.
        const int cutoff = s.stage == 24 ? s.cutoff + decisiongate(0.0f) : s.cutoff;
        // Fails on the first stage that makefeaturestage rejects; out then holds the stages built
        // before it.
        if (!makefeaturestage(s.rows.data(), static_cast<int>(s.rows.size()), cutoff, f)) {
            error = "stage " + std::to_string(s.stage) + " has a row out of reach";
            return false;
        }
        out.stages.push_back(f);
    }
    return true;
}

unsigned long long tablesfingerprint(const std::vector<LoadedStage>& stages)
{
    // Starts from a fixed seed and folds in, in order, each stage's number, its cutoff and the six
    // fields of every row. Any change to any table therefore changes the result, along with the
    // cache fingerprints built from it.
    uint64_t h = 0x5441424c45ULL;
    for (const LoadedStage& s : stages) {
        h = combine(h, static_cast<uint64_t>(s.stage));
        // Values go through uint32_t so that negative cutoffs and votes enter as fixed 32-bit
        // patterns instead of sign-extended 64-bit ones.
        h = combine(h, static_cast<uint64_t>(static_cast<uint32_t>(s.cutoff)));
        for (const Stump& r : s.rows) {
            const int f[6] = {r.dlevel, r.dy, r.dx, r.thresh, r.above, r.below};
            for (int v : f)
                h = combine(h, static_cast<uint64_t>(static_cast<uint32_t>(v)));
        }
    }
    return h;
}
