#include <gtest/gtest.h>
#include <windows.h>

#include "app/AppState.h"
#include "app/MessagePump.h"
#include "dialogs/DemoDialog.h"

namespace {

// The main dialog in this process, registered with a pump as the program does.
class DemoDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(appState.AddPump(&pump));
        ASSERT_TRUE(dialog.CreateModeless(NULL, 0));
    }
    void TearDown() override
    {
        if (dialog.hwnd)
            DestroyWindow(dialog.hwnd);
        appState.RemovePump();
        MSG msg;
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
        }
    }

    HWND Season() { return GetDlgItem(dialog.hwnd, IDC_SEASON); }

    CMessagePump pump;
    CDemoDialog dialog;
};

}  // namespace

TEST_F(DemoDialogTest, RegistersWithItsThreadsPumpAsFilterAndIdleTask)
{
    ASSERT_EQ(1, pump.filters.Count());
    ASSERT_EQ(1, pump.idleTasks.Count());
    // Each interface is a base of the dialog and may lie at its own address inside it, so the
    // pointer is converted to that base before the comparison.
    EXPECT_EQ(static_cast<IPumpFilter*>(&dialog), pump.filters[0]);
    EXPECT_EQ(static_cast<IPumpIdle*>(&dialog), pump.idleTasks[0]);
}

TEST_F(DemoDialogTest, LoadingWritesTheSeasonAgainEachTime)
{
    char text[8] = "";
    GetWindowTextA(Season(), text, sizeof(text));
    EXPECT_STREQ("3", text);
    dialog.season = 6;
    EXPECT_TRUE(dialog.ExchangeData(false, -1));
    GetWindowTextA(Season(), text, sizeof(text));
    EXPECT_STREQ("6", text);
}

TEST_F(DemoDialogTest, SavingOnlyAnotherEntryLeavesTheSeasonAlone)
{
    SetWindowTextA(Season(), "");  // would beep if the season entry ran
    // Names another control's entry, so the empty edit is not read: season keeps 3, where a full
    // save would have failed and left 0, as the next test shows.
    EXPECT_TRUE(dialog.ExchangeData(true, IDC_FIXED_TREE));
    EXPECT_EQ(3, dialog.season);
}

TEST_F(DemoDialogTest, SavingTextThatIsNoNumberFailsWithSeasonZeroAndFocusInTheEdit)
{
    SetWindowTextA(Season(), "");
    SetFocus(GetDlgItem(dialog.hwnd, IDOK));
    EXPECT_FALSE(dialog.ExchangeData(true, -1));
    // The member is overwritten even though the save fails, so a caller must check the result
    // before using season.
    EXPECT_EQ(0, dialog.season);
    EXPECT_EQ(Season(), GetFocus());
}

TEST_F(DemoDialogTest, SavingANumberInRangeStoresIt)
{
    SetWindowTextA(Season(), "7");
    EXPECT_TRUE(dialog.ExchangeData(true, -1));
    EXPECT_EQ(7, dialog.season);
}

namespace {

int IconWidth(HICON icon)
{
    ICONINFO info = {};
    if (!GetIconInfo(icon, &info))
        return 0;
    // The mask bitmap exists for colour and monochrome icons alike, and its width is the icon's;
    // its height would be doubled for a monochrome one. GetIconInfo hands out new bitmaps, which
    // have to be deleted here.
    BITMAP mask = {};
    GetObjectA(info.hbmMask, sizeof(mask), &mask);
    DeleteObject(info.hbmMask);
    DeleteObject(info.hbmColor);
    return mask.bmWidth;
}

}  // namespace

TEST_F(DemoDialogTest, CarriesTheBigAndTheSmallIcon)
{
    HICON big = reinterpret_cast<HICON>(SendMessageA(dialog.hwnd, WM_GETICON, ICON_BIG, 0));
    HICON small = reinterpret_cast<HICON>(SendMessageA(dialog.hwnd, WM_GETICON, ICON_SMALL, 0));
    EXPECT_EQ(GetSystemMetrics(SM_CXICON), IconWidth(big));
    EXPECT_EQ(GetSystemMetrics(SM_CXSMICON), IconWidth(small));
}
