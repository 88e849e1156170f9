/*
 * Starts the built program afresh for each test, drives it with clicks, keys or window messages,
 * and judges it from outside by its windows, its loaded modules and its exit code. The gesture
 * tests run from one table that pairs each way of ending the main dialog with the code expected.
 * The library tests compare the module list before and after an action, so the check for absence
 * has to come before the action that loads the library.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <tlhelp32.h>

#include "harness/ProgramDriver.h"
#include "res/resource.h"
#include "tests/support/readers/AccessibleClient.h"
#include "tests/support/standins/BrowserStandIn.h"

namespace {

enum Gesture { ClickOk, PressEnter, ClickCancel, PressEscape, ClickCloseBox };

struct EndCase {
    const char* name;
    Gesture gesture;
    int exitCode;
};

// The codes equal IDOK (1) and IDCANCEL (2); the close box has to end the program just as Cancel
// does.
const EndCase endCases[] = {
    {"ClickOk", ClickOk, 1},
    {"PressEnter", PressEnter, 1},
    {"ClickCancel", ClickCancel, 2},
    {"PressEscape", PressEscape, 2},
    {"ClickCloseBox", ClickCloseBox, 2},
};

// GoogleTest finds this by the argument's namespace, so it has to stay in the namespace of
// EndCase; without it a failure would print the struct's raw bytes.
void PrintTo(const EndCase& endCase, std::ostream* out)
{
    *out << endCase.name;
}

class ProgramEnds : public ::testing::TestWithParam<EndCase> {};

}  // namespace

TEST_P(ProgramEnds, WithTheExitCodeOfTheGesture)
{
    CProgram program;
    ASSERT_TRUE(program.Start());
    HWND dialog = program.WaitForMainDialog();
    ASSERT_TRUE(dialog) << "the main dialog did not come to the foreground";

    switch (GetParam().gesture) {
    case ClickOk:
        Click(CentreOf(GetDlgItem(dialog, IDOK)));
        break;
    case PressEnter:
        PressKey(VK_RETURN);
        break;
    case ClickCancel:
        Click(CentreOf(GetDlgItem(dialog, IDCANCEL)));
        break;
    case PressEscape:
        PressKey(VK_ESCAPE);
        break;
    case ClickCloseBox: {
        POINT closeBox = CloseBoxOf(dialog);
        ASSERT_NE(-1, closeBox.x) << "no close box found";
        Click(closeBox);
        break;
    }
    }
    EXPECT_EQ(GetParam().exitCode, program.WaitForExit());
}

INSTANTIATE_TEST_SUITE_P(Gestures, ProgramEnds, ::testing::ValuesIn(endCases),
                         [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

TEST(Program, MainDialogTakesTheShowStateItIsStartedWith)
{
    CProgram program;
    // Started minimized and inactive, the dialog does not take the foreground, so it is looked for
    // by its title instead.
    ASSERT_TRUE(program.Start(SW_SHOWMINNOACTIVE));
    HWND dialog = program.WaitForOtherWindow("Trellwick", NULL, 15000);
    ASSERT_TRUE(dialog) << "the main dialog did not show";
    EXPECT_TRUE(IsIconic(dialog));
    PostMessageA(dialog, WM_CLOSE, 0, 0);
    EXPECT_EQ(2, program.WaitForExit());
}

namespace {

// Answers false both when the library is absent and when the snapshot fails. A caller that expects
// false therefore first asks for comctl32.dll, which has to be there, to prove that the list can
// be read.
bool HasLoaded(const CProgram& program, const char* library)
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, program.process.dwProcessId);
    if (snapshot == INVALID_HANDLE_VALUE)
        return false;
    MODULEENTRY32 module = {};
    // Module32First fails unless the size is set beforehand.
    module.dwSize = sizeof(module);
    bool found = false;
    for (BOOL more = Module32First(snapshot, &module); more && !found; more = Module32Next(snapshot, &module))
        found = lstrcmpiA(module.szModule, library) == 0;
    CloseHandle(snapshot);
    return found;
}

}  // namespace

TEST(Program, LoadsTheAccessibilityLibrariesOnlyWhenAScreenReaderAsks)
{
    CProgram program;
    ASSERT_TRUE(program.Start());
    HWND dialog = program.WaitForMainDialog();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(HasLoaded(program, "comctl32.dll")) << "the module list cannot be read";
    EXPECT_FALSE(HasLoaded(program, "oleacc.dll"));
    EXPECT_FALSE(HasLoaded(program, "oleaut32.dll"));

    // Declared before the client so that it outlives it; the inner block destroys the client
    // before the dialog is told to close.
    CComApartment apartment;
    {
        CAccessibleClient label(GetDlgItem(dialog, IDC_LINK));
        ASSERT_TRUE(label.IsValid());
        EXPECT_EQ(ROLE_SYSTEM_LINK, label.Role());
    }
    EXPECT_TRUE(HasLoaded(program, "oleacc.dll"));
    PostMessageA(dialog, WM_CLOSE, 0, 0);
    EXPECT_EQ(2, program.WaitForExit());
}

TEST(Program, LoadsTheShellOnlyWhenALinkOpens)
{
    // Installed before the program starts and, being declared first, destroyed after it.
    CBrowserStandIn browser;
    ASSERT_TRUE(browser.Install());
    CProgram program;
    ASSERT_TRUE(program.Start());
    HWND dialog = program.WaitForMainDialog();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(HasLoaded(program, "comctl32.dll")) << "the module list cannot be read";
    EXPECT_FALSE(HasLoaded(program, "shell32.dll"));

    HWND label = GetDlgItem(dialog, IDC_LINK);
    // The click aims at the middle of the blue text, not of the control, which may be larger than
    // its text. The area is in the label's client coordinates, hence ClientToScreen before the
    // click.
    const RECT ink = AreaOfColor(label, RGB(0, 0, 255));
    ASSERT_LT(ink.left, ink.right) << "the link shows no ink";
    POINT onLink = {(ink.left + ink.right) / 2, (ink.top + ink.bottom) / 2};
    ClientToScreen(label, &onLink);
    Click(onLink);
    EXPECT_FALSE(browser.Opened().empty());
    EXPECT_TRUE(HasLoaded(program, "shell32.dll"));
    PostMessageA(dialog, WM_CLOSE, 0, 0);
    EXPECT_EQ(2, program.WaitForExit());
}
