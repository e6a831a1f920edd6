// Mail boxes, mail.dat and guildmail.dat.
#pragma once

void clearMailData();
void loadMailData();
int checkUnreadMail();
