// The layout engine's cost per control of a pass over generated dialogs of
// 10, 100 and 1000 controls, its repaints per pass, and the places it gives
// back after many sizes.
#include <windows.h>

#include <algorithm>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "bench/Figures.h"
#include "bench/Report.h"
#include "framework/LayoutResizer.h"
#include "harness/ImportHook.h"
#include "harness/ProgramDriver.h"

using namespace trellwick;

namespace {

// Only ever grows. Each measurement takes its value before and after and works with the
// difference, so nothing has to reset it.
long redrawCalls;
typedef BOOL(WINAPI* RedrawWindowCall)(HWND, const RECT*, HRGN, UINT);
RedrawWindowCall systemRedrawWindow;

// Takes the place of RedrawWindow in this exe's import table, so that it sees
// the layout engine's calls.
BOOL WINAPI CountingRedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags)
{
    ++redrawCalls;
    return systemRedrawWindow(hwnd, rect, region, flags);
}

// A dialog template with count static controls in a grid, ids from 1000.
class CGeneratedTemplate {
public:
    // Room for the worst case: the header and its three words take 12 words, and each control
    // takes 9 + 4 words and at most one of padding, 14 in all, against the 16 reserved.
    explicit CGeneratedTemplate(int count) : words(new WORD[16 + static_cast<size_t>(count) * 16]), used(0)
    {
        const int columns = 40;
        DLGTEMPLATE header = {};
        header.style = WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_CLIPCHILDREN | DS_NOIDLEMSG;
        header.cdit = static_cast<WORD>(count);
        header.cx = 10 * columns + 20;
        // Rows are rounded up: 1000 controls give 25 rows and a height of 270 dialog units, 10
        // controls give one row and 30.
        header.cy = static_cast<short>(10 * ((count + columns - 1) / columns) + 20);
        Put(&header, sizeof header);
        PutWord(0);  // no menu
        PutWord(0);  // the standard dialog class
        PutWord(0);  // no title
        for (int i = 0; i < count; ++i) {
            // Each item of a dialog template must start on a DWORD boundary. The first starts at
            // word 12 and ends at 25, so one word of padding puts the second at 26.
            Align();
            DLGITEMTEMPLATE item = {};
            item.style = WS_CHILD | WS_VISIBLE | SS_LEFT;
            item.x = static_cast<short>(5 + 10 * (i % columns));
            item.y = static_cast<short>(5 + 10 * (i / columns));
            item.cx = 8;
            item.cy = 8;
            item.id = static_cast<WORD>(1000 + i);
            Put(&item, sizeof item);
            // 0xFFFF says that the next word is the number of a predefined window class and not
            // the start of a class name.
            PutWord(0xFFFF);
            PutWord(0x0082);  // static
            PutWord(0);       // no text
            PutWord(0);       // no creation data
        }
    }
    ~CGeneratedTemplate() { delete[] words; }

    const DLGTEMPLATE* Template() const { return reinterpret_cast<const DLGTEMPLATE*>(words); }

private:
    void Put(const void* data, size_t bytes)
    {
        memcpy(words + used, data, bytes);
        // Counts in words, so the size must be even; both template structures are 18 bytes, 9
        // words.
        used += bytes / sizeof(WORD);
    }
    void PutWord(WORD value) { words[used++] = value; }
    void Align()
    {
        if (used % 2)
            PutWord(0);
    }

    WORD* words;
    size_t used;
};

// A layout map over every control of the generated template: each kind of
// placement in turn, with every fourth run of five rows bracketed as a group.
LayoutEntry* GenerateMap(int count)
{
    static const DWORD kinds[] = {LAYOUT_STRETCH_X, LAYOUT_SHIFT_X, LAYOUT_STRETCH_Y, LAYOUT_SHIFT_Y,
                                  LAYOUT_STRETCH_X | LAYOUT_STRETCH_Y, LAYOUT_SHIFT_X | LAYOUT_SHIFT_Y,
                                  LAYOUT_STRETCH_X | LAYOUT_REDRAW};
    // Enough for every control, the brackets of the groups and the end mark. The caller owns the
    // array.
    LayoutEntry* map = new LayoutEntry[static_cast<size_t>(count) * 2 + 1];
    int row = 0;
    for (int i = 0; i < count; ++i) {
        // Controls 15 to 19, 35 to 39 and so on are grouped, so a dialog of 10 controls has no
        // group at all.
        bool grouped = (i / 5) % 4 == 3;
        if (grouped && i % 5 == 0) {
            map[row].id = -1;
            map[row++].flags = LAYOUT_GROUP_OPEN;
        }
        map[row].id = 1000 + i;
        map[row++].flags = kinds[i % (sizeof kinds / sizeof kinds[0])];
        // The second condition closes a group that the last control cuts short, so that no bracket
        // stays open.
        if (grouped && (i % 5 == 4 || i == count - 1)) {
            map[row].id = -1;
            map[row++].flags = LAYOUT_GROUP_CLOSE;
        }
    }
    // Group brackets have the id -1 too; the flags of 0 are what set the end mark apart.
    map[row].id = -1;
    map[row].flags = 0;
    return map;
}

// The engine that gets the dialog's messages. Null except in MeasureLayoutRestore, so that the
// cost passes come from direct calls alone. All the generated dialogs share the procedure, so only
// one fixture may be routed at a time.
CLayoutEngine* routedEngine;
long sizePasses;

INT_PTR CALLBACK LayoutDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (msg == WM_SIZE && routedEngine)
        ++sizePasses;
    if (routedEngine && routedEngine->RouteMessage(dialog, msg, wParam, lParam, result, 0)) {
        // A dialog procedure's own return value only says that the message was taken; the result
        // for the sender goes through DWLP_MSGRESULT.
        SetWindowLongPtrA(dialog, DWLP_MSGRESULT, result);
        return TRUE;
    }
    return FALSE;
}

struct LayoutFixture {
    HWND dialog;
    CLayoutEngine engine;
    LayoutEntry* map;
    int count;

    // In the initialiser list count is the parameter, so the map does not depend on the member
    // that is set after it. On failure dialog stays null and the engine is left without a layout,
    // which callers must check.
    explicit LayoutFixture(int count) : dialog(0), map(GenerateMap(count)), count(count)
    {
        // A local is enough, as the template is read only while the dialog is being created.
        CGeneratedTemplate generated(count);
        dialog = CreateDialogIndirectParamA(GetModuleHandleA(NULL), generated.Template(), NULL, LayoutDialogProc, 0);
        if (!dialog)
            return;
        // Shown and painted before the engine takes over, so that the first painting falls in no
        // timed pass.
        ShowWindow(dialog, SW_SHOWNOACTIVATE);
        UpdateWindow(dialog);
        engine.InitLayout(dialog, map, true, false, WS_CLIPCHILDREN);
    }
    ~LayoutFixture()
    {
        // Cleared first, because DestroyWindow still sends messages to the procedure, and they
        // must not reach an engine about to go.
        routedEngine = 0;
        if (dialog)
            DestroyWindow(dialog);
        delete[] map;
    }
};

void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// Seconds per control of one pass, over passes that alternate two sizes.
double TimePasses(LayoutFixture& fixture, int passes, long& redraws)
{
    int cx = fixture.engine.initialClient.cx;
    int cy = fixture.engine.initialClient.cy;
    long before = redrawCalls;
    LARGE_INTEGER from, to;
    QueryPerformanceCounter(&from);
    for (int pass = 0; pass < passes; ++pass) {
        int grow = pass % 2 ? 37 : 71;
        // Calls the engine directly with a client size; the window itself keeps its size and no
        // WM_SIZE is involved. Within one call the growth goes 71, 37, 71, so each pass differs
        // from the one before.
        fixture.engine.ApplyLayout(fixture.dialog, cx + grow, cy + grow);
    }
    QueryPerformanceCounter(&to);
    redraws += redrawCalls - before;
    return Seconds(from, to) / passes / fixture.count;
}

}  // namespace

// Must run before the layout figures: without the hook the counter stays at 0 and the repaint
// budgets, which want exactly one per pass, fail.
bool InstallRedrawCounter()
{
    systemRedrawWindow = reinterpret_cast<RedrawWindowCall>(
        HookImport("user32.dll", "RedrawWindow", reinterpret_cast<void*>(CountingRedrawWindow)));
    return systemRedrawWindow != 0;
}

void MeasureLayoutCost(int rounds, int work)
{
    const int counts[3] = {10, 100, 1000};
    LayoutFixture* fixtures[3];
    for (int i = 0; i < 3; ++i)
        fixtures[i] = new LayoutFixture(counts[i]);
    if (!fixtures[0]->dialog || !fixtures[1]->dialog || !fixtures[2]->dialog) {
        Broken("layout", "cannot create the generated dialogs");
    } else {
        double* perControl = new double[3 * rounds];
        long redraws = 0;
        long passes = 0;
        for (int i = 0; i < 3; ++i)  // warm-up
            TimePasses(*fixtures[i], 1, redraws);
        // The warm-up times are dropped, but their repaints are already in redraws, so their
        // passes must count as well.
        passes += 3;
        for (int round = 0; round < rounds; ++round) {
            for (int step = 0; step < 3; ++step) {
                // Every other round runs from the largest dialog to the smallest, so that a drift
                // in the machine's speed does not favour one size.
                int i = round % 2 ? 2 - step : step;
                // About the same number of controls is placed for each size: work of 5000 gives
                // 500, 50 and 5 passes, and never fewer than one.
                int passCount = work / counts[i] > 0 ? work / counts[i] : 1;
                perControl[i * rounds + round] = TimePasses(*fixtures[i], passCount, redraws);
                passes += passCount;
                Pump();
            }
        }
        double medians[3];
        for (int i = 0; i < 3; ++i)
            medians[i] = Median(perControl + i * rounds, rounds);
        char text[64];
        snprintf(text, sizeof text, "%.2f/%.2f/%.2f us", medians[0] * 1e6, medians[1] * 1e6, medians[2] * 1e6);
        Record("layout.per-control 10/100/1000", text);
        double growth = std::max(medians[1], medians[2]) / medians[0];
        Budget("layout.per-control growth 10->1000", growth, "%.2fx", "<= 1.5x", growth <= 1.5);
        // What one more control costs, from 100 to 1000 against from 10 to 100:
        // the fixed cost of a pass (one repaint of the dialog) drops out.
        double lower = (medians[1] * counts[1] - medians[0] * counts[0]) / (counts[1] - counts[0]);
        // With medians of 3, 1.2 and 1.02 us the passes cost 30, 120 and 1020 us; both steps then
        // come to 1 us per added control and the ratio is 1.00x.
        double upper = (medians[2] * counts[2] - medians[1] * counts[1]) / (counts[2] - counts[1]);
        snprintf(text, sizeof text, "%.2fx", upper / lower);
        Record("layout.marginal control 100-1000/10-100", text);
        // Judged on the whole counts, since a single extra repaint among many passes could still
        // print as 1.000.
        Budget("layout.RedrawWindow per pass", static_cast<double>(redraws) / passes, "%.3f", "== 1",
               redraws == passes);
        delete[] perControl;
    }
    for (int i = 0; i < 3; ++i)
        delete fixtures[i];
}

void MeasureLayoutRestore(int sizes)
{
    LayoutFixture fixture(100);
    if (!fixture.dialog) {
        Broken("layout.restore", "cannot create the generated dialog");
        return;
    }
    RECT* start = new RECT[static_cast<size_t>(fixture.count)];
    for (int i = 0; i < fixture.count; ++i)
        start[i] = ClientRectOf(fixture.dialog, 1000 + i);
    RECT frame;
    GetWindowRect(fixture.dialog, &frame);
    int width = frame.right - frame.left;
    int height = frame.bottom - frame.top;

    routedEngine = &fixture.engine;
    sizePasses = 0;
    long before = redrawCalls;
    // A fixed seed, so that the same sizes come in every run.
    srand(12);
    for (int i = 0; i < sizes; ++i) {
        // From half the starting width to just under twice it: 400 gives 200 to 799.
        int cx = width / 2 + rand() % (width * 3 / 2);
        int cy = height / 2 + rand() % (height * 3 / 2);
        SetWindowPos(fixture.dialog, NULL, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Back to the exact outer size of the start, where any rounding error the engine had gathered
    // would show as a moved control.
    SetWindowPos(fixture.dialog, NULL, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Pump();
    long redraws = redrawCalls - before;
    int moved = 0;
    for (int i = 0; i < fixture.count; ++i) {
        const RECT now = ClientRectOf(fixture.dialog, 1000 + i);
        if (!EqualRect(&start[i], &now))
            ++moved;
    }
    char figure[80];
    snprintf(figure, sizeof figure, "layout.restore after %d sizes (moved)", sizes);
    Budget(figure, moved, "%.0f of 100", "== 0", moved == 0);
    // Measured against the WM_SIZE messages seen and not against sizes, as SetWindowPos sends none
    // when the size stays the same. The test also keeps the division from a zero.
    if (sizePasses > 0)
        Budget("layout.RedrawWindow per WM_SIZE pass", static_cast<double>(redraws) / sizePasses, "%.3f", "== 1",
               redraws == sizePasses);
    else
        Broken("layout.RedrawWindow per WM_SIZE pass", "no WM_SIZE reached the engine");
    delete[] start;
}
