// The cost of a DPI change of the main dialog, in this process: the median
// time of WM_DPICHANGED from 100% to 150% and to 200% and back, as Windows
// sends it when the dialog moves to a screen of another scale, against the
// same change of a bare dialog of the same template (every child moved and
// given the font of the new scale, and nothing else), measured in turn.
// Prints one line per figure as the benchmark driver does; "--short" runs
// few rounds and never fails on the budget; a further argument names the
// desktop in the figures. Exit codes as the driver's.
#include <windows.h>

#include <algorithm>
#include <stdio.h>
#include <string.h>

#include "app/AppState.h"
#include "bench/InProcessTiming.h"
#include "dialogs/DemoDialog.h"
#include "framework/Dpi.h"

using namespace trellwick;

namespace {

// The change and the painting it causes, as the user waits for both, as
// Windows 10 1703 and later make it: the window is asked its size at the new
// DPI, then told of the change with a rectangle of that size.
double TimeChange(HWND dialog, UINT dpi)
{
    RECT suggested;
    GetWindowRect(dialog, &suggested);
    SIZE size = {suggested.right - suggested.left, suggested.bottom - suggested.top};
    LARGE_INTEGER from, to;
    QueryPerformanceCounter(&from);
    SendMessageA(dialog, WM_GETDPISCALEDSIZE, dpi, reinterpret_cast<LPARAM>(&size));
    suggested.right = suggested.left + size.cx;
    suggested.bottom = suggested.top + size.cy;
    SendMessageA(dialog, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    UpdateWindow(dialog);
    Drain();
    QueryPerformanceCounter(&to);

    return Milliseconds(from, to);
}

// The bare dialog: at a change of DPI every child moves in proportion and
// takes the template's font made at the new scale, and the dialog takes the
// suggested rectangle and is painted.
struct BareDpi {
    UINT dpi;
    HFONT templateFont;  // the dialog manager's
    HFONT font;          // made for the last change
};
BareDpi bare = {96, NULL, NULL};

void ScaleBareChildren(HWND dialog, UINT from, UINT to)
{
    HDWP batch = BeginDeferWindowPos(32);
    for (HWND child = GetWindow(dialog, GW_CHILD); child && batch; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT rect;
        GetWindowRect(child, &rect);
        MapWindowPoints(NULL, dialog, reinterpret_cast<POINT*>(&rect), 2);
        const int left = MulDiv(rect.left, to, from), top = MulDiv(rect.top, to, from);
        batch = DeferWindowPos(batch, child, NULL, left, top, MulDiv(rect.right, to, from) - left,
                               MulDiv(rect.bottom, to, from) - top, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    }
    if (batch)
        EndDeferWindowPos(batch);
}

INT_PTR CALLBACK BareDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_INITDIALOG) {
        bare.templateFont = reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0));
        return TRUE;
    }
    if (msg == WM_GETDPISCALEDSIZE) {
        // The window in proportion, as the main dialog's client area is.
        SIZE* size = reinterpret_cast<SIZE*>(lParam);
        size->cx = MulDiv(size->cx, LOWORD(wParam), bare.dpi);
        size->cy = MulDiv(size->cy, LOWORD(wParam), bare.dpi);
        SetWindowLongPtrA(dialog, DWLP_MSGRESULT, TRUE);
        return TRUE;
    }
    if (msg != WM_DPICHANGED)
        return FALSE;
    const UINT dpi = LOWORD(wParam);
    ScaleBareChildren(dialog, bare.dpi, dpi);
    LOGFONTA face = {};
    GetObjectA(bare.templateFont, sizeof(face), &face);
    face.lfHeight = MulDiv(face.lfHeight, dpi, 96);
    HFONT font = dpi == 96 ? NULL : CreateFontIndirectA(&face);
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(font ? font : bare.templateFont), FALSE);
    if (bare.font)
        DeleteObject(bare.font);
    bare.font = font;
    bare.dpi = dpi;
    const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
    SetWindowPos(dialog, NULL, suggested->left, suggested->top, suggested->right - suggested->left,
                 suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
    RedrawWindow(dialog, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    return TRUE;
}

double Median(double* values, int count)
{
    std::sort(values, values + count);
    return values[count / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    const bool shortMode = argc > 1 && strcmp(argv[1], "--short") == 0;
    const char* desktop = argc > (shortMode ? 2 : 1) ? argv[shortMode ? 2 : 1] : NULL;
    const int rounds = shortMode ? 3 : 21;
    appState.Init(GetModuleHandleA(NULL));
    CDemoDialog dialog;
    HWND bareDialog = CreateDialogParamA(appState.resourceInstance, MAKEINTRESOURCEA(CDemoDialog::templateId), NULL,
                                         BareDialogProc, 0);
    if (!dialog.CreateModeless(NULL, 0) || !bareDialog) {
        printf("%-40s %14s   %s\n", "dpi.change", "-", "the main dialog or the bare one could not be made");
        return 2;
    }
    ShowWindow(dialog.hwnd, SW_SHOWNORMAL);
    ShowWindow(bareDialog, SW_SHOWNORMAL);
    Drain();

    int failed = 0;
    const UINT dpis[] = {144, 192};
    for (UINT dpi : dpis) {
        double* there = new double[rounds];
        double* back = new double[rounds];
        double* bareThere = new double[rounds];
        double* bareBack = new double[rounds];
        // In turn, so that the machine's load falls on both alike.
        for (int round = 0; round < rounds; ++round) {
            there[round] = TimeChange(dialog.hwnd, dpi);
            bareThere[round] = TimeChange(bareDialog, dpi);
            back[round] = TimeChange(dialog.hwnd, 96);
            bareBack[round] = TimeChange(bareDialog, 96);
        }
        const double ratioThere = Median(there, rounds) / Median(bareThere, rounds);
        const double ratioBack = Median(back, rounds) / Median(bareBack, rounds);
        const double slower = std::max(ratioThere, ratioBack);
        char figure[80], text[48];
        snprintf(figure, sizeof figure, "dpi.change 96 to %u and back%s%s", dpi, desktop ? ", " : "",
                 desktop ? desktop : "");
        snprintf(text, sizeof text, "%.2fx/%.2fx", ratioThere, ratioBack);
        const bool holds = slower <= 1.3;
        printf("%-40s %14s   budget %-14s %s (%.1f/%.1f ms, bare %.1f/%.1f ms)\n", figure, text, "<= 1.3x bare",
               holds ? "holds" : "FAILS", Median(there, rounds), Median(back, rounds), Median(bareThere, rounds),
               Median(bareBack, rounds));
        failed += holds ? 0 : 1;
        delete[] there;
        delete[] back;
        delete[] bareThere;
        delete[] bareBack;
    }
    DestroyWindow(dialog.hwnd);
    DestroyWindow(bareDialog);
    Drain();
    if (bare.font)
        DeleteObject(bare.font);
    appState.Term();
    return !shortMode && failed ? 1 : 0;
}
