#pragma once
#include <windows.h>

#include "framework/WindowObject.h"

namespace trellwick {

// Asks for one WM_MOUSELEAVE when the pointer leaves the object's window.
BOOL TrackMouseLeave(const CWindowObject& object);

}  // namespace trellwick
