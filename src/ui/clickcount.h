// The repeated-click counter.
#pragma once

int initClickCounter();
void countClick(int x, int y, int button);
