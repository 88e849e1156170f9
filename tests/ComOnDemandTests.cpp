#include <gtest/gtest.h>
#include <windows.h>
#include <objbase.h>

#include "framework/SystemLibrary.h"

namespace {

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

TEST(ComOnDemand, InitialisesTheThreadAtTheFirstAskAndUninitialisesItOnceAtTheEnd)
{
    ComRun run = {false, E_FAIL, E_FAIL};
    HANDLE thread = CreateThread(NULL, 0, AskForComOnThisThread, &run, 0, NULL);
    ASSERT_TRUE(thread);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    EXPECT_TRUE(run.ready);
    EXPECT_EQ(S_FALSE, run.whileAsked) << "COM was not ready on the thread";
    EXPECT_EQ(S_OK, run.afterUninitialize) << "COM was left initialised, or initialised twice";
}
