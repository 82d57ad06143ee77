// Benchmark photo sets: tiles in order, shared between sizes, small photos
// only as a last resort.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

#include "tools/photo/photoset.h"

namespace {

// Writes a flat PGM of the given size and gray value; returns its path.
std::string flatpgm(const std::string& name, int w, int h, unsigned char value)
{
    // The name keeps each test's source files apart in the shared temp directory.
    const std::string path = ::testing::TempDir() + "photoset_" + name + ".pgm";
    std::ofstream out(path, std::ios::binary);
    // Binary PGM header: magic P5, width and height, maximum gray 255, followed by exactly w * h
    // raw bytes.
    out << "P5\n" << w << " " << h << "\n255\n";
    out << std::string(static_cast<size_t>(w) * h, static_cast<char>(value));
    return path;
}

// Reads a pixel 5 in from the top-left corner of tile (tx, ty), which holds one source's flat gray
// value.
unsigned char tilevalue(const Photo& img, int tx, int ty)
{
    return img.at(tx * benchtilewidth + 5, ty * benchtileheight + 5);
}

}  // namespace

TEST(PhotoSet, SizesShareTilesInOrder)
{
    std::vector<std::string> sources;
    for (int i = 0; i < 4; ++i)
        sources.push_back(flatpgm("large" + std::to_string(i), 400, 300, 10 + 10 * i));
    std::vector<Photo> small, large;
    std::string error;
    ASSERT_TRUE(benchphotos(sources, 320, 240, 4, small, error)) << error;
    ASSERT_TRUE(benchphotos(sources, 640, 480, 1, large, error)) << error;
    ASSERT_EQ(small.size(), 4u);
    ASSERT_EQ(large.size(), 1u);
    EXPECT_EQ(large[0].width, 640);
    EXPECT_EQ(large[0].height, 480);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(small[i].at(0, 0), 10 + 10 * i);
        // The 640 x 480 photo is tiled from the four 320 x 240 sources in row order, so source i
        // lands at tile (i % 2, i / 2); for example, i = 3 gives tile (1, 1) with value 40.
        EXPECT_EQ(tilevalue(large[0], i % 2, i / 2), 10 + 10 * i);
    }
    // Sources are reused once they run out.
    ASSERT_TRUE(benchphotos(sources, 320, 240, 6, small, error)) << error;
    // Index 5 wraps to source 5 - 4 = 1, whose gray is 20.
    EXPECT_EQ(small[5].at(0, 0), 20);
}

TEST(PhotoSet, SmallPhotosOnlyWhenLargeOnesRunOut)
{
    // The tiny source comes first in the list but is smaller than 320 x 240.
    const std::vector<std::string> sources = {flatpgm("tiny", 100, 80, 200),
                                              flatpgm("big", 320, 240, 50)};
    std::vector<Photo> out;
    std::string error;
    ASSERT_TRUE(benchphotos(sources, 320, 240, 1, out, error)) << error;
    // The first photo skips the tiny source and uses the big one, gray 50.
    EXPECT_EQ(out[0].at(0, 0), 50);
    ASSERT_TRUE(benchphotos(sources, 320, 240, 2, out, error)) << error;
    // Only the second photo falls back to the tiny source, value 200.
    EXPECT_EQ(out[1].at(100, 100), 200);  // upscaled
}

TEST(PhotoSet, Refusals)
{
    const std::vector<std::string> sources = {flatpgm("ok", 320, 240, 1)};
    std::vector<Photo> out;
    std::string error;
    for (auto size : {std::make_pair(300, 240), std::make_pair(640, 240), std::make_pair(0, 0)})
        EXPECT_FALSE(benchphotos(sources, size.first, size.second, 1, out, error))
            << size.first << " x " << size.second;
    EXPECT_FALSE(benchphotos({"/nonexistent/photo.jpg"}, 320, 240, 1, out, error));
    EXPECT_NE(error.find("could be read"), std::string::npos);
}
