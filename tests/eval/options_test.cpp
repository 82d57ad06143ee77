#include <gtest/gtest.h>

#include "options.h"

namespace {

TEST(Grid, RangesReachTheirEndWithoutDrift)
{
    std::vector<double> v;
    ASSERT_TRUE(parsegrid("-10:0.5:10", v));
    ASSERT_EQ(v.size(), 41u);
    EXPECT_EQ(v.front(), -10);
    EXPECT_EQ(v[20], 0);
    EXPECT_EQ(v.back(), 10);

    ASSERT_TRUE(parsegrid("-1:0.1:1.5", v));
    ASSERT_EQ(v.size(), 26u);
    EXPECT_EQ(v[3], -0.7);
    EXPECT_EQ(v[10], 0);
    EXPECT_EQ(v.back(), 1.5);

    ASSERT_TRUE(parsegrid("0:1:3,10,2.5", v));
    EXPECT_EQ(v, (std::vector<double>{0, 1, 2, 3, 10, 2.5}));
    ASSERT_TRUE(parsegrid("0:2:5", v));
    EXPECT_EQ(v, (std::vector<double>{0, 2, 4}));
    ASSERT_TRUE(parsegrid("-3", v));
    EXPECT_EQ(v, (std::vector<double>{-3}));
}

TEST(Grid, MalformedGridsAreRefused)
{
    std::vector<double> v;
    for (const char* bad : {"", "1,,2", "a", "1:2", "1:0:2", "1:-1:0", "2:1:1", "0:1e-9:1",
                            "1:1:2:3", "nan", "1,"})
        EXPECT_FALSE(parsegrid(bad, v)) << bad;
}

}  // namespace
