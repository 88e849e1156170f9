// The benchmark driver: measures each figure as a ratio of two things run
// side by side in this one run, alternating, and prints one line per figure
// with its budget. "--short" runs small counts and never fails on a budget;
// without it a budget that does not hold makes the exit code 1. A figure that
// cannot be measured at all makes it 2 in either mode.
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "app/AppState.h"
#include "bench/BenchProbe.h"
#include "bench/ImportPatch.h"
#include "framework/ControlWindow.h"
#include "framework/DialogObject.h"
#include "framework/LayoutResizer.h"
#include "framework/MessageMap.h"

namespace {

// ---------------------------------------------------------------- reporting

bool shortMode;
int failedBudgets;
int brokenFigures;

void BudgetText(const char* figure, const char* text, const char* budget, bool holds)
{
    printf("%-40s %14s   budget %-14s %s\n", figure, text, budget, holds ? "holds" : "FAILS");
    if (!holds)
        ++failedBudgets;
}

// The format takes the one value.
void Budget(const char* figure, double value, const char* format, const char* budget, bool holds)
{
    char text[64];
    snprintf(text, sizeof text, format, value);
    BudgetText(figure, text, budget, holds);
}

void Record(const char* figure, const char* text)
{
    printf("%-40s %14s   (for the record)\n", figure, text);
}

void Broken(const char* figure, const char* why)
{
    printf("%-40s %14s   %s\n", figure, "-", why);
    ++brokenFigures;
}

double Median(double* values, int count)
{
    std::sort(values, values + count);
    return count % 2 ? values[count / 2] : (values[count / 2 - 1] + values[count / 2]) / 2;
}

double Seconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

double Now()
{
    LARGE_INTEGER now, zero;
    QueryPerformanceCounter(&now);
    zero.QuadPart = 0;
    return Seconds(zero, now);
}

// ---------------------------------------------------------------- dispatch

const UINT PROBE_MESSAGE = WM_APP + 100;
const char TARGET_CLASS[] = "TrellwickBenchTarget";
const char OBJECT_PROPERTY[] = "TrellwickBenchObject";
long handlerRuns;

// The control's own procedure: what every subclass passes the message on to.
LRESULT CALLBACK TargetProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == PROBE_MESSAGE)
        return static_cast<LRESULT>(wParam) + 1;
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// A control object with a ten-entry map, none of which takes the probe.
class CBenchControl : public CControlWindow {
public:
    CBenchControl() : handled(TRUE) {}

    BOOL RouteMessage(HWND, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD mapId)
    {
        if (mapId != 0)
            return FALSE;
        CKeepHandled keep(handled);
        if (msg == WM_APP + 1 && RunHandler(this, result, [&] { return Handle(wParam, lParam); }))
            return TRUE;
        if (msg == WM_APP + 2 && RunHandler(this, result, [&] { return Handle(wParam, lParam); }))
            return TRUE;
        if (msg == WM_APP + 3 && RunHandler(this, result, [&] { return Handle(wParam, lParam); }))
            return TRUE;
        if (msg == WM_APP + 4 && RunHandler(this, result, [&] { return Handle(wParam, lParam); }))
            return TRUE;
        if (msg == WM_APP + 5 && RunHandler(this, result, [&] { return Handle(wParam, lParam); }))
            return TRUE;
        if (msg == WM_APP + 6 && RunHandler(this, result, [&] { return Handle(wParam, lParam); }))
            return TRUE;
        if (msg == WM_APP + 7 && RunHandler(this, result, [&] { return Handle(wParam, lParam); }))
            return TRUE;
        if (msg == WM_APP + 8 && RunHandler(this, result, [&] { return Handle(wParam, lParam); }))
            return TRUE;
        if (msg == WM_APP + 9 && RunHandler(this, result, [&] { return Handle(wParam, lParam); }))
            return TRUE;
        if (msg == WM_APP + 10 && RunHandler(this, result, [&] { return Handle(wParam, lParam); }))
            return TRUE;
        return FALSE;
    }

    LRESULT Handle(WPARAM, LPARAM)
    {
        ++handlerRuns;
        return 0;
    }

    BOOL handled;
};

LRESULT RawHandle()
{
    ++handlerRuns;
    return 0;
}

WNDPROC rawPrevious;

// (a) The same ten comparisons written into a plain subclass procedure.
LRESULT CALLBACK RawSubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_APP + 1)
        return RawHandle();
    if (msg == WM_APP + 2)
        return RawHandle();
    if (msg == WM_APP + 3)
        return RawHandle();
    if (msg == WM_APP + 4)
        return RawHandle();
    if (msg == WM_APP + 5)
        return RawHandle();
    if (msg == WM_APP + 6)
        return RawHandle();
    if (msg == WM_APP + 7)
        return RawHandle();
    if (msg == WM_APP + 8)
        return RawHandle();
    if (msg == WM_APP + 9)
        return RawHandle();
    if (msg == WM_APP + 10)
        return RawHandle();
    return CallWindowProcA(rawPrevious, hwnd, msg, wParam, lParam);
}

// (c) The object looked up per message, then the same map and previous procedure.
LRESULT RouteOrPass(CBenchControl* object, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (object->RouteMessage(hwnd, msg, wParam, lParam, result, 0))
        return result;
    return CallWindowProcA(object->prevProc, hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK UserDataProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RouteOrPass(reinterpret_cast<CBenchControl*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA)), hwnd, msg, wParam,
                       lParam);
}

LRESULT CALLBACK PropertyProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RouteOrPass(static_cast<CBenchControl*>(GetPropA(hwnd, OBJECT_PROPERTY)), hwnd, msg, wParam, lParam);
}

// Open addressing from window handle to object, as a framework without thunks keeps it.
class CHandleTable {
public:
    CHandleTable() { memset(slots, 0, sizeof slots); }

    void Add(HWND key, CBenchControl* object)
    {
        size_t at = Slot(key);
        while (slots[at].key)
            at = (at + 1) % SLOTS;
        slots[at].key = key;
        slots[at].object = object;
    }

    CBenchControl* Find(HWND key) const
    {
        for (size_t at = Slot(key); slots[at].key; at = (at + 1) % SLOTS) {
            if (slots[at].key == key)
                return slots[at].object;
        }
        return 0;
    }

private:
    enum { SLOTS = 256 };
    static size_t Slot(HWND key) { return (reinterpret_cast<UINT_PTR>(key) >> 2) * 2654435761u % SLOTS; }

    struct Entry {
        HWND key;
        CBenchControl* object;
    } slots[SLOTS];
};

CHandleTable handleTable;

LRESULT CALLBACK HashTableProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RouteOrPass(handleTable.Find(hwnd), hwnd, msg, wParam, lParam);
}

HWND CreateTarget()
{
    return CreateWindowExA(0, TARGET_CLASS, "", WS_POPUP, 0, 0, 10, 10, NULL, NULL, GetModuleHandleA(NULL), NULL);
}

// The seconds that count round trips of the probe take, and whether every one
// reached the control's own procedure.
double TimeSends(HWND window, int count, bool& allReached)
{
    LARGE_INTEGER from, to;
    LRESULT sum = 0;
    QueryPerformanceCounter(&from);
    for (int i = 0; i < count; ++i)
        sum += SendMessageA(window, PROBE_MESSAGE, static_cast<WPARAM>(i), 0);
    QueryPerformanceCounter(&to);
    LRESULT expected = static_cast<LRESULT>(count) * (count + 1) / 2;
    if (sum != expected)
        allReached = false;
    return Seconds(from, to);
}

// Times the windows in turn, the order turning by one every round; out holds
// per round the time of each window divided by the time of the first.
bool TimeSideBySide(HWND* windows, int kinds, int rounds, int sends, double* ratios)
{
    bool allReached = true;
    double times[8];
    for (int kind = 0; kind < kinds; ++kind)  // a warm-up round, not counted
        TimeSends(windows[kind], sends / 4 + 1, allReached);
    for (int round = 0; round < rounds; ++round) {
        for (int step = 0; step < kinds; ++step) {
            int kind = (round + step) % kinds;
            times[kind] = TimeSends(windows[kind], sends, allReached);
        }
        for (int kind = 0; kind < kinds; ++kind)
            ratios[kind * rounds + round] = times[kind] / times[0];
    }
    return allReached;
}

void MeasureControlDispatch(int rounds, int sends)
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = TargetProc;
    windowClass.hInstance = GetModuleHandleA(NULL);
    windowClass.lpszClassName = TARGET_CLASS;
    RegisterClassA(&windowClass);

    HWND windows[5];
    for (int i = 0; i < 5; ++i)
        windows[i] = CreateTarget();
    if (!windows[0] || !windows[1] || !windows[2] || !windows[3] || !windows[4]) {
        Broken("dispatch.control", "cannot create the windows");
        return;
    }
    rawPrevious = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(windows[0], GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RawSubclassProc)));
    CBenchControl thunked, byUserData, byProperty, byTable;
    thunked.AttachBySubclass(windows[1]);
    CBenchControl* looked[3] = {&byUserData, &byProperty, &byTable};
    WNDPROC lookups[3] = {UserDataProc, PropertyProc, HashTableProc};
    SetWindowLongPtrA(windows[2], GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&byUserData));
    SetPropA(windows[3], OBJECT_PROPERTY, &byProperty);
    handleTable.Add(windows[4], &byTable);
    for (int i = 0; i < 3; ++i) {
        looked[i]->prevProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(windows[2 + i], GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(lookups[i])));
    }

    double* ratios = new double[5 * rounds];
    bool reached = TimeSideBySide(windows, 5, rounds, sends, ratios);
    char text[64];
    if (!reached || handlerRuns != 0)
        Broken("dispatch.control", "a round trip missed the control's own procedure");
    else {
        Budget("dispatch.control b/a (thunk)", Median(ratios + 1 * rounds, rounds), "%.3f", "<= 1.03",
               Median(ratios + 1 * rounds, rounds) <= 1.03);
        const char* names[3] = {"dispatch.control c/a GWLP_USERDATA", "dispatch.control c/a GetPropA",
                                "dispatch.control c/a hash map"};
        for (int i = 0; i < 3; ++i) {
            snprintf(text, sizeof text, "%.3f", Median(ratios + (2 + i) * rounds, rounds));
            Record(names[i], text);
        }
    }
    delete[] ratios;
    SetWindowLongPtrA(windows[0], GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(rawPrevious));
    RemovePropA(windows[3], OBJECT_PROPERTY);
    for (int i = 0; i < 5; ++i)
        DestroyWindow(windows[i]);
}

enum { IDD_DISPATCH = 300 };

INT_PTR CALLBACK PlainDialogProc(HWND, UINT msg, WPARAM, LPARAM)
{
    if (msg == WM_APP + 1)
        return RawHandle();
    if (msg == WM_APP + 2)
        return RawHandle();
    if (msg == WM_APP + 3)
        return RawHandle();
    if (msg == WM_APP + 4)
        return RawHandle();
    if (msg == WM_APP + 5)
        return RawHandle();
    if (msg == WM_APP + 6)
        return RawHandle();
    if (msg == WM_APP + 7)
        return RawHandle();
    if (msg == WM_APP + 8)
        return RawHandle();
    if (msg == WM_APP + 9)
        return RawHandle();
    if (msg == WM_APP + 10)
        return RawHandle();
    return FALSE;
}

class CBenchDialog : public CDialogObject {
public:
    CBenchDialog() : CDialogObject(IDD_DISPATCH), handled(TRUE) {}

    BOOL RouteMessage(HWND, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD mapId)
    {
        if (mapId != 0)
            return FALSE;
        CKeepHandled keep(handled);
        if (msg == WM_APP + 1 && RunHandler(this, result, [&] { return Handle(wParam, lParam); }))
            return TRUE;
        if (msg == WM_APP + 2 && RunHandler(this, result, [&] { return Handle(wParam, lParam); }))
            return TRUE;
        if (msg == WM_APP + 3 && RunHandler(this, result, [&] { return Handle(wParam, lParam); }))
            return TRUE;
        if (msg == WM_APP + 4 && RunHandler(this, result, [&] { return Handle(wParam, lParam); }))
            return TRUE;
        if (msg == WM_APP + 5 && RunHandler(this, result, [&] { return Handle(wParam, lParam); }))
            return TRUE;
        if (msg == WM_APP + 6 && RunHandler(this, result, [&] { return Handle(wParam, lParam); }))
            return TRUE;
        if (msg == WM_APP + 7 && RunHandler(this, result, [&] { return Handle(wParam, lParam); }))
            return TRUE;
        if (msg == WM_APP + 8 && RunHandler(this, result, [&] { return Handle(wParam, lParam); }))
            return TRUE;
        if (msg == WM_APP + 9 && RunHandler(this, result, [&] { return Handle(wParam, lParam); }))
            return TRUE;
        if (msg == WM_APP + 10 && RunHandler(this, result, [&] { return Handle(wParam, lParam); }))
            return TRUE;
        return FALSE;
    }

    LRESULT Handle(WPARAM, LPARAM)
    {
        ++handlerRuns;
        return 0;
    }

    BOOL handled;
};

// A dialog passes an unhandled message on to DefWindowProc, which answers
// the probe with 0; the sum check is left to the control figure.
double TimeDialogSends(HWND dialog, int count)
{
    LARGE_INTEGER from, to;
    QueryPerformanceCounter(&from);
    for (int i = 0; i < count; ++i)
        SendMessageA(dialog, PROBE_MESSAGE, static_cast<WPARAM>(i), 0);
    QueryPerformanceCounter(&to);
    return Seconds(from, to);
}

void MeasureDialogDispatch(int rounds, int sends)
{
    HWND plain = CreateDialogParamA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(IDD_DISPATCH), NULL, PlainDialogProc, 0);
    CBenchDialog object;
    HWND mapped = object.CreateModeless(NULL, 0);
    if (!plain || !mapped) {
        Broken("dispatch.dialog", "cannot create the dialogs");
        return;
    }
    double* ratios = new double[rounds];
    TimeDialogSends(plain, sends / 4 + 1);
    TimeDialogSends(mapped, sends / 4 + 1);
    for (int round = 0; round < rounds; ++round) {
        double plainTime, mappedTime;
        if (round % 2) {
            mappedTime = TimeDialogSends(mapped, sends);
            plainTime = TimeDialogSends(plain, sends);
        } else {
            plainTime = TimeDialogSends(plain, sends);
            mappedTime = TimeDialogSends(mapped, sends);
        }
        ratios[round] = mappedTime / plainTime;
    }
    if (handlerRuns != 0)
        Broken("dispatch.dialog", "a map entry took the probe");
    else
        Budget("dispatch.dialog ObjectDialogProc/plain", Median(ratios, rounds), "%.3f", "<= 1.03",
               Median(ratios, rounds) <= 1.03);
    delete[] ratios;
    DestroyWindow(plain);
    DestroyWindow(mapped);
}

// ---------------------------------------------------------------- layout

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
    explicit CGeneratedTemplate(int count) : words(new WORD[16 + static_cast<size_t>(count) * 16]), used(0)
    {
        const int columns = 40;
        DLGTEMPLATE header = {};
        header.style = WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_CLIPCHILDREN | DS_NOIDLEMSG;
        header.cdit = static_cast<WORD>(count);
        header.cx = 10 * columns + 20;
        header.cy = static_cast<short>(10 * ((count + columns - 1) / columns) + 20);
        Put(&header, sizeof header);
        PutWord(0);  // no menu
        PutWord(0);  // the standard dialog class
        PutWord(0);  // no title
        for (int i = 0; i < count; ++i) {
            Align();
            DLGITEMTEMPLATE item = {};
            item.style = WS_CHILD | WS_VISIBLE | SS_LEFT;
            item.x = static_cast<short>(5 + 10 * (i % columns));
            item.y = static_cast<short>(5 + 10 * (i / columns));
            item.cx = 8;
            item.cy = 8;
            item.id = static_cast<WORD>(1000 + i);
            Put(&item, sizeof item);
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
    LayoutEntry* map = new LayoutEntry[static_cast<size_t>(count) * 2 + 1];
    int row = 0;
    for (int i = 0; i < count; ++i) {
        bool grouped = (i / 5) % 4 == 3;
        if (grouped && i % 5 == 0) {
            map[row].id = -1;
            map[row++].flags = LAYOUT_GROUP_OPEN;
        }
        map[row].id = 1000 + i;
        map[row++].flags = kinds[i % (sizeof kinds / sizeof kinds[0])];
        if (grouped && (i % 5 == 4 || i == count - 1)) {
            map[row].id = -1;
            map[row++].flags = LAYOUT_GROUP_CLOSE;
        }
    }
    map[row].id = -1;
    map[row].flags = 0;
    return map;
}

CLayoutEngine* routedEngine;
long sizePasses;

INT_PTR CALLBACK LayoutDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (msg == WM_SIZE && routedEngine)
        ++sizePasses;
    if (routedEngine && routedEngine->RouteMessage(dialog, msg, wParam, lParam, result, 0)) {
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

    explicit LayoutFixture(int count) : dialog(0), map(GenerateMap(count)), count(count)
    {
        CGeneratedTemplate generated(count);
        dialog = CreateDialogIndirectParamA(GetModuleHandleA(NULL), generated.Template(), NULL, LayoutDialogProc, 0);
        if (!dialog)
            return;
        ShowWindow(dialog, SW_SHOWNOACTIVATE);
        UpdateWindow(dialog);
        engine.InitLayout(dialog, map, true, false, WS_CLIPCHILDREN);
    }
    ~LayoutFixture()
    {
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
        fixture.engine.ApplyLayout(fixture.dialog, cx + grow, cy + grow);
    }
    QueryPerformanceCounter(&to);
    redraws += redrawCalls - before;
    return Seconds(from, to) / passes / fixture.count;
}

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

RECT ClientRectOf(HWND dialog, HWND control)
{
    RECT rect = {0, 0, 0, 0};
    GetWindowRect(control, &rect);
    MapWindowPoints(NULL, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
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
        passes += 3;
        for (int round = 0; round < rounds; ++round) {
            for (int step = 0; step < 3; ++step) {
                int i = round % 2 ? 2 - step : step;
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
        double upper = (medians[2] * counts[2] - medians[1] * counts[1]) / (counts[2] - counts[1]);
        snprintf(text, sizeof text, "%.2fx", upper / lower);
        Record("layout.marginal control 100-1000/10-100", text);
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
        start[i] = ClientRectOf(fixture.dialog, GetDlgItem(fixture.dialog, 1000 + i));
    RECT frame;
    GetWindowRect(fixture.dialog, &frame);
    int width = frame.right - frame.left;
    int height = frame.bottom - frame.top;

    routedEngine = &fixture.engine;
    sizePasses = 0;
    long before = redrawCalls;
    srand(12);
    for (int i = 0; i < sizes; ++i) {
        int cx = width / 2 + rand() % (width * 3 / 2);
        int cy = height / 2 + rand() % (height * 3 / 2);
        SetWindowPos(fixture.dialog, NULL, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    SetWindowPos(fixture.dialog, NULL, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Pump();
    long redraws = redrawCalls - before;
    int moved = 0;
    for (int i = 0; i < fixture.count; ++i) {
        if (!SameRect(start[i], ClientRectOf(fixture.dialog, GetDlgItem(fixture.dialog, 1000 + i))))
            ++moved;
    }
    char figure[80];
    snprintf(figure, sizeof figure, "layout.restore after %d sizes (moved)", sizes);
    Budget(figure, moved, "%.0f of 100", "== 0", moved == 0);
    if (sizePasses > 0)
        Budget("layout.RedrawWindow per WM_SIZE pass", static_cast<double>(redraws) / sizePasses, "%.3f", "== 1",
               redraws == sizePasses);
    else
        Broken("layout.RedrawWindow per WM_SIZE pass", "no WM_SIZE reached the engine");
    delete[] start;
}

// ---------------------------------------------------------------- processes

char exeDirectory[MAX_PATH];
int closedByItself;

void ExePath(const char* name, char* path)
{
    snprintf(path, MAX_PATH, "%s%s", exeDirectory, name);
}

struct Launch {
    PROCESS_INFORMATION process;
    HANDLE output;  // read end of the program's standard output, or null
};

bool Start(const char* name, bool withClock, Launch& launch)
{
    char path[MAX_PATH], commandLine[MAX_PATH + 32];
    ExePath(name, path);
    snprintf(commandLine, sizeof commandLine, withClock ? "\"%s\" --startup-clock" : "\"%s\"", path);
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, NULL, TRUE};
    HANDLE writeEnd = NULL;
    launch.output = NULL;
    if (withClock) {
        if (!CreatePipe(&launch.output, &writeEnd, &inherit, 0))
            return false;
        SetHandleInformation(launch.output, HANDLE_FLAG_INHERIT, 0);
    }
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    BOOL started = CreateProcessA(path, commandLine, NULL, NULL, withClock, 0, NULL, NULL, &startup, &launch.process);
    if (writeEnd)
        CloseHandle(writeEnd);
    if (!started && launch.output) {
        CloseHandle(launch.output);
        launch.output = NULL;
    }
    return started != FALSE;
}

// The marks of a program's steps at start, in microseconds from its WinMain.
struct StartSteps {
    int count;
    char names[32][32];
    double microseconds[32];
};

// The microseconds that the program's own clock reports, or -1; the steps it
// reports before them go into steps.
long ReadClock(HANDLE output, StartSteps& steps)
{
    steps.count = 0;
    for (;;) {
        char text[96];
        DWORD used = 0, got = 0;
        while (used < sizeof text - 1 && ReadFile(output, text + used, 1, &got, NULL) && got == 1) {
            if (text[used++] == '\n')
                break;
        }
        text[used] = 0;
        if (used == 0)
            return -1;
        unsigned long microseconds = 0;
        if (sscanf(text, "startup-us %lu", &microseconds) == 1)
            return static_cast<long>(microseconds);
        char name[32];
        if (steps.count < 32 && sscanf(text, "startup-step %31s %lu", name, &microseconds) == 2) {
            strcpy(steps.names[steps.count], name);
            steps.microseconds[steps.count++] = microseconds;
        }
    }
}

struct FindDialog {
    DWORD processId;
    HWND found;
};

BOOL CALLBACK FindDialogOf(HWND window, LPARAM lParam)
{
    FindDialog& find = *reinterpret_cast<FindDialog*>(lParam);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    char name[32];
    if (processId == find.processId && IsWindowVisible(window) && GetClassNameA(window, name, sizeof name) &&
        strcmp(name, "#32770") == 0) {
        find.found = window;
        return FALSE;
    }
    return TRUE;
}

// Closes the program's dialog as its close box does; ends it when it does not go.
void Finish(Launch& launch)
{
    FindDialog find = {launch.process.dwProcessId, NULL};
    EnumWindows(FindDialogOf, reinterpret_cast<LPARAM>(&find));
    if (find.found)
        PostMessageA(find.found, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(launch.process.hProcess, 10000) != WAIT_OBJECT_0)
        TerminateProcess(launch.process.hProcess, 99);
    else
        closedByItself += 1;
    WaitForSingleObject(launch.process.hProcess, 5000);
    CloseHandle(launch.process.hProcess);
    CloseHandle(launch.process.hThread);
    if (launch.output)
        CloseHandle(launch.output);
}

struct StartRun {
    double idleMs;   // from CreateProcess to WaitForInputIdle's return
    double clockMs;  // the program's own clock, or -1
    double workingSetKB;
    StartSteps steps;
};

bool RunOnce(const char* name, bool withClock, StartRun& run)
{
    Launch launch;
    double from = Now();
    if (!Start(name, withClock, launch))
        return false;
    DWORD waited = WaitForInputIdle(launch.process.hProcess, 30000);
    run.idleMs = (Now() - from) * 1000;
    run.clockMs = -1;
    run.workingSetKB = 0;
    bool ok = waited == 0;
    if (ok && withClock) {
        long microseconds = ReadClock(launch.output, run.steps);
        ok = microseconds >= 0;
        run.clockMs = microseconds / 1000.0;
        // The clock has reported: the first idle tick is over.
        PROCESS_MEMORY_COUNTERS memory = {};
        memory.cb = sizeof memory;
        if (GetProcessMemoryInfo(launch.process.hProcess, &memory, sizeof memory))
            run.workingSetKB = memory.WorkingSetSize / 1024.0;
    }
    Finish(launch);
    return ok;
}

// Each step's median time from WinMain and what it adds to the one before,
// over the rounds that report the same steps as the first, then the rest of
// the start to the end of the first idle pass. The clocks are sorted already.
void PrintProfile(const char* program, const StartSteps* steps, double* clockMs, int rounds)
{
    double* at = new double[rounds];
    double previous = 0;
    for (int step = 0; step < steps[0].count; ++step) {
        int counted = 0;
        for (int round = 0; round < rounds; ++round) {
            if (steps[round].count == steps[0].count)
                at[counted++] = steps[round].microseconds[step] / 1000.0;
        }
        const double median = Median(at, counted);
        char figure[64], text[32];
        snprintf(figure, sizeof figure, "startup.step %s %s", program, steps[0].names[step]);
        snprintf(text, sizeof text, "%.1f ms +%.1f", median, median - previous);
        Record(figure, text);
        previous = median;
    }
    const double total = Median(clockMs, rounds);
    char figure[64], text[32];
    snprintf(figure, sizeof figure, "startup.step %s first-idle", program);
    snprintf(text, sizeof text, "%.1f ms +%.1f", total, total - previous);
    Record(figure, text);
    delete[] at;
}

void MeasureStartUp(int rounds)
{
    double* idle[2] = {new double[rounds], new double[rounds]};
    double* clock[2] = {new double[rounds], new double[rounds]};
    double* workingSet[2] = {new double[rounds], new double[rounds]};
    StartSteps* steps[2] = {new StartSteps[rounds], new StartSteps[rounds]};
    const char* names[2] = {"Trellwick.exe", "TrellwickBare.exe"};
    bool ok = true;
    StartRun warmUp;
    ok = RunOnce(names[0], true, warmUp) && RunOnce(names[1], true, warmUp);
    // Each run gives both measures: the clock's one line costs the program
    // microseconds, against a start of a tenth of a second or more.
    for (int round = 0; round < rounds && ok; ++round) {
        for (int step = 0; step < 2 && ok; ++step) {
            int which = (round + step) % 2;
            StartRun run;
            ok = RunOnce(names[which], true, run);
            idle[which][round] = run.idleMs;
            clock[which][round] = run.clockMs;
            workingSet[which][round] = run.workingSetKB;
            steps[which][round] = run.steps;
        }
    }
    if (!ok) {
        Broken("startup", "a program did not start, idle or report its clock");
    } else {
        double idleRatio = Median(idle[0], rounds) / Median(idle[1], rounds);
        double clockRatio = Median(clock[0], rounds) / Median(clock[1], rounds);
        char text[80];
        snprintf(text, sizeof text, "%.0f/%.0f ms", Median(idle[0], rounds), Median(idle[1], rounds));
        Record("startup.WaitForInputIdle program/bare", text);
        Budget("startup.WaitForInputIdle ratio", idleRatio, "%.3fx", "<= 1.15x", idleRatio <= 1.15);
        snprintf(text, sizeof text, "%.1f/%.1f ms", Median(clock[0], rounds), Median(clock[1], rounds));
        Record("startup.own clock program/bare", text);
        Budget("startup.own clock ratio", clockRatio, "%.3fx", "<= 1.15x", clockRatio <= 1.15);
        double setRatio = Median(workingSet[0], rounds) / Median(workingSet[1], rounds);
        snprintf(text, sizeof text, "%.0f/%.0f KB", Median(workingSet[0], rounds), Median(workingSet[1], rounds));
        Record("memory.working set program/bare", text);
        Budget("memory.working set ratio", setRatio, "%.3fx", "<= 1.25x", setRatio <= 1.25);
        PrintProfile("program", steps[0], clock[0], rounds);
        PrintProfile("bare", steps[1], clock[1], rounds);
    }
    for (int i = 0; i < 2; ++i) {
        delete[] idle[i];
        delete[] clock[i];
        delete[] workingSet[i];
        delete[] steps[i];
    }
}

// ---------------------------------------------------------------- probes

struct Probe {
    Launch launch;
    HANDLE mapping;
    const BenchProbeBlock* block;
};

bool StartProbe(const char* name, Probe& probe)
{
    probe.mapping = NULL;
    probe.block = NULL;
    if (!Start(name, false, probe.launch))
        return false;
    char blockName[64];
    BenchProbeBlockName(probe.launch.process.dwProcessId, blockName);
    for (int tries = 0; tries < 3000 && !probe.block; ++tries) {
        probe.mapping = OpenFileMappingA(FILE_MAP_READ, FALSE, blockName);
        if (probe.mapping)
            probe.block =
                static_cast<const BenchProbeBlock*>(MapViewOfFile(probe.mapping, FILE_MAP_READ, 0, 0, sizeof(BenchProbeBlock)));
        if (!probe.block)
            Sleep(10);
    }
    for (int tries = 0; tries < 3000 && probe.block && !probe.block->firstIdleDone; ++tries)
        Sleep(10);
    return probe.block && probe.block->firstIdleDone;
}

void FinishProbe(Probe& probe)
{
    if (probe.block)
        UnmapViewOfFile(probe.block);
    if (probe.mapping)
        CloseHandle(probe.mapping);
    Finish(probe.launch);
}

// Window classes of a process with their counts, as "class:count" pairs.
struct ClassList {
    char names[64][48];
    int counts[64];
    int used;
    DWORD processId;

    void Add(HWND window)
    {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner != processId)
            return;
        char name[48];
        if (!GetClassNameA(window, name, sizeof name))
            return;
        for (int i = 0; i < used; ++i) {
            if (strcmp(names[i], name) == 0) {
                ++counts[i];
                return;
            }
        }
        if (used < 64) {
            lstrcpynA(names[used], name, sizeof names[used]);
            counts[used++] = 1;
        }
    }
    int CountOf(const char* name) const
    {
        for (int i = 0; i < used; ++i) {
            if (strcmp(names[i], name) == 0)
                return counts[i];
        }
        return 0;
    }
};

BOOL CALLBACK AddChild(HWND window, LPARAM lParam)
{
    reinterpret_cast<ClassList*>(lParam)->Add(window);
    return TRUE;
}

BOOL CALLBACK AddTopLevel(HWND window, LPARAM lParam)
{
    ClassList& list = *reinterpret_cast<ClassList*>(lParam);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != list.processId)
        return TRUE;
    list.Add(window);
    EnumChildWindows(window, AddChild, lParam);
    return TRUE;
}

void ListWindows(DWORD processId, ClassList& list)
{
    list.used = 0;
    list.processId = processId;
    EnumWindows(AddTopLevel, reinterpret_cast<LPARAM>(&list));
    for (HWND window = FindWindowExA(HWND_MESSAGE, NULL, NULL, NULL); window;
         window = FindWindowExA(HWND_MESSAGE, window, NULL, NULL)) {
        list.Add(window);
        EnumChildWindows(window, AddChild, reinterpret_cast<LPARAM>(&list));
    }
}

// The windows that the program has beyond the bare program's, and what needs
// them: anything else is a window that no control asked for.
struct ExpectedWindow {
    const char* className;
    int count;
    const char* reason;
};

const ExpectedWindow expectedWindows[] = {
    {"tooltips_class32", 2, "tooltips of the link label and the bitmap button"},
    {"ScrollBar", 1, "size grip"},
    {"OleMainThreadWndClass", 1, "COM's window for the shell call (CoInitialize)"},
};

const ExpectedWindow* FindExpected(const char* className)
{
    for (size_t i = 0; i < sizeof expectedWindows / sizeof expectedWindows[0]; ++i) {
        if (lstrcmpiA(expectedWindows[i].className, className) == 0)
            return &expectedWindows[i];
    }
    return 0;
}

void MeasureProbes(int idleSeconds)
{
    Probe program, bare;
    if (!StartProbe("TrellwickProbe.exe", program)) {
        Broken("idle/memory", "the benchmark build did not reach its first idle tick");
        FinishProbe(program);
        return;
    }
    if (!StartProbe("TrellwickBareProbe.exe", bare)) {
        Broken("memory", "the bare benchmark build did not reach its first idle tick");
        FinishProbe(bare);
        FinishProbe(program);
        return;
    }
    ClassList programWindows, bareWindows;
    ListWindows(program.launch.process.dwProcessId, programWindows);
    ListWindows(bare.launch.process.dwProcessId, bareWindows);

    // Both stay untouched meanwhile; the program's first idle pass is its start.
    LONG passesAtStart = program.block->idlePasses;
    Sleep(static_cast<DWORD>(idleSeconds) * 1000);
    LONG laterPasses = program.block->idlePasses - passesAtStart;
    LONG extraAfterFirst = program.block->idlePasses - 1;
    LONG timers = program.block->timerMessages;

    char figure[96], text[160];
    snprintf(figure, sizeof figure, "idle.passes after the first in %d s", idleSeconds);
    Budget(figure, static_cast<double>(extraAfterFirst), "%.0f", "== 0", extraAfterFirst == 0);
    snprintf(figure, sizeof figure, "idle.timer messages in %d s", idleSeconds);
    Budget(figure, static_cast<double>(timers), "%.0f", "== 0", timers == 0);
    (void)laterPasses;

    // For the record: the pointer at rest on the bitmap button, whose tooltip
    // then shows. The tooltip control checks for the pointer leaving it by a
    // timer of its own, and each of its ticks ends a burst for the pump.
    FindDialog find = {program.launch.process.dwProcessId, NULL};
    EnumWindows(FindDialogOf, reinterpret_cast<LPARAM>(&find));
    RECT button;
    if (find.found && GetWindowRect(GetDlgItem(find.found, 1002), &button)) {
        LONG passesBefore = program.block->idlePasses;
        LONG timersBefore = program.block->timerMessages;
        SetCursorPos((button.left + button.right) / 2 + 1, (button.top + button.bottom) / 2);
        Sleep(50);
        SetCursorPos((button.left + button.right) / 2, (button.top + button.bottom) / 2);
        Sleep(2000);
        snprintf(text, sizeof text, "%ld/%ld", static_cast<long>(program.block->idlePasses - passesBefore),
                 static_cast<long>(program.block->timerMessages - timersBefore));
        Record("idle.passes/timers, 2 s on bitmap button", text);
        SetCursorPos(0, 0);
    }

    double heapRatio = static_cast<double>(program.block->heapBusyBytes) / static_cast<double>(bare.block->heapBusyBytes);
    snprintf(text, sizeof text, "%.0f/%.0f KB", program.block->heapBusyBytes / 1024.0, bare.block->heapBusyBytes / 1024.0);
    Record("memory.heap busy program/bare", text);
    snprintf(text, sizeof text, "%.2fx", heapRatio);
    Record("memory.heap busy ratio", text);

    const BenchProbeBlock& counts = *program.block;
    snprintf(text, sizeof text, "%ld/%ld/%ld", static_cast<long>(counts.gdiObjects), static_cast<long>(counts.imageLists),
             static_cast<long>(counts.screenDCs));
    // A font for the hovered link, the picture button's bitmap, the dialog's two icons.
    BudgetText("memory.GDI objects/image lists/DCs", text, "<= 4/1/0",
           counts.gdiObjects <= 4 && counts.imageLists <= 1 && counts.screenDCs == 0);

    bool windowsExpected = true;
    char listed[512] = "";
    for (int i = 0; i < programWindows.used; ++i) {
        int extra = programWindows.counts[i] - bareWindows.CountOf(programWindows.names[i]);
        if (extra <= 0)
            continue;
        const ExpectedWindow* expected = FindExpected(programWindows.names[i]);
        if (!expected || extra > expected->count)
            windowsExpected = false;
        char one[96];
        snprintf(one, sizeof one, "%s%s +%d", listed[0] ? ", " : "", programWindows.names[i], extra);
        strncat(listed, one, sizeof listed - strlen(listed) - 1);
    }
    snprintf(text, sizeof text, "%ld/%ld", static_cast<long>(counts.windows), static_cast<long>(bare.block->windows));
    BudgetText("memory.windows program/bare", text, "listed only", windowsExpected);
    printf("    windows beyond the bare program's: %s\n", listed[0] ? listed : "none");
    for (size_t i = 0; i < sizeof expectedWindows / sizeof expectedWindows[0]; ++i)
        printf("    allowed: %s +%d (%s)\n", expectedWindows[i].className, expectedWindows[i].count,
               expectedWindows[i].reason);

    FinishProbe(bare);
    FinishProbe(program);
}

}  // namespace

const char* onlyFigure;

// Whether the figures of a group run: all of them, or those that an argument names.
bool Wanted(const char* group)
{
    return !onlyFigure || strcmp(onlyFigure, group) == 0;
}

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--short") == 0)
            shortMode = true;
        else
            onlyFigure = argv[i];
    }
    setvbuf(stdout, NULL, _IONBF, 0);
    GetModuleFileNameA(NULL, exeDirectory, sizeof exeDirectory);
    char* slash = strrchr(exeDirectory, '\\');
    if (slash)
        slash[1] = 0;
    appState.Init(GetModuleHandleA(NULL));
    systemRedrawWindow = &RedrawWindow;  // read from the import table before it changes
    if (PatchImports(reinterpret_cast<const void*>(systemRedrawWindow),
                     reinterpret_cast<const void*>(CountingRedrawWindow)) == 0)
        Broken("layout.RedrawWindow", "cannot patch the import table");

    printf("%s mode\n", shortMode ? "short" : "full");
    // The pointer rests away from every window of the programs started here.
    SetCursorPos(0, 0);
    if (Wanted("dispatch")) {
        MeasureControlDispatch(shortMode ? 3 : 21, shortMode ? 2000 : 100000);
        MeasureDialogDispatch(shortMode ? 3 : 21, shortMode ? 2000 : 100000);
    }
    if (Wanted("layout")) {
        MeasureLayoutCost(shortMode ? 3 : 7, shortMode ? 1000 : 3000);
        MeasureLayoutRestore(shortMode ? 50 : 1000);
    }
    if (Wanted("startup"))
        MeasureStartUp(shortMode ? 2 : 15);
    if (Wanted("idle"))
        MeasureProbes(shortMode ? 2 : 10);

    appState.Term();
    if (brokenFigures)
        return 2;
    return !shortMode && failedBudgets ? 1 : 0;
}
