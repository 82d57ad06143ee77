// Window caches read back what was written, and only for the same fingerprint.

#include <gtest/gtest.h>

#include <cstdio>

#include "tools/train/windowset.h"

TEST(WindowSet, CacheRoundTripsAndChecksItsFingerprint)
{
    WindowSet w;
    std::vector<short> f(featurecount);
    // Window i gets plane values k * (i + 1) - 600, so the three windows differ from each other.
    for (int i = 0; i < 3; ++i) {
        for (int k = 0; k < featurecount; ++k)
            f[k] = static_cast<short>(k * (i + 1) - 600);
        // Fields run source, item, variant, level, x, y, heldout, so window 2 has item 12 and
        // window 1 has heldout 1, as checked below.
        w.add({source_celeba, 10 + i, i, i, 11, 12, i % 2}, 2600 + i, f.data());
    }
    const std::string path = testing::TempDir() + "/windows.bin";
    std::string error;
    ASSERT_TRUE(savewindows(path, w, 42, error)) << error;
    WindowSet back;
    ASSERT_TRUE(loadwindows(path, back, 42, error)) << error;
    ASSERT_EQ(back.count(), 3);
    EXPECT_EQ(back.values, w.values);
    EXPECT_EQ(back.norm, w.norm);
    EXPECT_EQ(back.info[2].item, 12);
    EXPECT_EQ(back.info[1].heldout, 1);
    // A fingerprint of 43 against a file saved with 42 fails quietly, so error stays empty.
    EXPECT_FALSE(loadwindows(path, back, 43, error));
    EXPECT_TRUE(error.empty());
    EXPECT_FALSE(loadwindows(path + ".missing", back, 42, error));
    std::remove(path.c_str());
}
