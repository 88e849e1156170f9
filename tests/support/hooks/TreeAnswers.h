#pragma once
#include <windows.h>

// What a window of another process answered to each TVN_ITEMEXPANDING that
// a tree sent it, recorded as it happens by a hook that the test puts into
// the thread of that window (tools/TreeAnswerHook.cpp). Under Wine a tree
// collapses whatever the answer, so the answer itself is the refusal to see.
struct TreeAnswer {
    UINT code;     // TVN_ITEMEXPANDINGA or TVN_ITEMEXPANDEDA
    UINT action;   // the request, TVE_...
    LONG_PTR item;
    LONG_PTR answer;  // nonzero refuses an expanding
};

struct TreeAnswerLog {
    LONG count;
    TreeAnswer answers[256];
};

// The block's name, shared by the test and the hook in the program.
inline void TreeAnswerLogName(DWORD processId, char* name, size_t size)
{
    wsprintfA(name, "TrellwickTreeAnswers-%lu", static_cast<unsigned long>(processId));
    (void)size;
}

class CTreeAnswers {
public:
    // Hooks the thread of the other process; false when it cannot.
    bool Watch(DWORD processId, DWORD threadId);
    ~CTreeAnswers();

    void Clear();
    // The answers recorded since the last Clear, for the item; TVN_ITEMEXPANDINGA only.
    int Expandings(LONG_PTR item, UINT* actions, LONG_PTR* answers, int capacity) const;

private:
    HANDLE mapping = NULL;
    TreeAnswerLog* log = NULL;
    HMODULE hookModule = NULL;
    HHOOK hook = NULL;
};
