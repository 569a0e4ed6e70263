#pragma once
// Hand-written functions of BE_Statement: the duplicate-detection hash, the search match,
// the comparison of two statements for duplicate detection, and the report row.
#include <engine/lib/book/be_statement.h>

typedef struct STV_VALUE STV_VALUE;
typedef struct VELK_BUFFER VELK_BUFFER;
typedef struct VELK_DATE VELK_DATE;
typedef struct VELK_DB_NODE VELK_DB_NODE;

// Appends the hash text: 14 remote and booking fields, each followed by ":".
void BE_Statement_toHashString(const BE_STATEMENT *st, VELK_BUFFER *buf);
// Sets the statement's hash to the RIPEMD-160 of its hash text in hexadecimal (40 digits).
// 0, or the failing step's code (the previous hash stays).
int BE_Statement_GenerateHash(BE_STATEMENT *st);

// 1 when text (NULL or empty: always) occurs, ASCII case ignored, in the purpose, memo,
// remote name, remote bank code, remote account number or info text; else 0.
int BE_Statement_Matches(const BE_STATEMENT *st, const char *text);
// Sets BE_STATEMENT_RTFLAGS_MATCHES on the statements that match text and clears it on the
// others.
void BE_Statement_List_SelectMatching(BE_STATEMENT_LIST *p_list, const char *text);

// Fills the comparison forms of purpose and remote name where they are still empty.
void BE_Statement_PrepareCompare(BE_STATEMENT *st);
// 1 when a and b may be the same booking, 0 when a field present on both sides tells them
// apart. Purpose and remote name take part only in their prepared comparison forms.
int BE_Statement_Compare(const BE_STATEMENT *a, const BE_STATEMENT *b);

// What BE_Statement_Compare looks at, borrowed from a statement or from stored texts: the
// duplicate check of an import compares stored statements without making records of them.
// Texts and the value are NULL when absent, dates are year * 10000 + month * 100 + day (0
// when absent); purpose and remoteName are the comparison forms.
typedef struct BE_STATEMENT_COMPARED {
  uint32_t bankAccountId;
  int date;
  int valutaDate;
  const STV_VALUE *value;
  const char *fiId;
  const char *localCountry;
  const char *localBankCode;
  const char *localAccountNumber;
  const char *localIban;
  const char *localBic;
  const char *remoteCountry;
  const char *remoteBankCode;
  const char *remoteAccountNumber;
  const char *remoteIban;
  const char *remoteBic;
  const char *currency;
  const char *purpose;
  const char *remoteName;
} BE_STATEMENT_COMPARED;
// The compared fields of st (borrowed: valid while st is unchanged); purpose and remote name
// are its prepared forms (NULL unless BE_Statement_PrepareCompare ran).
BE_STATEMENT_COMPARED BE_Statement_GetCompared(const BE_STATEMENT *st);
// BE_Statement_Compare over compared fields: 1 when they may be the same booking, else 0.
int BE_Statement_CompareFields(const BE_STATEMENT_COMPARED *a, const BE_STATEMENT_COMPARED *b);
// Appends the comparison form of a purpose (umlauts spelled out) or of a remote name (also
// condensed) to buf, as BE_Statement_PrepareCompare makes them; nothing for NULL or "".
void BE_Statement_AppendComparedPurpose(const char *purpose, VELK_BUFFER *buf);
void BE_Statement_AppendComparedRemoteName(const char *remoteName, VELK_BUFFER *buf);
// A date as BE_STATEMENT_COMPARED holds it (0 for NULL).
int BE_Statement_ComparedDate(const VELK_DATE *date);

// Writes the statement as one report row (its configuration-tree form): 0 or the writer's code.
int BE_Statement_toReportDb(const BE_STATEMENT *st, VELK_DB_NODE *db);
