// The tasks of the task list that run a given procedure (deleted ones not
// counted), for the benchmarks' counters.
#pragma once

#include "core/action.h"

inline int tasksRunning(ActionFunc proc)
{
    int n = 0;
    for (ACTION* t = pActTop ? pActTop->next : nullptr; t && t != pActBtm; t = t->next)
        n += t->func == proc && !t->deleted;
    return n;
}
