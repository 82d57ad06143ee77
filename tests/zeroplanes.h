#pragma once
// For tests that write plane values directly: a new pyramid's planes hold
// their values only after initialize, so these tests first set every pixel
// of every plane and contrast plane to 0, as a black image would.

#include <algorithm>

#include "pyramid/blobspace.h"

inline void zeroplanes(Blobspace& bs)
{
    for (int k = 0; k < bs.levels; ++k) {
        const int n = bs.width[k] * bs.height[k];
        std::fill(bs.image[k], bs.image[k] + n, static_cast<short>(0));
        if (bs.stdplane[k] != nullptr)
            std::fill(bs.stdplane[k], bs.stdplane[k] + n, 0);
    }
}
