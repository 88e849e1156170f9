// The kit in a program's own windows: controls made with CreateWindowEx in a
// window of the program's own class, whose plain procedure reflects; objects
// that go before their windows; fonts given after set-up; the host's helpers.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <memory>

#include "controls/BitmapButton.h"
#include "controls/CheckListViewCtrl.h"
#include "controls/FixedTreeCtrl.h"
#include "controls/LinkLabel.h"
#include "controls/PictureButton.h"
#include "controls/TreeViewCtrlEx.h"
#include "framework/MemoryHooks.h"
#include "framework/Reflection.h"
#include "harness/ProgramDriver.h"
#include "tests/support/hooks/AllocationCounter.h"

using namespace trellwick;

namespace {

const int controlId = 100;

// The host's window procedure: its children's notifications go back to them.
LRESULT CALLBACK HostWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (msg != WM_CTLCOLORSTATIC && ReflectNotification(hwnd, msg, wParam, lParam, result))
        return result;
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

HWND MakeHostWindow()
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = HostWindowProc;
    windowClass.hInstance = GetModuleHandleA(NULL);
    windowClass.hCursor = LoadCursorA(NULL, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = "TrellwickOwnWindowsHost";
    RegisterClassA(&windowClass);
    HWND host = CreateWindowExA(0, "TrellwickOwnWindowsHost", "Own windows", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40,
                                300, 200, NULL, NULL, GetModuleHandleA(NULL), NULL);
    if (host)
        UpdateWindow(host);
    return host;
}

// A host's own subclass put above the kit's, its predecessor in the user data.
LRESULT CALLBACK HostSubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    WNDPROC below = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    return CallWindowProcA(below, hwnd, msg, wParam, lParam);
}

WNDPROC ProcedureOf(HWND window)
{
    return reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_WNDPROC));
}

// The tooltip window of a control of the kit, or null.
HWND ToolTipOf(CControlWindow* object, bool enhanced)
{
    return enhanced ? static_cast<CEnhancedControl*>(object)->ToolTip().Window() : NULL;
}

// The height of a window's font; a tooltip may keep a copy of the one it is given.
LONG HeightOfFontOf(HWND window)
{
    LOGFONTA font = {};
    GetObjectA(reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0)), sizeof(font), &font);
    return font.lfHeight;
}

void Pump()
{
    DispatchFor(30);
}

// Real pointer moves over the window's left end, where the label's link is.
void HoverOver(HWND window)
{
    RECT frame;
    GetWindowRect(window, &frame);
    ArriveAt(POINT{frame.left + 6, frame.top + 6});
    Pump();
}

// One control of the kit, made, bound and set up as a host does it.
struct KitControl {
    const char* name;
    const char* windowClass;
    DWORD style;
    bool enhanced;  // a control of the kit's own base, with a tooltip
    std::function<CControlWindow*(HWND)> bind;  // the bound object, or null
};

const KitControl kitControls[] = {
    {"link label", "Static", SS_LEFT | WS_TABSTOP, true,
     [](HWND window) -> CControlWindow* {
         CLinkLabel* label = new CLinkLabel(LINKSTYLE_HOVER_FONT);
         label->SetLinkTarget("https://www.quillmere.example/");
         if (!label->AttachBySubclass(window))
             return delete label, nullptr;
         return label;
     }},
    {"bitmap button", "Button", BS_PUSHBUTTON | WS_TABSTOP, true,
     [](HWND window) -> CControlWindow* {
         CBitmapButton* button = new CBitmapButton(BBO_TRACK_HOVER | BBO_REPEAT_CLICKS,
                                                   ImageList_Create(16, 16, ILC_COLOR24, 4, 0));
         if (!button->AttachBySubclass(window))
             return delete button, nullptr;
         button->AssignToolTipText("Select all");
         return button;
     }},
    {"picture button", "Button", BS_OWNERDRAW | WS_TABSTOP, false,
     [](HWND window) -> CControlWindow* {
         CPictureButton* button = new CPictureButton(0);
         if (!button->AttachBySubclass(window))
             return delete button, nullptr;
         return button;
     }},
    {"check list", WC_LISTVIEWA, LVS_REPORT | LVS_NOCOLUMNHEADER, false,
     [](HWND window) -> CControlWindow* {
         CCheckListViewCtrl* list = new CCheckListViewCtrl;
         if (!list->AttachBySubclass(window))
             return delete list, nullptr;
         LVCOLUMNA column = {};
         list->InsertListColumn(0, column);
         list->InsertListItem(0, "Fennimar");
         list->SetItemCheck(0, TRUE);
         return list;
     }},
    {"fixed tree", WC_TREEVIEWA, TVS_HASBUTTONS | TVS_HASLINES, false,
     [](HWND window) -> CControlWindow* {
         CFixedTreeCtrl* tree = new CFixedTreeCtrl;
         if (!tree->AttachBySubclass(window))
             return delete tree, nullptr;
         HTREEITEM root = tree->InsertTreeItem(TVIF_TEXT | TVIF_PARAM, const_cast<LPSTR>("Harbour"), 0, 0, 0, 0, 2,
                                               TVI_ROOT, TVI_LAST);
         tree->InsertTreeItem(TVIF_TEXT, const_cast<LPSTR>("North pier"), 0, 0, 0, 0, 0, root, TVI_LAST);
         SendMessageA(window, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(root));
         return tree;
     }},
    {"tree of item wrappers", WC_TREEVIEWA, TVS_HASBUTTONS, false,
     [](HWND window) -> CControlWindow* {
         CTreeViewCtrlEx* tree = new CTreeViewCtrlEx;
         if (!tree->AttachBySubclass(window))
             return delete tree, nullptr;
         tree->InsertNode(TVIF_TEXT, const_cast<LPSTR>("Quay"), 0, 0, 0, 0, 0, TVI_ROOT, TVI_LAST)
             .AddChild(const_cast<LPSTR>("Steps"), -1, TVI_LAST);
         return tree;
     }},
};

class OwnWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        host = MakeHostWindow();
        ASSERT_TRUE(host);
        SetForegroundWindow(host);
        ASSERT_TRUE(WaitForForeground(host));
    }
    void TearDown() override { DestroyWindow(host); }

    HWND MakeChild(const KitControl& kind)
    {
        return CreateWindowExA(0, kind.windowClass, "Tide tables", WS_CHILD | WS_VISIBLE | kind.style, 10, 10, 200,
                               100, host, reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId)),
                               GetModuleHandleA(NULL), NULL);
    }

    HWND host = 0;
};

}  // namespace

TEST_F(OwnWindows, EveryControlOfTheKitMayGoBeforeItsWindowWhichThenWorksOnItsOwn)
{
    for (const KitControl& kind : kitControls) {
        for (bool hostAbove : {false, true}) {
            SCOPED_TRACE(::testing::Message() << kind.name << (hostAbove ? ", under a host's own subclass" : ""));
            HWND window = MakeChild(kind);
            ASSERT_TRUE(window);
            const WNDPROC own = ProcedureOf(window);
            std::unique_ptr<CControlWindow> object(kind.bind(window));
            ASSERT_TRUE(object);
            HoverOver(window);  // the tooltip is made at the first pointer
            const HWND tip = ToolTipOf(object.get(), kind.enhanced);
            if (hostAbove) {
                SetWindowLongPtrA(window, GWLP_USERDATA, GetWindowLongPtrA(window, GWLP_WNDPROC));
                SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(HostSubclassProc));
            }

            object.reset();
            EXPECT_EQ(hostAbove ? HostSubclassProc : own, ProcedureOf(window));
            if (kind.enhanced) {
                EXPECT_TRUE(tip) << "made at the first pointer";
                EXPECT_FALSE(IsWindow(tip)) << "the tooltip the object made goes with it";
            }
            if (lstrcmpiA(kind.windowClass, "Button") == 0 && !(kind.style & BS_OWNERDRAW)) {
                EXPECT_EQ(BS_PUSHBUTTON, GetWindowLongA(window, GWL_STYLE) & BS_TYPEMASK) << "a push button again";
            }

            // Messages, paint, the pointer and its end, on the window alone.
            char text[32];
            SendMessageA(window, WM_GETTEXT, sizeof(text), reinterpret_cast<LPARAM>(text));
            SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
            SendMessageA(window, WM_GETOBJECT, 0, OBJID_CLIENT);
            InvalidateRect(window, NULL, TRUE);
            UpdateWindow(window);
            HDC dc = GetDC(window);
            SendMessageA(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
            ReleaseDC(window, dc);
            SendMessageA(host, WM_NOTIFY, controlId, 0);  // reflected to a plain control now
            HoverOver(window);
            SetFocus(window);
            SendMessageA(window, WM_CHAR, VK_SPACE, 0);
            SetFocus(host);
            EXPECT_TRUE(DestroyWindow(window));
            Pump();
        }
    }
}

TEST_F(OwnWindows, AControlGoesToAnotherWindowAndAThousandCyclesLoseNoSlotOrPage)
{
    HWND first = MakeChild(kitControls[0]);
    HWND second = MakeChild(kitControls[0]);
    ASSERT_TRUE(first && second);
    const WNDPROC own = ProcedureOf(first);
    CLinkLabel label(LINKSTYLE_SEND_COMMAND);
    ASSERT_TRUE(label.AttachBySubclass(first));  // set up: its texts, kept from here on
    label.Detach();
    ReleaseSpareThunkPages();
    CAllocationCounter counter;
    bool allBound = true;
    int tipsMade = 0;
    for (int i = 0; i < 1000; ++i) {
        HWND window = i % 2 ? second : first;
        allBound = label.AttachBySubclass(window) && allBound;  // set up again each time
        allBound = SendMessageA(window, WM_GETDLGCODE, 0, 0) == DLGC_WANTCHARS && allBound;
        allBound = label.Detach() == window && allBound;
    }
    EXPECT_TRUE(allBound);
    EXPECT_EQ(own, ProcedureOf(first));
    EXPECT_EQ(own, ProcedureOf(second));
    DestroyWindow(first);
    DestroyWindow(second);
    // Each cycle with a window of its own, and an object that goes before it.
    for (int i = 0; i < 1000; ++i) {
        const KitControl& kind = kitControls[i % 2];
        HWND window = MakeChild(kind);
        std::unique_ptr<CControlWindow> object(kind.bind(window));
        allBound = object && allBound;
        if (i % 100 == 1) {
            HoverOver(window);
            tipsMade += ToolTipOf(object.get(), true) != NULL;
        }
        object.reset();
        DestroyWindow(window);
    }
    EXPECT_EQ(10, tipsMade);
    EXPECT_TRUE(allBound);
    EXPECT_EQ(0u, counter.LiveBlocks()) << "every block, slot and page of the cycles";
}

TEST_F(OwnWindows, TheTooltipsTakeTheFontTheirControlIsGivenOrTheHostsOwn)
{
    HFONT font = CreateFontA(-15, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Tahoma");
    HFONT other = CreateFontA(-17, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Tahoma");
    ASSERT_TRUE(font && other);
    HWND labelWindow = MakeChild(kitControls[0]);
    std::unique_ptr<CControlWindow> label(kitControls[0].bind(labelWindow));
    ASSERT_TRUE(label);
    // Given after set-up, as a host gives every child its font once they all exist.
    SendMessageA(labelWindow, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    HoverOver(labelWindow);
    HWND tip = ToolTipOf(label.get(), true);
    ASSERT_TRUE(tip);
    EXPECT_EQ(-15, HeightOfFontOf(tip)) << "a tip made after the font";
    SendMessageA(labelWindow, WM_SETFONT, reinterpret_cast<WPARAM>(other), FALSE);
    EXPECT_EQ(-17, HeightOfFontOf(tip)) << "and a tip made before";

    HWND buttonWindow = CreateWindowExA(0, "Button", "", WS_CHILD | WS_VISIBLE, 10, 120, 40, 40, host, NULL,
                                        GetModuleHandleA(NULL), NULL);
    std::unique_ptr<CControlWindow> button(kitControls[1].bind(buttonWindow));
    ASSERT_TRUE(button);
    static_cast<CBitmapButton*>(button.get())->SetToolTipFont(font);
    HoverOver(buttonWindow);
    HWND buttonTip = ToolTipOf(button.get(), true);
    ASSERT_TRUE(buttonTip);
    EXPECT_EQ(-15, HeightOfFontOf(buttonTip));
    // The windows first: the tooltips are owned by the top-level window, which stays.
    DestroyWindow(labelWindow);
    DestroyWindow(buttonWindow);
    EXPECT_FALSE(IsWindow(tip)) << "the label's tooltip goes with the label";
    EXPECT_FALSE(IsWindow(buttonTip)) << "the button's with the button";
    DeleteObject(font);
    DeleteObject(other);
}

TEST_F(OwnWindows, TheCheckListKeepsTheHostsListStylesAndReadsItsChecks)
{
    HWND window = CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | WS_VISIBLE | LVS_REPORT, 10, 10, 200, 100, host,
                                  NULL, GetModuleHandleA(NULL), NULL);
    ASSERT_TRUE(window);
    SendMessageA(window, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    CCheckListViewCtrl list;
    ASSERT_TRUE(list.AttachBySubclass(window));
    const DWORD styles = static_cast<DWORD>(SendMessageA(window, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
    EXPECT_EQ(static_cast<DWORD>(LVS_EX_FULLROWSELECT), styles & LVS_EX_FULLROWSELECT) << "the host's own";
    EXPECT_EQ(CHECKLIST_EX_STYLES, styles & CHECKLIST_EX_STYLES);

    LVCOLUMNA column = {};
    ASSERT_EQ(0, list.InsertListColumn(0, column));
    const char* const landings[] = {"Fennimar", "Quillo", "Hollert"};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(i, list.InsertListItem(i, landings[i]));
    char text[16] = {};
    LVITEMA item = {};
    item.iSubItem = 0;
    item.pszText = text;
    item.cchTextMax = sizeof(text);
    SendMessageA(window, LVM_GETITEMTEXTA, 1, reinterpret_cast<LPARAM>(&item));
    EXPECT_STREQ("Quillo", text);
    EXPECT_FALSE(list.GetItemCheck(1)) << "inserted unchecked";
    EXPECT_TRUE(list.SetItemCheck(1, TRUE));
    EXPECT_TRUE(list.GetItemCheck(1));
    EXPECT_FALSE(list.GetItemCheck(0));
    EXPECT_FALSE(list.GetItemCheck(7)) << "no such item";
    DestroyWindow(window);
}

namespace {

// A control that answers what its parent reflects to it.
class CReflectedProbe : public CControlWindow {
public:
    BOOL RouteMessage(HWND, UINT msg, WPARAM, LPARAM, LRESULT& result, DWORD) override
    {
        if (msg == REFLECT_BASE + WM_NOTIFY || msg == REFLECT_BASE + WM_COMMAND) {
            result = msg == REFLECT_BASE + WM_NOTIFY ? 42 : 43;
            return TRUE;
        }
        return FALSE;
    }
};

}  // namespace

TEST_F(OwnWindows, APlainWindowProcedureReflectsThroughTheFreeFunction)
{
    HWND window = CreateWindowExA(0, "Static", "", WS_CHILD, 0, 0, 10, 10, host,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId)), NULL, NULL);
    CReflectedProbe probe;
    ASSERT_TRUE(probe.AttachBySubclass(window));
    NMHDR header = {window, controlId, NM_CLICK};
    EXPECT_EQ(42, SendMessageA(host, WM_NOTIFY, controlId, reinterpret_cast<LPARAM>(&header)));
    EXPECT_EQ(43, SendMessageA(host, WM_COMMAND, MAKEWPARAM(controlId, BN_CLICKED), reinterpret_cast<LPARAM>(window)));
    LRESULT result = 5;
    EXPECT_FALSE(ReflectNotification(host, WM_COMMAND, MAKEWPARAM(controlId, 0), 0, result)) << "a menu's command";
    EXPECT_FALSE(ReflectNotification(host, WM_NOTIFY, controlId, 0, result)) << "no record";
    EXPECT_FALSE(ReflectNotification(host, WM_MOUSEMOVE, 0, 0, result)) << "not a notification";
    EXPECT_EQ(5, result) << "untouched when nothing was reflected";
    DestroyWindow(window);
}
