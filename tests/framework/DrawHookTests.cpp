#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "framework/CustomDrawHook.h"
#include "framework/OwnerDrawHook.h"
#include "harness/ImportHook.h"
#include "harness/ResourceCounter.h"

using namespace trellwick;

namespace {

// A host of both hooks that records which of its handlers ran.
class CDrawHost : public CCustomDrawHook<CDrawHost>, public COwnerDrawHook<CDrawHost> {
public:
    DWORD HandlePrePaint(int controlId, NMCUSTOMDRAW*)
    {
        calls += "pre" + std::to_string(controlId) + " ";
        if (decline)
            handled = FALSE;
        return CDRF_NOTIFYITEMDRAW;
    }
    DWORD HandleItemPrePaint(int controlId, NMCUSTOMDRAW*)
    {
        calls += "item" + std::to_string(controlId) + " ";
        if (decline)
            handled = FALSE;
        return CDRF_NEWFONT;
    }
    void HandleDrawItem(DRAWITEMSTRUCT*)
    {
        calls += "draw ";
        if (decline)
            handled = FALSE;
    }

    BOOL RouteCustomDraw(UINT msg, LPARAM lParam, LRESULT& result, DWORD mapId)
    {
        return CCustomDrawHook<CDrawHost>::RouteMessage(hwnd, msg, 7, lParam, result, mapId);
    }
    BOOL RouteOwnerDraw(UINT msg, LPARAM lParam, LRESULT& result, DWORD mapId)
    {
        return COwnerDrawHook<CDrawHost>::RouteMessage(hwnd, msg, 7, lParam, result, mapId);
    }

    HWND hwnd = NULL;
    BOOL handled = TRUE;
    bool decline = false;
    std::string calls;
};

struct StageCase {
    DWORD stage;
    bool handled;
    LRESULT answer;
    const char* calls;
};

const StageCase stageCases[] = {
    {CDDS_PREPAINT, true, CDRF_NOTIFYITEMDRAW, "pre7 "},
    {CDDS_POSTPAINT, true, 0, ""},
    {CDDS_PREERASE, true, 0, ""},
    {CDDS_POSTERASE, true, 0, ""},
    {CDDS_ITEMPREPAINT, true, CDRF_NEWFONT, "item7 "},
    {CDDS_ITEMPOSTPAINT, true, 0, ""},
    {CDDS_ITEMPREERASE, true, 0, ""},
    {CDDS_ITEMPOSTERASE, true, 0, ""},
    {CDDS_ITEMPREPAINT | CDDS_SUBITEM, true, 0, ""},
    {CDDS_ITEMPOSTPAINT | CDDS_SUBITEM, false, 0, ""},
    {CDDS_PREPAINT | CDDS_SUBITEM, false, 0, ""},
    {0, false, 0, ""},
};

NMCUSTOMDRAW CustomDrawRecord(DWORD stage, UINT code = NM_CUSTOMDRAW)
{
    NMCUSTOMDRAW record = {};
    record.hdr.code = code;
    record.hdr.idFrom = 7;
    record.dwDrawStage = stage;
    return record;
}

}  // namespace

TEST(CustomDrawHook, AnswersEachStageAsItsTableSaysUnderBothMapIds)
{
    const UINT messages[] = {WM_NOTIFY, WM_NOTIFY + 0x2000};
    for (DWORD mapId = 0; mapId < 2; ++mapId) {
        for (const StageCase& row : stageCases) {
            SCOPED_TRACE(::testing::Message() << "map id " << mapId << ", stage 0x" << std::hex << row.stage);
            CDrawHost host;
            host.handled = FALSE;  // as an earlier message of the host may leave it
            NMCUSTOMDRAW record = CustomDrawRecord(row.stage);
            LRESULT result = 99;
            EXPECT_EQ(row.handled, host.RouteCustomDraw(messages[mapId], reinterpret_cast<LPARAM>(&record), result, mapId) != FALSE);
            if (row.handled) {
                EXPECT_EQ(row.answer, result);
            }
            EXPECT_EQ(row.calls, host.calls);
        }
    }
}

TEST(CustomDrawHook, TakesOnlyCustomDrawUnderTheNumberOfItsMapId)
{
    struct {
        UINT msg;
        UINT code;
        DWORD mapId;
    } const refused[] = {
        {WM_NOTIFY, NM_CUSTOMDRAW, 1},
        {WM_NOTIFY + 0x2000, NM_CUSTOMDRAW, 0},
        {WM_NOTIFY, NM_CUSTOMDRAW, 2},
        {WM_NOTIFY, NM_CLICK, 0},
        {WM_NOTIFY + 0x2000, NM_CLICK, 1},
        {WM_COMMAND, NM_CUSTOMDRAW, 0},
    };
    for (const auto& row : refused) {
        CDrawHost host;
        NMCUSTOMDRAW record = CustomDrawRecord(CDDS_PREPAINT, row.code);
        LRESULT result = 0;
        EXPECT_FALSE(host.RouteCustomDraw(row.msg, reinterpret_cast<LPARAM>(&record), result, row.mapId))
            << "message 0x" << std::hex << row.msg << " code " << std::dec << static_cast<int>(row.code) << " map id " << row.mapId;
        EXPECT_EQ("", host.calls);
    }
}

TEST(CustomDrawHook, HandlerThatDeclinesLeavesTheNotificationUnhandled)
{
    for (DWORD stage : {static_cast<DWORD>(CDDS_PREPAINT), static_cast<DWORD>(CDDS_ITEMPREPAINT)}) {
        CDrawHost host;
        host.decline = true;
        NMCUSTOMDRAW record = CustomDrawRecord(stage);
        LRESULT result = 0;
        EXPECT_FALSE(host.RouteCustomDraw(WM_NOTIFY, reinterpret_cast<LPARAM>(&record), result, 0));
        EXPECT_NE("", host.calls);
    }
}

namespace {

struct OwnerDrawCase {
    UINT msg;
    LRESULT result;
    const char* calls;
};

const OwnerDrawCase ownerDrawCases[] = {
    {WM_DRAWITEM, TRUE, "draw "},
    {WM_MEASUREITEM, TRUE, ""},
    {WM_COMPAREITEM, 0, ""},
    {WM_DELETEITEM, TRUE, ""},
};

// Large enough for any of the four records.
union OwnerDrawRecord {
    DRAWITEMSTRUCT draw;
    MEASUREITEMSTRUCT measure;
    COMPAREITEMSTRUCT compare;
    DELETEITEMSTRUCT deleted;
};

}  // namespace

TEST(OwnerDrawHook, AnswersEachMessageUnderItsOwnNumberOfBothMapIds)
{
    for (DWORD mapId = 0; mapId < 2; ++mapId) {
        for (const OwnerDrawCase& row : ownerDrawCases) {
            const UINT own = row.msg + (mapId ? 0x2000 : 0), other = row.msg + (mapId ? 0 : 0x2000);
            SCOPED_TRACE(::testing::Message() << "map id " << mapId << ", message 0x" << std::hex << own);
            CDrawHost host;
            host.handled = FALSE;  // as an earlier message of the host may leave it
            OwnerDrawRecord record = {};
            record.measure.CtlType = ODT_MENU;
            LRESULT result = 99;
            EXPECT_TRUE(host.RouteOwnerDraw(own, reinterpret_cast<LPARAM>(&record), result, mapId));
            EXPECT_EQ(row.result, result);
            EXPECT_EQ(row.calls, host.calls);
            EXPECT_FALSE(host.RouteOwnerDraw(other, reinterpret_cast<LPARAM>(&record), result, mapId));
            EXPECT_FALSE(host.RouteOwnerDraw(own, reinterpret_cast<LPARAM>(&record), result, 2));
        }
    }
}

TEST(OwnerDrawHook, DrawHandlerThatDeclinesLetsTheMessageGoOn)
{
    CDrawHost host;
    host.decline = true;
    DRAWITEMSTRUCT record = {};
    LRESULT result = 0;
    EXPECT_FALSE(host.RouteOwnerDraw(WM_DRAWITEM + 0x2000, reinterpret_cast<LPARAM>(&record), result, 1));
    EXPECT_EQ("draw ", host.calls);
}

TEST(OwnerDrawHook, MeasuresAMenuItemAsTheMenuBarAndAControlByItsDcFont)
{
    CDrawHost host;
    MEASUREITEMSTRUCT menu = {};
    menu.CtlType = ODT_MENU;
    LRESULT result = 0;
    ASSERT_TRUE(host.RouteOwnerDraw(WM_MEASUREITEM, reinterpret_cast<LPARAM>(&menu), result, 0));
    EXPECT_EQ(static_cast<UINT>(GetSystemMetrics(SM_CYMENU)), menu.itemHeight);

    // A host without a child of that id measures with the screen's DC.
    HDC screen = GetDC(NULL);
    TEXTMETRICA metrics = {};
    GetTextMetricsA(screen, &metrics);
    ReleaseDC(NULL, screen);
    MEASUREITEMSTRUCT button = {};
    button.CtlType = ODT_BUTTON;
    button.CtlID = 1001;
    ASSERT_TRUE(host.RouteOwnerDraw(WM_MEASUREITEM + 0x2000, reinterpret_cast<LPARAM>(&button), result, 1));
    EXPECT_EQ(static_cast<UINT>(metrics.tmHeight), button.itemHeight);
}

namespace {

HDC WINAPI NoDc(HWND)
{
    return NULL;
}

// GetDC refused from before the test body runs (an import read early in the
// body would miss a hook made in it).
class OwnerDrawHookWithoutADc : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(noDc.IsHooked()); }
    CImportHook<decltype(&GetDC)> noDc{"user32.dll", "GetDC", NoDc};
};

}  // namespace

// Without a DC to measure with, the height the platform proposed stands.
TEST_F(OwnerDrawHookWithoutADc, MeasuringLeavesTheProposedHeight)
{
    CDrawHost host;
    MEASUREITEMSTRUCT item = {};
    item.CtlType = ODT_BUTTON;
    item.CtlID = 1001;
    item.itemHeight = 17;
    LRESULT result = 0;
    ASSERT_TRUE(host.RouteOwnerDraw(WM_MEASUREITEM + 0x2000, reinterpret_cast<LPARAM>(&item), result, 1));
    EXPECT_EQ(17u, item.itemHeight);
}

TEST(OwnerDrawHook, MeasuringGivesBackTheDcItBorrowsWithOrWithoutTheControl)
{
    ASSERT_TRUE(InstallResourceCounter());
    HWND window = CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 100, 100, NULL, NULL, NULL, NULL);
    ASSERT_TRUE(window);
    HWND control = CreateWindowExA(0, "Static", "", WS_CHILD, 0, 0, 50, 20, window,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(1001)), NULL, NULL);
    ASSERT_TRUE(control);
    HDC dc = GetDC(control);
    TEXTMETRICA metrics = {};
    GetTextMetricsA(dc, &metrics);
    ReleaseDC(control, dc);

    const long before = LiveResources().screenDCs;
    for (HWND hostWindow : {window, static_cast<HWND>(NULL)}) {
        CDrawHost host;
        host.hwnd = hostWindow;
        MEASUREITEMSTRUCT item = {};
        item.CtlType = ODT_LISTBOX;
        item.CtlID = 1001;
        LRESULT result = 0;
        ASSERT_TRUE(host.RouteOwnerDraw(WM_MEASUREITEM, reinterpret_cast<LPARAM>(&item), result, 0));
        EXPECT_EQ(static_cast<UINT>(metrics.tmHeight), item.itemHeight);
        EXPECT_EQ(before, LiveResources().screenDCs) << (hostWindow ? "the control's DC" : "the screen's DC");
    }
    DestroyWindow(window);
}
