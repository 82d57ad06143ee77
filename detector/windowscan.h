#pragma once
// Where the window scan of stage 1 puts its windows; the tools that follow a
// face through the cascade enumerate the same positions.

#include "../pyramid/blobspace.h"

// Levels 0 .. scannedlevels - 1 are scanned: each has the nine coarser levels
// that the stumps read. 0 or less when the pyramid is too small.
inline int scannedlevels(const Blobspace* bs)
{
    return bs->levels - 9;
}

// A window centre lies at least this far inside its level on each side.
constexpr int windowmargin = 10;
