/*
 * Copying a holder's own text onto itself keeps the text, while a copy that gets no memory returns
 * false and leaves the holder null, without its old text.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "framework/TextCopy.h"
#include "tests/support/standins/FailingAllocator.h"

using namespace trellwick;

TEST(TextCopy, CopiesEvenItsOwnTextAndHoldsNoneWhenACopyFails)
{
    CUniqueText text;
    ASSERT_TRUE(CopyText("Quillmere", text));
    EXPECT_STREQ("Quillmere", text.Get());
    ASSERT_TRUE(CopyText(text.Get(), text));
    EXPECT_STREQ("Quillmere", text.Get());
    {
        CFailingAllocator failing;
        EXPECT_FALSE(CopyText("Vannick", text));
    }
    EXPECT_EQ(nullptr, text.Get());
}
