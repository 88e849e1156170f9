// What binding costs: a window made, bound to a new object, unbound by its
// destruction and the object deleted, against the window made and destroyed
// alone; and the memory that 1,000 objects' thunks take beyond the objects.
#include <windows.h>

#include <new>
#include <stdio.h>

#include "bench/Figures.h"
#include "bench/Report.h"
#include "framework/ControlWindow.h"
#include "framework/MemoryHooks.h"
#include "framework/ProcThunk.h"

using namespace trellwick;

namespace {

const char BIND_CLASS[] = "TrellwickBenchBound";

class CBoundControl : public CControlWindow {
public:
    BOOL RouteMessage(HWND, UINT, WPARAM, LPARAM, LRESULT&, DWORD) { return FALSE; }
};

HWND bindParent;

// Children of one hidden window, as a dialog's controls are.
HWND CreateBindTarget()
{
    return CreateWindowExA(0, BIND_CLASS, "", WS_CHILD, 0, 0, 10, 10, bindParent, NULL, GetModuleHandleA(NULL), NULL);
}

// Seconds for count windows made and destroyed, each bound to an object of
// its own between the two when bind is set; false when one could not be.
bool TimeWindows(int count, bool bind, double& seconds)
{
    bool all = true;
    LARGE_INTEGER from, to;
    QueryPerformanceCounter(&from);
    for (int i = 0; i < count; ++i) {
        HWND window = CreateBindTarget();
        if (!window)
            all = false;
        if (bind) {
            CBoundControl* object = new CBoundControl;
            if (!object->AttachBySubclass(window))
                all = false;
            DestroyWindow(window);
            if (object->hwnd)
                all = false;  // the last message unbinds it
            delete object;
        } else {
            DestroyWindow(window);
        }
    }
    QueryPerformanceCounter(&to);
    seconds = Seconds(from, to);
    return all;
}

// Committed bytes of the whole address space, by a walk over it: Wine
// answers the process's private usage with 0.
SIZE_T CommittedBytes()
{
    SIZE_T total = 0;
    MEMORY_BASIC_INFORMATION region;
    const char* at = 0;
    while (VirtualQuery(at, &region, sizeof region) == sizeof region) {
        if (region.State == MEM_COMMIT)
            total += region.RegionSize;
        const char* next = static_cast<const char*>(region.BaseAddress) + region.RegionSize;
        if (next <= at)
            break;
        at = next;
    }
    return total;
}

}  // namespace

void MeasureBinding(int rounds, int windows)
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(NULL);
    windowClass.lpszClassName = BIND_CLASS;
    RegisterClassA(&windowClass);
    bindParent = CreateWindowExA(0, BIND_CLASS, "", WS_POPUP, 0, 0, 10, 10, NULL, NULL, GetModuleHandleA(NULL), NULL);

    double* ratios = new double[rounds];
    double plainTotal = 0, boundTotal = 0, seconds = 0;
    bool all = TimeWindows(windows / 4 + 1, true, seconds);  // warm-up, not counted
    for (int round = 0; round < rounds; ++round) {
        double plain = 0, bound = 0;
        if (round % 2) {
            all = TimeWindows(windows, true, bound) && all;
            all = TimeWindows(windows, false, plain) && all;
        } else {
            all = TimeWindows(windows, false, plain) && all;
            all = TimeWindows(windows, true, bound) && all;
        }
        ratios[round] = bound / plain;
        plainTotal += plain;
        boundTotal += bound;
    }
    if (!all) {
        Broken("binding.bind and unbind", "a window or its binding could not be made");
    } else {
        char text[64];
        snprintf(text, sizeof text, "%.3fx (%.1f/%.1f us)", Median(ratios, rounds),
                 boundTotal * 1e6 / (static_cast<double>(rounds) * windows),
                 plainTotal * 1e6 / (static_cast<double>(rounds) * windows));
        Record("binding.window with object/alone", text);
    }
    delete[] ratios;
    DestroyWindow(bindParent);

    // The objects' own storage is had before the first count.
    const int objects = 1000;
    void* storage = VirtualAlloc(NULL, objects * sizeof(CBoundControl), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (!storage) {
        Broken("memory.1000 bound objects", "no storage for the objects");
        return;
    }
    CBoundControl* made = static_cast<CBoundControl*>(storage);
    ReleaseSpareThunkPages();  // every page of the 1,000 counted
    const SIZE_T before = CommittedBytes();
    bool bound = true;
    for (int i = 0; i < objects; ++i) {
        new (made + i) CBoundControl;
        bound = made[i].thunk.IsAllocated() && bound;
    }
    const SIZE_T after = CommittedBytes();
    for (int i = 0; i < objects; ++i)
        made[i].~CBoundControl();
    VirtualFree(storage, 0, MEM_RELEASE);
    if (!bound) {
        Broken("memory.1000 bound objects", "an object got no thunk");
        return;
    }
    const double kilobytes = after > before ? (after - before) / 1024.0 : 0.0;
    Budget("memory.1000 bound objects' thunks", kilobytes, "%.0f KB", "<= 64 KB", kilobytes <= 64);
}
