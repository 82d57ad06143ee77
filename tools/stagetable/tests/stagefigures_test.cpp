// Measured figures of a small table whose figures are counted by hand.

#include <gtest/gtest.h>

#include <vector>

#include "stagefigures.h"

namespace {

TEST(StageFigures, MeasuresASmallTable)
{
    const Stump rows[] = {
        {0, -10, 10, 0, -1, 1},  // last column; a triple of (position, thresh) with the next two
        {0, -10, 10, 0, -2, 2},
        {0, -10, 10, 0, -1, 1},  // equal to the first row
        {6, 3, 3, -5, 1, -1},    // bottom and right, negative thresh; a pair with the next
        {6, 3, 3, -5, 2, -2},
        {6, 0, 3, 7, -3, 3},     // right, positive thresh
        {9, 1, 0, 4, 5, -5},     // past the plane through dy
        {2, -6, 0, -1, 1, -1},   // at the negative reach: stays inside
    };
    DescriptiveFigures wanted;
    wanted.positionrows = {{6, 3, 3, 0}, {5, 0, 0, 0}};
    const DescriptiveFigures f = measurefigures(rows, 8, &wanted);

    EXPECT_EQ(f.threshzero, 3);
    EXPECT_EQ(f.threshnegative, 3);
    EXPECT_EQ(f.threshpositive, 2);
    EXPECT_EQ(f.abovegreater, 4);
    EXPECT_EQ(f.abovesmaller, 4);
    EXPECT_EQ(f.distinctpositions, 5);
    EXPECT_EQ(f.sharedpositions, 2);
    EXPECT_EQ(f.maxrowsonposition, 3);
    EXPECT_EQ(f.rowsperposition, (std::vector<int>{3, 1, 1}));
    EXPECT_EQ(f.repeatedpairs, 1);
    EXPECT_EQ(f.repeatedtriples, 1);
    EXPECT_EQ(f.repeatedgroups, 2);
    EXPECT_EQ(f.identicalrows, 1);
    EXPECT_EQ(f.readspast, 4);
    EXPECT_EQ(f.bottomreads, 2);
    EXPECT_EQ(f.bottomreadsnegative, 2);
    EXPECT_EQ(f.rightreads, 3);
    EXPECT_EQ(f.rightreadsnegative, 2);
    EXPECT_EQ(f.lastcolumnreads, 3);
    const int positions[10] = {1, 0, 1, 0, 0, 0, 2, 0, 0, 1};
    for (int d = 0; d < 10; d++)
        EXPECT_EQ(f.positionsperdlevel[d], positions[d]) << "dlevel " << d;
    ASSERT_TRUE(f.offsetsused[6]);
    EXPECT_EQ(f.dyused[6][0], 0);
    EXPECT_EQ(f.dyused[6][1], 3);
    EXPECT_EQ(f.dxused[6][0], 3);
    EXPECT_EQ(f.dxused[6][1], 3);
    EXPECT_FALSE(f.offsetsused[5]);
    EXPECT_EQ(f.maxoffset[0], 10);
    EXPECT_EQ(f.maxoffset[2], 6);
    ASSERT_EQ(f.positionrows.size(), 2u);
    EXPECT_EQ(f.positionrows[0].rows, 2);
    EXPECT_EQ(f.positionrows[1].rows, 0);
}

TEST(StageFigures, ComparisonFlagsOnlyStatedFiguresThatDiffer)
{
    const Stump rows[] = {{0, 0, 0, 0, -1, 1}, {0, 0, 0, 5, 1, -1}};
    DescriptiveFigures stated;
    stated.distinctpositions = 1;  // holds
    stated.threshzero = 2;         // does not
    stated.rowsperposition = {0, 1, 0};
    const std::vector<FigureLine> lines = comparefigures(measurefigures(rows, 2, &stated), &stated);
    int differing = 0;
    for (const FigureLine& line : lines) {
        if (!line.matches) {
            differing++;
            EXPECT_EQ(line.name, "rows with thresh 0");
            EXPECT_EQ(line.measured, "1");
            EXPECT_EQ(line.stated, "2");
        }
    }
    EXPECT_EQ(differing, 1);
}

}  // namespace
