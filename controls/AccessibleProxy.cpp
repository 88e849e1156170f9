/*
 * Answers accessibility clients for a control's window with a COM object that wraps the system's
 * standard accessible object and replaces some of its answers. Connect loads the system calls and
 * obtains the standard object as inner, which has to succeed before Answer hands the proxy to a
 * client. Questions about the control itself go to the proxy's own role, default action or Own
 * methods first where there is one; ASK_STANDARD_OBJECT and the remaining questions lead on to
 * inner. Retire lets go of inner, and from then on a forwarded call returns RPC_E_DISCONNECTED to
 * clients that still hold the proxy.
 */
#include "controls/AccessibleProxy.h"

#include "controls/AccessibilityCalls.h"

#include "framework/Memory.h"
#include "framework/SystemLibrary.h"

namespace trellwick {

// Interface ids come from __uuidof: a 64-bit import library of the platform
// gives IID_IAccessible as the address of code, not of the id.

namespace {

// Proxies constructed and not yet destroyed; a retired one still counts while a client holds a
// reference to it.
LONG liveObjects = 0;

}  // namespace

CAccessibleProxy* CAccessibleProxy::Create(HWND window, long role, const char* defaultAction)
{
    return Connected(new CAccessibleProxy(window, role, defaultAction));
}

LONG CAccessibleProxy::LiveCount()
{
    return liveObjects;
}

// The count starts at one for the creator; Retire gives that reference back.
CAccessibleProxy::CAccessibleProxy(HWND window, long role, const char* defaultAction)
    : window(window), inner(0), role(role), defaultAction(defaultAction), references(1)
{
    InterlockedIncrement(&liveObjects);
}

CAccessibleProxy::~CAccessibleProxy()
{
    if (inner)
        inner->Release();
    InterlockedDecrement(&liveObjects);
}

// Being noexcept, it may return null: the new expression in Create then skips the constructor and
// passes null on to Connected.
void* CAccessibleProxy::operator new(size_t bytes) noexcept
{
    return MemRealloc(NULL, bytes);
}

void CAccessibleProxy::operator delete(void* block) noexcept
{
    MemFree(block);
}

bool CAccessibleProxy::Connect()
{
    // The object is handed out through COM.
    if (!InitializeComOnDemand())
        return false;
    const AccessibilityCalls* calls = LoadAccessibilityCalls();
    void* standard = NULL;
    if (!calls || FAILED(calls->createStdAccessibleObject(window, OBJID_CLIENT, __uuidof(IAccessible), &standard)) ||
        !standard)
        return false;
    // The reference that came with the standard object now belongs to inner, and is released by
    // Retire or, without it, by the destructor.
    inner = static_cast<IAccessible*>(standard);
    return true;
}

LRESULT CAccessibleProxy::Answer(WPARAM wParam)
{
    // Only a connected object answers, and connecting loaded the calls.
    return LoadAccessibilityCalls()->lresultFromObject(__uuidof(IAccessible), wParam, static_cast<IAccessible*>(this));
}

// Call it once, as it drops the creator's reference. Releasing inner first makes later forwarded
// calls fail cleanly instead of reaching a standard object whose window may be gone. References
// held within the process are not cut by CoDisconnectObject, so the proxy can outlive this call.
void CAccessibleProxy::Retire()
{
    if (inner) {
        inner->Release();
        inner = 0;
    }
    // Stubs of other processes hold references of their own; this drops them.
    CoDisconnectObject(static_cast<IAccessible*>(this), 0);
    // This may delete the object, so nothing may touch a member after it.
    Release();
}

// ASK_STANDARD_OBJECT sends get_accName on to inner. Any other result, a failure included, goes to
// the client as it is. The other Own methods work the same way for their questions.
HRESULT CAccessibleProxy::OwnName(BSTR*)
{
    return ASK_STANDARD_OBJECT;
}

HRESULT CAccessibleProxy::OwnValue(BSTR*)
{
    return ASK_STANDARD_OBJECT;
}

HRESULT CAccessibleProxy::OwnState(VARIANT*)
{
    return ASK_STANDARD_OBJECT;
}

HRESULT CAccessibleProxy::OwnLocation(long*, long*, long*, long*)
{
    return ASK_STANDARD_OBJECT;
}

HRESULT CAccessibleProxy::OwnDoDefaultAction()
{
    return ASK_STANDARD_OBJECT;
}

HRESULT CAccessibleProxy::AnswerNumber(VARIANT* answer, long value)
{
    if (!answer)
        return E_INVALIDARG;
    answer->vt = VT_I4;
    answer->lVal = value;
    return S_OK;
}

// Needs a connected object, as inner and the calls are used unchecked. Standard bits 0x100004
// without own bits 0x4 give 0x100000; a failed call or an answer that is no VT_I4 gives 0.
long CAccessibleProxy::StandardStateWithout(long ownBits)
{
    const AccessibilityCalls* calls = LoadAccessibilityCalls();
    VARIANT standard;
    // Has to come before the question: variantClear below runs even when get_accState failed and
    // wrote nothing.
    calls->variantInit(&standard);
    VARIANT self;
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    long bits = 0;
    if (SUCCEEDED(inner->get_accState(self, &standard)) && standard.vt == VT_I4)
        bits = standard.lVal & ~ownBits;
    calls->variantClear(&standard);
    return bits;
}

HRESULT STDMETHODCALLTYPE CAccessibleProxy::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    // IUnknown is always answered with the IAccessible pointer, because COM compares IUnknown
    // pointers to tell whether two interfaces belong to one object. IOleWindow is a second base
    // with a pointer of its own.
    if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) || iid == __uuidof(IAccessible)) {
        *object = static_cast<IAccessible*>(this);
    } else if (iid == __uuidof(IOleWindow)) {
        *object = static_cast<IOleWindow*>(this);
    } else {
        *object = NULL;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

ULONG STDMETHODCALLTYPE CAccessibleProxy::AddRef()
{
    return static_cast<ULONG>(InterlockedIncrement(&references));
}

ULONG STDMETHODCALLTYPE CAccessibleProxy::Release()
{
    // Kept in a local because the member is gone after the delete.
    const LONG left = InterlockedDecrement(&references);
    if (left == 0)
        delete this;
    return static_cast<ULONG>(left);
}

HRESULT STDMETHODCALLTYPE CAccessibleProxy::GetTypeInfoCount(UINT* count)
{
    if (!count)
        return E_INVALIDARG;
    *count = 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CAccessibleProxy::GetTypeInfo(UINT, LCID, ITypeInfo** info)
{
    if (info)
        *info = NULL;
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CAccessibleProxy::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*)
{
    return E_NOTIMPL;
}

// Calls by name or dispatch id are not offered, although QueryInterface hands out IDispatch as the
// base of IAccessible; clients have to call the IAccessible methods directly.
HRESULT STDMETHODCALLTYPE CAccessibleProxy::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                                   UINT*)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CAccessibleProxy::get_accParent(IDispatch** parent)
{
    return inner ? inner->get_accParent(parent) : RPC_E_DISCONNECTED;
}

HRESULT STDMETHODCALLTYPE CAccessibleProxy::get_accChildCount(long* count)
{
    return inner ? inner->get_accChildCount(count) : RPC_E_DISCONNECTED;
}

HRESULT STDMETHODCALLTYPE CAccessibleProxy::get_accChild(VARIANT child, IDispatch** object)
{
    return inner ? inner->get_accChild(child, object) : RPC_E_DISCONNECTED;
}

HRESULT STDMETHODCALLTYPE CAccessibleProxy::get_accName(VARIANT child, BSTR* name)
{
    const HRESULT own = IsOwnQuestion(child) ? OwnName(name) : ASK_STANDARD_OBJECT;
    if (own != ASK_STANDARD_OBJECT)
        return own;
    return inner ? inner->get_accName(child, name) : RPC_E_DISCONNECTED;
}

HRESULT STDMETHODCALLTYPE CAccessibleProxy::get_accValue(VARIANT child, BSTR* value)
{
    const HRESULT own = IsOwnQuestion(child) ? OwnValue(value) : ASK_STANDARD_OBJECT;
    if (own != ASK_STANDARD_OBJECT)
        return own;
    return inner ? inner->get_accValue(child, value) : RPC_E_DISCONNECTED;
}

HRESULT STDMETHODCALLTYPE CAccessibleProxy::get_accDescription(VARIANT child, BSTR* description)
{
    return inner ? inner->get_accDescription(child, description) : RPC_E_DISCONNECTED;
}

HRESULT STDMETHODCALLTYPE CAccessibleProxy::get_accRole(VARIANT child, VARIANT* role)
{
    // A role of 0 means that the control has none of its own. The parameter hides the member of
    // the same name, hence this->role.
    if (IsOwnQuestion(child) && this->role)
        return AnswerNumber(role, this->role);
    return inner ? inner->get_accRole(child, role) : RPC_E_DISCONNECTED;
}

HRESULT STDMETHODCALLTYPE CAccessibleProxy::get_accState(VARIANT child, VARIANT* state)
{
    const HRESULT own = IsOwnQuestion(child) ? OwnState(state) : ASK_STANDARD_OBJECT;
    if (own != ASK_STANDARD_OBJECT)
        return own;
    return inner ? inner->get_accState(child, state) : RPC_E_DISCONNECTED;
}

HRESULT STDMETHODCALLTYPE CAccessibleProxy::get_accHelp(VARIANT child, BSTR* help)
{
    return inner ? inner->get_accHelp(child, help) : RPC_E_DISCONNECTED;
}

HRESULT STDMETHODCALLTYPE CAccessibleProxy::get_accHelpTopic(BSTR* helpFile, VARIANT child, long* topic)
{
    return inner ? inner->get_accHelpTopic(helpFile, child, topic) : RPC_E_DISCONNECTED;
}

HRESULT STDMETHODCALLTYPE CAccessibleProxy::get_accKeyboardShortcut(VARIANT child, BSTR* shortcut)
{
    return inner ? inner->get_accKeyboardShortcut(child, shortcut) : RPC_E_DISCONNECTED;
}

HRESULT STDMETHODCALLTYPE CAccessibleProxy::get_accFocus(VARIANT* focus)
{
    return inner ? inner->get_accFocus(focus) : RPC_E_DISCONNECTED;
}

HRESULT STDMETHODCALLTYPE CAccessibleProxy::get_accSelection(VARIANT* selection)
{
    return inner ? inner->get_accSelection(selection) : RPC_E_DISCONNECTED;
}

HRESULT STDMETHODCALLTYPE CAccessibleProxy::get_accDefaultAction(VARIANT child, BSTR* action)
{
    // Each call makes a new string that the client frees; ampersands in the action stay.
    if (IsOwnQuestion(child) && defaultAction)
        return AnsiToBstr(defaultAction, -1, false, action);
    return inner ? inner->get_accDefaultAction(child, action) : RPC_E_DISCONNECTED;
}

HRESULT STDMETHODCALLTYPE CAccessibleProxy::accSelect(long flags, VARIANT child)
{
    return inner ? inner->accSelect(flags, child) : RPC_E_DISCONNECTED;
}

HRESULT STDMETHODCALLTYPE CAccessibleProxy::accLocation(long* left, long* top, long* width, long* height,
                                                        VARIANT child)
{
    const HRESULT own = IsOwnQuestion(child) ? OwnLocation(left, top, width, height) : ASK_STANDARD_OBJECT;
    if (own != ASK_STANDARD_OBJECT)
        return own;
    return inner ? inner->accLocation(left, top, width, height, child) : RPC_E_DISCONNECTED;
}

HRESULT STDMETHODCALLTYPE CAccessibleProxy::accNavigate(long direction, VARIANT start, VARIANT* end)
{
    return inner ? inner->accNavigate(direction, start, end) : RPC_E_DISCONNECTED;
}

HRESULT STDMETHODCALLTYPE CAccessibleProxy::accHitTest(long x, long y, VARIANT* child)
{
    return inner ? inner->accHitTest(x, y, child) : RPC_E_DISCONNECTED;
}

HRESULT STDMETHODCALLTYPE CAccessibleProxy::accDoDefaultAction(VARIANT child)
{
    const HRESULT own = IsOwnQuestion(child) ? OwnDoDefaultAction() : ASK_STANDARD_OBJECT;
    if (own != ASK_STANDARD_OBJECT)
        return own;
    return inner ? inner->accDoDefaultAction(child) : RPC_E_DISCONNECTED;
}

HRESULT STDMETHODCALLTYPE CAccessibleProxy::put_accName(VARIANT child, BSTR name)
{
    return inner ? inner->put_accName(child, name) : RPC_E_DISCONNECTED;
}

HRESULT STDMETHODCALLTYPE CAccessibleProxy::put_accValue(VARIANT child, BSTR value)
{
    return inner ? inner->put_accValue(child, value) : RPC_E_DISCONNECTED;
}

// The stored handle is withheld once inner is gone, as the window may no longer exist.
HRESULT STDMETHODCALLTYPE CAccessibleProxy::GetWindow(HWND* result)
{
    if (!result)
        return E_INVALIDARG;
    *result = inner ? window : NULL;
    return inner ? S_OK : RPC_E_DISCONNECTED;
}

HRESULT STDMETHODCALLTYPE CAccessibleProxy::ContextSensitiveHelp(BOOL)
{
    return E_NOTIMPL;
}

// A negative length means that text ends with a null. Empty text gives an empty string, not null;
// on failure a non-null result is set to NULL. The caller frees the string.
HRESULT AnsiToBstr(const char* text, int length, bool dropMnemonics, BSTR* result)
{
    if (!result)
        return E_INVALIDARG;
    *result = NULL;
    const AccessibilityCalls* calls = LoadAccessibilityCalls();
    if (!calls)
        return E_FAIL;
    if (length < 0)
        length = lstrlenA(text);
    // Measures first, then converts below. A length of 0 skips both calls, since
    // MultiByteToWideChar treats it as an error.
    const int wide = length > 0 ? MultiByteToWideChar(CP_ACP, 0, text, length, NULL, 0) : 0;
    BSTR answer = calls->sysAllocStringLen(NULL, static_cast<UINT>(wide));
    if (!answer)
        return E_OUTOFMEMORY;
    if (wide > 0)
        MultiByteToWideChar(CP_ACP, 0, text, length, answer, wide);
    // The explicit length leaves the source's terminator out of the conversion, so it is written
    // here; SysAllocStringLen allocates one character more than asked for.
    answer[wide] = L'\0';
    if (!dropMnemonics) {
        *result = answer;
        return S_OK;
    }
    // WideToBstr makes its own copy, so the intermediate string is freed whether or not that
    // worked.
    const HRESULT made = WideToBstr(answer, wide, true, result);
    calls->sysFreeString(answer);
    return made;
}

HRESULT WideToBstr(const wchar_t* text, int length, bool dropMnemonics, BSTR* result)
{
    if (!result)
        return E_INVALIDARG;
    *result = NULL;
    const AccessibilityCalls* calls = LoadAccessibilityCalls();
    if (!calls)
        return E_FAIL;
    if (length < 0)
        length = lstrlenW(text);
    BSTR answer = calls->sysAllocStringLen(length > 0 ? text : NULL, static_cast<UINT>(length > 0 ? length : 0));
    if (!answer)
        return E_OUTOFMEMORY;
    // The ampersands that mark mnemonics are left out, as drawing leaves them out.
    int kept = 0;
    // Compacts in place, which works because kept never runs ahead of i. An ampersand is skipped
    // and the character after it is copied unseen, so a doubled one leaves one: "&A && B" becomes
    // "A & B", 5 of 7 characters.
    for (int i = 0; dropMnemonics && i < length; ++i) {
        if (answer[i] == L'&' && ++i == length)
            break;  // a last lone ampersand marks nothing
        answer[kept++] = answer[i];
    }
    if (dropMnemonics && kept != length) {
        answer[kept] = L'\0';
        // A BSTR stores its length in front of the text, so ending it early with a null would not
        // shorten it; a new string is needed.
        BSTR shorter = calls->sysAllocStringLen(answer, static_cast<UINT>(kept));
        calls->sysFreeString(answer);
        if (!shorter)
            return E_OUTOFMEMORY;
        answer = shorter;
    }
    *result = answer;
    return S_OK;
}

}  // namespace trellwick
