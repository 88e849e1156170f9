#include <gtest/gtest.h>
#include <windows.h>

#include <string.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/AppState.h"
#include "app/MessagePump.h"
#include "dialogs/DemoDialog.h"
#include "dialogs/LinksDialog.h"
#include "dialogs/LinkTarget.h"
#include "harness/ImportHook.h"
#include "tests/support/fixtures/MainDialogFixture.h"
#include "tests/support/readers/IconWidth.h"
#include "tests/support/readers/ToolText.h"

using namespace trellwick;

namespace {

class DemoDialogTest : public CMainDialogFixture {
protected:
    HWND Season() { return GetDlgItem(dialog.hwnd, IDC_SEASON); }
};

}  // namespace

TEST_F(DemoDialogTest, RegistersWithItsThreadsPumpAsFilterAndIdleTask)
{
    ASSERT_EQ(1, pump.filters.Count());
    ASSERT_EQ(1, pump.idleTasks.Count());
    EXPECT_EQ(static_cast<IPumpFilter*>(&dialog), pump.filters[0]);
    EXPECT_EQ(static_cast<IPumpIdle*>(&dialog), pump.idleTasks[0]);
}

TEST_F(DemoDialogTest, PictureButtonTogglesTheBitmapButtonAtTheNextIdleSweepFromItsStateThen)
{
    HWND bitmapButton = GetDlgItem(dialog.hwnd, IDC_BITMAP_BUTTON);
    struct Case {
        int clicks;  // before the sweep
        bool enabledBefore, enabledAfter;
    } cases[] = {
        {1, true, false},
        {2, false, true},  // the second click asks for the same state again
        {1, true, false},
        {0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.clicks << " clicks, enabled " << c.enabledBefore);
        for (int i = 0; i < c.clicks; ++i)
            SendMessageA(dialog.hwnd, WM_COMMAND, MAKEWPARAM(IDC_PICTURE_BUTTON, BN_CLICKED),
                         reinterpret_cast<LPARAM>(dialog.pictureButton.hwnd));
        EXPECT_EQ(c.enabledBefore, IsWindowEnabled(bitmapButton) != FALSE) << "changed before the idle sweep";
        pump.RunIdleTasks(0);
        EXPECT_EQ(c.enabledAfter, IsWindowEnabled(bitmapButton) != FALSE);
    }
}

namespace {

// What the links dialog saw of its owner while it ran.
struct LinksSeen {
    HWND main, links, owner;
    bool mainEnabled;
};
LinksSeen linksSeen;

BOOL CALLBACK FindLinksDialog(HWND window, LPARAM)
{
    char className[16] = "";
    GetClassNameA(window, className, sizeof(className));
    if (window == linksSeen.main || strcmp(className, "#32770") != 0 || !IsWindowVisible(window))
        return TRUE;
    linksSeen.links = window;
    return FALSE;
}

// Runs in the links dialog's modal loop: notes what it sees and closes it.
void CALLBACK LookAtTheLinksDialog(HWND, UINT, UINT_PTR timer, DWORD)
{
    EnumThreadWindows(GetCurrentThreadId(), FindLinksDialog, 0);
    if (!linksSeen.links)
        return;
    KillTimer(NULL, timer);
    linksSeen.owner = GetWindow(linksSeen.links, GW_OWNER);
    linksSeen.mainEnabled = IsWindowEnabled(linksSeen.main) != FALSE;
    PostMessageA(linksSeen.links, WM_COMMAND, IDOK, 0);
}

// Another program is active: a screen reader or an automation client that
// pressed the button.
HWND WINAPI NoActiveWindow()
{
    return NULL;
}

}  // namespace

TEST_F(DemoDialogTest, LinksDialogIsOwnedByTheMainDialogWhicheverWindowIsActive)
{
    CImportHook<decltype(&GetActiveWindow)> active("user32.dll", "GetActiveWindow", NoActiveWindow);
    linksSeen = LinksSeen{dialog.hwnd, NULL, NULL, true};
    ShowWindow(dialog.hwnd, SW_SHOWNOACTIVATE);
    const UINT_PTR timer = SetTimer(NULL, 0, 20, LookAtTheLinksDialog);
    ASSERT_NE(0u, timer);
    SendMessageA(dialog.hwnd, WM_COMMAND, MAKEWPARAM(IDC_MORE_LINKS, BN_CLICKED), 0);
    KillTimer(NULL, timer);
    ASSERT_NE(nullptr, linksSeen.links) << "the links dialog never showed";
    EXPECT_EQ(dialog.hwnd, linksSeen.owner);
    EXPECT_FALSE(linksSeen.mainEnabled) << "the main dialog stayed usable under the links dialog";
    EXPECT_TRUE(IsWindowEnabled(dialog.hwnd));
}

TEST_F(DemoDialogTest, NodeWrapperChildrenCarryAnImageOnlyWhenGivenOneAndAFailedParentGivesRoots)
{
    CTreeViewCtrlEx& tree = dialog.wrapperTree;
    const CTreeNodeRef parent =
        tree.InsertNode(TVIF_TEXT, const_cast<LPSTR>("Probe"), 0, 0, 0, 0, 0, TVI_ROOT, TVI_LAST);
    ASSERT_TRUE(parent.item);
    auto images = [&](HTREEITEM item) {
        TVITEMA read = {};
        read.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
        read.hItem = item;
        read.iImage = read.iSelectedImage = 77;
        SendMessageA(tree.hwnd, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&read));
        return std::make_pair(read.iImage, read.iSelectedImage);
    };
    // An item inserted with text alone shows what "no image" reads as.
    const std::pair<int, int> none = images(parent.item);
    struct Case {
        int index;
        std::pair<int, int> expected;
    } cases[] = {{-1, none}, {0, {0, 0}}, {5, {5, 5}}};
    for (const Case& c : cases) {
        const CTreeNodeRef child = parent.AddChild(const_cast<LPSTR>("Child"), c.index, TVI_LAST);
        ASSERT_TRUE(child.item);
        EXPECT_EQ(&tree, child.tree);
        EXPECT_EQ(c.expected, images(child.item)) << "image index " << c.index;
        EXPECT_EQ(parent.item, TreeView_GetParent(tree.hwnd, child.item));
    }
    const CTreeNodeRef failed = {NULL, &tree};
    const CTreeNodeRef orphan = failed.AddChild(const_cast<LPSTR>("Orphan"), -1, TVI_LAST);
    ASSERT_TRUE(orphan.item);
    EXPECT_EQ(NULL, TreeView_GetParent(tree.hwnd, orphan.item)) << "a child of a failed insertion is a root";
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
    EXPECT_TRUE(dialog.ExchangeData(true, IDC_FIXED_TREE));
    EXPECT_EQ(3, dialog.season);
}

TEST_F(DemoDialogTest, SavingTextThatIsNoNumberFailsWithSeasonZeroAndFocusInTheEdit)
{
    SetWindowTextA(Season(), "");
    SetFocus(GetDlgItem(dialog.hwnd, IDOK));
    EXPECT_FALSE(dialog.ExchangeData(true, -1));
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

// The letter after the '&' of a control's text, as the dialog manager reads
// it: in UTF-16. 0 when the text has none.
WCHAR AccessKeyOf(HWND control)
{
    WCHAR text[128] = L"";
    GetWindowTextW(control, text, 128);
    for (const WCHAR* c = text; *c; ++c) {
        if (*c == L'&' && c[1] != L'&')
            return c[1];
        if (*c == L'&')
            ++c;
    }
    return 0;
}

// Windows gives an "A" message call a character beyond one byte of the code
// page as its bytes, one character message each, as for a double-byte code
// page; Wine gives it whole. The stand-in plays Windows' "A" form.
MSG pendingBytes[4];
int pendingCount;

BOOL WINAPI GetMessageByBytes(MSG* msg, HWND window, UINT first, UINT last)
{
    if (pendingCount > 0) {
        *msg = pendingBytes[0];
        for (int i = 1; i < pendingCount; ++i)
            pendingBytes[i - 1] = pendingBytes[i];
        --pendingCount;
        return TRUE;
    }
    const BOOL fetched = GetMessageW(msg, window, first, last);
    if (fetched > 0 && (msg->message == WM_CHAR || msg->message == WM_SYSCHAR)) {
        const WCHAR unit = static_cast<WCHAR>(msg->wParam);
        char bytes[4];
        const int count = WideCharToMultiByte(CP_ACP, 0, &unit, 1, bytes, sizeof bytes, NULL, NULL);
        for (int i = 1; i < count; ++i) {
            pendingBytes[pendingCount] = *msg;
            pendingBytes[pendingCount++].wParam = static_cast<BYTE>(bytes[i]);
        }
        if (count > 0)
            msg->wParam = static_cast<BYTE>(bytes[0]);
    }
    return fetched;
}

// Ends the pump once the queue drains: after the key and what it opened.
class CQuitWhenIdle : public IPumpIdle {
public:
    bool OnIdleTick()
    {
        PostQuitMessage(0);
        return false;
    }
};

}  // namespace

// Alt with a letter, as Windows gives it to the pump: a WM_SYSCHAR of the
// letter's UTF-16 unit (Alt held) to the focus. Each access key of the
// template in use (Hebrew letters in Hebrew) does what the English one does:
// a label's moves the focus to the control after it, the button's opens the
// links dialog.
TEST_F(DemoDialogTest, EveryAccessKeyOfTheTemplateDoesWhatTheEnglishOneDoes)
{
    CImportHook<decltype(&GetMessageA)> bytes("user32.dll", "GetMessageA", GetMessageByBytes);
    ShowWindow(dialog.hwnd, SW_SHOW);
    SetForegroundWindow(dialog.hwnd);
    // Read from the dialog, not counted: a label's key moves the focus to the
    // first control after it that Tab stops at, and More Links opens the links
    // dialog. A button of another control with a key is its own tests' to press.
    std::vector<HWND> keyed;
    for (HWND child = GetWindow(dialog.hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (AccessKeyOf(child))
            keyed.push_back(child);
    }
    CQuitWhenIdle quit;
    ASSERT_TRUE(pump.AddIdleTask(&quit));
    std::vector<int> focused;  // the ids that the labels' keys moved the focus to
    bool linksOpened = false;
    for (HWND child : keyed) {
        char className[8] = "";
        GetClassNameA(child, className, sizeof(className));
        const bool label = lstrcmpiA(className, "static") == 0;
        if (!label && GetDlgCtrlID(child) != IDC_MORE_LINKS)
            continue;
        HWND next = GetWindow(child, GW_HWNDNEXT);
        while (label && next && !(GetWindowLongA(next, GWL_STYLE) & WS_TABSTOP))
            next = GetWindow(next, GW_HWNDNEXT);
        const WCHAR key = AccessKeyOf(child);
        SCOPED_TRACE(::testing::Message() << "the access key U+" << std::hex << static_cast<int>(key));
        SetFocus(GetDlgItem(dialog.hwnd, IDOK));
        linksSeen = LinksSeen{dialog.hwnd, NULL, NULL, true};
        const UINT_PTR timer = label ? 0 : SetTimer(NULL, 0, 20, LookAtTheLinksDialog);
        // Bit 29: Alt is held.
        PostMessageW(GetFocus(), WM_SYSCHAR, key, 0x20000001);
        pump.Run();
        if (timer)
            KillTimer(NULL, timer);
        if (label) {
            EXPECT_EQ(next, GetFocus()) << "the focus after the label " << GetDlgCtrlID(child);
            focused.push_back(GetDlgCtrlID(GetFocus()));
        } else {
            EXPECT_NE(nullptr, linksSeen.links) << "the links dialog did not open";
            linksOpened = true;
        }
    }
    // The dialog's own keys, in the template's order and in every language,
    // with any other control's among them.
    const int owned[] = {IDC_FIXED_TREE, IDC_CHECK_LIST, IDC_SEASON, IDC_WRAPPER_TREE};
    auto at = focused.begin();
    for (int id : owned) {
        at = std::find(at, focused.end(), id);
        ASSERT_TRUE(at != focused.end()) << "no label's key moves the focus to control " << id << " in its order";
        ++at;
    }
    EXPECT_TRUE(linksOpened) << "More Links has no access key";
}

TEST_F(DemoDialogTest, CarriesTheBigAndTheSmallIcon)
{
    HICON big = reinterpret_cast<HICON>(SendMessageA(dialog.hwnd, WM_GETICON, ICON_BIG, 0));
    HICON small = reinterpret_cast<HICON>(SendMessageA(dialog.hwnd, WM_GETICON, ICON_SMALL, 0));
    EXPECT_EQ(GetSystemMetrics(SM_CXICON), IconWidth(big));
    EXPECT_EQ(GetSystemMetrics(SM_CXSMICON), IconWidth(small));
}

TEST_F(DemoDialogTest, GrownDialogIsRepaintedWithinTheLayoutPass)
{
    ShowWindow(dialog.hwnd, SW_SHOWNOACTIVATE);
    UpdateWindow(dialog.hwnd);
    RECT frame;
    GetWindowRect(dialog.hwnd, &frame);
    SetWindowPos(dialog.hwnd, NULL, 0, 0, frame.right - frame.left + 70, frame.bottom - frame.top + 50,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // No paint message has been dispatched: what is painted, the pass painted.
    EXPECT_FALSE(GetUpdateRect(dialog.hwnd, NULL, FALSE));
    for (HWND child = GetWindow(dialog.hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        EXPECT_FALSE(GetUpdateRect(child, NULL, FALSE)) << "control " << GetDlgCtrlID(child);
}

namespace {

// What the message box showed; the hook answers it as soon as it is active.
struct ShownMessageBox {
    std::string caption;
    std::string text;
    HICON icon;
};
ShownMessageBox shownBox;
HWND boxOwner;  // its own activations are not the message box's

LRESULT CALLBACK AnswerMessageBox(int code, WPARAM wParam, LPARAM lParam)
{
    HWND box = reinterpret_cast<HWND>(wParam);
    char className[16] = "";
    if (code == HCBT_ACTIVATE && box != boxOwner && GetClassNameA(box, className, sizeof(className)) &&
        strcmp(className, "#32770") == 0) {
        char text[128] = "";
        GetWindowTextA(box, text, sizeof(text));
        shownBox.caption = text;
        for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            GetClassNameA(child, className, sizeof(className));
            if (lstrcmpiA(className, "Static") != 0)
                continue;
            if ((GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
                shownBox.icon = reinterpret_cast<HICON>(SendMessageA(child, STM_GETICON, 0, 0));
            } else if (GetWindowTextA(child, text, sizeof(text)) > 0) {
                shownBox.text = text;
            }
        }
        PostMessageA(box, WM_COMMAND, IDOK, 0);
    }
    return CallNextHookEx(NULL, code, wParam, lParam);
}

}  // namespace

TEST_F(DemoDialogTest, OutOfRangeWarningCarriesTheWarningIcon)
{
    shownBox = ShownMessageBox();
    boxOwner = dialog.hwnd;
    HHOOK hook = SetWindowsHookExA(WH_CBT, AnswerMessageBox, NULL, GetCurrentThreadId());
    ASSERT_TRUE(hook);
    SetWindowTextA(Season(), "9");
    EXPECT_FALSE(dialog.ExchangeData(true, -1));
    UnhookWindowsHookEx(hook);

    EXPECT_EQ("Trellwick", shownBox.caption);
    EXPECT_EQ("Enter a number between 1 and 7", shownBox.text);
    EXPECT_EQ(LoadIconA(NULL, IDI_WARNING), shownBox.icon);
    EXPECT_NE(LoadIconA(NULL, IDI_INFORMATION), shownBox.icon);
}

namespace {

UINT boxType;
int WINAPI RecordMessageBoxW(HWND, LPCWSTR, LPCWSTR, UINT type)
{
    boxType = type;
    return IDOK;
}

}  // namespace

// Wine mirrors a message box with its owner whatever it is told; Windows
// reads its text right to left and aligns it right only when told so.
TEST_F(DemoDialogTest, OutOfRangeWarningOfAMirroredDialogIsToldToReadRightToLeft)
{
    CImportHook<decltype(&MessageBoxW)> box("user32.dll", "MessageBoxW", RecordMessageBoxW);
    ASSERT_TRUE(box.IsHooked());
    const LONG exStyle = GetWindowLongA(dialog.hwnd, GWL_EXSTYLE);
    for (bool mirrored : {false, true}) {
        SetWindowLongA(dialog.hwnd, GWL_EXSTYLE, mirrored ? exStyle | WS_EX_LAYOUTRTL : exStyle);
        boxType = 0;
        SetWindowTextA(Season(), "9");
        EXPECT_FALSE(dialog.ExchangeData(true, -1));
        EXPECT_EQ(MB_ICONWARNING | (mirrored ? MB_RTLREADING | MB_RIGHT : 0), boxType) << mirrored;
    }
    SetWindowLongA(dialog.hwnd, GWL_EXSTYLE, exStyle);
}

namespace {

std::string ToolText(HWND tip, UINT index)
{
    static char text[LINK_TARGET_SIZE];
    text[0] = '\0';
    TOOLINFOA info = {};
    info.cbSize = sizeof(info);
    info.lpszText = text;
    if (!SendMessageA(tip, TTM_ENUMTOOLSA, index, reinterpret_cast<LPARAM>(&info)))
        return "(no tool)";
    return text;
}

}  // namespace

TEST_F(DemoDialogTest, LinkLabelIsAttachedOnceWithOneTipThatShowsItsTarget)
{
    CLinkLabel& link = dialog.link;
    ASSERT_EQ(GetDlgItem(dialog.hwnd, IDC_LINK), link.hwnd);
    char target[LINK_TARGET_SIZE];
    EXPECT_STREQ(ReadLinkTarget(target), link.LinkTarget());
    EXPECT_STREQ("Visit Quillmere", link.LabelText());
    EXPECT_EQ(NULL, link.ToolTip().Window()) << "a tooltip before the pointer came";
    SendMessageA(link.hwnd, WM_MOUSEMOVE, 0, 0);
    HWND tip = link.ToolTip().Window();
    ASSERT_EQ(1, SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0)) << "the target replaced the text's tool";
    EXPECT_EQ(target, ToolText(tip, 0));

    const WNDPROC staticProc = link.prevProc;
    EXPECT_TRUE(dialog.ExchangeData(false, -1));
    EXPECT_EQ(staticProc, link.prevProc);
    EXPECT_EQ(link.thunk.Code(), reinterpret_cast<void*>(GetWindowLongPtrW(link.hwnd, GWLP_WNDPROC)));
    EXPECT_EQ(tip, link.ToolTip().Window());
    EXPECT_EQ(1, SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0));
    EXPECT_EQ(15, GetWindowTextLengthA(link.hwnd));  // still reaches the static's own procedure
}

namespace {

// The program's tips as Japanese resources give them, and what the "A" call
// gives of them where the code page is 1252 (Windows 10 1809, whatever the
// manifest says): question marks.
const wchar_t japaneseTip[] = L"\x30B1\x30B9\x30C8\x30EB\x30FC\x30F3";

bool IsTipId(UINT id)
{
    return id == IDS_BITMAP_BUTTON_TIP || id == IDS_HOVER_LINK_TIP;
}

decltype(&LoadStringA) loadStringA;
decltype(&LoadStringW) loadStringW;

int WINAPI TipInCodePage1252(HINSTANCE instance, UINT id, LPSTR text, int size)
{
    if (!IsTipId(id) || size <= 0)
        return loadStringA(instance, id, text, size);
    return WideCharToMultiByte(1252, 0, japaneseTip, -1, text, size, NULL, NULL) - 1;
}

int WINAPI TipInUtf16(HINSTANCE instance, UINT id, LPWSTR text, int size)
{
    if (!IsTipId(id) || size <= 0)
        return loadStringW(instance, id, text, size);
    lstrcpynW(text, japaneseTip, size);
    return lstrlenW(text);
}


}  // namespace

// The program's own tips are loaded in UTF-16 and shown whole, whatever the code page.
TEST(DemoDialogTips, TheProgramsTipsAreLoadedWhole)
{
    CImportHook<decltype(&LoadStringA)> ansi("user32.dll", "LoadStringA", TipInCodePage1252);
    CImportHook<decltype(&LoadStringW)> wide("user32.dll", "LoadStringW", TipInUtf16);
    loadStringA = ansi.original;
    loadStringW = wide.original;
    ASSERT_TRUE(wide.IsHooked());
    CDemoDialog dialog;
    ASSERT_TRUE(dialog.CreateModeless(NULL, 0));
    CLinksDialog links;
    ASSERT_TRUE(links.CreateModeless(dialog.hwnd, 0));
    SendMessageW(dialog.bitmapButton.hwnd, WM_MOUSEMOVE, 0, 0);
    SendMessageW(links.link1008.hwnd, WM_MOUSEMOVE, 0, 0);
    EXPECT_EQ(japaneseTip, ToolTextW(dialog.bitmapButton.ToolTip().Window(), dialog.bitmapButton.hwnd, 0));
    EXPECT_EQ(japaneseTip, ToolTextW(links.link1008.ToolTip().Window(), links.link1008.hwnd, 1));
    DestroyWindow(links.hwnd);
    DestroyWindow(dialog.hwnd);
}
