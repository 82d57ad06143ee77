// Reading paths and options, and the cached positive pool.

#include "settings.h"

#include <chrono>
#include <cstdio>
#include <sys/stat.h>

#ifndef TOVRINAL_SOURCE_DIR
#define TOVRINAL_SOURCE_DIR "."
#endif
#ifndef TOVRINAL_DATA
#define TOVRINAL_DATA "../shared/data"
#endif

// Creates each folder along the path one prefix at a time and ignores what mkdir returns, so
// prefixes that already exist do no harm. The result comes only from the final stat: it is true
// exactly when the whole path ends up as a folder. For "a/b/c", mkdir sees "a", then "a/b", then
// "a/b/c". For "/x", the empty prefix before the leading slash is skipped.
bool makefolder(const std::string& path)
{
    std::string partial;
    for (size_t i = 0; i <= path.size(); ++i) {
        // The end-of-path test runs before the append. On the last pass partial already holds the
        // whole path, so the final folder is made too.
        if (i == path.size() || path[i] == '/') {
            if (!partial.empty())
                mkdir(partial.c_str(), 0755);
        }
        if (i < path.size())
            partial += path[i];
    }
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The defaults chain. work and out derive from root, and logs derives from out, so --root alone
// moves all of them. Root "r" gives work "r/../train-work" and logs "r/tools/train/logs". An
// explicit --out also moves logs, because out is read first.
Paths readpaths(const Options& o)
{
    Paths p;
    p.root = o.text("root", TOVRINAL_SOURCE_DIR);
    p.data = o.text("data", TOVRINAL_DATA);
    p.work = o.text("work", p.root + "/../train-work");
    p.out = o.text("out", p.root);
    p.logs = o.text("logs", p.out + "/tools/train/logs");
    return p;
}

// Each field starts at its DegradeOptions default and changes only where the option is given. The
// two qualities are read as integers and narrowed to int.
DegradeOptions readdegrade(const Options& o)
{
    DegradeOptions d;
    d.gammaspread = o.real("gammaspread", d.gammaspread);
    d.maxlight = o.real("maxlight", d.maxlight);
    d.mincontrast = o.real("mincontrast", d.mincontrast);
    d.maxcontrast = o.real("maxcontrast", d.maxcontrast);
    d.maxbias = o.real("maxbias", d.maxbias);
    d.maxblur = o.real("maxblur", d.maxblur);
    d.maxnoise = o.real("maxnoise", d.maxnoise);
    d.minquality = static_cast<int>(o.integer("minquality", d.minquality));
    d.maxquality = static_cast<int>(o.integer("maxquality", d.maxquality));
    d.jpegshare = o.real("jpegshare", d.jpegshare);
    return d;
}

// seed defaults to 1 rather than to the struct's value. readscan and the smoke command use the
// same default, so one --seed drives both the pool and the scan.
PoolOptions readpool(const Options& o)
{
    PoolOptions p;
    p.seed = static_cast<uint64_t>(o.integer("seed", 1));
    p.samples = static_cast<int>(o.integer("samples", p.samples));
    p.photosamples = static_cast<int>(o.integer("photosamples", p.photosamples));
    p.maxfaces = static_cast<int>(o.integer("faces", p.maxfaces));
    p.maxlevel = static_cast<int>(o.integer("maxlevel", p.maxlevel));
    p.maxupscale = o.real("maxupscale", p.maxupscale);
    p.mineye = o.real("mineye", p.mineye);
    p.maxeye = o.real("maxeye", p.maxeye);
    p.match.centre.ratio = o.real("ratio", p.match.centre.ratio);
    p.match.centre.down = o.real("down", p.match.centre.down);
    p.match.centre.side = o.real("side", p.match.centre.side);
    p.match.sizetol = o.real("sizetol", p.match.sizetol);
    p.match.placetol = o.real("placetol", p.match.placetol);
    // The default is sizetol as read on the line above, so a --sizetol without --finesttol sets
    // both.
    p.match.finesttol = o.real("finesttol", p.match.sizetol);
    p.perface = static_cast<int>(o.integer("perface", p.perface));
    p.ratiospread = o.real("ratiospread", p.ratiospread);
    p.jitter = o.real("jitter", p.jitter);
    p.maxangle = o.real("maxangle", p.maxangle);
    p.maxblack = o.real("maxblack", p.maxblack);
    p.maxsideways = o.real("maxsideways", p.maxsideways);
    p.glasses = o.real("glasses", p.glasses);
    p.sharpen = o.real("sharpen", p.sharpen);
    p.maxsharpen = o.real("sharpenmax", p.maxsharpen);
    p.context = o.real("context", p.context);
    // Any nonzero integer turns gridshift on.
    p.gridshift = o.integer("gridshift", 0) != 0;
    p.beards = o.real("beards", p.beards);
    p.darkfaces = o.real("darkfaces", p.darkfaces);
    p.borders = o.real("borders", p.borders);
    // The same readdegrade call feeds readscan, so one set of option names sets both the positive
    // and the negative degradations.
    p.degrade = readdegrade(o);
    return p;
}

ScanOptions readscan(const Options& o)
{
    ScanOptions s;
    s.seed = static_cast<uint64_t>(o.integer("seed", 1));
    s.perphoto = static_cast<int>(o.integer("perphoto", s.perphoto));
    s.maxphotos = static_cast<int>(o.integer("photos", s.maxphotos));
    s.scalings = o.reals("scalings", s.scalings);
    // mirrors is on by default; only an explicit 0 turns it off.
    s.mirrors = o.integer("mirrors", 1) != 0;
    s.holdout = static_cast<int>(o.integer("holdout", s.holdout));
    s.variants = static_cast<int>(o.integer("negvariants", s.variants));
    s.degrade = readdegrade(o);
    s.sharpen = o.real("sharpen", s.sharpen);
    s.maxsharpen = o.real("sharpenmax", s.maxsharpen);
    return s;
}

BoostOptions readboost(const Options& o)
{
    BoostOptions b;
    b.candidates = static_cast<int>(o.integer("candidates", b.candidates));
    b.smoothing = o.real("smoothing", b.smoothing);
    b.report = static_cast<int>(o.integer("report", b.report));
    b.shrink = o.real("shrink", b.shrink);
    b.carry = o.real("carry", b.carry);
    b.refit = static_cast<int>(o.integer("refit", b.refit));
    b.backfit = static_cast<int>(o.integer("backfit", b.backfit));
    b.photobalance = static_cast<int>(o.integer("photobalance", b.photobalance));
    // Any loss text other than "logistic", including a misspelt one, keeps the exponential loss.
    b.logistic = o.text("loss", "exponential") == "logistic";
    b.shrinklevels = static_cast<int>(o.integer("shrinklevels", b.shrinklevels));
    b.levelshrink = o.real("levelshrink", b.levelshrink);
    b.neutrallevel = static_cast<int>(o.integer("neutral", b.neutrallevel));
    b.neutralshare = o.real("neutralshare", b.neutralshare);
    return b;
}

// The cache file is keyed by a fingerprint of the data folder and the pool options. If loadwindows
// returns false with error left empty, that counts as a miss and the pool is rebuilt. If it
// returns false with error text, the call fails at once.
bool positivepool(const Paths& p, const PoolOptions& o, WindowSet& pool, std::string& error, bool quiet)
{
    const uint64_t fp = poolfingerprint(p.data, o);
    const std::string path = p.work + "/positives.bin";
    if (loadwindows(path, pool, fp, error)) {
        if (!quiet)
            std::printf("positive pool: %d windows from %s\n", pool.count(), path.c_str());
        return true;
    }
    if (!error.empty())
        return false;
    // The timer covers only the build, not the save below.
    const auto t0 = std::chrono::steady_clock::now();
    PoolStats st;
    if (!buildpositivepool(p.data, o, pool, st, error))
        return false;
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (!quiet)
        std::printf("positive pool: %d faces (%d left out as turned, %d unreadable), %d canvases "
                    "(%d more off the crop, %d on black wedges); %lld windows on the faces, %lld pass stages 1-4, "
                    "%d kept; %.0f s\n",
                    st.faces, st.skippedyaw, st.unreadable, st.canvases, st.offframe, st.blackened, st.matching,
                    st.passing, st.windows, secs);
    // The pool is saved under the same fingerprint only after a fresh build, so a cache that
    // loaded is never rewritten. A failed save returns false even though pool is already filled.
    if (!makefolder(p.work) || !savewindows(path, pool, fp, error))
        return false;
    return true;
}
