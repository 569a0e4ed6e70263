#pragma once
// Hand-written functions of BE_Partner: first elements of its lists, text search, the display
// path and the lookup by it.
#include <engine/lib/book/be_partner.h>

typedef struct VELK_BUFFER VELK_BUFFER;

// The first element of the partner's own list, NULL when the list is empty or absent.
BE_ADDRESS *BE_Partner_GetFirstAddress(const BE_PARTNER *st);
BE_BANKACCOUNT *BE_Partner_GetFirstBankAccount(const BE_PARTNER *st);
BE_RULE *BE_Partner_GetFirstRule(const BE_PARTNER *st);

// 1 when text (NULL or empty: always) occurs, ASCII case ignored, in the first name, last
// name, title or note; else 0.
int BE_Partner_Matches(const BE_PARTNER *st, const char *text);
// Sets BE_PARTNER_RTFLAGS_MATCHES on the partners that match text and clears it on the others.
void BE_Partner_List_SelectMatching(BE_PARTNER_LIST *st, const char *text);

// Appends "Title Last, First [id]" (the parts present; a placeholder without names); always 0.
int BE_Partner_PathToBuffer(const BE_PARTNER *st, VELK_BUFFER *buf);
// The first partner whose display path begins with path, ASCII case ignored; NULL when none.
BE_PARTNER *BE_Partner_List_GetByPath(const BE_PARTNER_LIST *st, const char *path);
