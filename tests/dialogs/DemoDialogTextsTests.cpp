#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <string.h>

#include <string>

#include "tests/support/fixtures/MainDialogFixture.h"
#include "tests/support/fixtures/TestLanguage.h"

using namespace trellwick;

// The main dialog in a process without the UTF-8 code page (the locale's,
// 1252 on the test desktops), as on Windows 10 1809, which ignores the
// manifest's: the texts of the string table reach the user whole in Hebrew
// and Japanese. Read back in UTF-16, which no code page touches.

namespace {

std::wstring Wide(const char* utf8)
{
    wchar_t text[256] = L"";
    MultiByteToWideChar(CP_UTF8, 0, utf8, -1, text, 256);
    return text;
}

const wchar_t* CheckListColumn()
{
    const char* language = CurrentTestLanguage().name;
    if (strcmp(language, "he") == 0)
        return L"\x05D0\x05E0\x05E9\x05D9 \x05D4\x05E4\x05E0\x05E1\x05D9\x05DD";
    if (strcmp(language, "ja") == 0)
        return L"\x30E9\x30F3\x30BF\x30F3\x306E\x6C11";
    return L"Lanternfolk";
}

class DemoDialogWithoutUtf8 : public CMainDialogFixture {
protected:
    void SetUp() override
    {
        // Else this is no stand-in: a UTF-8 process gets the texts whole through the "A" calls too.
        ASSERT_EQ(1252u, GetACP());
        CMainDialogFixture::SetUp();
    }
    HWND Season() { return GetDlgItem(dialog.hwnd, IDC_SEASON); }
};

// What the message box showed, read as soon as it is active; then it is answered.
struct ShownBox {
    std::wstring caption;
    std::wstring text;
};
ShownBox shown;
HWND boxOwner;

LRESULT CALLBACK AnswerBox(int code, WPARAM wParam, LPARAM lParam)
{
    HWND box = reinterpret_cast<HWND>(wParam);
    wchar_t name[16] = L"";
    if (code == HCBT_ACTIVATE && box != boxOwner && GetClassNameW(box, name, 16) && wcscmp(name, L"#32770") == 0) {
        wchar_t text[256] = L"";
        GetWindowTextW(box, text, 256);
        shown.caption = text;
        for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            GetClassNameW(child, name, 16);
            if (_wcsicmp(name, L"Static") == 0 && (GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) != SS_ICON &&
                SendMessageW(child, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text)) > 0)
                shown.text = text;
        }
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    }
    return CallNextHookEx(NULL, code, wParam, lParam);
}

}  // namespace

TEST_F(DemoDialogWithoutUtf8, TheCheckListsColumnHeaderIsWhole)
{
    wchar_t header[64] = L"";
    LVCOLUMNW column = {};
    column.mask = LVCF_TEXT;
    column.pszText = header;
    column.cchTextMax = 64;
    ASSERT_TRUE(SendMessageW(dialog.checkList.hwnd, LVM_GETCOLUMNW, 0, reinterpret_cast<LPARAM>(&column)));
    EXPECT_EQ(std::wstring(CheckListColumn()), header);
}

TEST_F(DemoDialogWithoutUtf8, TheRangeWarningIsWholeAndGivesTheFocusBackToTheEntry)
{
    shown = ShownBox();
    boxOwner = dialog.hwnd;
    HHOOK hook = SetWindowsHookExW(WH_CBT, AnswerBox, NULL, GetCurrentThreadId());
    ASSERT_TRUE(hook);
    SetWindowTextW(Season(), L"9");
    EXPECT_FALSE(dialog.ExchangeData(true, -1));
    UnhookWindowsHookEx(hook);

    EXPECT_EQ(L"Trellwick", shown.caption);
    EXPECT_EQ(Wide(CurrentTestLanguage().warning), shown.text);
    EXPECT_EQ(Season(), GetFocus());
}
