// Writes the fuzzer's seed inputs: empty and tiny images, thin strips, noise,
// and the face of the sample photo in ordinary images and at the far end of
// strips 32767 pixels long.
// Usage: fuzz_seeds OUTDIR [SAMPLE.pgm]

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "fuzzinput.h"
#include "graymap.h"

namespace {

bool writeseed(const std::string& dir, const std::string& name, const FuzzLayout& layout)
{
    std::vector<std::uint8_t> bytes = encodeinput(layout);
    std::ofstream out(dir + "/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    std::printf("%-24s %zu bytes\n", name.c_str(), bytes.size());
    return static_cast<bool>(out);
}

FuzzPattern noise(int width, int height, std::uint32_t seed)
{
    FuzzPattern p;
    p.width = width;
    p.height = height;
    for (int i = 0; i < width * height; ++i) {
        seed = seed * 1664525u + 1013904223u;
        p.pixels.push_back(static_cast<unsigned char>(seed >> 24));
    }
    return p;
}

// Photo rows 0 to 85 (forehead to chin) and columns 70 to 155 of the sample,
// in the pyramid's orientation: pattern x = photo row, pattern y = photo column.
FuzzPattern face(const Graymap& sample)
{
    FuzzPattern p;
    p.width = 86;
    p.height = 86;
    for (int y = 0; y < 86; ++y)
        for (int x = 0; x < 86; ++x)
            p.pixels.push_back(sample.pixels[static_cast<std::size_t>(x) * sample.width + 70 + y]);
    return p;
}

FuzzLayout layout(int width, int height, int dthresh256, int background)
{
    FuzzLayout l;
    l.width = width;
    l.height = height;
    l.dthresh256 = dthresh256;
    l.background = background;
    return l;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: fuzz_seeds OUTDIR [SAMPLE.pgm]\n");
        return 2;
    }
    const std::string dir = argv[1];
    Graymap sample;
    const std::string samplepath = argc > 2 ? argv[2] : TOVRINAL_SOURCE_DIR "/tools/sample/astronaut.pgm";
    if (!readgraymap(samplepath, sample) || sample.width < 156 || sample.height < 86) {
        std::fprintf(stderr, "cannot read the sample photo %s\n", samplepath.c_str());
        return 1;
    }
    bool ok = true;

    ok &= writeseed(dir, "empty", FuzzLayout());
    ok &= writeseed(dir, "one-pixel", layout(1, 1, 0, 200));
    FuzzLayout small = layout(21, 21, 10 * 256, 0);
    small.tile = true;
    small.pattern = noise(7, 5, 1u);
    ok &= writeseed(dir, "smallest-window", small);

    // Noise strips of one, 21 and 40 pixels across, 32767 long either way.
    const int across[][2] = {{32767, 1}, {1, 32767}, {32767, 21}, {40, 32767}};
    for (const auto& a : across) {
        FuzzLayout strip = layout(a[0], a[1], 2 * 256, 128);
        strip.tile = true;
        strip.pattern = noise(13, 11, static_cast<std::uint32_t>(a[0] + a[1]));
        ok &= writeseed(dir, "noise-" + std::to_string(a[0]) + "x" + std::to_string(a[1]), strip);
    }
    // The face in an ordinary image; and tiled, with the most permissive
    // threshold, for many windows to merge.
    FuzzLayout portrait = layout(160, 140, 0, 90);
    portrait.pattern = face(sample);
    portrait.x = 40;
    portrait.y = 24;
    ok &= writeseed(dir, "face", portrait);
    FuzzLayout permissive = layout(300, 260, 127 * 256, 0);
    permissive.pattern = face(sample);
    permissive.tile = true;
    ok &= writeseed(dir, "faces-permissive", permissive);

    // The face three times enlarged at the far end of a strip 32767 long,
    // along x (the last windows of level 8 reach 32770) and along y.
    FuzzLayout tall = layout(32767, 256, 0, 0);
    tall.pattern = face(sample);
    tall.scale = 3;
    tall.x = 32767 - 3 * 86;
    tall.y = 0;
    ok &= writeseed(dir, "face-far-end-x", tall);
    FuzzLayout wide = layout(256, 32767, 0, 0);
    wide.pattern = face(sample);
    wide.scale = 3;
    wide.x = 0;
    wide.y = 32767 - 3 * 86;
    ok &= writeseed(dir, "face-far-end-y", wide);

    // Faces side by side along a strip.
    FuzzLayout row = layout(4000, 86, 1 * 256, 0);
    row.pattern = face(sample);
    row.tile = true;
    ok &= writeseed(dir, "faces-along-x", row);

    return ok ? 0 : 1;
}
