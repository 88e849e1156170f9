#include "tests/support/hooks/TreeAnswers.h"

#include <commctrl.h>
#include <string.h>

bool CTreeAnswers::Watch(DWORD processId, DWORD threadId)
{
    char name[64];
    TreeAnswerLogName(processId, name, sizeof(name));
    mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, NULL, PAGE_READWRITE, 0, sizeof(TreeAnswerLog), name);
    if (!mapping)
        return false;
    log = static_cast<TreeAnswerLog*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(TreeAnswerLog)));
    if (!log)
        return false;
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(NULL, path, MAX_PATH);
    char* slash = strrchr(path, '\\');
    if (length == 0 || !slash)
        return false;
    strcpy(slash + 1, "TreeAnswerHook.dll");
    hookModule = LoadLibraryA(path);
    FARPROC found = hookModule ? GetProcAddress(hookModule, "RecordTreeAnswers") : NULL;
    if (!found && hookModule)
        found = GetProcAddress(hookModule, "_RecordTreeAnswers@12");  // Visual C++'s 32-bit name
    HOOKPROC record = reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(found));
    if (!record)
        return false;
    hook = SetWindowsHookExA(WH_CALLWNDPROCRET, record, hookModule, threadId);
    return hook != NULL;
}

CTreeAnswers::~CTreeAnswers()
{
    if (hook)
        UnhookWindowsHookEx(hook);
    if (hookModule)
        FreeLibrary(hookModule);
    if (log)
        UnmapViewOfFile(log);
    if (mapping)
        CloseHandle(mapping);
}

void CTreeAnswers::Clear()
{
    if (log)
        InterlockedExchange(&log->count, 0);
}

int CTreeAnswers::Expandings(LONG_PTR item, UINT* actions, LONG_PTR* answers, int capacity) const
{
    if (!log)
        return 0;
    int found = 0;
    const LONG count = log->count < 256 ? log->count : 256;
    for (LONG i = 0; i < count && found < capacity; ++i) {
        const TreeAnswer& answer = log->answers[i];
        if (answer.code != static_cast<UINT>(TVN_ITEMEXPANDINGA) || answer.item != item)
            continue;
        actions[found] = answer.action;
        answers[found] = answer.answer;
        ++found;
    }
    return found;
}
