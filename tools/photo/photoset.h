#pragma once
// The same real photos at several sizes, for benchmarks that compare sizes
// and detectors on equal content.

#include <string>
#include <vector>

#include "photo.h"

// Tile from which every benchmark image is assembled.
constexpr int benchtilewidth = 320;
constexpr int benchtileheight = 240;

// The distinct photo paths of an annotated CSV (file,lex,... as in the
// validation set), in order of first appearance, joined to the CSV's folder.
// Empty with a message when the CSV cannot be read.
std::vector<std::string> csvphotopaths(const std::string& csvpath, std::string& error);

// One size of the benchmarks and how many images of it make up a set.
struct BenchSize {
    int width;   // photo columns
    int height;  // photo rows
    int count;
};

// 16 images of 320 x 240, 4 of 640 x 480, 1 of 1280 x 960: the same 16
// tiles at every size.
const std::vector<BenchSize>& benchsizes();

// The repository's sample photo (one face, 256 x 256).
std::string samplephotopath();

// The photos that benchmark images are cut from: those of the validation set
// of the data folder (validation/caltech.csv) or, when that list cannot be
// read, the repository's sample photo alone; fallback then says why (it is
// empty otherwise).
std::vector<std::string> benchsources(const std::string& datadir, std::string& fallback);

// Makes count images of width x height (multiples of the tile size in both
// directions, the same number of tiles across as down). Each image is a
// grid of tiles; each tile is the largest centred 4:3 block of the next
// source photo, area-resampled to the tile size. Photos whose block is
// smaller than a tile are passed over while enough larger ones remain, and
// the tiles are reused in turn when they run out; so the sizes share their
// content: 16 images of 320 x 240 hold the tiles of one 1280 x 960 image.
// False with a message when no source can be read or the size is not a
// square tile grid.
bool benchphotos(const std::vector<std::string>& sources, int width, int height, int count,
                 std::vector<Photo>& out, std::string& error);
