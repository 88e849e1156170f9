#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/ControlWindow.h"
#include "framework/DialogObject.h"
#include "tests/support/hooks/WritableCode.h"

using namespace trellwick;

namespace {

const UINT probeTemplate = 200;  // a static (10) and a button (11)

class CPlainDialog : public CDialogObject {
public:
    CPlainDialog() : CDialogObject(probeTemplate) {}
    BOOL RouteMessage(HWND, UINT, WPARAM, LPARAM, LRESULT&, DWORD) override { return FALSE; }
};

class CPlainControl : public CControlWindow {
public:
    BOOL RouteMessage(HWND, UINT, WPARAM, LPARAM, LRESULT&, DWORD) override { return FALSE; }
};

const void* ProcedureOf(HWND window, bool dialog)
{
    return reinterpret_cast<const void*>(GetWindowLongPtrA(window, dialog ? DWLP_DLGPROC : GWLP_WNDPROC));
}

}  // namespace

// Under the watch of the whole test program: no call here may ask for
// writable executable memory either.
TEST(BindingMemory, EveryBoundProcedureLiesInAnExecuteReadPageAndNoRegionIsWritableAndExecutable)
{
    std::vector<std::unique_ptr<CPlainDialog>> dialogs;
    std::vector<std::unique_ptr<CPlainControl>> controls;
    for (int i = 0; i < 10; ++i) {
        dialogs.emplace_back(new CPlainDialog);
        ASSERT_TRUE(dialogs.back()->CreateModeless(NULL, 0));
        for (int id : {10, 11}) {
            controls.emplace_back(new CPlainControl);
            ASSERT_TRUE(controls.back()->AttachBySubclass(GetDlgItem(dialogs.back()->hwnd, id)));
        }
    }
    for (auto& dialog : dialogs)
        EXPECT_TRUE(InExecuteReadPage(ProcedureOf(dialog->hwnd, true))) << "a dialog's procedure";
    for (auto& control : controls)
        EXPECT_TRUE(InExecuteReadPage(ProcedureOf(control->hwnd, false))) << "a subclassed control's procedure";

    // 1,000 window objects made, bound and destroyed in turns, beside the others.
    HWND parent = dialogs.front()->hwnd;
    bool allInExecuteReadPages = true, allUnbound = true;
    for (int i = 0; i < 1000; ++i) {
        HWND button = CreateWindowExA(0, "Button", "", WS_CHILD, 0, 0, 10, 10, parent, NULL, NULL, NULL);
        ASSERT_TRUE(button);
        CPlainControl object;
        ASSERT_TRUE(object.AttachBySubclass(button)) << "object " << i;
        allInExecuteReadPages = InExecuteReadPage(ProcedureOf(button, false)) && allInExecuteReadPages;
        DestroyWindow(button);
        allUnbound = object.hwnd == NULL && allUnbound;
    }
    EXPECT_TRUE(allInExecuteReadPages);
    EXPECT_TRUE(allUnbound);

    std::string where;
    EXPECT_EQ(0, WritableCodeRegions(GetCurrentProcess(), &where)) << where;
    for (auto& dialog : dialogs)
        DestroyWindow(dialog->hwnd);
    EXPECT_EQ(0, CWritableCodeWatch::Refused());
}
