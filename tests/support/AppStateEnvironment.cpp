#include <gtest/gtest.h>
#include <windows.h>

#include "app/AppState.h"
#include "tests/support/WritableCode.h"

using namespace trellwick;

// Windows and dialogs of the framework need the process-wide state, as in the
// program; and no memory the run makes may be writable and executable at once.
namespace {

class CAppStateEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        watch = new CWritableCodeWatch;
        EXPECT_TRUE(watch->IsWatching());
        ASSERT_EQ(S_OK, appState.Init(GetModuleHandleA(NULL)));
    }
    void TearDown() override
    {
        appState.Term();
        delete watch;
    }

private:
    CWritableCodeWatch* watch = nullptr;
};

::testing::Environment* const environment = ::testing::AddGlobalTestEnvironment(new CAppStateEnvironment);

}  // namespace
