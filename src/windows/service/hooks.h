// What the server's windows answer for the floors below them.
#pragma once

// Fills the hooks of the floors below that the server's windows answer.
void installServiceHooks();
