// Tide Board: the kit's controls in a program's own windows, with no dialog
// template: a window of its own class made with CreateWindowEx, its own
// window procedure and message loop, and no CMessagePump or appState.Init.
// Check the tides to post (Post waits for the first), then Post: the program
// ends with exit code 20 plus the number of tides checked; the close box
// ends it with 1.
#include <windows.h>
#include <commctrl.h>

#include <trellwick/controls/BitmapButton.h>
#include <trellwick/controls/CheckListViewCtrl.h>
#include <trellwick/controls/FixedTreeCtrl.h>
#include <trellwick/controls/LinkLabel.h>
#include <trellwick/framework/ColourMode.h>
#include <trellwick/framework/DialogColourMode.h>
#include <trellwick/framework/Reflection.h>
#include <trellwick/framework/SystemColours.h>
#include <trellwick/framework/SystemLibrary.h>

#include "resource.h"

using namespace trellwick;

namespace {

const char* const className = "TrellwickTideBoard";
const char* const tideNames[] = {"High water 06:12", "Low water 12:31", "High water 18:40"};
const int tideCount = sizeof(tideNames) / sizeof(tideNames[0]);
// The tables of the harbour shown; Next harbour goes on to the next.
const char* const tableAddresses[] = {"https://www.quillmere.example/tides/north-pier/",
                                      "https://www.quillmere.example/tides/hakodate/"};
const char* const tableWords[] = {"North Pier tide tables", "函館 (Hakodate) tide tables"};

enum { IDC_HARBOURS = 2001, IDC_TIDES, IDC_CHECK_ALL, IDC_TABLES, IDC_NEXT_HARBOUR };

// The kit's objects of the board. The link label is made anew for each
// harbour, and the old one goes while its static lives on: its destructor
// gives the static back.
struct TideBoard {
    TideBoard() : checkAll(BBO_FIT_TO_IMAGE, NULL), tables(NULL), harbour(0), font(NULL), exitCode(1) {}
    ~TideBoard()
    {
        delete tables;
        if (font)
            DeleteObject(font);
    }

    CFixedTreeCtrl harbours;
    CCheckListViewCtrl tides;
    CBitmapButton checkAll;
    CLinkLabel* tables;
    int harbour;
    HFONT font;  // the system's message font, given to every child
    int exitCode;
};

int dpi = 96;

int Scaled(int pixels)
{
    return MulDiv(pixels, dpi, 96);
}

HWND MakeChild(HWND parent, const char* windowClass, const char* text, DWORD style, int id, int x, int y, int width,
               int height)
{
    return CreateWindowExA(0, windowClass, text, WS_CHILD | WS_VISIBLE | style, Scaled(x), Scaled(y), Scaled(width),
                           Scaled(height), parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           GetModuleHandleA(NULL), NULL);
}

// A new label on the static for the harbour shown; the one before goes first.
void ShowTables(TideBoard& board, HWND parent)
{
    delete board.tables;
    board.tables = NULL;
    HWND words = GetDlgItem(parent, IDC_TABLES);
    SetWindowTextA(words, tableWords[board.harbour]);
    CLinkLabel* label = new CLinkLabel(0);
    label->SetLinkTarget(tableAddresses[board.harbour]);
    // Set-up takes the static's own font, which the static kept from the label before.
    label->AttachBySubclass(words);
    board.tables = label;
}

BOOL CALLBACK GiveFont(HWND child, LPARAM font)
{
    SendMessageA(child, WM_SETFONT, static_cast<WPARAM>(font), TRUE);
    return TRUE;
}

bool MakeControls(TideBoard& board, HWND window)
{
    HWND tree = MakeChild(window, WC_TREEVIEWA, "", WS_BORDER | WS_TABSTOP | TVS_HASLINES | TVS_HASBUTTONS |
                          TVS_LINESATROOT, IDC_HARBOURS, 8, 8, 150, 120);
    HWND list = MakeChild(window, WC_LISTVIEWA, "", WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_NOCOLUMNHEADER |
                          LVS_SHOWSELALWAYS, IDC_TIDES, 166, 8, 170, 120);
    HWND button = MakeChild(window, "Button", "", WS_TABSTOP, IDC_CHECK_ALL, 344, 8, 32, 32);
    HWND words = MakeChild(window, "Static", "", SS_LEFT | WS_TABSTOP, IDC_TABLES, 8, 138, 250, 16);
    HWND next = MakeChild(window, "Button", "&Next harbour", WS_TABSTOP, IDC_NEXT_HARBOUR, 166, 160, 100, 24);
    HWND post = MakeChild(window, "Button", "&Post", WS_TABSTOP | WS_DISABLED | BS_DEFPUSHBUTTON, IDOK, 276, 160, 100,
                          24);
    if (!tree || !list || !button || !words || !next || !post)
        return false;

    // The tree answers its notifications itself once the window procedure
    // reflects them: it never collapses, and draws each harbour in its colour.
    if (board.harbours.AttachBySubclass(tree)) {
        HTREEITEM coast = board.harbours.InsertTreeItem(TVIF_TEXT | TVIF_PARAM, const_cast<LPSTR>("Quillmere coast"),
                                                        0, 0, 0, 0, 3, TVI_ROOT, TVI_LAST);
        board.harbours.InsertTreeItem(TVIF_TEXT | TVIF_PARAM, const_cast<LPSTR>("North Pier"), 0, 0, 0, 0, 1, coast,
                                      TVI_LAST);
        board.harbours.InsertTreeItem(TVIF_TEXT | TVIF_PARAM, const_cast<LPSTR>("Storm Harbour"), 0, 0, 0, 0, 2,
                                      coast, TVI_LAST);
        SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(coast));
    }

    // The program's own list style stays beside the check list's.
    SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    if (board.tides.AttachBySubclass(list)) {
        LVCOLUMNA column = {};
        column.mask = LVCF_WIDTH;
        column.cx = Scaled(150);
        board.tides.InsertListColumn(0, column);
        for (int i = 0; i < tideCount; ++i)
            board.tides.InsertListItem(i, tideNames[i]);
    }

    // Four 32-pixel pictures: normal, pushed, focused, disabled. Without
    // appState.Init the kit's instance is the program's own module.
    board.checkAll.AttachBySubclass(button);
    board.checkAll.TakeImageList(ImageList_LoadImageA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(IDB_SELECT_ALL), 32,
                                                      1, CLR_NONE, IMAGE_BITMAP, LR_CREATEDIBSECTION));
    board.checkAll.SetImageIndexes(0, 1, 2, 3);
    board.checkAll.AssignToolTipText("Check every tide");

    ShowTables(board, window);

    // Every child takes the message font once they all exist: the link
    // label makes its link font from it, and its tooltip shows in it.
    NONCLIENTMETRICSA metrics = {};
    metrics.cbSize = sizeof(metrics);
    if (SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
        board.font = CreateFontIndirectA(&metrics.lfMessageFont);
    if (board.font) {
        EnumChildWindows(window, GiveFont, reinterpret_cast<LPARAM>(board.font));
        board.checkAll.SetToolTipFont(board.font);
    }
    return true;
}

void CheckAll(TideBoard& board)
{
    for (int i = 0; i < tideCount; ++i)
        board.tides.SetItemCheck(i, TRUE);
}

int CountChecked(const TideBoard& board)
{
    int checked = 0;
    for (int i = 0; i < tideCount; ++i)
        checked += board.tides.GetItemCheck(i) ? 1 : 0;
    return checked;
}

LRESULT CALLBACK TideBoardProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    TideBoard* board = reinterpret_cast<TideBoard*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    // The tree's notifications go back to it, and only the tree's: the
    // check list's LVN_ITEMCHANGED is the board's own (below), and a
    // reflected WM_COMMAND would never reach the cases below either.
    LRESULT reflected = 0;
    if (msg == WM_NOTIFY && board && reinterpret_cast<NMHDR*>(lParam)->hwndFrom == board->harbours.hwnd &&
        ReflectNotification(window, msg, wParam, lParam, reflected))
        return reflected;
    switch (msg) {
    case WM_CREATE:
        board = static_cast<TideBoard*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(board));
        if (!MakeControls(*board, window))
            return -1;
        ApplyColourMode(window);
        return 0;
    case WM_CTLCOLORSTATIC:
        // The link label asks its parent for its ground and the colour of
        // the words around the link, as a static does; in the colour mode.
        SetTextColor(reinterpret_cast<HDC>(wParam), ModeColour(COLOR_WINDOWTEXT));
        SetBkColor(reinterpret_cast<HDC>(wParam), ModeColour(COLOR_WINDOW));
        return reinterpret_cast<LRESULT>(ModeBrush(COLOR_WINDOW));
    case WM_ERASEBKGND: {
        RECT client;
        GetClientRect(window, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, ModeBrush(COLOR_WINDOW));
        return 1;
    }
    case WM_NOTIFY:
    case WM_CTLCOLORBTN: {
        // Post is for checked tides only: a check mark is the item's state image.
        if (msg == WM_NOTIFY && board && reinterpret_cast<NMHDR*>(lParam)->hwndFrom == board->tides.hwnd &&
            reinterpret_cast<NMHDR*>(lParam)->code == LVN_ITEMCHANGED &&
            (reinterpret_cast<NMLISTVIEW*>(lParam)->uChanged & LVIF_STATE))
            EnableWindow(GetDlgItem(window, IDOK), CountChecked(*board) > 0);
        // The push buttons, dark in dark mode.
        LRESULT answer = 0;
        if (AnswerColourMode(msg, wParam, lParam, answer))
            return answer;
        break;
    }
    case WM_SETTINGCHANGE:
    case WM_SYSCOLORCHANGE:
    case WM_THEMECHANGED:
        if (IsColourChange(msg, wParam, lParam)) {
            ForwardColourChange(window, msg, wParam, lParam);
            ApplyColourMode(window);
        }
        break;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_CHECK_ALL:
            CheckAll(*board);
            return 0;
        case IDC_NEXT_HARBOUR:
            board->harbour = (board->harbour + 1) % 2;
            ShowTables(*board, window);
            return 0;
        case IDOK:
            board->exitCode = 20 + CountChecked(*board);
            DestroyWindow(window);
            return 0;
        }
        break;
    case WM_DESTROY:
        PostQuitMessage(board ? board->exitCode : 0);
        return 0;
    }
    return DefWindowProcA(window, msg, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand)
{
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_LISTVIEW_CLASSES | ICC_TREEVIEW_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    // Dark when the user's app mode is: the kit's controls and the window's ground follow.
    SetColourMode(COLOUR_MODE_USER);
    HDC screen = GetDC(NULL);
    dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(NULL, screen);

    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = TideBoardProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorA(NULL, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = className;
    if (!RegisterClassA(&windowClass))
        return 0;

    int code = 0;
    {
        // The objects outlive the window here; the label shows that they may also go first.
        TideBoard board;
        RECT frame = {0, 0, Scaled(384), Scaled(192)};
        const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
        AdjustWindowRectEx(&frame, style, FALSE, 0);
        HWND window = CreateWindowExA(0, className, "Tide Board", style, CW_USEDEFAULT, CW_USEDEFAULT,
                                      frame.right - frame.left, frame.bottom - frame.top, NULL, NULL, instance, &board);
        if (window) {
            ShowWindow(window, showCommand);
            // The program's own loop: no CMessagePump. IsDialogMessageA gives
            // the window Tab, Enter and the mnemonics.
            MSG msg;
            while (GetMessageA(&msg, NULL, 0, 0) > 0) {
                if (!IsDialogMessageA(window, &msg)) {
                    TranslateMessage(&msg);
                    DispatchMessageA(&msg);
                }
            }
            code = static_cast<int>(msg.wParam);
        }
    }
    UninitializeComOnDemand();
    return code;
}
