// Whole detections on images 32767 pixels long whose face lies at the far
// end, where the boxes of the last windows reach past 32767.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "detector/detector.h"
#include "farendimage.h"
#include "graymap.h"
#include "mergereference.h"
#include "pyramid/blobspace.h"

#if defined(TOVRINAL_PHOTO_LOADER)
#include "tools/photo/photo.h"
#endif

namespace {

const int longest = 32767;

struct Outcome {
    std::vector<Cand> survivors;
    std::vector<Box> finals;
};

// One detection on a pyramid buffer (width x height, row-major).
Outcome detect(int width, int height, const std::vector<unsigned char>& buffer, float dthresh)
{
    Blobspace bs(width, height, 3, 5, 5, 2);
    bs.initialize(buffer.data(), imtype_gray8);
    Detector d;
    d.run(&bs, 0.0f, dthresh);
    return {chaincandidates(*d.cands), finalboxes(*d.finals)};
}

// Largest right box edge among the surviving windows, formed as merge forms it.
int rightmostedge(const std::vector<Cand>& cands)
{
    int edge = -1;
    for (const Cand& c : cands) {
        double s = (double)(float)std::pow(2.0, c.level / 3.0);
        edge = std::max(edge, (int)((c.x + 0.5) * s + 0.5) + (int)(10.5 * s));
    }
    return edge;
}

// Checks a run whose face is expected near (x, y) with half-size about r:
// some box passes 32767, the groups are those of the reference merge, the
// face is reported (where the cascade finds it: needface), and a second run
// gives the same.
void expectfaceatfarend(int width, int height, const std::vector<unsigned char>& buffer,
                        float dthresh, int x, int y, int r, bool needface = true)
{
    Outcome first = detect(width, height, buffer, dthresh);
    ASSERT_GT(rightmostedge(first.survivors), longest) << "no box reaches past 32767";
    EXPECT_EQ(first.finals, bruteforce(first.survivors));
    bool face = false;
    for (const Box& b : first.finals)
        if (b.members >= 2 && std::abs(b.x - x) <= r / 4 && std::abs(b.y - y) <= r / 4 &&
            std::abs(b.rx - r) <= r / 4)
            face = true;
    EXPECT_TRUE(face || !needface) << "no group of two or more windows at the face among "
                      << ::testing::PrintToString(first.finals);
    Outcome second = detect(width, height, buffer, dthresh);
    EXPECT_EQ(second.finals, first.finals);
}

TEST(LargestImage, SamplePhotoFaceAtTheFarEnd)
{
    Graymap sample;
    if (!readgraymap(std::string(TOVRINAL_SOURCE_DIR) + "/tools/sample/astronaut.pgm", sample))
        GTEST_SKIP() << "sample photo tools/sample/astronaut.pgm not found";
    // A lenient threshold keeps enough windows for boxes past 32767 and a
    // group.
    expectfaceatfarend(farendlength, farendheight, farendimage(sample), 3.0f, 32701, 127, 66);
}

#if defined(TOVRINAL_PHOTO_LOADER)
TEST(LargestImage, ValidationPhotoFaceAtTheFarEnd)
{
    const std::string path = std::string(TOVRINAL_DATA) + "/validation/caltech/00035.jpg";
    Photo photo;
    std::string error;
    if (!loadphoto(path, photo, error))
        GTEST_SKIP() << "validation photo not found: " << path;
    ASSERT_GE(photo.width, 480);
    ASSERT_GE(photo.height, 221);
    // Photo columns 250 to 480 and its top rows as the last rows of a matrix
    // 32767 rows long (in the pyramid, x is the matrix row), from the first
    // matrix row given; the face then lies about 70 rows above the end.
    const int height = 231;
    const int firstrow = 32547;  // 1-based matrix row of the photo's first row
    const int rows = longest - firstrow + 1;
    std::vector<unsigned char> buffer((size_t)longest * height, 0);
    for (int r = 0; r < rows; ++r)
        for (int col = 0; col < height; ++col)
            buffer[(size_t)col * longest + (firstrow - 1 + r)] = photo.at(col + 249, r);
    // The most permissive thresholds leave windows at the level's last
    // centres; the first of them that does is checked. Whether this small
    // face is found depends on the cascade's tables, so only the merging of
    // the boxes past 32767 is required here.
    for (float dthresh : {10.0f, 20.0f, 40.0f, 80.0f}) {
        if (rightmostedge(detect(longest, height, buffer, dthresh).survivors) <= longest)
            continue;
        SCOPED_TRACE(::testing::Message() << "dthresh " << dthresh);
        expectfaceatfarend(longest, height, buffer, dthresh, 32696, 133, 53, false);
        return;
    }
    FAIL() << "no threshold leaves a box past 32767";
}
#endif

}  // namespace
