#pragma once
// The fuzzer's input format: a short header that gives the image size and
// threshold, and a pixel pattern that is placed once or tiled. A few bytes
// thus describe an image of any shape the gateway accepts, such as a strip
// 32767 pixels long with a face at its far end.
//
// Header (14 bytes, little-endian; bytes past the end of the input read as 0):
//   0  width   (low 15 bits)  pyramid width: the MATLAB row count
//   2  height  (low 15 bits)  pyramid height: the MATLAB column count
//   4  dthresh (signed 16 bits, in 1/256)
//   6  background gray value
//   7  layout: bit 0 set = tile the pattern over the image, else place it
//      once; bits 4 to 7 = enlargement factor - 1 (nearest neighbour)
//   8  pattern width (low 15 bits; 0 = no pattern)
//  10  x (low 15 bits): where the pattern's first pixel goes, or when tiled,
//      the pattern column at the image's first column
//  12  y (low 15 bits): likewise along y
// The rest: pattern rows of `pattern width` bytes; a partial last row is
// ignored.
//
// Images of more than maxpixels are cut down along their shorter side, so
// that strips of the full length stay within memory and time.

#include <cstddef>
#include <cstdint>
#include <vector>

struct FuzzImage {
    int width = 0;
    int height = 0;
    float dthresh = 0.0f;
    std::vector<unsigned char> pixels;  // row-major, width x height
};

struct FuzzPattern {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;  // row-major
};

// How an input is laid out; encodeinput writes it in the format above.
struct FuzzLayout {
    int width = 0;
    int height = 0;
    int dthresh256 = 0;  // dthresh x 256
    int background = 0;
    bool tile = false;
    int scale = 1;  // 1 to 16
    int x = 0;
    int y = 0;
    FuzzPattern pattern;
};

const std::size_t maxpixels = std::size_t(1) << 23;  // 32767 x 256 fits

FuzzImage decodeinput(const std::uint8_t* data, std::size_t size);
std::vector<std::uint8_t> encodeinput(const FuzzLayout& layout);
