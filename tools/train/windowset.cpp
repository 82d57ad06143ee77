// Window sets and their cache files.

#include "windowset.h"

#include <cstdio>
#include <map>
#include <tuple>

// f must point at featurecount values; values always grows by featurecount per window, keeping it
// in step with info and norm.
void WindowSet::add(const WindowInfo& wi, int n, const short* f)
{
    info.push_back(wi);
    norm.push_back(n);
    values.insert(values.end(), f, f + featurecount);
}

// The other set's windows follow this set's, in their order.
void WindowSet::append(const WindowSet& other)
{
    info.insert(info.end(), other.info.begin(), other.info.end());
    norm.insert(norm.end(), other.norm.begin(), other.norm.end());
    values.insert(values.end(), other.values.begin(), other.values.end());
}

void WindowSet::clear()
{
    info.clear();
    norm.clear();
    values.clear();
}

// An n at or above count() leaves the set unchanged; for example, count 5 and n 3 keep 3 windows
// and 3 * featurecount values.
void WindowSet::keepfirst(int n)
{
    if (count() <= n)
        return;
    info.resize(n);
    norm.resize(n);
    values.resize(static_cast<size_t>(n) * featurecount);
}

namespace {

// Eight bytes at the head of every cache file, compared byte by byte on load.
const char magic[8] = {'T', 'V', 'W', 'I', 'N', 'D', '0', '1'};

// Closes the handle on every return path of loadwindows.
struct FileCloser {
    FILE* f;
    ~FileCloser()
    {
        if (f)
            std::fclose(f);
    }
};

}  // namespace

// Layout: magic, 8-byte fingerprint, 4-byte feature count, 8-byte window count, then the raw
// WindowInfo array, the norms and the values as they lie in memory.
bool savewindows(const std::string& path, const WindowSet& set, uint64_t fingerprint, std::string& error)
{
    // Writing to a .part file and renaming it only after success means path never holds a
    // half-written cache.
    const std::string temp = path + ".part";
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) {
        error = "cannot write " + temp;
        return false;
    }
    const int64_t n = set.count();
    const int32_t features = featurecount;
    bool ok = std::fwrite(magic, 1, 8, f) == 8 && std::fwrite(&fingerprint, 8, 1, f) == 1 &&
              std::fwrite(&features, 4, 1, f) == 1 && std::fwrite(&n, 8, 1, f) == 1;
    if (ok && n > 0) {
        ok = std::fwrite(set.info.data(), sizeof(WindowInfo), n, f) == static_cast<size_t>(n) &&
             std::fwrite(set.norm.data(), sizeof(int), n, f) == static_cast<size_t>(n) &&
             std::fwrite(set.values.data(), sizeof(short), set.values.size(), f) == set.values.size();
    }
    // Buffered data can fail to reach the file only at close, so its result counts; it runs even
    // after a failed write so the handle is always closed.
    ok = (std::fclose(f) == 0) && ok;
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        error = "cannot write " + path;
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

// Every false return leaves set empty. Only truncation sets error; a missing file, a wrong magic,
// fingerprint or feature count, or a negative count just return false, so callers can tell a stale
// cache from a broken one.
bool loadwindows(const std::string& path, WindowSet& set, uint64_t fingerprint, std::string& error)
{
    set.clear();
    FileCloser f{std::fopen(path.c_str(), "rb")};
    if (!f.f)
        return false;
    char m[8];
    uint64_t fp = 0;
    int32_t features = 0;
    int64_t n = 0;
    if (std::fread(m, 1, 8, f.f) != 8 || std::fread(&fp, 8, 1, f.f) != 1 ||
        std::fread(&features, 4, 1, f.f) != 1 || std::fread(&n, 8, 1, f.f) != 1)
        return false;
    for (int i = 0; i < 8; ++i)
        if (m[i] != magic[i])
            return false;
    if (fp != fingerprint || features != featurecount || n < 0)
        return false;
    set.info.resize(n);
    set.norm.resize(n);
    set.values.resize(static_cast<size_t>(n) * featurecount);
    if (n > 0 && (std::fread(set.info.data(), sizeof(WindowInfo), n, f.f) != static_cast<size_t>(n) ||
                  std::fread(set.norm.data(), sizeof(int), n, f.f) != static_cast<size_t>(n) ||
                  std::fread(set.values.data(), sizeof(short), set.values.size(), f.f) != set.values.size())) {
        error = path + " is truncated";
        set.clear();
        return false;
    }
    return true;
}

// Positions in rows go into the group of their (source, item, variant); std::map orders the groups
// by that tuple, and j rising keeps each group ascending. For example, rows {7, 3, 9} with 7 and 9
// on one canvas give a group {0, 2}.
std::vector<std::vector<int>> canvasgroups(const WindowSet& set, const std::vector<int>& rows)
{
    std::map<std::tuple<int, int, int>, std::vector<int>> groups;
    for (int j = 0; j < static_cast<int>(rows.size()); ++j) {
        const WindowInfo& w = set.info[rows[j]];
        groups[std::make_tuple(w.source, w.item, w.variant)].push_back(j);
    }
    std::vector<std::vector<int>> out;
    out.reserve(groups.size());
    for (auto& kv : groups)
        out.push_back(std::move(kv.second));
    return out;
}
