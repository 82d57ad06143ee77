// The detector: candidate array sizing, the gates, and the cascade driver.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "detector/capacity.h"
#include "detector/detector.h"
#include "detector/gates.h"
#include "detector/stagelist.h"
#include "graymap.h"
#include "pyramid/blobspace.h"

namespace {

const float nan = std::numeric_limits<float>::quiet_NaN();
const float inf = std::numeric_limits<float>::infinity();

// A pyramid over a flat image: no window has the contrast to be scored.
struct FlatPyramid {
    std::vector<unsigned char> pixels;
    Blobspace bs;
    FlatPyramid(int w, int h) : pixels((size_t)w * h, 90), bs(w, h, 3, 5, 5, 2)
    {
        bs.initialize(pixels.data(), imtype_gray8);
    }
};

bool loadsample(Graymap& map)
{
    return readgraymap(std::string(TOVRINAL_SOURCE_DIR) + "/tools/sample/astronaut.pgm", map);
}

// A pyramid of the sample photo, or null when the photo is missing.
std::unique_ptr<Blobspace> samplepyramid()
{
    Graymap sample;
    if (!loadsample(sample))
        return nullptr;
    std::unique_ptr<Blobspace> bs(new Blobspace(sample.width, sample.height, 3, 5, 5, 2));
    bs->initialize(sample.pixels.data(), imtype_gray8);
    return bs;
}

TEST(Detector, StartsEmpty)
{
    Detector d;
    EXPECT_EQ(d.cands->capacity, 0);
    EXPECT_EQ(d.cands->data, nullptr);
    EXPECT_EQ(d.cands->count, 0);
    EXPECT_EQ(d.cands->first, -1);
    EXPECT_EQ(d.finals->capacity, 1024);
    EXPECT_EQ(d.finals->count, 0);
    EXPECT_EQ(d.lastwidth, -1);
    EXPECT_EQ(d.lastheight, -1);
}

TEST(Detector, FirstRunSizesTheCandidateArray)
{
    struct Case {
        int w, h, capacity;
    } cases[] = {
        {240, 320, 112435},  // levels 0 to 10 count, 160621 window centres
        {100, 100, 9239},
        {20, 100, 0},  // no level wider and taller than 20: nothing allocated
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        FlatPyramid flat(c.w, c.h);
        EXPECT_EQ(estimatecapacity(&flat.bs), c.capacity);
        Detector d;
        d.run(&flat.bs, 0.0f, 0.0f);
        EXPECT_EQ(d.cands->capacity, c.capacity);
        EXPECT_EQ(d.cands->data == nullptr, c.capacity == 0);
        EXPECT_EQ(d.cands->count, 0);
        EXPECT_EQ(d.finals->count, 0);
        EXPECT_EQ(d.lastwidth, c.w);
        EXPECT_EQ(d.lastheight, c.h);
    }
}

TEST(Detector, CapacityEstimateSumsInSinglePrecision)
{
    // An exact sum would give 31190693.
    Blobspace bs(4096, 4096, 3, 5, 5, 2);
    EXPECT_EQ(estimatecapacity(&bs), 31190687);
}

TEST(Detector, SameSizeKeepsTheArrayAnotherSizeReplacesIt)
{
    FlatPyramid small(100, 100);
    FlatPyramid large(240, 320);
    Detector d;
    d.run(&small.bs, 0.0f, 0.0f);
    ASSERT_EQ(d.cands->capacity, 9239);
    // Grow the array as a scan with many survivors would.
    (*d.cands)[9239].level = 0;
    ASSERT_EQ(d.cands->capacity, 16384);
    Detection* grown = d.cands->data;

    d.run(&small.bs, 0.0f, 0.0f);
    EXPECT_EQ(d.cands->data, grown);
    EXPECT_EQ(d.cands->capacity, 16384);

    d.run(&large.bs, 0.0f, 0.0f);
    EXPECT_EQ(d.cands->capacity, 112435);
    d.run(&small.bs, 0.0f, 0.0f);
    EXPECT_EQ(d.cands->capacity, 9239);  // replaced even though smaller
    EXPECT_EQ(d.lastwidth, 100);
}

TEST(Detector, FailedReplacementLeavesNoFreedArrayBehind)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer aborts on an impossible allocation";
#else
    DetectionList list{0, nullptr, 0, -1};
    replacecandidates(&list, 1000);
    ASSERT_EQ(list.capacity, 1000);
    // INT_MAX records need 32 GiB: more than the address space of a 32-bit
    // build and than this machine's memory.
    bool failed = false;
    try {
        replacecandidates(&list, INT_MAX);
    } catch (const std::bad_alloc&) {
        failed = true;
    }
    if (!failed) {
        delete[] list.data;
        GTEST_SKIP() << "the allocator granted 32 GiB; the failure cannot be provoked here";
    }
    EXPECT_EQ(list.data, nullptr);
    EXPECT_EQ(list.capacity, 0);
    // The list is usable again, and a Detector would free it without harm.
    replacecandidates(&list, 10);
    EXPECT_EQ(list.capacity, 10);
    delete[] list.data;
#endif
}

TEST(Gates, ConvertTheOffsets)
{
    EXPECT_EQ(contrastgate(0.0f), -500);
    EXPECT_EQ(contrastgate(1.5f), 1000);
    struct Case {
        float dthresh;
        int dgate;
    } cases[] = {
        {0.0f, 700000}, {1.0f, 600000}, {-1.0f, 800000}, {10.0f, -300000},
        {-10.0f, 1700000}, {7.0f, 0},
        {0.1f, 690000},  // 689999 if the product were formed in double
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dthresh);
        EXPECT_EQ(decisiongate(c.dthresh), c.dgate);
    }
}

TEST(Gates, StayWithinTheRangeThatTheStagesCanAdd)
{
    const int dlow = INT_MIN + 727941;  // the last stage's cutoff is dgate - 727941
    struct Case {
        float dthresh;
        int dgate;
    } dcases[] = {
        {nan, 700000},
        {21474.0f, -2146700032},  // still inside: the float product, truncated
        {-21467.0f, 2147399936},
        {21475.0f, dlow},
        {-21468.0f, INT_MAX},
        {1e30f, dlow},
        {-1e30f, INT_MAX},
        {inf, dlow},
        {-inf, INT_MAX},
    };
    for (const Case& c : dcases) {
        SCOPED_TRACE(c.dthresh);
        EXPECT_EQ(decisiongate(c.dthresh), c.dgate);
    }

    const int chigh = INT_MAX - 16319;  // the scan adds a contrast of up to 16319
    struct CCase {
        float cthresh;
        int cgate;
    } ccases[] = {
        {nan, -500},
        {2147400.0f, 2147399500},
        {2147500.0f, chigh},
        {-2147400.0f, -2147400500},
        {-2147500.0f, INT_MIN},
        {inf, chigh},
        {-inf, INT_MIN},
    };
    for (const CCase& c : ccases) {
        SCOPED_TRACE(c.cthresh);
        EXPECT_EQ(contrastgate(c.cthresh), c.cgate);
    }
}

// Walks the chain and checks that it runs in increasing index order within
// the array and holds exactly count records.
void expectintactchain(const DetectionList* list)
{
    int n = 0;
    int previous = -1;
    for (int i = list->count > 0 ? list->first : -1; i != -1; i = list->data[i].next) {
        ASSERT_GT(i, previous);
        ASSERT_LT(i, list->capacity);
        previous = i;
        ++n;
    }
    EXPECT_EQ(n, list->count);
}

TEST(Detector, CascadeOnTheSamplePhoto)
{
    std::unique_ptr<Blobspace> photo = samplepyramid();
    if (!photo)
        GTEST_SKIP() << "sample photo tools/sample/astronaut.pgm not found";
    Blobspace& bs = *photo;

    // The threshold only moves the last cutoff: survivors never decrease as
    // it rises, and NaN counts as 0.
    Detector d;
    int previous = -1;
    for (float dthresh : {-inf, -10.0f, -1.0f, 0.0f, 1.0f, 10.0f, inf}) {
        SCOPED_TRACE(dthresh);
        d.run(&bs, 0.0f, dthresh);
        expectintactchain(d.cands);
        EXPECT_GE(d.cands->count, previous);
        previous = d.cands->count;
        if (d.cands->count == 0) {
            EXPECT_EQ(d.finals->count, 0);
        }
    }
    d.run(&bs, 0.0f, 0.0f);
    int plain = d.cands->count;
    EXPECT_GT(plain, 0);
    EXPECT_GT(d.finals->count, 0);
    d.run(&bs, 0.0f, nan);
    EXPECT_EQ(d.cands->count, plain);
}

// Each run without survivors follows one that left detections behind.
TEST(Detector, RunWithoutSurvivorsEmptiesTheFinalList)
{
    std::unique_ptr<Blobspace> photo = samplepyramid();
    if (!photo)
        GTEST_SKIP() << "sample photo tools/sample/astronaut.pgm not found";
    FlatPyramid flat(photo->width[0], photo->height[0]);
    Detector d;
    d.run(photo.get(), 0.0f, 0.0f);
    ASSERT_GT(d.finals->count, 0);
    // No window passes the scan.
    d.run(&flat.bs, 0.0f, 0.0f);
    EXPECT_EQ(d.cands->count, 0);
    EXPECT_EQ(d.finals->count, 0);
}

TEST(Detector, RunRejectedByTheLastStageEmptiesTheFinalList)
{
    if (findstage(24) == nullptr)
        GTEST_SKIP() << "the last stage is not built yet";
    std::unique_ptr<Blobspace> photo = samplepyramid();
    if (!photo)
        GTEST_SKIP() << "sample photo tools/sample/astronaut.pgm not found";
    Detector d;
    d.run(photo.get(), 0.0f, 0.0f);
    ASSERT_GT(d.finals->count, 0);
    // Windows pass the scan, but none the whole cascade.
    d.run(photo.get(), 0.0f, -inf);
    EXPECT_EQ(d.cands->count, 0);
    EXPECT_EQ(d.finals->count, 0);
}

}  // namespace
