#pragma once
// Reads a binary 8-bit PGM (P5) file into a row-major gray buffer.

#include <cctype>
#include <fstream>
#include <string>
#include <vector>

struct Graymap {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;  // row-major, width x height
};

// False when the file is missing or not an 8-bit binary PGM.
inline bool readgraymap(const std::string& path, Graymap& map)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    auto field = [&in]() {
        // Skips white space and '#' comments, then reads one decimal field.
        int c = in.get();
        while (in && (std::isspace(c) || c == '#')) {
            if (c == '#')
                while (in && c != '\n')
                    c = in.get();
            c = in.get();
        }
        long v = 0;
        bool digits = false;
        while (in && std::isdigit(c)) {
            v = v * 10 + (c - '0');
            digits = true;
            c = in.get();
        }
        return digits ? v : -1L;
    };
    if (in.get() != 'P' || in.get() != '5')
        return false;
    long w = field(), h = field(), maxval = field();
    if (w <= 0 || h <= 0 || maxval <= 0 || maxval > 255)
        return false;
    map.width = (int)w;
    map.height = (int)h;
    map.pixels.assign((size_t)w * h, 0);
    in.read(reinterpret_cast<char*>(map.pixels.data()), (std::streamsize)map.pixels.size());
    return (size_t)in.gcount() == map.pixels.size();
}
