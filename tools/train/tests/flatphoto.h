#pragma once
// A photo of one gray level, the canvas the drawing tests start from.

#include <cstddef>

#include "tools/photo/photo.h"

inline Photo flatphoto(int width, int height, unsigned char gray)
{
    Photo p;
    p.width = width;
    p.height = height;
    p.pixels.assign(static_cast<std::size_t>(width) * height, gray);
    return p;
}
