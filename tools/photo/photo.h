#pragma once
// Gray photos: loading, area-averaged downscaling, and the pyramid's view of
// a photo (transposed, as the gateway hands MATLAB's column-major buffer on).

#include <string>
#include <vector>

struct Photo {
    int width = 0;   // columns
    int height = 0;  // rows
    std::vector<unsigned char> pixels;  // row-major

    unsigned char at(int col, int row) const { return pixels[static_cast<size_t>(row) * width + col]; }
};

// JPEG or PGM (anything stb_image reads), converted to one gray channel.
bool loadphoto(const std::string& path, Photo& out, std::string& error);

// Area-averaged rescale by factor (0 < factor <= 1) to round(size x factor).
Photo scalephoto(const Photo& p, double factor);

// Area-averaged resample to exactly width x height (both >= 1).
Photo resizephoto(const Photo& p, int width, int height);

// The width x height block whose top left pixel is (left, top); the block
// must lie inside the photo.
Photo cropphoto(const Photo& p, int left, int top, int width, int height);

// Encodes the photo as JPEG at this quality (1 .. 100) and decodes it again,
// in place: the artefacts a compressed photo carries.
void jpegroundtrip(Photo& p, int quality);

// The buffer the pyramid is built on: width = photo rows, height = photo
// columns, pixel (x, y) = photo(row x, column y); with mirror, the photo's
// columns are taken right to left.
std::vector<unsigned char> pyramidview(const Photo& p, bool mirror);
