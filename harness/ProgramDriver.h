#pragma once
#include <windows.h>

#include <string>

// Starts the built Trellwick.exe (or another program beside this one) and
// drives it as a user does: real pointer and keyboard input through
// SendInput, results read from its windows and its exit code.
class CProgram {
public:
    CProgram();
    ~CProgram();  // ends the program if it still runs

    // With a show state, the program is started with STARTF_USESHOWWINDOW and it.
    bool Start(int showCommand = -1);
    // Another program of this folder, with the arguments after its name (or
    // null). Its standard output comes back through output with readOutput,
    // and goes nowhere otherwise; the first form leaves the standard handles
    // to the system.
    bool Start(const char* exeName, const char* arguments, bool readOutput, int showCommand = -1);
    // The visible main dialog once it is the foreground window, or null.
    HWND WaitForMainDialog(DWORD timeoutMs = 15000);
    // The exit code, or -1 when the program did not end in time.
    int WaitForExit(DWORD timeoutMs = 10000);
    bool IsRunning() const;
    // Closes the visible window with the caption as its close box does and
    // waits for the end; ends the program when it does not go in time, and
    // is false then.
    bool Close(const char* caption = "Trellwick", DWORD timeoutMs = 10000);

    // A top-level window of the program other than the main dialog, such as a
    // message box, with the given caption; null when none shows in time.
    HWND WaitForOtherWindow(const char* caption, HWND mainDialog, DWORD timeoutMs = 5000);

    PROCESS_INFORMATION process;
    HANDLE output;  // read end of the program's standard output, or null

private:
    bool Launch(const char* exeName, const char* arguments, bool ownHandles, bool readOutput, int showCommand);

    CProgram(const CProgram&);
    CProgram& operator=(const CProgram&);
};

// A visible top-level window of the process with the caption, other than
// exclude; null when there is none.
HWND FindWindowOfProcess(DWORD processId, const char* caption, HWND exclude);

void MovePointer(POINT screen);
// The pointer comes from a pixel away: Wine learns the window under it from movement.
void ArriveAt(POINT screen);
void Click(POINT screen);
// Presses the left button at the point and holds it, until ReleaseLeftButton.
void PressLeftButton(POINT screen);
void ReleaseLeftButton();
void PressKey(WORD virtualKey);
void KeyDown(WORD virtualKey);
void KeyUp(WORD virtualKey);
void TypeText(const char* text);

POINT CentreOf(HWND window);
// A point on the window's close box, found by asking the window itself.
POINT CloseBoxOf(HWND window);
// A visible tooltip window of the program, or null.
HWND VisibleToolTipOf(const CProgram& program);
// Waits until the window is the foreground window; false on timeout.
bool WaitForForeground(HWND window, DWORD timeoutMs = 5000);
// Dispatches this thread's messages as they come, for ms.
void DispatchFor(DWORD ms);

// Presses the left button at from on a sizing or moving part of the window
// (its frame, caption or size grip), moves in steps to to and releases there.
// False when the window's sizing or moving loop did not start or end.
bool DragFrame(HWND window, POINT from, POINT to);
// The window rectangle of the dialog's control, in the dialog's client coordinates.
RECT ClientRectOf(HWND dialog, int id);
// GetSystemMetrics at a DPI, looked up as the platform has it.
int MetricForDpi(int index, int dpi);
// The window with the keyboard focus in the thread of the given window.
HWND FocusOf(HWND window);
// The text of a window of another process.
std::string TextOf(HWND window);
