#pragma once
// Gray photos as the evaluation reads them.

#include <string>
#include <vector>

struct GrayImage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;  // row-major, width x height bytes
};

// Decodes a JPEG (or any format stb_image reads) to one gray byte per pixel.
bool loadgray(const std::string& path, GrayImage& img, std::string& error);

// The same pixels stored column by column, as MATLAB holds a height x width
// uint8 matrix.
std::vector<unsigned char> columnmajor(const GrayImage& img);
