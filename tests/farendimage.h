#pragma once
// An image 32767 rows long whose face lies at the far end, made from the
// sample photo: the windows at the last centres of level 8 have boxes that
// reach past 32767.

#include <vector>

#include "graymap.h"

const int farendlength = 32767;  // matrix rows, the pyramid's width
const int farendheight = 256;    // matrix columns, the pyramid's height

// Photo rows 0 to 85 (down to the chin) enlarged three times, photo columns
// 70 to 155, as the last 258 matrix rows; stored column by column, which is
// the pyramid's row-major buffer. The face centre lies near (32701, 127),
// 66 pixels half-size, found with dthresh 3.
inline std::vector<unsigned char> farendimage(const Graymap& sample)
{
    const int rows = 3 * 86;
    std::vector<unsigned char> buffer((size_t)farendlength * farendheight, 0);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < farendheight; ++c)
            buffer[(size_t)c * farendlength + (farendlength - rows + r)] =
                sample.pixels[(size_t)(r / 3) * sample.width + (c + 210) / 3];
    return buffer;
}
