// A host with names of its own that the kit has too, in the global
// namespace: a class CBitmapButton and an object appState. The kit's are in
// namespace trellwick, so the host builds and links with the kit unchanged.
#include <gtest/gtest.h>
#include <windows.h>

#include "app/AppState.h"
#include "controls/BitmapButton.h"

// The host's own: nothing like the kit's.
class CBitmapButton {
public:
    int presses = 0;
    void Press() { ++presses; }
};

struct HostState {
    int windows;
};
HostState appState = {3};

TEST(KitNamespace, AHostsOwnCBitmapButtonAndAppStateLiveBesideTheKits)
{
    CBitmapButton own;
    own.Press();
    EXPECT_EQ(1, own.presses);
    EXPECT_EQ(3, appState.windows);

    // The kit's, by their full names: a bitmap button bound to a real button.
    EXPECT_EQ(GetModuleHandleA(NULL), trellwick::appState.moduleInstance) << "the kit's own state";
    HWND button = CreateWindowExA(0, "Button", "", WS_POPUP | BS_PUSHBUTTON, 0, 0, 40, 40, NULL, NULL,
                                  GetModuleHandleA(NULL), NULL);
    ASSERT_TRUE(button);
    trellwick::CBitmapButton kitButton(trellwick::BBO_FIT_TO_IMAGE, ImageList_Create(16, 16, ILC_COLOR24, 4, 0));
    ASSERT_TRUE(kitButton.AttachBySubclass(button));
    EXPECT_EQ(BS_OWNERDRAW, GetWindowLongA(button, GWL_STYLE) & BS_TYPEMASK);
    RECT client;
    GetClientRect(button, &client);
    EXPECT_EQ(16, client.right) << "sized to one image of the kit's button";
    DestroyWindow(button);
    EXPECT_EQ(nullptr, kitButton.hwnd);
}
