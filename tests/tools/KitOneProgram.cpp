// A program written against the kit 1.x, as such programs were written: the
// kit's names global (the guide's one line makes them visible), a label set
// up by SetUpLabel after binding (one of them given its style only then), a
// bitmap button prepared after binding, a colour swatch of the program's own
// with its own map and set-up, and a check list filled the 1.x way. The
// scripts build it against the installed kit with each compiler, where only
// the deprecation warnings may come, and run it: it checks that each old
// call still did its work, and ends with exit code 0, or 1 naming what did not.
#include <windows.h>
#include <commctrl.h>
#include <stdio.h>
#include <stdlib.h>

#include <initializer_list>

#include <trellwick/controls/BitmapButton.h>
#include <trellwick/controls/CheckListViewCtrl.h>
#include <trellwick/controls/EnhancedControl.h>
#include <trellwick/controls/LinkLabel.h>
#include <trellwick/framework/Handles.h>
#include <trellwick/framework/MessageMap.h>

using namespace trellwick;

namespace {

// The swatch as 1.x programs wrote a control of their own: its own map of the
// kit's entries, and a set-up of its own called after binding.
class CColorSwatch : public CEnhancedControl {
public:
    CColorSwatch() : color(0) {}

    BOOL RouteMessage(HWND, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD mapId) override
    {
        if (mapId != 0)
            return FALSE;
        CKeepHandled keep(handled);
        if (IsMouseMessage(msg) && RunHandler(this, result, [&] { return RelayToTip(msg, wParam, lParam); }))
            return TRUE;
        if (msg == WM_ERASEBKGND && RunHandler(this, result, [&] { return HandleEraseBackground(); }))
            return TRUE;
        if (IsPaintMessage(msg) && RunHandler(this, result, [&] { return HandlePaint(reinterpret_cast<HDC>(wParam)); }))
            return TRUE;
        return FALSE;
    }

    bool SetUpSwatch(COLORREF colour)
    {
        const LONG style = GetWindowLongA(hwnd, GWL_STYLE);
        if (!(style & SS_NOTIFY))
            SetWindowLongA(hwnd, GWL_STYLE, style | SS_NOTIFY);
        toolTip.Create(hwnd);
        CUniqueBrush made(CreateSolidBrush(colour));
        if (!made)
            return false;
        brush.Reset(made.Detach());
        color = colour;
        InvalidateRect(hwnd, NULL, TRUE);
        return true;
    }

private:
    void PaintControl(HDC dc) override
    {
        RECT client;
        GetClientRect(hwnd, &client);
        FillRect(dc, &client, brush.Get());
    }

    CUniqueBrush brush;
    COLORREF color;
};

const COLORREF swatchColour = RGB(0x2E, 0x8B, 0x57);
int failures = 0;

void Expect(bool condition, const char* what)
{
    if (!condition) {
        fprintf(stderr, "KitOneProgram: %s\n", what);
        ++failures;
    }
}

HWND Child(HWND parent, const char* windowClass, const char* text, DWORD style, int id, int x, int y, int w, int h)
{
    return CreateWindowExA(0, windowClass, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(NULL), NULL);
}

HFONT FontOf(HWND window)
{
    return reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0));
}

COLORREF PrintedCentre(HWND window)
{
    RECT client;
    GetClientRect(window, &client);
    HDC screen = GetDC(NULL);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
    HGDIOBJ old = SelectObject(dc, bitmap);
    SendMessageA(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    const COLORREF centre = GetPixel(dc, client.right / 2, client.bottom / 2);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(NULL, screen);
    return centre;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = instance;
    windowClass.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
    windowClass.lpszClassName = "TrellwickKitOneProgram";
    RegisterClassA(&windowClass);
    HWND window = CreateWindowExA(0, windowClass.lpszClassName, "Kit 1.x", WS_OVERLAPPEDWINDOW, 40, 40, 420, 260, NULL,
                                  NULL, instance, NULL);
    if (!window) {
        fprintf(stderr, "KitOneProgram: no window\n");
        return 1;
    }

    HWND list = Child(window, WC_LISTVIEWA, "", WS_BORDER | LVS_REPORT | LVS_NOCOLUMNHEADER, 101, 8, 8, 160, 100);
    HWND button = Child(window, "Button", "", WS_TABSTOP, 102, 176, 8, 32, 32);
    HWND swatchWindow = Child(window, "Static", "", SS_LEFT, 103, 216, 8, 32, 32);
    HWND plainLink = Child(window, "Static", "Quillmere", SS_LEFT, 104, 8, 120, 200, 16);
    HWND boldLink = Child(window, "Static", "<A>Quillmere in bold</A>", SS_LEFT, 105, 8, 140, 200, 16);
    const HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    for (HWND child : {list, button, swatchWindow, plainLink, boldLink})
        SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);

    // The check list, as 1.x filled it.
    CCheckListViewCtrl checks;
    if (checks.AttachBySubclass(list)) {
        LVCOLUMNA column = {};
        column.mask = LVCF_WIDTH;
        column.cx = 150;
        checks.InsertListColumn(0, column);
        const char* const names[] = {"North Pier", "Storm Harbour"};
        for (int i = 0; i < 2; ++i)
            checks.InsertListItem(LVIF_TEXT, i, const_cast<LPSTR>(names[i]), 0, 0, 0, 0);
    }
    const DWORD listStyles = static_cast<DWORD>(SendMessageA(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
    Expect((listStyles & LVS_EX_CHECKBOXES) != 0, "the check list has no check boxes");
    Expect(checks.SetItemCheck(1, TRUE) && checks.GetItemCheck(1) && !checks.GetItemCheck(0),
           "the check list does not keep its checks");

    // The bitmap button, prepared again after binding as 1.x asked.
    HIMAGELIST images = ImageList_Create(24, 24, ILC_COLOR32, 4, 0);
    CBitmapButton picture(BBO_FIT_TO_IMAGE, NULL);
    if (picture.AttachBySubclass(button))
        picture.PrepareWindow();
    picture.TakeImageList(images);
    picture.SetImageIndexes(0, 1, 2, 3);
    picture.AssignToolTipText("Check every harbour");
    Expect((GetWindowLongA(button, GWL_STYLE) & BS_TYPEMASK) == BS_OWNERDRAW, "the bitmap button is not owner-drawn");
    RECT buttonClient;
    GetClientRect(button, &buttonClient);
    Expect(buttonClient.right == 24 && buttonClient.bottom == 24, "the bitmap button did not take its images' size");

    // The swatch: the program's own set-up after binding.
    CColorSwatch swatch;
    if (swatch.AttachBySubclass(swatchWindow))
        swatch.SetUpSwatch(swatchColour);
    Expect((GetWindowLongA(swatchWindow, GWL_STYLE) & SS_NOTIFY) != 0, "the swatch's set-up did not run");

    // The labels, set up after binding; the second given its style only then.
    CLinkLabel plain(0);
    plain.SetLinkTarget("https://www.quillmere.example/");
    if (plain.AttachBySubclass(plainLink))
        plain.SetUpLabel();
    CLinkLabel bold(0);
    bold.SetLinkTarget("https://www.quillmere.example/bold/");
    if (bold.AttachBySubclass(boldLink)) {
        bold.SetLinkStyle(LINKSTYLE_TAGGED_BOLD);
        bold.SetUpLabel();
    }
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);

    Expect((GetWindowLongA(plainLink, GWL_STYLE) & SS_NOTIFY) != 0, "the label was not set up");
    Expect(plain.LinkRect().right > plain.LinkRect().left, "the label measured no link");
    Expect(plain.DisplayText() && lstrcmpA(plain.DisplayText(), "Quillmere") == 0, "the label lost its text");
    // The link of the tagged label is its words alone, in bold: the style
    // given before SetUpLabel was taken, the tags measured no more.
    LOGFONTA boldFace = {};
    GetObjectA(font, sizeof(boldFace), &boldFace);
    boldFace.lfWeight = FW_BOLD;
    HFONT boldFont = CreateFontIndirectA(&boldFace);
    HDC dc = GetDC(window);
    HGDIOBJ old = SelectObject(dc, boldFont);
    SIZE words = {};
    GetTextExtentPoint32A(dc, "Quillmere in bold", 17, &words);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    DeleteObject(boldFont);
    const RECT boldRect = bold.LinkRect();
    printf("tagged link %ld pixels wide, its words in bold %ld\n", boldRect.right - boldRect.left, words.cx);
    Expect(abs(boldRect.right - boldRect.left - words.cx) <= 1, "the style given before SetUpLabel was not taken");
    Expect(FontOf(boldLink) == font, "the label's static lost its font");

    Expect(PrintedCentre(swatchWindow) == swatchColour, "the swatch does not paint its colour");

    MSG msg;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
    DestroyWindow(window);
    printf("%s\n", failures ? "the 1.x calls did not all work" : "every 1.x call did its work");
    return failures ? 1 : 0;
}
