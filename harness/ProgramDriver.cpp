#include "harness/ProgramDriver.h"

#include <stdio.h>
#include <string.h>

namespace {

bool TimedOut(DWORD start, DWORD timeoutMs)
{
    return GetTickCount() - start > timeoutMs;
}

// Every wait here ends; one that gives up says what it waited for, so that
// the failure it leads to is read at once.
void GaveUp(DWORD timeoutMs, const char* what, const char* name = "")
{
    fprintf(stderr, "gave up after %lu ms waiting for %s%s\n", static_cast<unsigned long>(timeoutMs), what, name);
}

// A visible top-level window of the process by its caption or its class (the
// one that is not null), other than exclude.
struct WindowSearch {
    DWORD processId;
    const char* caption;
    const char* className;
    HWND exclude;
    HWND found;
};

BOOL CALLBACK FindProcessWindow(HWND window, LPARAM lParam)
{
    WindowSearch& search = *reinterpret_cast<WindowSearch*>(lParam);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search.processId || window == search.exclude || !IsWindowVisible(window))
        return TRUE;
    char text[64] = "";
    if (search.caption) {
        GetWindowTextA(window, text, sizeof(text));
        if (strcmp(text, search.caption) != 0)
            return TRUE;
    } else {
        GetClassNameA(window, text, sizeof(text));
        if (lstrcmpiA(text, search.className) != 0)
            return TRUE;
    }
    search.found = window;
    return FALSE;
}

HWND FindWindowBy(DWORD processId, const char* caption, const char* className, HWND exclude)
{
    WindowSearch search = {processId, caption, className, exclude, NULL};
    EnumWindows(FindProcessWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void SendKey(WORD virtualKey, bool up)
{
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(virtualKey, 0));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &input, sizeof(input));
}

}  // namespace

HWND FindWindowOfProcess(DWORD processId, const char* caption, HWND exclude)
{
    return FindWindowBy(processId, caption, NULL, exclude);
}

CProgram::CProgram() : output(NULL)
{
    memset(&process, 0, sizeof(process));
}

CProgram::~CProgram()
{
    if (process.hProcess) {
        if (IsRunning()) {
            TerminateProcess(process.hProcess, 99);
            if (WaitForSingleObject(process.hProcess, 5000) != WAIT_OBJECT_0)
                GaveUp(5000, "the program ended by the test to go");
        }
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
    }
    if (output)
        CloseHandle(output);
}

bool CProgram::Start(int showCommand)
{
    return Launch("Trellwick.exe", NULL, false, false, showCommand);
}

bool CProgram::Start(const char* exeName, const char* arguments, bool readOutput, int showCommand)
{
    return Launch(exeName, arguments, true, readOutput, showCommand);
}

bool CProgram::Launch(const char* exeName, const char* arguments, bool ownHandles, bool readOutput, int showCommand)
{
    char path[MAX_PATH], commandLine[2 * MAX_PATH];
    DWORD length = GetModuleFileNameA(NULL, path, MAX_PATH);
    char* slash = strrchr(path, '\\');
    if (length == 0 || length >= MAX_PATH || !slash ||
        static_cast<size_t>(slash + 1 - path) + strlen(exeName) >= MAX_PATH)
        return false;
    strcpy(slash + 1, exeName);
    const int room = static_cast<int>(sizeof(commandLine));
    if (arguments && snprintf(commandLine, sizeof(commandLine), "\"%s\" %s", path, arguments) >= room)
        return false;
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    if (showCommand >= 0) {
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = static_cast<WORD>(showCommand);
    }
    HANDLE writeEnd = NULL;
    if (readOutput) {
        SECURITY_ATTRIBUTES inherit = {sizeof(inherit), NULL, TRUE};
        if (!CreatePipe(&output, &writeEnd, &inherit, 0))
            return false;
        SetHandleInformation(output, HANDLE_FLAG_INHERIT, 0);
    }
    if (ownHandles) {
        startup.dwFlags |= STARTF_USESTDHANDLES;
        startup.hStdOutput = writeEnd;
    }
    BOOL started = CreateProcessA(path, arguments ? commandLine : NULL, NULL, NULL, readOutput ? TRUE : FALSE, 0, NULL,
                                  NULL, &startup, &process);
    // The program holds its own copy of the write end; the pipe ends with it.
    if (writeEnd)
        CloseHandle(writeEnd);
    if (!started && output) {
        CloseHandle(output);
        output = NULL;
    }
    return started != FALSE;
}

bool CProgram::IsRunning() const
{
    return WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT;
}

HWND CProgram::WaitForMainDialog(DWORD timeoutMs)
{
    DWORD start = GetTickCount();
    while (!TimedOut(start, timeoutMs) && IsRunning()) {
        HWND dialog = FindWindowOfProcess(process.dwProcessId, "Trellwick", NULL);
        if (dialog && WaitForForeground(dialog, timeoutMs)) {
            Sleep(100);  // let the first paint settle
            return dialog;
        }
        Sleep(50);
    }
    if (IsRunning())
        GaveUp(timeoutMs, "the main dialog \"Trellwick\" in the foreground");
    else
        fprintf(stderr, "the program ended while the test waited for its main dialog\n");
    return NULL;
}

HWND CProgram::WaitForOtherWindow(const char* caption, HWND mainDialog, DWORD timeoutMs)
{
    DWORD start = GetTickCount();
    while (!TimedOut(start, timeoutMs) && IsRunning()) {
        HWND window = FindWindowOfProcess(process.dwProcessId, caption, mainDialog);
        if (window)
            return window;
        Sleep(50);
    }
    if (IsRunning())
        GaveUp(timeoutMs, "a window of the program captioned ", caption);
    return NULL;
}

bool CProgram::Close(const char* caption, DWORD timeoutMs)
{
    if (!process.hProcess)
        return false;
    HWND window = FindWindowOfProcess(process.dwProcessId, caption, NULL);
    if (window)
        PostMessageA(window, WM_CLOSE, 0, 0);
    if (WaitForExit(timeoutMs) != -1)
        return true;
    TerminateProcess(process.hProcess, 99);
    if (WaitForSingleObject(process.hProcess, 5000) != WAIT_OBJECT_0)
        GaveUp(5000, "the program ended by the test to go");
    return false;
}

int CProgram::WaitForExit(DWORD timeoutMs)
{
    if (WaitForSingleObject(process.hProcess, timeoutMs) != WAIT_OBJECT_0) {
        GaveUp(timeoutMs, "the program to end");
        return -1;
    }
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    return static_cast<int>(code);
}

void MovePointer(POINT screen)
{
    // Absolute coordinates run from 0 to 65535 across the primary screen.
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dx = MulDiv(screen.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = MulDiv(screen.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &input, sizeof(input));
    Sleep(50);
}

// Even when the pointer already rests on the point.
void ArriveAt(POINT screen)
{
    POINT beside = {screen.x - 1, screen.y - 1};
    MovePointer(beside);
    MovePointer(screen);
}

void Click(POINT screen)
{
    ArriveAt(screen);
    INPUT inputs[2] = {};
    inputs[0].type = inputs[1].type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(1, &inputs[0], sizeof(INPUT));
    Sleep(50);
    SendInput(1, &inputs[1], sizeof(INPUT));
    Sleep(50);
}

void PressLeftButton(POINT screen)
{
    ArriveAt(screen);
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    SendInput(1, &input, sizeof(input));
    Sleep(100);
}

void ReleaseLeftButton()
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(1, &input, sizeof(input));
    Sleep(100);
}

void KeyDown(WORD virtualKey)
{
    SendKey(virtualKey, false);
    Sleep(100);
}

void KeyUp(WORD virtualKey)
{
    SendKey(virtualKey, true);
    Sleep(100);
}

void PressKey(WORD virtualKey)
{
    SendKey(virtualKey, false);
    Sleep(20);
    SendKey(virtualKey, true);
    Sleep(50);
}

void TypeText(const char* text)
{
    for (; *text; ++text) {
        SHORT scan = VkKeyScanA(*text);
        PressKey(static_cast<WORD>(LOBYTE(scan)));
    }
}

POINT CentreOf(HWND window)
{
    RECT frame;
    GetWindowRect(window, &frame);
    POINT centre = {(frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2};
    return centre;
}

POINT CloseBoxOf(HWND window)
{
    RECT frame;
    GetWindowRect(window, &frame);
    for (int y = frame.top; y < frame.top + 40; ++y) {
        for (int x = frame.right - 1; x > frame.right - 80; --x) {
            if (SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTCLOSE) {
                POINT inside = {x - 4, y + 4};  // a little into the box, away from its edge
                return inside;
            }
        }
    }
    POINT none = {-1, -1};
    return none;
}

HWND VisibleToolTipOf(const CProgram& program)
{
    return FindWindowBy(program.process.dwProcessId, NULL, "tooltips_class32", NULL);
}

void DispatchFor(DWORD ms)
{
    const DWORD start = GetTickCount();
    do {
        MSG msg;
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        Sleep(1);
    } while (GetTickCount() - start < ms);
}

bool WaitForForeground(HWND window, DWORD timeoutMs)
{
    DWORD start = GetTickCount();
    while (GetForegroundWindow() != window) {
        if (TimedOut(start, timeoutMs)) {
            char caption[64] = "";
            GetWindowTextA(window, caption, sizeof(caption));
            GaveUp(timeoutMs, "the foreground for the window ", caption);
            return false;
        }
        Sleep(50);
    }
    Sleep(100);  // activation sets the focus right after
    return true;
}

namespace {

bool InMoveSize(HWND window)
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof(info);
    return GetGUIThreadInfo(GetWindowThreadProcessId(window, NULL), &info) && (info.flags & GUI_INMOVESIZE);
}

bool WaitForMoveSize(HWND window, bool inLoop, DWORD timeoutMs)
{
    DWORD start = GetTickCount();
    while (InMoveSize(window) != inLoop) {
        if (TimedOut(start, timeoutMs)) {
            GaveUp(timeoutMs, inLoop ? "the sizing loop to start" : "the sizing loop to end");
            return false;
        }
        Sleep(20);
    }
    return true;
}

void SendButton(DWORD flags)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    SendInput(1, &input, sizeof(input));
}

}  // namespace

bool DragFrame(HWND window, POINT from, POINT to)
{
    // The moves count only once the platform's sizing loop has taken the press.
    // Under load Wine can miss a press that follows the pointer too closely, so
    // a press that starts no loop is tried again.
    bool started = false;
    for (int attempt = 0; attempt < 3 && !started; ++attempt) {
        ArriveAt(from);
        SendButton(MOUSEEVENTF_LEFTDOWN);
        started = WaitForMoveSize(window, true, 1000);
        if (!started) {
            SendButton(MOUSEEVENTF_LEFTUP);
            Sleep(300);
        }
    }
    if (!started)
        return false;
    // The first move goes back to the press: under load Wine's sizing loop
    // can take the first move that it reads as its starting point.
    const int steps = 10;
    for (int step = 0; step <= steps; ++step) {
        POINT at = {from.x + (to.x - from.x) * step / steps, from.y + (to.y - from.y) * step / steps};
        MovePointer(at);
    }
    SendButton(MOUSEEVENTF_LEFTUP);
    if (!WaitForMoveSize(window, false, 2000))
        return false;
    // Whatever the loop's end still does to the window is done once its
    // thread answers.
    DWORD_PTR answer = 0;
    SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &answer);
    return true;
}

RECT ClientRectOf(HWND dialog, int id)
{
    RECT r = {};
    GetWindowRect(GetDlgItem(dialog, id), &r);
    MapWindowPoints(NULL, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

int MetricForDpi(int index, int dpi)
{
    typedef int(WINAPI * Call)(int, UINT);
    Call call = reinterpret_cast<Call>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), "GetSystemMetricsForDpi")));
    return call ? call(index, dpi) : MulDiv(GetSystemMetrics(index), dpi, 96);
}

HWND FocusOf(HWND window)
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof(info);
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, NULL), &info))
        return NULL;
    return info.hwndFocus;
}

std::string TextOf(HWND window)
{
    char text[256] = "";
    SendMessageA(window, WM_GETTEXT, sizeof(text), reinterpret_cast<LPARAM>(text));
    return text;
}
