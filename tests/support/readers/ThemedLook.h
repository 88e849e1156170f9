#pragma once
#include <windows.h>
#include <uxtheme.h>
#include <vssym32.h>

#include "tests/support/readers/Pixels.h"

// Whether the test runs on a desktop with the visual style on (the themed
// desktops of scripts/desktops.sh, or Wine's own prefix).
bool OnThemedDesktop();

// The area inside the theme's push-button edge of a button with this client
// area, as the theme of this desktop gives it; the client area itself on a
// classic desktop.
RECT ButtonFace(const RECT& client);

// Whether the theme drew the push-button state (PBS_) along the middle of the
// left and top edges of a button's pixels: its own drawing of the state at
// that size matches them there.
bool ThemeDrewState(const CPixels& button, int state);
// The same along the top edge alone: for a mirrored window under Wine, which
// draws into its DC a pixel to the left, over the left edge's inner line.
bool ThemeDrewStateAtTop(const CPixels& button, int state);
