// A failed allocation anywhere in the pyramid, the cascade or the merge
// leaves no block behind.

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "countingnew.h"
#include "detector/detector.h"
#include "graymap.h"
#include "pyramid/blobspace.h"

namespace {

// Runs job once to count its allocations, then once per allocation with that
// one failing; each run must end in bad_alloc with no block left live.
template <class Job>
void faileachallocation(Job job)
{
    startcounting();
    job();
    const long total = allocations();
    const long left = liveblocks();
    stopcounting();
    ASSERT_EQ(left, 0) << "blocks left by the run that succeeded";
    ASSERT_GT(total, 0);
    for (long n = 1; n <= total; ++n) {
        startcounting(n);
        bool failed = false;
        try {
            job();
        } catch (const std::bad_alloc&) {
            failed = true;
        }
        const long remaining = liveblocks();
        stopcounting();
        EXPECT_TRUE(failed) << "allocation " << n << " of " << total;
        EXPECT_EQ(remaining, 0) << "blocks left when allocation " << n << " of " << total << " failed";
    }
}

TEST(AllocationFailure, PyramidConstructionReleasesWhatItTook)
{
    faileachallocation([] { Blobspace bs(300, 200, 3, 5, 5, 2); });
}

TEST(AllocationFailure, DetectionOfTheSamplePhotoLeavesNothing)
{
    Graymap sample;
    if (!readgraymap(std::string(TOVRINAL_SOURCE_DIR) + "/tools/sample/astronaut.pgm", sample))
        GTEST_SKIP() << "sample photo tools/sample/astronaut.pgm not found";
    // The objects and calls of one gateway call, the merge included.
    faileachallocation([&sample] {
        Blobspace bs(sample.width, sample.height, 3, 5, 5, 2);
        Detector detector;
        bs.initialize(sample.pixels.data(), imtype_gray8);
        detector.run(&bs, 0.0f, 0.0f);
        if (detector.finals->count == 0)
            throw std::logic_error("no detection: the merge was not reached");
    });
}

}  // namespace
