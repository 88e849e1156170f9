#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <vector>

#include "framework/ControlWindow.h"
#include "framework/Reflection.h"

using namespace trellwick;

namespace {

struct Received {
    HWND child;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};
std::vector<Received> received;

// A plain child window, no object bound: it records every reflected number
// and replies with a value of its own.
LRESULT CALLBACK RecordingChildProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg >= REFLECT_BASE && msg < REFLECT_BASE + 0x1000) {
        received.push_back(Received{hwnd, msg, wParam, lParam});
        return 0x5000 + GetDlgCtrlID(hwnd);
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

class CParentObject : public CControlWindow {
public:
    BOOL RouteMessage(HWND, UINT, WPARAM, LPARAM, LRESULT&, DWORD) override { return FALSE; }
};

const int ID_A = 101, ID_B = 102, ID_MISSING = 999;

// How a case's lParam names the child.
enum LParamKind { BY_HANDLE, BY_NMHDR, BY_DRAWITEM, BY_MEASUREITEM, BY_DELETEITEM, BY_COMPAREITEM, NULL_LPARAM, POINT_LPARAM };

struct ReflectCase {
    const char* what;
    UINT msg;
    WPARAM wParam;
    LParamKind kind;
    UINT recordId;  // CtlID of a record, when the kind carries one
    bool reflected;  // to child B
};

const WPARAM A = ID_A;
const ReflectCase reflectCases[] = {
    {"command from a control", WM_COMMAND, MAKEWPARAM(ID_A, BN_CLICKED), BY_HANDLE, 0, true},
    {"command from a menu", WM_COMMAND, MAKEWPARAM(ID_B, 0), NULL_LPARAM, 0, false},
    {"command from an accelerator", WM_COMMAND, MAKEWPARAM(ID_B, 1), NULL_LPARAM, 0, false},
    {"notify goes to hwndFrom", WM_NOTIFY, A, BY_NMHDR, 0, true},
    {"parent notify of a creation", WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, ID_A), BY_HANDLE, 0, true},
    {"parent notify of a destruction", WM_PARENTNOTIFY, MAKEWPARAM(WM_DESTROY, ID_A), BY_HANDLE, 0, true},
    {"parent notify of a click goes by id", WM_PARENTNOTIFY, MAKEWPARAM(WM_LBUTTONDOWN, ID_B), POINT_LPARAM, 0, true},
    {"draw item goes to hwndItem", WM_DRAWITEM, A, BY_DRAWITEM, ID_A, true},
    {"draw item of a menu", WM_DRAWITEM, 0, BY_DRAWITEM, ID_A, false},
    {"measure item goes by CtlID", WM_MEASUREITEM, A, BY_MEASUREITEM, ID_B, true},
    {"measure item of a menu", WM_MEASUREITEM, 0, BY_MEASUREITEM, ID_B, false},
    {"measure item of a missing id", WM_MEASUREITEM, A, BY_MEASUREITEM, ID_MISSING, false},
    {"delete item goes by CtlID", WM_DELETEITEM, A, BY_DELETEITEM, ID_B, true},
    {"delete item of a menu", WM_DELETEITEM, 0, BY_DELETEITEM, ID_B, false},
    {"compare item goes by CtlID", WM_COMPAREITEM, A, BY_COMPAREITEM, ID_B, true},
    {"compare item of a menu", WM_COMPAREITEM, 0, BY_COMPAREITEM, ID_B, false},
    {"virtual key to item", WM_VKEYTOITEM, MAKEWPARAM('X', 0), BY_HANDLE, 0, true},
    {"char to item", WM_CHARTOITEM, MAKEWPARAM('x', 0), BY_HANDLE, 0, true},
    {"horizontal scroll", WM_HSCROLL, SB_LINEDOWN, BY_HANDLE, 0, true},
    {"vertical scroll", WM_VSCROLL, SB_LINEUP, BY_HANDLE, 0, true},
    {"window's own scroll bar", WM_VSCROLL, SB_LINEUP, NULL_LPARAM, 0, false},
    {"colour of a message box", WM_CTLCOLORMSGBOX, 0, BY_HANDLE, 0, true},
    {"colour of an edit", WM_CTLCOLOREDIT, 0, BY_HANDLE, 0, true},
    {"colour of a list box", WM_CTLCOLORLISTBOX, 0, BY_HANDLE, 0, true},
    {"colour of a button", WM_CTLCOLORBTN, 0, BY_HANDLE, 0, true},
    {"colour of a dialog", WM_CTLCOLORDLG, 0, BY_HANDLE, 0, true},
    {"colour of a scroll bar", WM_CTLCOLORSCROLLBAR, 0, BY_HANDLE, 0, true},
    {"colour of a static", WM_CTLCOLORSTATIC, 0, BY_HANDLE, 0, true},
    {"a message outside the table", WM_USER, A, BY_HANDLE, 0, false},
    {"a key press", WM_KEYDOWN, 'X', BY_HANDLE, 0, false},
};

class Reflection : public ::testing::Test {
protected:
    void SetUp() override
    {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = RecordingChildProc;
        windowClass.hInstance = GetModuleHandleA(NULL);
        windowClass.lpszClassName = "TrellwickReflectionChild";
        RegisterClassA(&windowClass);
        parentWindow = CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 100, 100, NULL, NULL, NULL, NULL);
        ASSERT_TRUE(parentWindow);
        childA = CreateChild(ID_A);
        childB = CreateChild(ID_B);
        ASSERT_TRUE(parent.AttachBySubclass(parentWindow));
        received.clear();
    }
    void TearDown() override { DestroyWindow(parentWindow); }

    HWND CreateChild(int id)
    {
        return CreateWindowExA(0, "TrellwickReflectionChild", "", WS_CHILD, 0, 0, 10, 10, parentWindow,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), NULL, NULL);
    }

    HWND parentWindow = NULL, childA = NULL, childB = NULL;
    CParentObject parent;
};

}  // namespace

TEST_F(Reflection, EachTableRowReachesItsChildOrNothing)
{
    for (const ReflectCase& row : reflectCases) {
        SCOPED_TRACE(row.what);
        received.clear();
        NMHDR header = {childB, ID_A, static_cast<UINT>(NM_CLICK)};
        DRAWITEMSTRUCT draw = {};
        draw.CtlID = row.recordId;
        draw.hwndItem = childB;  // another child than the id names: the handle counts
        MEASUREITEMSTRUCT measure = {};
        measure.CtlID = row.recordId;
        DELETEITEMSTRUCT deleted = {};
        deleted.CtlID = row.recordId;
        COMPAREITEMSTRUCT compare = {};
        compare.CtlID = row.recordId;
        LPARAM lParam = 0;
        switch (row.kind) {
        case BY_HANDLE: lParam = reinterpret_cast<LPARAM>(childB); break;
        case BY_NMHDR: lParam = reinterpret_cast<LPARAM>(&header); break;
        case BY_DRAWITEM: lParam = reinterpret_cast<LPARAM>(&draw); break;
        case BY_MEASUREITEM: lParam = reinterpret_cast<LPARAM>(&measure); break;
        case BY_DELETEITEM: lParam = reinterpret_cast<LPARAM>(&deleted); break;
        case BY_COMPAREITEM: lParam = reinterpret_cast<LPARAM>(&compare); break;
        case NULL_LPARAM: lParam = 0; break;
        case POINT_LPARAM: lParam = MAKELPARAM(3, 4); break;
        }

        BOOL handled = TRUE;
        LRESULT result = parent.ReflectChildNotify(row.msg, row.wParam, lParam, handled);
        if (!row.reflected) {
            EXPECT_FALSE(handled);
            EXPECT_TRUE(received.empty());
            continue;
        }
        EXPECT_TRUE(handled);
        EXPECT_EQ(0x5000 + ID_B, result);  // the child's reply
        ASSERT_EQ(1u, received.size());
        EXPECT_EQ(childB, received[0].child);
        EXPECT_EQ(row.msg + 0x2000, received[0].msg);
        EXPECT_EQ(row.wParam, received[0].wParam);
        EXPECT_EQ(lParam, received[0].lParam);
    }
}

TEST_F(Reflection, DefaultAnswersExactlyTheReflectedNumbers)
{
    std::vector<UINT> expected = {0x202B, 0x202C, 0x202D, 0x202E, 0x202F, 0x2039, 0x204E, 0x2111,
                                  0x2114, 0x2115, 0x2132, 0x2133, 0x2134, 0x2135, 0x2136, 0x2137,
                                  0x2138, 0x2210};
    std::vector<UINT> answered;
    HDC dc = GetDC(childA);
    for (UINT msg = 0; msg < 0x3000; ++msg) {
        LRESULT result = 0;
        if (AnswerReflectedDefault(childA, msg, reinterpret_cast<WPARAM>(dc), 0, result))
            answered.push_back(msg);
    }
    EXPECT_EQ(expected, answered);

    // The reflected static colour gets the answer the plain one gets.
    LRESULT reflected = 0;
    ASSERT_TRUE(AnswerReflectedDefault(childA, 0x2138, reinterpret_cast<WPARAM>(dc), 0, reflected));
    EXPECT_NE(0, reflected);
    EXPECT_EQ(DefWindowProcA(childA, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), 0), reflected);
    ReleaseDC(childA, dc);
}
