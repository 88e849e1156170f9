#include <gtest/gtest.h>

#include <string.h>

#include <vector>

#include "framework/GrowArray.h"
#include "framework/MemoryHooks.h"
#include "tests/support/standins/FailingAllocator.h"

using namespace trellwick;

namespace {

// Moves every block it grows and poisons the old one, which it keeps until the
// end of the test, so that a read from a block that has moved finds garbage.
// It also counts what is freed through it.
class CMovingAllocator {
public:
    CMovingAllocator() { previous = SetReallocFunction(Realloc); }
    ~CMovingAllocator()
    {
        SetReallocFunction(previous);
        for (Header* old : poisoned)
            free(old);
        poisoned.clear();
        frees = 0;
    }

    static int frees;

private:
    struct Header {
        size_t bytes;
        double alignment;
    };

    static void* Realloc(void* block, size_t bytes)
    {
        Header* old = block ? static_cast<Header*>(block) - 1 : 0;
        if (bytes == 0) {
            ++frees;
            free(old);
            return 0;
        }
        Header* moved = static_cast<Header*>(malloc(sizeof(Header) + bytes));
        moved->bytes = bytes;
        if (old) {
            memcpy(moved + 1, block, old->bytes < bytes ? old->bytes : bytes);
            memset(block, 0xDD, old->bytes);
            poisoned.push_back(old);
        }
        return moved + 1;
    }

    static std::vector<Header*> poisoned;
    ReallocFunction previous;
};

int CMovingAllocator::frees = 0;
std::vector<CMovingAllocator::Header*> CMovingAllocator::poisoned;

}  // namespace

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
    CMovingAllocator moving;
    CGrowArray<int> values;
    values.Append(7);
    values.Append(values[0]);  // grows while the argument lives in the old block
    values.Append(values[1]);
    EXPECT_EQ(7, values[0]);
    EXPECT_EQ(7, values[1]);
    EXPECT_EQ(7, values[2]);
}

TEST(GrowArray, ClearFreesTheBlock)
{
    CMovingAllocator moving;
    CGrowArray<int> values;
    values.Append(1);
    values.Clear();
    EXPECT_EQ(1, CMovingAllocator::frees);
    EXPECT_EQ(0, values.Count());
    EXPECT_EQ(0, values.Capacity());
    values.Clear();  // an empty array frees nothing
    EXPECT_EQ(1, CMovingAllocator::frees);
}
