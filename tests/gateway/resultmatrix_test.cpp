// Writing the result matrix from the final detections.

#include <gtest/gtest.h>

#include <vector>

#include "gateway/resultmatrix.h"

namespace {

void fill(FinalDetectionList& finals, const std::vector<FinalDetection>& records)
{
    for (size_t i = 0; i < records.size(); ++i)
        finals[(int)i] = records[i];
    finals.count = (int)records.size();
}

TEST(ResultMatrix, KeepsGroupsOfTwoOrMoreInListOrderWithAxesSwapped)
{
    FinalDetectionList finals(1024);
    fill(finals, {{50, 50, 12, 12, 2}, {10, 20, 10, 10, 1}, {100, 40, 16, 16, 5}});
    ASSERT_EQ(reportedcount(&finals), 2);
    std::vector<double> p(6, -1.0);
    writeresult(&finals, 2, p.data());
    // Column by column: centre columns, centre rows, widths.
    EXPECT_EQ(p, (std::vector<double>{51, 41, 51, 101, 24, 32}));
}

TEST(ResultMatrix, OnlyTheRecordsInUseCount)
{
    FinalDetectionList finals(4);
    fill(finals, {{5, 6, 7, 7, 3}, {8, 9, 4, 4, 1}, {1, 2, 3, 3, 9}});
    finals.count = 2;  // the third record is left over from earlier use
    ASSERT_EQ(reportedcount(&finals), 1);
    std::vector<double> p(3, -1.0);
    writeresult(&finals, 1, p.data());
    EXPECT_EQ(p, (std::vector<double>{7, 6, 14}));

    finals.count = 0;
    EXPECT_EQ(reportedcount(&finals), 0);
    EXPECT_EQ(finals.capacity, 4);
}

}  // namespace
