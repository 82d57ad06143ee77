// Benchmark images assembled from real photos.

#include "photoset.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

// The first line is taken as a header. Each later line contributes the text before its first
// comma, or the whole line if it has none. Blank names are skipped, and a repeat keeps only its
// first appearance.
std::vector<std::string> csvphotopaths(const std::string& csvpath, std::string& error)
{
    std::vector<std::string> paths;
    std::ifstream in(csvpath);
    if (!in) {
        error = csvpath + ": cannot open";
        return paths;
    }
    const size_t slash = csvpath.find_last_of('/');
    // The folder keeps its trailing slash. A CSV path without a slash makes the photo paths plain
    // file names.
    const std::string folder = slash == std::string::npos ? "" : csvpath.substr(0, slash + 1);
    std::set<std::string> seen;
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        const std::string file = line.substr(0, line.find(','));
        if (!file.empty() && seen.insert(file).second)
            paths.push_back(folder + file);
    }
    // The error is also set when the file opened but listed nothing, so callers only need to test
    // for an empty result.
    if (paths.empty())
        error = csvpath + ": no photos listed";
    return paths;
}

const std::vector<BenchSize>& benchsizes()
{
    // Each size uses 16 tiles per set: 16 images of 1 x 1, 4 of 2 x 2, or 1 of 4 x 4 tiles of 320
    // x 240.
    static const std::vector<BenchSize> sizes = {{320, 240, 16}, {640, 480, 4}, {1280, 960, 1}};
    return sizes;
}

std::string samplephotopath()
{
    return TOVRINAL_SAMPLE_PHOTO;
}

std::vector<std::string> benchsources(const std::string& datadir, std::string& fallback)
{
    fallback.clear();
    // csvphotopaths writes an error only when it returns nothing, so fallback stays empty exactly
    // when the CSV gave photos.
    std::vector<std::string> paths = csvphotopaths(datadir + "/validation/caltech.csv", fallback);
    if (paths.empty())
        paths = {samplephotopath()};
    return paths;
}

namespace {

// The largest centred block of the tile's aspect ratio, resampled to a tile.
Photo tilefrom(const Photo& p)
{
    int w = p.width, h = p.height;
    // Compares aspect ratios by cross-multiplying in long. A 1000 x 500 photo is too wide (240000
    // > 160000), so w becomes 500 * 320 / 240 = 666, cropped from left 167.
    if (static_cast<long>(w) * benchtileheight > static_cast<long>(h) * benchtilewidth)
        w = std::max(1, h * benchtilewidth / benchtileheight);
    else
        h = std::max(1, w * benchtileheight / benchtilewidth);
    return resizephoto(cropphoto(p, (p.width - w) / 2, (p.height - h) / 2, w, h),
                       benchtilewidth, benchtileheight);
}

}  // namespace

bool benchphotos(const std::vector<std::string>& sources, int width, int height, int count,
                 std::vector<Photo>& out, std::string& error)
{
    out.clear();
    const int across = width / benchtilewidth, down = height / benchtileheight;
    // Also rejects non-square grids: 640 x 240 gives 2 tiles across but only 1 down.
    if (width <= 0 || height <= 0 || width % benchtilewidth || height % benchtileheight ||
        across != down) {
        std::ostringstream msg;
        msg << width << " x " << height << " is not a square grid of " << benchtilewidth
            << " x " << benchtileheight << " tiles";
        error = msg.str();
        return false;
    }
    const size_t needed = static_cast<size_t>(count) * across * down;

    // Tiles from the photos large enough for one; the smaller ones only
    // when the large ones do not fill the set.
    std::vector<Photo> large, small;
    for (const std::string& path : sources) {
        // Reading stops once enough large tiles exist, so long source lists are not loaded in
        // full.
        if (large.size() >= needed)
            break;
        Photo p;
        std::string why;
        // Unreadable photos are skipped; only a set with no tile at all fails.
        if (!loadphoto(path, p, why))
            continue;
        // Holds when the photo is at least 320 wide and 240 tall (w * 240 >= 76800 and h * 320 >=
        // 76800), so its tile is never enlarged.
        const bool fits = std::min(p.width * benchtileheight, p.height * benchtilewidth) >=
                          benchtilewidth * benchtileheight;
        if (fits)
            large.push_back(tilefrom(p));
        else if (large.size() + small.size() < needed)
            small.push_back(tilefrom(p));
    }
    std::vector<Photo> tiles = large;
    for (size_t i = 0; tiles.size() < needed && i < small.size(); ++i)
        tiles.push_back(small[i]);
    if (tiles.empty()) {
        error = "none of the " + std::to_string(sources.size()) + " photos could be read";
        return false;
    }

    size_t next = 0;
    for (int n = 0; n < count; ++n) {
        Photo img;
        img.width = width;
        img.height = height;
        img.pixels.resize(static_cast<size_t>(width) * height);
        for (int ty = 0; ty < down; ++ty)
            for (int tx = 0; tx < across; ++tx) {
                // next runs on across images and wraps modulo the tile count. With 16 tiles, the
                // 320 x 240 image n holds tile n, and the single 1280 x 960 image holds all 16 in
                // row order.
                const Photo& t = tiles[next++ % tiles.size()];
                for (int r = 0; r < benchtileheight; ++r)
                    std::copy_n(&t.pixels[static_cast<size_t>(r) * benchtilewidth], benchtilewidth,
                                &img.pixels[(static_cast<size_t>(ty) * benchtileheight + r) * width +
                                            static_cast<size_t>(tx) * benchtilewidth]);
            }
        out.push_back(std::move(img));
    }
    return true;
}
