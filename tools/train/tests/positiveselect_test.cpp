// A stage trains on the windows that the stages before score best on each face canvas.

#include <gtest/gtest.h>

#include "tools/train/positiveselect.h"

TEST(PositiveSelect, KeepsTheBestWindowsOfEachCanvas)
{
    WindowSet set;
    std::vector<short> f(featurecount, 0);
    // (source, item, variant) of each window: canvases A = (lfw, 1, 0), B = (lfw, 1, 1), C = (300w, 1, 0).
    const int canvas[][3] = {{source_lfw, 1, 0}, {source_lfw, 1, 1}, {source_lfw, 1, 0}, {source_300w, 1, 0},
                             {source_lfw, 1, 0}, {source_lfw, 1, 1}, {source_lfw, 1, 0}, {source_lfw, 1, 1}};
    for (const auto& c : canvas)
        set.add({c[0], c[1], c[2], 0, 0, 0, 0}, 1000, f.data());
    const std::vector<int> rows = {0, 1, 2, 3, 4, 5, 6, 7};
    // A: rows 0 2 4 6 with margins 5 9 9 -3; B: rows 1 5 7 with 2 8 1; C: row 3 alone.
    const std::vector<long long> margins = {5, 2, 9, 0, 9, 8, -3, 1};
    struct Case {
        int k;
        std::vector<int> kept;
    };
    const Case cases[] = {
        {1, {2, 3, 5}},              // ties go to the earlier row
        {2, {1, 2, 3, 4, 5}},        // the lone window of C stays
        {9, {0, 1, 2, 3, 4, 5, 6, 7}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(topwindowspercanvas(set, rows, margins, c.k), c.kept) << "k = " << c.k;
    // Rows are positions in the set: a subset keeps its own margins.
    EXPECT_EQ(topwindowspercanvas(set, {4, 6, 7}, {1, 2, 3}, 1), (std::vector<int>{6, 7}));
}
