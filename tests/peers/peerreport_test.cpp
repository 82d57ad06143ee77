// The comparison report: the growth exponent, the result line and the
// table's ratios.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "bench/peers/comparetable.h"
#include "bench/peers/growth.h"
#include "bench/peers/resultline.h"

namespace {

// Fills only the detector, size, time and peak-above figures these tests set; the other fields
// stay as PeerResult's default construction leaves them.
PeerResult result(const std::string& detector, int width, int height, double ms, double mb)
{
    PeerResult r;
    r.detector = detector;
    r.width = width;
    r.height = height;
    r.msperimage = ms;
    r.peakabovemb = mb;
    return r;
}

// The cells of the detector's row in the given table (0: time, 1: memory).
std::vector<std::string> rowcells(const std::string& tables, int table, const std::string& detector)
{
    std::istringstream in(tables);
    std::string line;
    int seen = 0;
    while (std::getline(in, line)) {
        // rfind at position 0 checks that the line starts with the detector's cell. seen++ < table
        // skips that many earlier matches, so table 1 picks the detector's second row, assuming
        // the time table comes first.
        if (line.rfind("| " + detector + " |", 0) != 0 || seen++ < table)
            continue;
        std::vector<std::string> cells;
        // Dropping the leading bar lets each getline on '|' return one padded cell, and substr
        // strips one space from each side: "| peer | 30.0 |" yields "peer" and "30.0".
        std::istringstream row(line.substr(1));
        std::string cell;
        while (std::getline(row, cell, '|'))
            cells.push_back(cell.substr(1, cell.size() - 2));
        return cells;
    }
    return {};
}

}  // namespace

TEST(GrowthExponent, FitsTheSlopeOnLogLogAxes)
{
    const double e = std::exp(1.0);
    struct Case {
        std::vector<SizePoint> points;
        double k;
    };
    // Quadrupled pixels with eightfold time give ln 8 / ln 4 = 1.5. The last case has ln sizes 0,
    // 1, 2 and ln times 0, 1, 3, and the least-squares slope is 3 / 2 = 1.5, though no line fits
    // all three points.
    const Case cases[] = {
        {{{76800, 10}, {307200, 40}, {1228800, 160}}, 1.0},   // linear in pixels
        {{{76800, 8}, {307200, 64}}, 1.5},                    // two sizes suffice
        {{{100, 5}, {400, 5}, {1600, 5}}, 0.0},               // constant
        {{{1, 1}, {e, e}, {e * e, e * e * e}}, 1.5},          // least squares, off the line
    };
    for (const Case& c : cases)
        EXPECT_NEAR(growthexponent(c.points), c.k, 1e-9);

    // None of these has two distinct positive sizes with positive times, so NaN is expected rather
    // than any slope.
    const std::vector<SizePoint> undefined[] = {
        {},
        {{76800, 10}},
        {{76800, 10}, {76800, 12}},  // one size twice
        {{76800, 10}, {307200, 0}},  // no time
        {{0, 10}, {307200, 40}},
    };
    for (const std::vector<SizePoint>& points : undefined)
        EXPECT_TRUE(std::isnan(growthexponent(points)));
}

TEST(ResultLine, RoundTripsAndRejectsIncompleteLines)
{
    PeerResult r = result("dlib-hog-up", 640, 480, 101.25, 13.5);
    r.images = 4;
    r.passes = 7;
    r.facesperimage = 3.5;
    r.basemb = 16.06;
    r.modelmb = 1.95;
    r.peakmb = 29.56;
    r.peakreset = true;
    r.threads = 1;
    r.source = "photos";
    PeerResult back;
    // Formats and then parses, so every field set above must survive the text form.
    ASSERT_TRUE(parseresult(formatresult(r), back));
    EXPECT_EQ(back.detector, r.detector);
    EXPECT_EQ(back.width, 640);
    EXPECT_EQ(back.height, 480);
    EXPECT_EQ(back.images, 4);
    EXPECT_EQ(back.passes, 7);
    EXPECT_DOUBLE_EQ(back.msperimage, 101.25);
    EXPECT_DOUBLE_EQ(back.facesperimage, 3.5);
    EXPECT_DOUBLE_EQ(back.peakabovemb, 13.5);
    EXPECT_DOUBLE_EQ(back.peakmb, 29.56);
    EXPECT_TRUE(back.peakreset);
    EXPECT_EQ(back.threads, 1);
    EXPECT_EQ(back.source, "photos");

    // An unknown key is accepted. A missing detector or ms_per_image, a non-numeric time, or a
    // token without '=' rejects the line.
    EXPECT_TRUE(parseresult("detector=x width=1 height=2 ms_per_image=3 later=key", back));
    EXPECT_FALSE(parseresult("detector=x width=1 height=2", back));
    EXPECT_FALSE(parseresult("width=1 height=2 ms_per_image=3", back));
    EXPECT_FALSE(parseresult("detector=x width=1 height=2 ms_per_image=fast", back));
    EXPECT_FALSE(parseresult("detector=x width=1 height=2 ms_per_image=3 stray", back));
}

TEST(CompareTable, RatiosToTheReferenceAndGrowth)
{
    const std::vector<ImageSize> sizes = {{320, 240}, {640, 480}};
    // Ratios divide by tovrinal at the same size: peer gives 30 / 10 = 3.00 and 240 / 40 = 6.00.
    // Its time grows eightfold over fourfold pixels, so k = 1.50. partial, measured at one size
    // only, has no k.
    const std::vector<PeerResult> results = {
        result("tovrinal", 320, 240, 10, 2), result("tovrinal", 640, 480, 40, 0),
        result("peer", 320, 240, 30, 5), result("peer", 640, 480, 240, 9),
        result("partial", 640, 480, 20, 1)};
    const std::string table = comparetable({"tovrinal", "peer", "partial", "absent"}, sizes,
                                           results, "tovrinal");

    // Time: detector, ms x 2, ratio x 2, k.
    const std::vector<std::vector<std::string>> time = {
        {"tovrinal", "10.0", "40.0", "1.00", "1.00", "1.00"},
        {"peer", "30.0", "240", "3.00", "6.00", "1.50"},
        {"partial", "-", "20.0", "-", "0.50", "-"},
        {"absent", "-", "-", "-", "-", "-"},
    };
    // Memory: detector, MB x 2, ratio x 2; no ratio to a zero reference.
    const std::vector<std::vector<std::string>> memory = {
        {"tovrinal", "2.00", "0.00", "1.00", "-"},
        {"peer", "5.00", "9.00", "2.50", "-"},
        {"partial", "-", "1.00", "-", "-"},
        {"absent", "-", "-", "-", "-"},
    };
    for (const std::vector<std::string>& row : time)
        EXPECT_EQ(rowcells(table, 0, row[0]), row);
    for (const std::vector<std::string>& row : memory)
        EXPECT_EQ(rowcells(table, 1, row[0]), row);
}
