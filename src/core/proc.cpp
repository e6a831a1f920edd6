#include "core/proc.h"

int procNo = PROC_NONE;
int procSubNo = 0;
int nextProcNo = -1;
int nextProcSubNo = 0;
uint8_t fieldDataWait = 0;
uint32_t placeNoticeTick = 0;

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
