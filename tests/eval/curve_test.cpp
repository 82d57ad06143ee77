#include <gtest/gtest.h>

#include "curve.h"
#include "report.h"

namespace {

// A point over 10 images with 100 faces.
Tally point(long found, long falsepos)
{
    Tally t;
    t.images = 10;
    t.faces = 100;
    t.found = found;
    t.detections = found + falsepos;
    t.falsepos = falsepos;
    return t;
}

TEST(Curve, ValuesSortedWithTheDefaultAdded)
{
    Curve c = makecurve("d", "p", {2, -1, 2, 0.5}, 0);
    EXPECT_EQ(c.values, (std::vector<double>{-1, 0, 0.5, 2}));
    EXPECT_EQ(c.defaultindex, 1u);
    EXPECT_EQ(c.setting(2), "p=0.5");

    c = makecurve("d", "p", {5, 3, 1}, 3);
    EXPECT_EQ(c.values, (std::vector<double>{1, 3, 5}));
    EXPECT_EQ(c.defaultindex, 1u);
}

TEST(Curve, RateWithinBudgetIsTheBestPointNotAbove)
{
    // FP/image 0, 0.1, 0.4, 0.6, 3; the rates do not rise with them.
    std::vector<Tally> points{point(40, 0), point(50, 1), point(70, 4), point(60, 6),
                              point(90, 30)};
    struct Case {
        double budget;
        double rate;
    } cases[] = {
        {0.1, 0.5},   // a point exactly at the budget counts
        {0.09, 0.4},
        {0.5, 0.7},
        {1.0, 0.7},   // the better rate below the budget, not the last point
        {3.0, 0.9},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ratewithin(points, c.budget), c.rate) << c.budget;

    // Of equal rates within the budget, the point with fewer false positives.
    EXPECT_EQ(bestwithin({point(50, 1), point(70, 3), point(70, 2), point(70, 2)}, 0.5), 2);

    EXPECT_LT(ratewithin({point(90, 2)}, 0.1), 0);
    EXPECT_LT(ratewithin({}, 1), 0);
}

TEST(Report, QualityRowReadsBudgetsAndDefault)
{
    Curve c = makecurve("det", "thr", {0, 1, 2}, 1);
    c.points = {point(30, 0), point(50, 3), point(80, 20)};
    std::string table = qualitytable({c}, {"set.csv", 10, 100});
    EXPECT_NE(table.find("`set.csv`: 10 images, 100 labelled faces"), std::string::npos)
        << table;
    EXPECT_NE(table.find("| det | thr | 30.0 % | 50.0 % | 50.0 % | thr=1 | 50.0 % | 0.300 |"),
              std::string::npos)
        << table;

    c.points = {point(30, 2), point(50, 3), point(80, 20)};
    table = qualitytable({c}, {"set.csv", 10, 100});
    EXPECT_NE(table.find("| det | thr | - | 50.0 % | 50.0 % |"), std::string::npos) << table;
}

// Found faces by size of a point: 20 faces in the smallest bin, 80 in the
// largest, of them small and large found.
SizeTally bysize(long small, long large)
{
    SizeTally s;
    s.faces[0] = 20;
    s.faces[eyebincount - 1] = 80;
    s.found[0] = small;
    s.found[eyebincount - 1] = large;
    return s;
}

TEST(Report, SizeRowsReadTheBestPointWithinTheBudgetOrTheDefault)
{
    Curve peer = makecurve("peer", "thr", {0, 1, 2}, 2);
    peer.points = {point(30, 0), point(50, 1), point(80, 20)};
    peer.bysize = {bysize(0, 30), bysize(10, 40), bysize(20, 60)};
    Curve plugin = makecurve("plugin", "dthresh", {-1, 0, 1}, 0);
    plugin.points = {point(30, 0), point(40, 2), point(80, 20)};
    plugin.bysize = {bysize(0, 30), bysize(5, 35), bysize(20, 60)};
    plugin.sizesatdefault = true;
    Curve none = makecurve("none", "thr", {0}, 0);
    none.points = {point(90, 30)};
    none.bysize = {bysize(20, 70)};

    const std::string table = sizetable({peer, plugin, none});
    const char* rows[] = {
        "with at most 0.1 false positives per image; tovrinal at its default setting.",
        "| faces | | | 20 | 0 | 0 | 0 | 0 | 80 | 100 |",
        "| peer | thr=1 | 0.100 | 50.0 % | - | - | - | - | 50.0 % | 50.0 % |",  // not its default
        "| plugin | dthresh=0 | 0.200 | 25.0 % | - | - | - | - | 43.8 % | 40.0 % |",  // above 0.1
        "| none | - | - | - | - | - | - | - | - | - |",
    };
    for (const char* row : rows)
        EXPECT_NE(table.find(row), std::string::npos) << row << "\n" << table;
}

}  // namespace
