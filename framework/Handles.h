#pragma once
/// \file
/// Owners of the handles the kit makes, and scopes for the ones it borrows.
#include <windows.h>
#include <commctrl.h>

namespace trellwick {

/// \cond
// How each kind of owned handle is given back.
namespace HandleRelease {
struct Font {
    static void Release(HFONT font) { DeleteObject(font); }
};
struct Bitmap {
    static void Release(HBITMAP bitmap) { DeleteObject(bitmap); }
};
struct Brush {
    static void Release(HBRUSH brush) { DeleteObject(brush); }
};
struct Pen {
    static void Release(HPEN pen) { DeleteObject(pen); }
};
struct Region {
    static void Release(HRGN region) { DeleteObject(region); }
};
struct Icon {
    static void Release(HICON icon) { DestroyIcon(icon); }
};
struct ImageList {
    static void Release(HIMAGELIST list) { ImageList_Destroy(list); }
};
struct RegistryKey {
    static void Release(HKEY key) { RegCloseKey(key); }
};
struct MemoryDc {
    static void Release(HDC dc) { DeleteDC(dc); }
};
}  // namespace HandleRelease
/// \endcond

/// The one owner of a handle: gives it back when it goes or when a new one
/// replaces it, and moves but never copies. Null means none.
template <class T, class TRelease>
class CUnique {
public:
    /// Holds nothing.
    CUnique() : handle(NULL) {}
    /// Takes handle, which may be null.
    explicit CUnique(T handle) : handle(handle) {}
    /// Takes other's handle; other is then empty.
    CUnique(CUnique&& other) : handle(other.Detach()) {}
    /// Gives back the handle held and takes other's.
    CUnique& operator=(CUnique&& other)
    {
        Reset(other.Detach());
        return *this;
    }
    /// Releases the handle held.
    ~CUnique() { Reset(NULL); }

    /// The handle, still owned here.
    T Get() const { return handle; }
    /// Whether a handle is held.
    explicit operator bool() const { return handle != NULL; }

    /// Gives back the handle held and takes another (or none).
    void Reset(T replacement)
    {
        T old = handle;
        handle = replacement;
        if (old && old != replacement)
            TRelease::Release(old);
    }
    /// Hands the handle over to the caller, who owns it from then on.
    T Detach()
    {
        T kept = handle;
        handle = NULL;
        return kept;
    }
    /// For a call that returns a new handle through a pointer: gives back the
    /// handle held first.
    T* Receive()
    {
        Reset(NULL);
        return &handle;
    }

private:
    CUnique(const CUnique&);
    CUnique& operator=(const CUnique&);

    T handle;
};

typedef CUnique<HFONT, HandleRelease::Font> CUniqueFont;                 ///< a font, deleted by DeleteObject
typedef CUnique<HBITMAP, HandleRelease::Bitmap> CUniqueBitmap;           ///< a bitmap, deleted by DeleteObject
typedef CUnique<HBRUSH, HandleRelease::Brush> CUniqueBrush;              ///< a brush, deleted by DeleteObject
typedef CUnique<HPEN, HandleRelease::Pen> CUniquePen;                    ///< a pen, deleted by DeleteObject
typedef CUnique<HRGN, HandleRelease::Region> CUniqueRegion;              ///< a region, deleted by DeleteObject
typedef CUnique<HICON, HandleRelease::Icon> CUniqueIcon;                 ///< an icon that was made, not shared: DestroyIcon
typedef CUnique<HIMAGELIST, HandleRelease::ImageList> CUniqueImageList;  ///< an image list and its bitmaps: ImageList_Destroy
typedef CUnique<HKEY, HandleRelease::RegistryKey> CUniqueRegKey;         ///< an open registry key: RegCloseKey
typedef CUnique<HDC, HandleRelease::MemoryDc> CUniqueMemoryDC;           ///< a memory DC that was created: DeleteDC

/// A window's DC (or the screen's, for a null window) from GetDC, given back
/// with ReleaseDC when the scope ends.
class CWindowDC {
public:
    /// Borrows the DC of window.
    explicit CWindowDC(HWND window) : window(window), dc(GetDC(window)) {}
    /// Gives the DC back.
    ~CWindowDC()
    {
        if (dc)
            ReleaseDC(window, dc);
    }

    /// Null when the platform gave none.
    HDC Get() const { return dc; }

private:
    CWindowDC(const CWindowDC&);
    CWindowDC& operator=(const CWindowDC&);

    HWND window;
    HDC dc;
};

/// An object selected into a DC for the scope: the one selected before the
/// first goes back when it ends. Select swaps in another without a restore in
/// between.
class CSelectObject {
public:
    /// Selects object; a null object selects nothing.
    CSelectObject(HDC dc, HGDIOBJ object) : dc(dc), previous(NULL) { Select(object); }
    /// Puts back the object selected before.
    ~CSelectObject()
    {
        if (previous)
            SelectObject(dc, previous);
    }

    /// Whether an object was selected: false for a null one, or one the DC refused.
    bool Selected() const { return previous != NULL; }

    /// Selects object in place of the one the scope selected last.
    void Select(HGDIOBJ object)
    {
        if (!object)
            return;
        HGDIOBJ replaced = SelectObject(dc, object);
        if (!previous)
            previous = replaced;
    }

private:
    CSelectObject(const CSelectObject&);
    CSelectObject& operator=(const CSelectObject&);

    HDC dc;
    HGDIOBJ previous;
};

}  // namespace trellwick
