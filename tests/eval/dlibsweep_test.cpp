// Keeping the faces of one low-threshold scan whose confidence reaches a
// higher adjust threshold gives what a scan at that threshold returns: the
// evaluation sweeps dlib's threshold that way.

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

#include "tools/eval/dlibfaces.h"

namespace {

// Compares both ways with and without upsampling at a few thresholds; counts
// the faces that the filtering dropped and kept.
void expectsamefaces(PeerHog* hog, const Photo& photo, const std::string& what, long& dropped,
                     long& kept)
{
    for (int upsample : {0, 1}) {
        std::vector<ScoredRect> low = hogfaces(hog, photo, upsample, -1.0);
        for (double adjust : {-0.5, 0.0, 0.5}) {
            std::vector<ScoredRect> direct = hogfaces(hog, photo, upsample, adjust);
            std::vector<PixelRect> expected;
            for (const ScoredRect& s : direct)
                expected.push_back(s.rect);
            std::vector<PixelRect> filtered = withconfidence(low, adjust);
            EXPECT_EQ(filtered, expected)
                << what << ", upsample " << upsample << ", adjust " << adjust;
            dropped += (long)(low.size() - filtered.size());
            kept += (long)filtered.size();
        }
    }
}

TEST(DlibSweep, FilteredScanEqualsScanAtThresholdOnTheSample)
{
    Photo photo;
    std::string error;
    ASSERT_TRUE(loadphoto(SAMPLE_PHOTO, photo, error)) << error;
    PeerHog* hog = loadhog();
    long dropped = 0, kept = 0;
    expectsamefaces(hog, photo, "sample", dropped, kept);
    freehog(hog);
    EXPECT_GT(kept, 0);
}

TEST(DlibSweep, FilteredScanEqualsScanAtThresholdOnValidationPhotos)
{
    const std::string dir = std::string(TOVRINAL_DATA) + "/validation/caltech/";
    struct stat st;
    if (stat(dir.c_str(), &st) != 0)
        GTEST_SKIP() << "no validation photos in " << dir;
    PeerHog* hog = loadhog();
    long dropped = 0, kept = 0;
    for (const char* name : {"00000.jpg", "00001.jpg", "00002.jpg", "00003.jpg", "00004.jpg",
                             "00005.jpg"}) {
        Photo photo;
        std::string error;
        ASSERT_TRUE(loadphoto(dir + name, photo, error)) << error;
        expectsamefaces(hog, photo, name, dropped, kept);
    }
    freehog(hog);
    EXPECT_GT(dropped, 0);  // the thresholds made a difference
    EXPECT_GT(kept, 0);
}

}  // namespace
