#include "tests/support/hooks/WritableCode.h"

#include <gtest/gtest.h>

#include "harness/ImportHook.h"

namespace {

int refused;

void Refuse(const char* call, unsigned long flags)
{
    ++refused;
    ADD_FAILURE() << call << " asked for writable executable memory (0x" << std::hex << flags << ")";
    SetLastError(ERROR_ACCESS_DENIED);
}

LPVOID(WINAPI* realVirtualAlloc)(LPVOID, SIZE_T, DWORD, DWORD);
LPVOID(WINAPI* realVirtualAllocEx)(HANDLE, LPVOID, SIZE_T, DWORD, DWORD);
BOOL(WINAPI* realVirtualProtect)(LPVOID, SIZE_T, DWORD, PDWORD);
BOOL(WINAPI* realVirtualProtectEx)(HANDLE, LPVOID, SIZE_T, DWORD, PDWORD);
HANDLE(WINAPI* realHeapCreate)(DWORD, SIZE_T, SIZE_T);
HANDLE(WINAPI* realCreateFileMappingA)(HANDLE, LPSECURITY_ATTRIBUTES, DWORD, DWORD, DWORD, LPCSTR);
HANDLE(WINAPI* realCreateFileMappingW)(HANDLE, LPSECURITY_ATTRIBUTES, DWORD, DWORD, DWORD, LPCWSTR);
LPVOID(WINAPI* realMapViewOfFile)(HANDLE, DWORD, DWORD, DWORD, SIZE_T);
LPVOID(WINAPI* realMapViewOfFileEx)(HANDLE, DWORD, DWORD, DWORD, SIZE_T, LPVOID);

LPVOID WINAPI WatchedVirtualAlloc(LPVOID address, SIZE_T bytes, DWORD type, DWORD protection)
{
    if (WritableAndExecutable(protection)) {
        Refuse("VirtualAlloc", protection);
        return NULL;
    }
    return realVirtualAlloc(address, bytes, type, protection);
}

LPVOID WINAPI WatchedVirtualAllocEx(HANDLE process, LPVOID address, SIZE_T bytes, DWORD type, DWORD protection)
{
    if (WritableAndExecutable(protection)) {
        Refuse("VirtualAllocEx", protection);
        return NULL;
    }
    return realVirtualAllocEx(process, address, bytes, type, protection);
}

BOOL WINAPI WatchedVirtualProtect(LPVOID address, SIZE_T bytes, DWORD protection, PDWORD previous)
{
    if (WritableAndExecutable(protection)) {
        Refuse("VirtualProtect", protection);
        return FALSE;
    }
    return realVirtualProtect(address, bytes, protection, previous);
}

BOOL WINAPI WatchedVirtualProtectEx(HANDLE process, LPVOID address, SIZE_T bytes, DWORD protection, PDWORD previous)
{
    if (WritableAndExecutable(protection)) {
        Refuse("VirtualProtectEx", protection);
        return FALSE;
    }
    return realVirtualProtectEx(process, address, bytes, protection, previous);
}

HANDLE WINAPI WatchedHeapCreate(DWORD options, SIZE_T initial, SIZE_T maximum)
{
    if (options & HEAP_CREATE_ENABLE_EXECUTE) {
        Refuse("HeapCreate", options);
        return NULL;
    }
    return realHeapCreate(options, initial, maximum);
}

HANDLE WINAPI WatchedCreateFileMappingA(HANDLE file, LPSECURITY_ATTRIBUTES security, DWORD protection, DWORD high,
                                        DWORD low, LPCSTR name)
{
    if (WritableAndExecutable(protection)) {
        Refuse("CreateFileMappingA", protection);
        return NULL;
    }
    return realCreateFileMappingA(file, security, protection, high, low, name);
}

HANDLE WINAPI WatchedCreateFileMappingW(HANDLE file, LPSECURITY_ATTRIBUTES security, DWORD protection, DWORD high,
                                        DWORD low, LPCWSTR name)
{
    if (WritableAndExecutable(protection)) {
        Refuse("CreateFileMappingW", protection);
        return NULL;
    }
    return realCreateFileMappingW(file, security, protection, high, low, name);
}

bool WritableExecutableView(DWORD access)
{
    return (access & FILE_MAP_EXECUTE) && (access & (FILE_MAP_WRITE | FILE_MAP_COPY));
}

LPVOID WINAPI WatchedMapViewOfFile(HANDLE mapping, DWORD access, DWORD high, DWORD low, SIZE_T bytes)
{
    if (WritableExecutableView(access)) {
        Refuse("MapViewOfFile", access);
        return NULL;
    }
    return realMapViewOfFile(mapping, access, high, low, bytes);
}

LPVOID WINAPI WatchedMapViewOfFileEx(HANDLE mapping, DWORD access, DWORD high, DWORD low, SIZE_T bytes, LPVOID at)
{
    if (WritableExecutableView(access)) {
        Refuse("MapViewOfFileEx", access);
        return NULL;
    }
    return realMapViewOfFileEx(mapping, access, high, low, bytes, at);
}

// The replacements, and where each original is kept.
struct Watched {
    const char* name;
    void* replacement;
    void** original;
    void* saved;
};

#define WATCHED(name) {#name, reinterpret_cast<void*>(Watched##name), reinterpret_cast<void**>(&real##name), 0}
Watched watched[] = {
    WATCHED(VirtualAlloc),       WATCHED(VirtualAllocEx),     WATCHED(VirtualProtect),
    WATCHED(VirtualProtectEx),   WATCHED(HeapCreate),         WATCHED(CreateFileMappingA),
    WATCHED(CreateFileMappingW), WATCHED(MapViewOfFile),      WATCHED(MapViewOfFileEx),
};
#undef WATCHED

}  // namespace

CWritableCodeWatch::CWritableCodeWatch() : watching(false)
{
    // Each original is kept before its import changes, so that the patcher's
    // own VirtualProtect already finds the real call behind the watched one.
    ImportPatch patches[sizeof watched / sizeof watched[0]];
    for (size_t i = 0; i < sizeof watched / sizeof watched[0]; ++i) {
        ImportPatch patch = {"kernel32.dll", watched[i].name, watched[i].replacement, watched[i].original};
        patches[i] = patch;
    }
    if (!PatchImports(patches, sizeof watched / sizeof watched[0]))
        return;
    for (Watched& call : watched)
        call.saved = *call.original;
    // The framework makes its pages with these two.
    watching = realVirtualAlloc && realVirtualProtect;
}

CWritableCodeWatch::~CWritableCodeWatch()
{
    for (Watched& call : watched) {
        if (call.saved)
            HookImport("kernel32.dll", call.name, call.saved);
        call.saved = 0;
    }
}

int CWritableCodeWatch::Refused()
{
    return refused;
}
