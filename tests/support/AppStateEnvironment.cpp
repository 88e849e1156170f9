#include <gtest/gtest.h>
#include <windows.h>

#include "app/AppState.h"

// Windows and dialogs of the framework need the process-wide state, as in the program.
namespace {

class CAppStateEnvironment : public ::testing::Environment {
public:
    void SetUp() override { ASSERT_EQ(S_OK, appState.Init(GetModuleHandleA(NULL))); }
    void TearDown() override { appState.Term(); }
};

::testing::Environment* const environment = ::testing::AddGlobalTestEnvironment(new CAppStateEnvironment);

}  // namespace
