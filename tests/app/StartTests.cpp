#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "harness/ImportHook.h"
#include "res/resource.h"
#include "tests/support/fixtures/SavedKey.h"
#include "tests/support/hooks/WritableCode.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showCommand);

namespace {

// What the start did, in order: the process-wide asks, library loads and windows.
std::vector<std::string> steps;
DWORD searchFlags;
int policyAsked, policyFlags;
int shownWalk = -1, linksWalk = -1;
bool policyInForce;
int refusedAfterPolicy;

BOOL WINAPI RecordDllDirectories(DWORD flags)
{
    steps.push_back("SetDefaultDllDirectories");
    searchFlags = flags;
    return TRUE;  // the test's process keeps its own search order
}

// Recorded, and played here as Windows enforces it, since Wine takes the
// call and enforces nothing: from now on no page turns executable.
BOOL WINAPI RecordMitigationPolicy(int policy, PVOID buffer, SIZE_T bytes)
{
    steps.push_back("SetProcessMitigationPolicy");
    ++policyAsked;
    if (policy == 2 && bytes == sizeof(DWORD))
        policyFlags = *static_cast<DWORD*>(buffer);
    policyInForce = (policyFlags & 1) != 0;
    return TRUE;
}

bool Executable(DWORD protection)
{
    return (protection & (PAGE_EXECUTE | PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY)) != 0;
}

BOOL(WINAPI* realVirtualProtect)(LPVOID, SIZE_T, DWORD, PDWORD);
BOOL WINAPI PolicyVirtualProtect(LPVOID address, SIZE_T bytes, DWORD protection, PDWORD previous)
{
    if (policyInForce && Executable(protection)) {
        ++refusedAfterPolicy;
        SetLastError(1655);  // ERROR_DYNAMIC_CODE_BLOCKED
        return FALSE;
    }
    return realVirtualProtect(address, bytes, protection, previous);
}

LPVOID(WINAPI* realVirtualAlloc)(LPVOID, SIZE_T, DWORD, DWORD);
LPVOID WINAPI PolicyVirtualAlloc(LPVOID address, SIZE_T bytes, DWORD type, DWORD protection)
{
    if (policyInForce && Executable(protection)) {
        ++refusedAfterPolicy;
        SetLastError(1655);
        return NULL;
    }
    return realVirtualAlloc(address, bytes, type, protection);
}

FARPROC(WINAPI* realGetProcAddress)(HMODULE, LPCSTR);
FARPROC WINAPI LookUp(HMODULE module, LPCSTR name)
{
    // Only kernel32's: a lookup in another module finds no such call on Windows.
    if (HIWORD(reinterpret_cast<UINT_PTR>(name)) && module == GetModuleHandleA("kernel32.dll")) {
        if (lstrcmpA(name, "SetDefaultDllDirectories") == 0)
            return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(RecordDllDirectories));
        if (lstrcmpA(name, "SetProcessMitigationPolicy") == 0)
            return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(RecordMitigationPolicy));
    }
    return realGetProcAddress(module, name);
}

HMODULE(WINAPI* realLoadLibraryA)(LPCSTR);
HMODULE WINAPI RecordLoadLibraryA(LPCSTR name)
{
    steps.push_back(std::string("LoadLibraryA ") + name);
    return realLoadLibraryA(name);
}

HWND(WINAPI* realCreateDialogParamA)(HINSTANCE, LPCSTR, HWND, DLGPROC, LPARAM);
HWND WINAPI RecordCreateDialogParamA(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC procedure, LPARAM param)
{
    steps.push_back("window");
    return realCreateDialogParamA(instance, name, parent, procedure, param);
}

HWND(WINAPI* realCreateWindowExA)(DWORD, LPCSTR, LPCSTR, DWORD, int, int, int, int, HWND, HMENU, HINSTANCE, LPVOID);
HWND WINAPI RecordCreateWindowExA(DWORD extended, LPCSTR className, LPCSTR name, DWORD style, int x, int y, int width,
                                  int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    steps.push_back("window");
    return realCreateWindowExA(extended, className, name, style, x, y, width, height, parent, menu, instance, param);
}

// Once the main dialog shows: its memory walked and the links dialog opened
// (a modal loop, in which this timer goes on), walked again and closed; then
// the close box.
VOID CALLBACK PlayUser(HWND, UINT, UINT_PTR, DWORD)
{
    static bool opening;
    HWND main = FindWindowA("#32770", "Trellwick");
    if (!main || !IsWindowVisible(main))
        return;
    if (opening) {
        HWND links = FindWindowA("#32770", "About");
        if (links && IsWindowVisible(links) && linksWalk < 0) {
            linksWalk = WritableCodeRegions(GetCurrentProcess());
            PostMessageA(links, WM_COMMAND, IDOK, 0);
        }
        return;
    }
    if (shownWalk >= 0)
        return;
    shownWalk = WritableCodeRegions(GetCurrentProcess());
    opening = true;
    SendMessageA(main, WM_COMMAND, MAKEWPARAM(IDC_MORE_LINKS, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(main, IDC_MORE_LINKS)));
    opening = false;
    PostMessageA(main, WM_SYSCOMMAND, SC_CLOSE, 0);
}

size_t IndexOf(const std::string& step)
{
    for (size_t i = 0; i < steps.size(); ++i) {
        if (steps[i].compare(0, step.size(), step) == 0)
            return i;
    }
    return steps.size();
}

// One start of the program in this process, as the settings stand: what it
// asked for and in what order, and how it ended.
struct Start {
    int code;
};

Start RunWinMain()
{
    steps.clear();
    searchFlags = 0;
    policyAsked = policyFlags = 0;
    shownWalk = linksWalk = -1;
    policyInForce = false;
    refusedAfterPolicy = 0;
    CWritableCodeWatch watch;
    EXPECT_TRUE(watch.IsWatching());
    ImportPatch patches[] = {
        {"kernel32.dll", "GetProcAddress", reinterpret_cast<void*>(LookUp), reinterpret_cast<void**>(&realGetProcAddress)},
        {"kernel32.dll", "LoadLibraryA", reinterpret_cast<void*>(RecordLoadLibraryA),
         reinterpret_cast<void**>(&realLoadLibraryA)},
        {"user32.dll", "CreateDialogParamA", reinterpret_cast<void*>(RecordCreateDialogParamA),
         reinterpret_cast<void**>(&realCreateDialogParamA)},
        {"user32.dll", "CreateWindowExA", reinterpret_cast<void*>(RecordCreateWindowExA),
         reinterpret_cast<void**>(&realCreateWindowExA)},
        {"kernel32.dll", "VirtualProtect", reinterpret_cast<void*>(PolicyVirtualProtect),
         reinterpret_cast<void**>(&realVirtualProtect)},
        {"kernel32.dll", "VirtualAlloc", reinterpret_cast<void*>(PolicyVirtualAlloc),
         reinterpret_cast<void**>(&realVirtualAlloc)},
    };
    EXPECT_TRUE(PatchImports(patches, sizeof patches / sizeof patches[0]));
    EXPECT_TRUE(realGetProcAddress && realCreateDialogParamA && realCreateWindowExA && realVirtualProtect &&
                realVirtualAlloc);

    UINT_PTR timer = SetTimer(NULL, 0, 50, PlayUser);
    char commandLine[] = "";
    Start start = {WinMain(GetModuleHandleA(NULL), NULL, commandLine, SW_SHOWNORMAL)};
    KillTimer(NULL, timer);
    policyInForce = false;
    for (ImportPatch& patch : patches)
        HookImport(patch.dll, patch.name, *patch.original);
    return start;
}

}  // namespace

// The dynamic-code policy refuses executable memory to every module of the
// process, and what others put into it needs some (screen readers' helpers,
// input methods, shell extensions): the program asks for it only when its
// settings say so, and then before its first window, and works under it.
TEST(ProgramStart, AsksForSystemFolderLibrariesFirstAndForTheDynamicCodePolicyOnlyWhenTheSettingsAsk)
{
    const DWORD one = 1, zero = 0, two = 2;
    struct Case {
        const char* name;
        DWORD type;  // REG_NONE: no value
        const void* data;
        DWORD size;
        bool asked;
    } cases[] = {
        {"no setting", REG_NONE, NULL, 0, false},
        {"the setting 0", REG_DWORD, &zero, sizeof zero, false},
        {"the setting 2", REG_DWORD, &two, sizeof two, false},
        {"the text 1", REG_SZ, "1", 2, false},
        {"the setting 1", REG_DWORD, &one, sizeof one, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSavedKey settings(HKEY_CURRENT_USER, "Software\\Trellwick");
        settings.DeleteValue("Prohibit Dynamic Code");
        if (c.type != REG_NONE) {
            ASSERT_TRUE(settings.SetValue("Prohibit Dynamic Code", c.type, c.data, c.size));
        }
        const Start start = RunWinMain();

        EXPECT_EQ(2, start.code) << "the close box ends the program";
        EXPECT_EQ(0, refusedAfterPolicy) << "no page was to turn executable once the policy held";
        ASSERT_FALSE(steps.empty());
        EXPECT_EQ("SetDefaultDllDirectories", steps.front()) << "before anything else the start records";
        EXPECT_EQ(0x800u, searchFlags) << "LOAD_LIBRARY_SEARCH_SYSTEM32";
        const size_t firstWindow = IndexOf("window");
        ASSERT_LT(firstWindow, steps.size()) << "the main dialog was made";
        if (c.asked) {
            EXPECT_EQ(1, policyAsked);
            EXPECT_EQ(1, policyFlags) << "ProhibitDynamicCode";
            EXPECT_LT(IndexOf("SetProcessMitigationPolicy"), firstWindow);
        } else {
            EXPECT_EQ(0, policyAsked) << "the policy is asked for only by the setting";
        }
        EXPECT_EQ(0, shownWalk) << "no memory writable and executable once the main dialog shows";
        EXPECT_EQ(0, linksWalk) << "nor with the links dialog open";
    }
}
