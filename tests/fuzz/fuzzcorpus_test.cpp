// The fuzzer's input format, and its checks on every input of the seed
// corpus in every build (the fuzzer itself runs only in the clang build).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "detectioncheck.h"
#include "fuzzinput.h"

namespace {

TEST(FuzzInput, HeaderGivesShapeThresholdAndPattern)
{
    // 5 x 4 image of gray 9, dthresh -1.5, a 2 x 2 pattern enlarged twice at (2, 1).
    FuzzLayout l;
    l.width = 5;
    l.height = 4;
    l.dthresh256 = -384;
    l.background = 9;
    l.scale = 2;
    l.x = 2;
    l.y = 1;
    l.pattern = {2, 2, {1, 2, 3, 4}};
    FuzzImage img = decodeinput(encodeinput(l).data(), encodeinput(l).size());
    EXPECT_EQ(img.width, 5);
    EXPECT_EQ(img.height, 4);
    EXPECT_EQ(img.dthresh, -1.5f);
    const std::vector<unsigned char> placed = {
        9, 9, 9, 9, 9,
        9, 9, 1, 1, 2,
        9, 9, 1, 1, 2,
        9, 9, 3, 3, 4,
    };
    EXPECT_EQ(img.pixels, placed);

    // Tiled, shifted by one pattern column.
    l.tile = true;
    l.scale = 1;
    l.x = 1;
    l.y = 0;
    img = decodeinput(encodeinput(l).data(), encodeinput(l).size());
    const std::vector<unsigned char> tiled = {
        2, 1, 2, 1, 2,
        4, 3, 4, 3, 4,
        2, 1, 2, 1, 2,
        4, 3, 4, 3, 4,
    };
    EXPECT_EQ(img.pixels, tiled);
}

TEST(FuzzInput, ShortInputsAndOversizedShapes)
{
    // Missing header bytes read as 0: an empty input is an empty image.
    FuzzImage empty = decodeinput(nullptr, 0);
    EXPECT_EQ(empty.width, 0);
    EXPECT_EQ(empty.height, 0);
    EXPECT_TRUE(empty.pixels.empty());
    // Sides keep 15 bits; beyond the pixel budget the shorter side is cut.
    const std::uint8_t full[] = {0xff, 0xff, 0xff, 0xff};
    FuzzImage strip = decodeinput(full, sizeof full);
    EXPECT_EQ(strip.width, 32767);
    EXPECT_EQ(strip.height, 256);
    const std::uint8_t tall[] = {0xe8, 0x03, 0xff, 0x7f};  // 1000 x 32767
    FuzzImage column = decodeinput(tall, sizeof tall);
    EXPECT_EQ(column.width, 256);
    EXPECT_EQ(column.height, 32767);
}

TEST(FuzzCorpus, EverySeedPassesTheChecks)
{
    std::vector<std::filesystem::path> seeds;
    for (const auto& entry : std::filesystem::directory_iterator(FUZZ_CORPUS))
        if (entry.is_regular_file())
            seeds.push_back(entry.path());
    std::sort(seeds.begin(), seeds.end());
    ASSERT_FALSE(seeds.empty()) << "no seeds in " FUZZ_CORPUS;
    for (const auto& path : seeds) {
        SCOPED_TRACE(path.filename().string());
        std::ifstream in(path, std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        FuzzImage img = decodeinput(bytes.data(), bytes.size());
        EXPECT_EQ(checkdetection(img), "");
    }
}

}  // namespace
