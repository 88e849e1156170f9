#pragma once
#include <gtest/gtest.h>
#include <windows.h>

#include "app/AppState.h"
#include "app/MessagePump.h"
#include "dialogs/DemoDialog.h"

// The main dialog in this process, registered with a pump as the program does.
class CMainDialogFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(trellwick::appState.AddPump(&pump));
        ASSERT_TRUE(dialog.CreateModeless(NULL, 0));
    }
    void TearDown() override
    {
        if (dialog.hwnd)
            DestroyWindow(dialog.hwnd);
        trellwick::appState.RemovePump();
        MSG msg;
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
        }
    }

    trellwick::CMessagePump pump;
    CDemoDialog dialog;
};
