#pragma once
// The book's statements and transfers as banking transactions: one statement for a job, or
// a whole table (or the part a query selects) into an export context.
typedef struct BE_BOOK BE_BOOK;
typedef struct BE_STATEMENT BE_STATEMENT;
typedef struct ZV_IMEXPORTER_CONTEXT ZV_IMEXPORTER_CONTEXT;
typedef struct ZV_TRANSACTION ZV_TRANSACTION;

// Fills transaction from the statement; always 0. Account, command and date of a job are
// the caller's to set.
int BE_StatementExport_StatementToTransaction(const BE_STATEMENT *statement, ZV_TRANSACTION *transaction);
// Adds one banking transaction per statement of the bank statement or bank transfer table
// (BE_BOOK_TABLE_TYPE_BANKSTATEMENT, BE_BOOK_TABLE_TYPE_BANKTRANSFER) that matches query
// (NULL: all) to the context; 0 also when nothing matched, VELK_ERROR_INVALID for another
// table type.
int BE_StatementExport_ExportContext(BE_BOOK *book, ZV_IMEXPORTER_CONTEXT *context, int tableType,
                                     const char *query);
