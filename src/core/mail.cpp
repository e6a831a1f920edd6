#include "core/mail.h"

// The mail boxes come with the mail store.
void clearMailData() {}
void loadMailData() {}

int checkUnreadMail()
{
    return 0;
}
