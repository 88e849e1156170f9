#include "framework/ProcThunk.h"

#include <string.h>

#include "app/AppState.h"
#include "framework/MemoryHooks.h"

namespace trellwick {

namespace {

#if !defined(_M_IX86) && !defined(__i386__) && !defined(_M_X64) && !defined(__x86_64__)
#error "No window procedure thunk for this processor"
#endif

// The page of x86 and x64 Windows.
const size_t pageSize = 4096;

// What a stub reads: the object and the procedure; before a dialog's first
// message the hand-off record; in the free list the next free slot. A slot
// left to a window whose procedure chain still holds its stub reads itself
// as the object, with the window and the procedure to pass messages on to.
union Slot {
    struct {
        const void* object;
        const void* procedure;
    } bound;
    struct {
        const void* self;
        const void* procedure;
        HWND window;
        WNDPROC previous;
    } left;
    CreateHandoff handoff;
    Slot* nextFree;
};

static_assert(sizeof(Slot) == CProcThunk::slotSize, "the slot's size as told");

// A slab is two pages from one allocation: the stubs, execute-read once
// written, and then this header and the slots, read-write. Stub i reads slot i.
struct SlabHeader {
    SlabHeader* previous;
    SlabHeader* next;
    Slot* freeSlots;
    size_t used;
};

const size_t slabBytes = 2 * pageSize;
const size_t stubsPerPage = pageSize / CProcThunk::stubSize;
const size_t slotsPerPage = (pageSize - sizeof(SlabHeader)) / sizeof(Slot);
const size_t slotsPerSlab = stubsPerPage < slotsPerPage ? stubsPerPage : slotsPerPage;

SlabHeader* slabs;  // those with a slot in use, and the spare
// One slab whose slots are all free is kept, so that a program that binds one
// window at a time does not make and free pages for each; the next slab to
// empty goes at once.
SlabHeader* spare;
LONG volatile poolLock;

// Objects may be made on several threads; the pool is held only for a few
// pointer moves, or while a slab is made.
class CPoolLock {
public:
    CPoolLock()
    {
        while (InterlockedCompareExchange(&poolLock, 1, 0) != 0)
            Sleep(0);
    }
    ~CPoolLock() { InterlockedExchange(&poolLock, 0); }
};

Slot* SlotsOf(SlabHeader* slab)
{
    return reinterpret_cast<Slot*>(slab + 1);
}

SlabHeader* SlabOf(const void* slot)
{
    return reinterpret_cast<SlabHeader*>(reinterpret_cast<UINT_PTR>(slot) & ~static_cast<UINT_PTR>(pageSize - 1));
}

unsigned char* StubOf(const void* slot)
{
    SlabHeader* slab = SlabOf(slot);
    size_t index = static_cast<size_t>(static_cast<const Slot*>(slot) - SlotsOf(slab));
    return reinterpret_cast<unsigned char*>(slab) - pageSize + index * CProcThunk::stubSize;
}

void EncodeStub(unsigned char* stub, Slot* slot)
{
#if defined(_M_IX86) || defined(__i386__)
    EncodeX86Stub(stub, reinterpret_cast<DWORD>(&slot->bound.object),
                          reinterpret_cast<DWORD>(&slot->bound.procedure));
#else
    EncodeX64Stub(stub, reinterpret_cast<unsigned long long>(stub),
                          reinterpret_cast<unsigned long long>(&slot->bound.object),
                          reinterpret_cast<unsigned long long>(&slot->bound.procedure));
#endif
}

// The stubs are written while their page is only writable, and the page is
// made execute-read before the first slot is handed out.
SlabHeader* MakeSlab()
{
    unsigned char* pages = static_cast<unsigned char*>(MemAllocPages(slabBytes));
    if (!pages)
        return 0;
    memset(pages, 0xCC, pageSize);  // int3 wherever no stub is
    SlabHeader* slab = reinterpret_cast<SlabHeader*>(pages + pageSize);
    Slot* slots = SlotsOf(slab);
    for (size_t i = 0; i < slotsPerSlab; ++i) {
        EncodeStub(pages + i * CProcThunk::stubSize, slots + i);
        slots[i].nextFree = i + 1 < slotsPerSlab ? slots + i + 1 : 0;
    }
    DWORD previousProtection;
    if (!VirtualProtect(pages, pageSize, PAGE_EXECUTE_READ, &previousProtection)) {
        MemFreePages(pages);  // refused, as under the dynamic-code policy
        return 0;
    }
    FlushInstructionCache(GetCurrentProcess(), pages, pageSize);
    slab->freeSlots = slots;
    slab->next = slabs;
    if (slabs)
        slabs->previous = slab;
    slabs = slab;
    return slab;
}

void* TakeSlot()
{
    CPoolLock lock;
    SlabHeader* slab = slabs;
    while (slab && !slab->freeSlots)
        slab = slab->next;
    if (!slab)
        slab = MakeSlab();
    if (!slab)
        return 0;
    if (slab == spare)
        spare = 0;
    Slot* slot = slab->freeSlots;
    slab->freeSlots = slot->nextFree;
    ++slab->used;
    memset(slot, 0, sizeof(Slot));
    return slot;
}

void FreeSlab(SlabHeader* slab)
{
    if (slab->previous)
        slab->previous->next = slab->next;
    else
        slabs = slab->next;
    if (slab->next)
        slab->next->previous = slab->previous;
    MemFreePages(reinterpret_cast<unsigned char*>(slab) - pageSize);
}

void GiveSlot(void* given)
{
    CPoolLock lock;
    Slot* slot = static_cast<Slot*>(given);
    SlabHeader* slab = SlabOf(slot);
    // A stray call through a freed stub jumps to address 0 and stops there.
    memset(slot, 0, sizeof(Slot));
    slot->nextFree = slab->freeSlots;
    slab->freeSlots = slot;
    if (--slab->used != 0)
        return;
    if (!spare)
        spare = slab;
    else
        FreeSlab(slab);
}

void* PoolSlot(void* slot, size_t bytes)
{
    if (bytes == 0) {
        if (slot)
            GiveSlot(slot);
        return 0;
    }
    return TakeSlot();
}

ReallocFunction slotFunction = PoolSlot;

// The procedure of a slot left to its window: passes every message on, and
// after the window's last one puts the passed-to procedure back where the
// stub is still the window's procedure, and gives the slot back. The stub was
// put in the window in one form, "A" or "W", and passes on in that form, so
// that a Unicode window's characters reach the procedure below it whole: the
// slot's address that the stub hands over has its lowest bit set for "W".
LRESULT CALLBACK LeftSlotProc(UINT_PTR tagged, UINT msg, WPARAM wParam, LPARAM lParam)
{
    Slot* slot = reinterpret_cast<Slot*>(tagged & ~static_cast<UINT_PTR>(1));
    const bool unicode = (tagged & 1) != 0;
    const HWND window = slot->left.window;
    const WNDPROC previous = slot->left.previous;
    const LRESULT result = unicode ? CallWindowProcW(previous, window, msg, wParam, lParam)
                                   : CallWindowProcA(previous, window, msg, wParam, lParam);
    if (msg != WM_NCDESTROY)
        return result;
    const LONG_PTR stub = reinterpret_cast<LONG_PTR>(StubOf(slot));
    const LONG_PTR passedTo = reinterpret_cast<LONG_PTR>(previous);
    if (unicode && GetWindowLongPtrW(window, GWLP_WNDPROC) == stub)
        SetWindowLongPtrW(window, GWLP_WNDPROC, passedTo);
    else if (!unicode && GetWindowLongPtrA(window, GWLP_WNDPROC) == stub)
        SetWindowLongPtrA(window, GWLP_WNDPROC, passedTo);
    slotFunction(slot, 0);
    return result;
}

void PutLittleEndian(unsigned char* bytes, unsigned long long value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<unsigned char>(value >> (8 * i));
}

}  // namespace

void ReleaseSpareThunkPages()
{
    CPoolLock lock;
    if (spare)
        FreeSlab(spare);
    spare = 0;
}

ReallocFunction SetThunkSlotFunction(ReallocFunction function)
{
    ReallocFunction previous = slotFunction;
    slotFunction = function ? function : PoolSlot;
    return previous;
}

CProcThunk::CProcThunk() : slot(slotFunction(0, sizeof(Slot)))
{
}

CProcThunk::~CProcThunk()
{
    if (slot)
        slotFunction(slot, 0);
}

void EncodeX86Stub(unsigned char bytes[16], DWORD objectField, DWORD procedureField)
{
    bytes[0] = 0xA1;  // mov eax, [objectField]
    PutLittleEndian(bytes + 1, objectField, 4);
    bytes[5] = 0x89;  // mov [esp+4], eax
    bytes[6] = 0x44;
    bytes[7] = 0x24;
    bytes[8] = 0x04;
    bytes[9] = 0xFF;  // jmp [procedureField]
    bytes[10] = 0x25;
    PutLittleEndian(bytes + 11, procedureField, 4);
    bytes[15] = 0xCC;
}

void EncodeX64Stub(unsigned char bytes[16], unsigned long long stubAddress, unsigned long long objectField,
                   unsigned long long procedureField)
{
    bytes[0] = 0x48;  // mov rcx, [rip+d]
    bytes[1] = 0x8B;
    bytes[2] = 0x0D;
    PutLittleEndian(bytes + 3, objectField - (stubAddress + 7), 4);
    bytes[7] = 0xFF;  // jmp [rip+d]
    bytes[8] = 0x25;
    PutLittleEndian(bytes + 9, procedureField - (stubAddress + 13), 4);
    bytes[13] = 0xCC;
    bytes[14] = 0xCC;
    bytes[15] = 0xCC;
}

void CProcThunk::Write(const void* procedure, const void* object)
{
    if (!slot)
        return;
    Slot* data = static_cast<Slot*>(slot);
    data->bound.object = object;
    data->bound.procedure = procedure;
}

bool CProcThunk::LeaveToWindow(HWND window, WNDPROC previous, bool unicode)
{
    if (!slot)
        return false;
    Slot* data = static_cast<Slot*>(slot);
    data->left.window = window;
    data->left.previous = previous;
    data->left.procedure = reinterpret_cast<const void*>(LeftSlotProc);
    // Last: the stub reads it first. Slots are aligned, so the lowest bit is free.
    data->left.self = reinterpret_cast<const void*>(reinterpret_cast<UINT_PTR>(data) | (unicode ? 1 : 0));
    slot = slotFunction(0, sizeof(Slot));
    return slot != 0;
}

void* CProcThunk::Code() const
{
    return slot ? StubOf(slot) : 0;
}

CreateHandoff* CProcThunk::HandoffRecord() const
{
    return slot ? &static_cast<Slot*>(slot)->handoff : 0;
}

}  // namespace trellwick
