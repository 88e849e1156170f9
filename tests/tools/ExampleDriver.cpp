// Drives the kit's example programs as a user does. Ferry Landings: resizes
// it by its grip, clicks its link, selects all landings with the bitmap
// button and checks them with Space, then clicks Done. Fails (exit code 1)
// unless the controls moved with the growth, the colour swatch shows its
// colour and its name, the shell was asked to open the
// timetable's address once, the rating took a click on its second star, End
// and Left (four stars, which the dialog heard), and the program ended with
// 53 (10, three landings checked and ten for each star). Tide Board, the program of its own windows: its tree
// shows its harbours' colours (its window procedure reflects), a click on
// its link opens the first harbour's tables, Next harbour puts a new label
// on the link's static, whose click opens the second's, Check all checks the
// three tides, which enables Post (the board hears the check list's
// notifications: only the tree's are reflected), and Post ends it with 23. Usage: ExampleDriver
// FerryLandings.exe|TideBoard.exe [picture.bmp]; the picture shows Ferry
// Landings' resized dialog with its landings checked.
#include <windows.h>
#include <stdio.h>

#include <string>

#include "harness/ProgramDriver.h"
#include "tests/support/hooks/MemoryWalk.h"
#include "tests/support/readers/Pixels.h"
#include "tests/support/standins/BrowserStandIn.h"

namespace {

bool WaitForFocus(HWND dialog, HWND control);

const char* const caption = "Ferry Landings";
const char* const address = "https://www.quillmere.example/ferry/timetable/";
const int promptId = 1001, listId = 1002, selectAllId = 1003, linkId = 1004, swatchId = 1005, ratingId = 1008,
          gripId = 0xE801;
const COLORREF lineColour = RGB(0x2E, 0x8B, 0x57);
const int expectedExitCode = 53;

int failures = 0;

void Expect(bool condition, const char* what)
{
    if (!condition) {
        fprintf(stderr, "ExampleDriver: %s\n", what);
        ++failures;
    }
}

struct SeenWindow {
    DWORD processId;
    HWND window;
};

BOOL CALLBACK FirstWindowOfProcess(HWND window, LPARAM lParam)
{
    SeenWindow& seen = *reinterpret_cast<SeenWindow*>(lParam);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != seen.processId)
        return TRUE;
    seen.window = window;
    return FALSE;
}

HWND WaitForDialog(const PROCESS_INFORMATION& process, const char* caption)
{
    // A minute: with every build's suites beside it a program's start can take many seconds.
    for (int tries = 0; tries < 1200; ++tries) {
        HWND found = FindWindowOfProcess(process.dwProcessId, caption, NULL);
        if (found && WaitForForeground(found))
            return found;
        if (WaitForSingleObject(process.hProcess, 50) == WAIT_OBJECT_0)
            return NULL;
    }
    // What there is instead, for the log.
    SeenWindow seen = {process.dwProcessId, NULL};
    EnumWindows(FirstWindowOfProcess, reinterpret_cast<LPARAM>(&seen));
    char text[64] = "";
    if (seen.window)
        GetWindowTextA(seen.window, text, sizeof(text));
    fprintf(stderr, "ExampleDriver: no window \"%s\" in the foreground; %s \"%s\", foreground %p\n", caption,
            !seen.window ? "the program has no window, not even" : IsWindowVisible(seen.window) ? "a visible window" : "a hidden window",
            text, static_cast<void*>(GetForegroundWindow()));
    return NULL;
}

SIZE ClientSize(HWND dialog)
{
    RECT client;
    GetClientRect(dialog, &client);
    SIZE size = {client.right, client.bottom};
    return size;
}

bool Moved(const RECT& before, const RECT& after, int left, int top, int right, int bottom)
{
    return after.left - before.left == left && after.top - before.top == top && after.right - before.right == right &&
           after.bottom - before.bottom == bottom;
}

void CheckGrowth(HWND dialog)
{
    const int ids[] = {promptId, listId, selectAllId, linkId, IDOK, swatchId};
    RECT before[6], after[6];
    for (int i = 0; i < 6; ++i)
        before[i] = ClientRectOf(dialog, ids[i]);
    SIZE start = ClientSize(dialog);
    POINT grip = CentreOf(GetDlgItem(dialog, gripId));
    Expect(GetDlgItem(dialog, gripId) != NULL, "the dialog has no size grip");
    Expect(DragFrame(dialog, grip, POINT{grip.x + 120, grip.y + 80}), "the grip started no sizing");
    SIZE end = ClientSize(dialog);
    int dx = end.cx - start.cx, dy = end.cy - start.cy;
    printf("grip: the client area grew by %d x %d\n", dx, dy);
    // Wine may take the press a pixel off; the growth itself must be there.
    Expect(dx >= 110 && dy >= 70, "the dialog did not grow by the drag");
    for (int i = 0; i < 6; ++i)
        after[i] = ClientRectOf(dialog, ids[i]);
    Expect(Moved(before[0], after[0], 0, 0, dx, 0), "the prompt did not widen with the dialog");
    Expect(Moved(before[1], after[1], 0, 0, dx, dy), "the list did not take the growth");
    Expect(Moved(before[2], after[2], dx, 0, dx, 0), "the bitmap button did not move right");
    Expect(Moved(before[3], after[3], 0, dy, 0, dy), "the link did not move down");
    Expect(Moved(before[4], after[4], dx, dy, dx, dy), "Done did not move to the corner");
    Expect(Moved(before[5], after[5], dx, 0, dx, 0), "the colour swatch did not move right");
}

// The swatch shows its colour and carries its name, as a screen reader reads it.
void CheckSwatch(HWND dialog)
{
    HWND swatch = GetDlgItem(dialog, swatchId);
    RECT frame;
    GetWindowRect(swatch, &frame);
    const COLORREF shown = CPixels::OfScreen(frame).At((frame.right - frame.left) / 2, (frame.bottom - frame.top) / 2);
    printf("swatch: shows %06lX, named %s\n", static_cast<unsigned long>(shown), TextOf(swatch).c_str());
    Expect(shown == lineColour, "the swatch does not show the line's colour");
    Expect(TextOf(swatch) == "#2E8B57", "the swatch is not named by its colour");
}

// The dialog's frame as it shows on the screen, as a 32-bit top-down BMP.
bool SavePicture(HWND dialog, const char* path)
{
    RECT frame;
    GetWindowRect(dialog, &frame);
    CPixels pixels = CPixels::OfScreen(frame);
    BITMAPINFOHEADER info = {};
    info.biSize = sizeof(info);
    info.biWidth = pixels.width;
    info.biHeight = -pixels.height;
    info.biPlanes = 1;
    info.biBitCount = 32;
    DWORD bytes = static_cast<DWORD>(pixels.pixels.size() * 4);
    BITMAPFILEHEADER header = {};
    header.bfType = 0x4D42;
    header.bfOffBits = sizeof(header) + sizeof(info);
    header.bfSize = header.bfOffBits + bytes;
    FILE* file = fopen(path, "wb");
    if (!file)
        return false;
    fwrite(&header, sizeof(header), 1, file);
    fwrite(&info, sizeof(info), 1, file);
    for (COLORREF colour : pixels.pixels) {
        const BYTE bgra[4] = {GetBValue(colour), GetGValue(colour), GetRValue(colour), 0};
        fwrite(bgra, 4, 1, file);
    }
    return fclose(file) == 0;
}

// A click on the second star, then End and Left by the keyboard: four stars,
// each change heard by the dialog, which adds ten for each to its exit code.
void RateCrossing(HWND dialog)
{
    HWND rating = GetDlgItem(dialog, ratingId);
    RECT frame;
    GetWindowRect(rating, &frame);
    const int height = frame.bottom - frame.top;
    const int star = (frame.right - frame.left) / 5 < height ? (frame.right - frame.left) / 5 : height;
    Click(POINT{frame.left + star + star / 2, frame.top + star / 2});
    Expect(WaitForFocus(dialog, rating), "a click on the rating did not focus it");
    PressKey(VK_END);
    PressKey(VK_LEFT);
    Expect(FocusOf(dialog) == rating, "the arrow moved the focus off the rating");
}

// Clicks the link of a label, which starts at its left edge, and expects the
// shell to have been asked to open address once.
void ClickLink(CBrowserStandIn& browser, HWND label, const char* address)
{
    RECT link;
    GetWindowRect(label, &link);
    browser.Forget();
    const POINT point = {link.left + 10, (link.top + link.bottom) / 2};
    Click(point);
    std::string opened = browser.Opened();
    if (opened.empty()) {
        // Seen in a few of many runs with every build's suites beside them,
        // and never alone: nothing opened within the wait. Said here, for the
        // next look at it, and clicked again as the user would.
        printf("link: nothing opened after the first click (the foreground %s the program's); clicking again\n",
               GetForegroundWindow() == GetAncestor(label, GA_ROOT) ? "was" : "was not");
        Click(point);
        opened = browser.Opened();
    }
    printf("link: the shell was asked to open %s", opened.empty() ? "nothing\n" : opened.c_str());
    Expect(opened == std::string(address) + "\n", "the shell was not asked to open the link's address once");
}

const int tideExitCode = 23;

void DriveTideBoard(CBrowserStandIn& browser, HWND board)
{
    const int harboursId = 2001, checkAllId = 2003, tablesId = 2004, nextId = 2005;
    RECT tree;
    GetWindowRect(GetDlgItem(board, harboursId), &tree);
    const CPixels harbours = CPixels::OfScreen(tree);
    const int green = harbours.Count(RGB(0, 0x80, 0)), red = harbours.Count(RGB(0xFF, 0, 0));
    printf("tree: %d green and %d red pixels\n", green, red);
    Expect(green > 0 && red > 0, "the tree does not show its harbours' colours: its notifications were not reflected");

    HWND tables = GetDlgItem(board, tablesId);
    ClickLink(browser, tables, "https://www.quillmere.example/tides/north-pier/");
    Expect(WaitForForeground(board), "the board lost the foreground");
    // The label goes before its static, and a new one takes the static.
    Click(CentreOf(GetDlgItem(board, nextId)));
    Expect(TextOf(tables).find("Hakodate") != std::string::npos, "Next harbour did not show the next harbour");
    ArriveAt(POINT{CentreOf(tables).x, CentreOf(tables).y});
    ClickLink(browser, tables, "https://www.quillmere.example/tides/hakodate/");
    Expect(WaitForForeground(board), "the board lost the foreground");
    // Post follows the check list's notifications, which the board keeps.
    HWND post = GetDlgItem(board, IDOK);
    Expect(!IsWindowEnabled(post), "Post was enabled with no tide checked");
    Click(CentreOf(GetDlgItem(board, checkAllId)));
    // The checks and their notifications come as the board takes the click.
    for (int tries = 0; tries < 50 && !IsWindowEnabled(post); ++tries)
        Sleep(100);
    Expect(IsWindowEnabled(post), "Post stayed disabled with the tides checked: the board did not hear the check list");
    Click(CentreOf(post));
}

bool WaitForFocus(HWND dialog, HWND control)
{
    for (int tries = 0; tries < 50 && FocusOf(dialog) != control; ++tries)
        Sleep(100);
    return FocusOf(dialog) == control;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: ExampleDriver FerryLandings.exe|TideBoard.exe [picture.bmp]\n");
        return 2;
    }
    CBrowserStandIn browser;
    if (!browser.Install()) {
        fprintf(stderr, "ExampleDriver: the stand-in browser could not be installed\n");
        return 1;
    }
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    std::string command = std::string("\"") + argv[1] + "\"";
    if (!CreateProcessA(argv[1], &command[0], NULL, NULL, FALSE, 0, NULL, NULL, &startup, &process)) {
        fprintf(stderr, "ExampleDriver: %s did not start\n", argv[1]);
        return 1;
    }
    const bool tideBoard = std::string(argv[1]).find("TideBoard") != std::string::npos;
    HWND dialog = WaitForDialog(process, tideBoard ? "Tide Board" : caption);
    Expect(dialog != NULL, "the program's window did not show");
    if (dialog) {
        std::string where;
        const int regions = WritableCodeRegions(process.hProcess, &where);
        printf("writable executable regions: %d %s\n", regions, where.c_str());
        Expect(regions == 0, "the example holds memory that is writable and executable");
    }
    if (dialog && tideBoard)
        DriveTideBoard(browser, dialog);
    if (dialog && !tideBoard) {
        CheckGrowth(dialog);
        CheckSwatch(dialog);

        // A point on the link's text, which starts at the label's left edge.
        RECT link;
        GetWindowRect(GetDlgItem(dialog, linkId), &link);
        Click(POINT{link.left + 10, (link.top + link.bottom) / 2});
        std::string opened = browser.Opened();
        printf("link: the shell was asked to open %s", opened.empty() ? "nothing\n" : opened.c_str());
        Expect(opened == std::string(address) + "\n", "the shell was not asked to open the timetable once");

        Expect(WaitForForeground(dialog), "the dialog lost the foreground");
        RateCrossing(dialog);
        Click(CentreOf(GetDlgItem(dialog, selectAllId)));
        HWND list = GetDlgItem(dialog, listId);
        Expect(WaitForFocus(dialog, list), "the bitmap button did not hand the focus to the list");
        PressKey(VK_SPACE);
        if (argc > 2) {
            Sleep(300);  // the repaint of the checks
            Expect(SavePicture(dialog, argv[2]), "the picture could not be saved");
        }
        Click(CentreOf(GetDlgItem(dialog, IDOK)));
    }
    DWORD code = STILL_ACTIVE;
    if (WaitForSingleObject(process.hProcess, 10000) == WAIT_OBJECT_0)
        GetExitCodeProcess(process.hProcess, &code);
    else
        TerminateProcess(process.hProcess, 99);
    printf("exit code: %lu\n", code);
    if (tideBoard)
        Expect(code == tideExitCode, "the program did not end with 23 (Post with three tides checked)");
    else
        Expect(code == expectedExitCode, "the program did not end with 13 (Done with three landings checked)");
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return failures == 0 ? 0 : 1;
}
