// A message that no entry takes, sent to a control and a dialog: through the
// framework's thunk and map against the same ten comparisons written into a
// plain procedure, and against maps found by a lookup per message.
#include <windows.h>

#include <stdio.h>
#include <string.h>

#include "bench/Figures.h"
#include "bench/Report.h"
#include "framework/ControlWindow.h"
#include "framework/DialogObject.h"
#include "framework/MessageMap.h"

using namespace trellwick;

namespace {

const UINT PROBE_MESSAGE = WM_APP + 100;
const char TARGET_CLASS[] = "TrellwickBenchTarget";
const char OBJECT_PROPERTY[] = "TrellwickBenchObject";
enum { IDD_DISPATCH = 300 };

// Stays 0: the probe reaches no handler.
long handlerRuns;

// The control's own procedure: what every subclass passes the message on to.
LRESULT CALLBACK TargetProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == PROBE_MESSAGE)
        return static_cast<LRESULT>(wParam) + 1;
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// A control or dialog object with a ten-entry map, none of which takes the probe.
template <class TWindow>
class CTenEntryMap : public TWindow {
public:
    CTenEntryMap() : handled(TRUE) {}
    explicit CTenEntryMap(UINT templateId) : TWindow(templateId), handled(TRUE) {}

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

typedef CTenEntryMap<CControlWindow> CBenchControl;
typedef CTenEntryMap<CDialogObject> CBenchDialog;

LRESULT RawHandle()
{
    ++handlerRuns;
    return 0;
}

WNDPROC rawPrevious;

LRESULT PassToPrevious(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return CallWindowProcA(rawPrevious, hwnd, msg, wParam, lParam);
}

// A dialog procedure's answer for a message it does not take.
INT_PTR AnswerFalse(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

// (a) The same ten comparisons written into a plain procedure: a subclass
// procedure that passes the rest on, or a dialog procedure.
template <class TResult, TResult (*Unhandled)(HWND, UINT, WPARAM, LPARAM)>
TResult CALLBACK RawProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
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
    return Unhandled(hwnd, msg, wParam, lParam);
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

}  // namespace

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
        SetWindowLongPtrA(windows[0], GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RawProc<LRESULT, PassToPrevious>)));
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

void MeasureDialogDispatch(int rounds, int sends)
{
    HWND plain = CreateDialogParamA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(IDD_DISPATCH), NULL,
                                    RawProc<INT_PTR, AnswerFalse>, 0);
    CBenchDialog object(IDD_DISPATCH);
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
