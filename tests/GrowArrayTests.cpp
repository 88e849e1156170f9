#include <gtest/gtest.h>

#include "framework/GrowArray.h"
#include "tests/FailingAllocator.h"

TEST(GrowArray, AppendDoublesCapacityFromOne)
{
    CGrowArray<int> values;
    const int expectedCapacity[] = {1, 2, 4, 4, 8, 8, 8, 8, 16};
    for (int i = 0; i < 9; ++i) {
        ASSERT_TRUE(values.Append(i * 10));
        EXPECT_EQ(i + 1, values.Count());
        EXPECT_EQ(expectedCapacity[i], values.Capacity());
    }
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(i * 10, values[i]);
}

TEST(GrowArray, FailedGrowthLeavesArrayUnchanged)
{
    CGrowArray<int> values;
    values.Append(1);
    values.Append(2);  // full at capacity 2
    {
        CFailingAllocator failing;
        EXPECT_FALSE(values.Append(3));
    }
    EXPECT_EQ(2, values.Count());
    EXPECT_EQ(2, values.Capacity());
    EXPECT_EQ(1, values[0]);
    EXPECT_EQ(2, values[1]);
    EXPECT_TRUE(values.Append(3));  // and works again once memory is back
    EXPECT_EQ(3, values[2]);
}

TEST(GrowArray, AppendOfOwnElementSurvivesReallocation)
{
    CGrowArray<int> values;
    values.Append(7);
    values.Append(values[0]);  // grows while the argument lives in the old block
    EXPECT_EQ(7, values[1]);
}

TEST(GrowArray, ClearFreesTheBlock)
{
    CGrowArray<int> values;
    values.Append(1);
    values.Clear();
    EXPECT_EQ(0, values.Count());
    EXPECT_EQ(0, values.Capacity());
}
