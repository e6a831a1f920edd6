// Server message handlers: address book, mail and album.
// Called by the dispatcher with the socket first (not used) and the
// decoded arguments; texts lie in the runtime's argument buffers.
#pragma once

// A mail record of "MSG" and "GML": field 1 the header (31 bytes, kept as
// sent), field 2 the body (299 bytes, unescaped), field 3 the kind.
constexpr int MAIL_HEADER_SIZE = 32;
constexpr int MAIL_BODY_SIZE = 300;
// The kind of a plain mail; any other is a monster mail.
constexpr int PLAIN_MAIL = -1;
// Reads both texts cut two-byte safe; returns the kind (-1 when missing).
int readMailRecord(const char* record, char (&header)[MAIL_HEADER_SIZE], char (&body)[MAIL_BODY_SIZE]);

// "MSG": mail from an address-book entry
void recvMSG(int socket, int a1, const char* a2, int a3);
// "AL": monster-album presence masks with their stamp
void recvAL(int socket, int a1, const char* a2);
// "ALI": one monster-album entry
void recvALI(int socket, int a1, int a2, int a3, int a4, int a5, int a6, int a7, int a8, int a9, int a10, int a11,
             int a12, int a13, int a14, int a15, const char* a16, const char* a17);
// "AB": the whole address book
void recvAB(int socket, const char* a1);
// "ABG": the two status texts of every address-book entry
void recvABG(int socket, const char* a1);
// "ABI": one address-book entry
void recvABI(int socket, int a1, const char* a2);
