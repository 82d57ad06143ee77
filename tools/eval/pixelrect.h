#pragma once
// A rectangle of whole pixels as the peers return it.

struct PixelRect {
    long left;
    long top;
    long width;
    long height;

    bool operator==(const PixelRect& o) const
    {
        return left == o.left && top == o.top && width == o.width && height == o.height;
    }
};
