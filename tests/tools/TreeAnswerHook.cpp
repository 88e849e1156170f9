// Put into a program's thread by a test's WH_CALLWNDPROCRET hook: records
// what each window answered to a tree's TVN_ITEMEXPANDING (and each
// TVN_ITEMEXPANDED), in the block that the test made for this process.
#include <windows.h>
#include <commctrl.h>

#include "tests/support/hooks/TreeAnswers.h"

namespace {

TreeAnswerLog* OpenLog()
{
    static TreeAnswerLog* log = NULL;
    static bool tried = false;
    if (tried)
        return log;
    tried = true;
    char name[64];
    TreeAnswerLogName(GetCurrentProcessId(), name, sizeof(name));
    HANDLE mapping = OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, name);
    if (mapping)
        log = static_cast<TreeAnswerLog*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(TreeAnswerLog)));
    return log;
}

}  // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK RecordTreeAnswers(int code, WPARAM wParam, LPARAM lParam)
{
    const CWPRETSTRUCT* call = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (code == HC_ACTION && call->message == WM_NOTIFY && call->lParam) {
        const NMTREEVIEWA* record = reinterpret_cast<const NMTREEVIEWA*>(call->lParam);
        TreeAnswerLog* log = (record->hdr.code == static_cast<UINT>(TVN_ITEMEXPANDINGA) ||
                              record->hdr.code == static_cast<UINT>(TVN_ITEMEXPANDEDA))
                                 ? OpenLog()
                                 : NULL;
        const LONG slot = log ? InterlockedIncrement(&log->count) - 1 : -1;
        if (slot >= 0 && slot < 256) {
            TreeAnswer& answer = log->answers[slot];
            answer.code = record->hdr.code;
            answer.action = record->action;
            answer.item = reinterpret_cast<LONG_PTR>(record->itemNew.hItem);
            answer.answer = call->lResult;
        }
    }
    return CallNextHookEx(NULL, code, wParam, lParam);
}
