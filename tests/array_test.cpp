// Containers: growth on access, inflate, and the result list's construction.

#include <gtest/gtest.h>

#include "common/array.h"
#include "common/detectionlist.h"
#include "common/finaldetectionlist.h"

// The empty forms, whether from a zero or negative size or the default constructor, all leave no
// storage (capacity 0, null data), even when a fill value is given.
TEST(Array, ConstructorsGiveEmptyOrFilledStorage)
{
    Array<int> zero(0), negative(-5), none;
    for (Array<int>* a : {&zero, &negative, &none}) {
        EXPECT_EQ(a->capacity, 0);
        EXPECT_EQ(a->data, nullptr);
    }

    Array<int> sevens(3, 7);
    ASSERT_EQ(sevens.capacity, 3);
    EXPECT_EQ(sevens.data[0], 7);
    EXPECT_EQ(sevens.data[1], 7);
    EXPECT_EQ(sevens.data[2], 7);

    Array<int> emptyfilled(0, 7);
    EXPECT_EQ(emptyfilled.capacity, 0);
    EXPECT_EQ(emptyfilled.data, nullptr);
}

// Growth depends on the index alone: the smallest power of two above it.
TEST(Array, AccessGrowsToNextPowerOfTwoAndKeepsElements)
{
    struct Case {
        int start;     // capacity before the access (0: empty array)
        int index;
        int expected;  // capacity after the access
    };
    // Worked cases: {4, 4, 8} grows because index 4 equals the capacity; {1000, 999, 1000} stays
    // because the index is already inside; {8, 100, 128} jumps straight to the power of two above
    // 100, whatever the old capacity was.
    const Case cases[] = {
        {0, 0, 1},    {0, 1, 2},     {0, 2, 4},       {0, 3, 4},
        {0, 4, 8},    {0, 5, 8},     {0, 7, 8},       {4, 3, 4},
        {4, 4, 8},    {3, 3, 4},     {1000, 1000, 1024}, {1024, 1024, 2048},
        {1000, 999, 1000}, {8, 100, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "start " << c.start << " index " << c.index);
        Array<int> a;
        a.inflate(c.start);
        for (int i = 0; i < c.start; ++i)
            a.data[i] = 3 * i + 1;
        // Kept so that an access needing no growth can be shown to leave the same block in place.
        int* before = a.data;

        a[c.index] = -9;

        EXPECT_EQ(a.capacity, c.expected);
        if (c.expected == c.start) {
            EXPECT_EQ(a.data, before);
        }
        // Every element written before the access must survive the move to a larger block; only
        // the accessed index itself holds the new value.
        for (int i = 0; i < c.start; ++i) {
            if (i != c.index) {
                ASSERT_EQ(a.data[i], 3 * i + 1) << "element " << i;
            }
        }
        EXPECT_EQ(a.data[c.index], -9);
    }
}

TEST(Array, GrownCapacityUpToTheLargestIndex)
{
    // A negative index still yields one slot; the two largest cases both land on 2^30, the highest
    // power of two an int can hold.
    const int cases[][2] = {
        {-3, 1}, {0, 1}, {1, 2}, {2, 4}, {3, 4}, {1000, 1024}, {1024, 2048},
        {1 << 29, 1 << 30}, {(1 << 30) - 1, 1 << 30},
    };
    for (const auto& c : cases)
        EXPECT_EQ(growncapacity(c[0]), c[1]) << "index " << c[0];
}

TEST(Array, InflateReallocatesToExactlyN)
{
    // Neither zero nor a negative size allocates anything.
    Array<int> a;
    a.inflate(0);
    a.inflate(-1);
    EXPECT_EQ(a.capacity, 0);
    EXPECT_EQ(a.data, nullptr);

    a.inflate(3);
    EXPECT_EQ(a.capacity, 3);
    a.data[0] = 5;
    a.data[1] = 6;
    a.data[2] = 7;
    a[3] = 8;  // beyond the inflated size: next power of two
    EXPECT_EQ(a.capacity, 4);
    EXPECT_EQ(a.data[2], 7);

    a.inflate(4);  // same capacity: a fresh copy of the same elements
    EXPECT_EQ(a.capacity, 4);
    EXPECT_EQ(a.data[0], 5);
    EXPECT_EQ(a.data[3], 8);

    // Growing well past the capacity copies the existing elements over.
    a.inflate(128);
    EXPECT_EQ(a.capacity, 128);
    EXPECT_EQ(a.data[1], 6);

    Array<float> table;
    table.inflate(128);
    EXPECT_EQ(table.capacity, 128);
    EXPECT_NE(table.data, nullptr);
}

// The list starts with its slots allocated but no records counted; zero slots means no storage at
// all.
TEST(FinalDetectionList, StartsWithRequestedSlotsAndNoRecords)
{
    FinalDetectionList full(1024);
    EXPECT_EQ(full.capacity, 1024);
    EXPECT_NE(full.data, nullptr);
    EXPECT_EQ(full.count, 0);

    FinalDetectionList none(0);
    EXPECT_EQ(none.capacity, 0);
    EXPECT_EQ(none.data, nullptr);
    EXPECT_EQ(none.count, 0);
}

TEST(FinalDetectionList, GrowsPastItsSlotsKeepingRecords)
{
    FinalDetectionList list(1024);
    for (int i = 0; i < 1024; ++i) {
        FinalDetection& d = list[i];
        d.x = static_cast<short>(i);
        d.y = static_cast<short>(-i);
        d.rx = 3;
        d.ry = 4;
        d.members = static_cast<short>(i % 7);
    }
    // Index 1024 equals the capacity, so the list doubles to 2048; earlier records are copied
    // over.
    list[1024].x = 99;
    EXPECT_EQ(list.capacity, 2048);
    EXPECT_EQ(list.count, 0);  // growth leaves the count to the user
    for (int i = 0; i < 1024; ++i) {
        ASSERT_EQ(list.data[i].x, i);
        ASSERT_EQ(list.data[i].y, -i);
        ASSERT_EQ(list.data[i].members, i % 7);
    }
}

// The candidate list as the detector sizes it, then grown by one access.
TEST(DetectionList, AccessBeyondCapacityGrowsAndKeepsRecords)
{
    // The count is expected to stay 0 and the chain head -1 after growth, as checked at the end.
    DetectionList list{0, nullptr, 0, -1};
    list.data = new Detection[1000];
    list.capacity = 1000;
    for (int i = 0; i < 1000; ++i)
        list.data[i] = Detection{static_cast<short>(i), static_cast<short>(i / 2), 3, 100 + i, i + 1};

    // Index 999 is inside the 1000 slots, so no growth; norm is 100 + 999.
    Detection& d = list[999];
    EXPECT_EQ(d.norm, 1099);
    EXPECT_EQ(list.capacity, 1000);

    // Index 1000 equals the capacity, so the list grows to 1024, the power of two above it.
    list[1000].next = -1;
    EXPECT_EQ(list.capacity, 1024);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(list.data[i].x, i);
        ASSERT_EQ(list.data[i].y, i / 2);
        ASSERT_EQ(list.data[i].level, 3);
        ASSERT_EQ(list.data[i].norm, 100 + i);
        ASSERT_EQ(list.data[i].next, i + 1);
    }
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(list.first, -1);
    delete[] list.data;
}
