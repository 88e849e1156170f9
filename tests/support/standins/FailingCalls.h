#pragma once
#include <windows.h>

#include <string>

// The platform's calls that can fail for lack of resources, each hooked in
// this program's import table (or where the program looks it up), so that a
// test can make one of them fail: the k-th call of a kind, or every call a
// refusal rule turns down (a stand-in for the quotas Wine does not have).
// Beside them, the calls that take a DC, a GDI object, an image list or a
// window are watched for a null handle: a handle that a failed call returned
// and the program passed on.
enum FailingCallKind {
    CALL_CREATE_WINDOW,         // CreateWindowExA: tooltips, the size grip
    CALL_CREATE_DIALOG,         // CreateDialogParamA and DialogBoxParamA
    CALL_CREATE_FONT,           // CreateFontIndirectA
    CALL_CREATE_BITMAP,         // CreateDIBSection, CreateCompatibleBitmap, CreateBitmap
    CALL_CREATE_BRUSH_PEN_RGN,  // CreateSolidBrush, CreatePen, CreateRectRgn
    CALL_CREATE_MEMORY_DC,      // CreateCompatibleDC
    CALL_GET_DC,                // GetDC, GetWindowDC
    CALL_BEGIN_PAINT,           // BeginPaint with a null DC
    CALL_SELECT_OBJECT,         // SelectObject
    CALL_IMAGE_LIST_CREATE,     // ImageList_Create, ImageList_LoadImageA
    CALL_IMAGE_LIST_ADD,        // ImageList_Add
    CALL_LOAD_IMAGE,            // LoadImageA, LoadBitmapA, LoadCursorA, LoadIconA, CopyImage
    CALL_LOAD_ICON_SCALED,      // LoadIconWithScaleDown (looked up)
    CALL_REGISTER_MESSAGE,      // RegisterWindowMessageA
    CALL_ACCESSIBLE_OBJECT,     // CreateStdAccessibleObject (looked up)
    CALL_COM_START,             // CoInitialize, CoInitializeEx
    CALL_LOAD_LIBRARY,          // LoadLibraryA: the shell, the accessibility libraries
    CALL_SHELL_EXECUTE,         // ShellExecuteA (looked up; a stand-in that opens nothing)
    CALL_REGISTRY,              // RegOpenKeyExA, RegQueryValueExA
    CALL_MESSAGE_BOX,           // MessageBoxW: the warning
    CALL_KINDS
};

const char* FailingCallName(int kind);

// Hooks once, after the resource counter (whose counts then see only what
// the platform really made); false when the import table cannot be changed.
bool InstallFailingCalls();

// A rule that may refuse a call of a kind; null for none.
typedef bool (*RefusalRule)(int kind);

struct FailingCallState {
    int failKind = -1;  // the kind whose failAt-th call fails, or -1
    int failAt = 0;
    RefusalRule refuse = nullptr;
    int calls[CALL_KINDS] = {};
    int failures = 0;    // calls failed, by either rule
    int nullCalls = 0;   // calls given a null handle
    std::string firstNullCall;
    int shellOpened = 0;  // ShellExecuteA calls the stand-in answered as opened
    int beeps = 0;        // MessageBeep calls
};

// Cleared before each run, read after it.
extern FailingCallState failingCalls;
void ResetFailingCalls(int failKind = -1, int failAt = 0, RefusalRule refuse = nullptr);
