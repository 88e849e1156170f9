#pragma once
/// \file
/// Bitmap resources at a window's DPI.
#include <windows.h>

namespace trellwick {

/// A bitmap resource at the DPI given, as a DIB section whatever the screen's
/// colour depth: as it is at 96 DPI, otherwise scaled
/// once with HALFTONE filtering. A strip of images of cellWidth each is scaled
/// cell by cell, so that every image keeps its own edges and one width (0
/// takes the whole bitmap as one cell). Null when it cannot be loaded; the
/// caller owns it.
HBITMAP LoadBitmapForDpi(HINSTANCE instance, UINT id, UINT dpi, int cellWidth);

}  // namespace trellwick
