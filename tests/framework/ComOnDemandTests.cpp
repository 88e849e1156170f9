#include <gtest/gtest.h>
#include <windows.h>
#include <objbase.h>

#include "framework/SystemLibrary.h"
#include "harness/ImportHook.h"

using namespace trellwick;

namespace {

// The mode the kit asks of COM, through its import of CoInitializeEx.
DWORD askedMode;
int modeAsks;
HRESULT(WINAPI* realCoInitializeEx)(LPVOID, DWORD);

HRESULT WINAPI RecordCoInitializeEx(LPVOID reserved, DWORD mode)
{
    askedMode = mode;
    ++modeAsks;
    return realCoInitializeEx(reserved, mode);
}

// What CoInitialize says on a thread: S_OK when the thread had no COM yet.
struct ComRun {
    bool ready;
    HRESULT whileAsked;      // CoInitialize after InitializeComOnDemand
    HRESULT afterUninitialize;  // CoInitialize after UninitializeComOnDemand
};

DWORD WINAPI AskForComOnThisThread(void* parameter)
{
    ComRun& run = *static_cast<ComRun*>(parameter);
    run.ready = InitializeComOnDemand() && InitializeComOnDemand();  // asked twice, initialised once
    run.whileAsked = CoInitialize(NULL);
    CoUninitialize();
    UninitializeComOnDemand();
    run.afterUninitialize = CoInitialize(NULL);
    CoUninitialize();
    return 0;
}

}  // namespace

// Apartment-threaded without OLE 1.0's DDE, as ShellExecute's documentation
// asks of the threads that call it.
TEST(ComOnDemand, InitialisesTheThreadAtTheFirstAskAndUninitialisesItOnceAtTheEnd)
{
    CImportHook<decltype(&CoInitializeEx)> mode("ole32.dll", "CoInitializeEx", RecordCoInitializeEx);
    ASSERT_TRUE(mode.IsHooked()) << "the kit does not start COM with CoInitializeEx";
    realCoInitializeEx = mode.original;
    modeAsks = 0;
    ComRun run = {false, E_FAIL, E_FAIL};
    HANDLE thread = CreateThread(NULL, 0, AskForComOnThisThread, &run, 0, NULL);
    ASSERT_TRUE(thread);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    EXPECT_TRUE(run.ready);
    EXPECT_EQ(S_FALSE, run.whileAsked) << "COM was not ready on the thread";
    EXPECT_EQ(S_OK, run.afterUninitialize) << "COM was left initialised, or initialised twice";
    EXPECT_EQ(1, modeAsks);
    EXPECT_EQ(static_cast<DWORD>(COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE), askedMode);
}
