#pragma once
/// \file
/// The screen-reader object of a control's client area, to use or derive from.
#include <windows.h>
#include <oleacc.h>

#include <stddef.h>

#include "AccessibleSlot.h"

namespace trellwick {

/// The accessible object of a control's client area: it wraps the platform's
/// standard object for the window and passes every call on to it, so that a
/// control answers only what it tells differently, through the Own hooks. The
/// owning control makes it at the first WM_GETOBJECT (from its MakeAccessible),
/// keeps one reference and retires it when its window goes: from then on every
/// call fails with RPC_E_DISCONNECTED, clients in other processes are cut off,
/// and the object goes with the last reference that a client still holds.
///
/// A control with its own answers derives from it, overrides the Own hooks it
/// answers and gives itself a factory that returns `Connected(new T(...))`.
/// The Active Accessibility and OLE Automation libraries are loaded at the
/// first object, so a program links neither oleacc nor oleaut32.
class CAccessibleProxy : public IAccessible, public IOleWindow {
public:
    /// An object of the window that answers as its standard object does, but
    /// with role and defaultAction (0 and null leave them to the standard
    /// object); null when the object or the standard object cannot be made.
    static CAccessibleProxy* Create(HWND window, long role, const char* defaultAction);
    /// Objects alive in the process, so that a test can see that none is left.
    static LONG LiveCount();

    /// The result of WM_GETOBJECT: a reference marshalled for the caller.
    LRESULT Answer(WPARAM wParam);
    /// Drops the standard object, every client's connection and the owner's reference.
    void Retire();

    /// \name IUnknown, IDispatch, IAccessible and IOleWindow
    ///@{

    /// The platform's interfaces: passed on to the standard object, with the
    /// Own hooks' answers for the object itself; every call fails with
    /// RPC_E_DISCONNECTED once retired.

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // No type information: an Invoke passed on to the standard object would
    // bypass the answers of this one.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* parameters,
                                     VARIANT* result, EXCEPINFO* exception, UINT* argumentError) override;

    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override;
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override;
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override;
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override;
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override;
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override;
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override;
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override;
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* helpFile, VARIANT child, long* topic) override;
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override;
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override;
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override;
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override;
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override;
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override;
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override;
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override;
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override;

    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override;
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL enter) override;
    ///@}

protected:
    /// What an Own hook returns to leave the question to the standard object.
    static const HRESULT ASK_STANDARD_OBJECT = static_cast<HRESULT>(0x80040201L);

    /// \name Own hooks
    ///@{

    /// A control's own answers about its client area itself (never a child),
    /// asked only while connected; each leaves the question to the standard
    /// object (ASK_STANDARD_OBJECT) unless overridden.
    virtual HRESULT OwnName(BSTR* name);
    virtual HRESULT OwnValue(BSTR* value);
    virtual HRESULT OwnState(VARIANT* state);
    virtual HRESULT OwnLocation(long* left, long* top, long* width, long* height);
    virtual HRESULT OwnDoDefaultAction();
    ///@}

    /// role and defaultAction (a string literal) are the control's answers for
    /// itself; 0 and null leave them to the standard object.
    CAccessibleProxy(HWND window, long role, const char* defaultAction);
    /// Releases the standard object; the last Release runs it.
    virtual ~CAccessibleProxy();

    /// Makes the standard object; false when the platform cannot.
    bool Connect();
    /// Every object's factory: object (from new, which may have failed)
    /// connected to its standard object, or null when either cannot be made.
    template <class T>
    static T* Connected(T* object)
    {
        if (object && !object->Connect()) {
            object->Release();
            object = 0;
        }
        return object;
    }
    /// Whether a question is one for the Own hooks: about the object itself,
    /// while connected (the owner and its window exist while it is).
    bool IsOwnQuestion(const VARIANT& child) const
    {
        return inner != 0 && child.vt == VT_I4 && child.lVal == CHILDID_SELF;
    }
    /// A role or state answer.
    static HRESULT AnswerNumber(VARIANT* answer, long value);
    /// The standard object's state bits of the object itself, without the
    /// bits given, which the control answers; 0 when it tells none.
    long StandardStateWithout(long ownBits);

    /// Through the framework's allocator; null when it fails, and then nothing is constructed.
    static void* operator new(size_t bytes) noexcept;
    /// Frees what operator new took.
    static void operator delete(void* block) noexcept;

    HWND window;         ///< the control's window
    IAccessible* inner;  ///< the standard object, until retired
    const long role;     ///< the role answered, or 0
    const char* const defaultAction;  ///< a string literal, or null

private:
    CAccessibleProxy(const CAccessibleProxy&);
    CAccessibleProxy& operator=(const CAccessibleProxy&);

    LONG references;
};

/// A BSTR of ANSI text of the given length (-1: up to the NUL), for a name or
/// value answer. With dropMnemonics, the ampersands that mark mnemonics are
/// left out as drawing leaves them out ("&&" gives one). E_OUTOFMEMORY when it
/// cannot be made.
HRESULT AnsiToBstr(const char* text, int length, bool dropMnemonics, BSTR* result);
/// The same for UTF-16 text, as a window holds it, taken as it is.
HRESULT WideToBstr(const wchar_t* text, int length, bool dropMnemonics, BSTR* result);

}  // namespace trellwick
