#include "ui/clickcount.h"

// The click store is built with the repeated-click counter; until then
// there is nothing to count.
int initClickCounter()
{
    return 0;
}

void countClick(int, int, int) {}
