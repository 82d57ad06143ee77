#pragma once
// Candidate windows of the cascade: records chained by index in scan order.

#include "array.h"

struct Detection {
    short x;      // window centre column in its level's planes
    short y;      // window centre row
    short level;  // pyramid level of the window
    int norm;     // window contrast (128 x local standard deviation)
    int next;     // index of the next live record, -1 at the end
};

// No constructor of its own: the owner sets capacity 0, data null, count 0,
// first -1, and frees data with delete[].
struct DetectionList {
    int capacity;
    Detection* data;
    int count;  // live records on the chain
    int first;  // head of the chain, -1 when none

    Detection& operator[](int i)
    {
        if (i < capacity)
            return data[i];
        return growat(data, capacity, i);
    }
};
