/*
 * Changes the process at once or through a single pending request; a later request replaces an
 * earlier one.
 */
#include "core/proc.h"

void setProc(int proc)
{
    procNo = proc;
    procSubNo = 0;
}

void setProcSub(int proc, int sub)
{
    procNo = proc;
    procSubNo = sub;
}

void requestProc(int proc)
{
    nextProcSubNo = 0;
    nextProcNo = proc;
}

void takeProcRequest()
{
    if (nextProcNo < 0)
        return;
    procNo = nextProcNo;
    procSubNo = nextProcSubNo;
    nextProcNo = -1;
}
