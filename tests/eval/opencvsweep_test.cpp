// Grouping the raw windows of one scan (minNeighbors 0) gives what
// detectMultiScale returns at a higher minNeighbors: the evaluation sweeps
// minNeighbors that way.

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

#include "tools/eval/opencvfaces.h"

namespace {

const char* const cascades[] = {
    "/usr/share/opencv4/haarcascades/haarcascade_frontalface_default.xml",
    "/usr/share/opencv4/haarcascades/haarcascade_frontalface_alt2.xml",
    "/usr/share/opencv4/lbpcascades/lbpcascade_frontalface_improved.xml",
};

// Compares both ways on every cascade, both scale factors and a few
// minNeighbors values; counts the windows that grouping merged or dropped.
void expectsamefaces(const Photo& photo, const std::string& what, long& removed)
{
    opencvsinglethread();
    for (const char* file : cascades) {
        std::string error;
        PeerCascade* cascade = loadcascade(file, error);
        ASSERT_NE(cascade, nullptr) << error;
        for (double factor : {1.1, 1.26}) {
            std::vector<PixelRect> windows = opencvwindows(cascade, photo, factor, 20);
            EXPECT_EQ(windows, opencvfaces(cascade, photo, factor, 0, 20));
            for (int neighbours : {1, 3, 10}) {
                std::vector<PixelRect> grouped = groupwindows(windows, neighbours);
                EXPECT_EQ(grouped, opencvfaces(cascade, photo, factor, neighbours, 20))
                    << what << ", " << file << ", scale factor " << factor
                    << ", minNeighbors " << neighbours;
                removed += (long)windows.size() - (long)grouped.size();
            }
        }
        freecascade(cascade);
    }
}

TEST(OpenCvSweep, GroupedWindowsEqualDetectMultiScaleOnTheSample)
{
    Photo photo;
    std::string error;
    ASSERT_TRUE(loadphoto(SAMPLE_PHOTO, photo, error)) << error;
    long removed = 0;
    expectsamefaces(photo, "sample", removed);
    EXPECT_GT(removed, 0);  // the grouping had work to do
}

TEST(OpenCvSweep, GroupedWindowsEqualDetectMultiScaleOnValidationPhotos)
{
    const std::string dir = std::string(TOVRINAL_DATA) + "/validation/caltech/";
    struct stat st;
    if (stat(dir.c_str(), &st) != 0)
        GTEST_SKIP() << "no validation photos in " << dir;
    long removed = 0;
    for (const char* name : {"00000.jpg", "00001.jpg", "00002.jpg", "00003.jpg"}) {
        Photo photo;
        std::string error;
        ASSERT_TRUE(loadphoto(dir + name, photo, error)) << error;
        expectsamefaces(photo, name, removed);
    }
    EXPECT_GT(removed, 0);
}

}  // namespace
