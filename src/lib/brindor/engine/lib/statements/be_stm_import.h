#pragma once
// Storing what the online-banking layer hands back in the book: booked statements with
// per-day duplicate suppression, transfer states, transfers the book did not send, bank
// balances and standing orders; the assignment of the context's account infos to the
// book's own bank accounts; the conversion of one banking transaction into a statement;
// and the account named by a category path.
#include <cstdint>

#include <velkano/holders.h>

typedef struct BE_BOOK BE_BOOK;
typedef struct BE_ACCOUNT BE_ACCOUNT;
typedef struct BE_ACCOUNT_TREE BE_ACCOUNT_TREE;
typedef struct BE_STATEMENT BE_STATEMENT;
typedef struct BE_STATEMENT_LIST BE_STATEMENT_LIST;
typedef struct ZV_IMEXPORTER_CONTEXT ZV_IMEXPORTER_CONTEXT;
typedef struct ZV_IMEXPORTER_ACCOUNTINFO ZV_IMEXPORTER_ACCOUNTINFO;
typedef struct ZV_TRANSACTION ZV_TRANSACTION;

// Imports every account info of the context in one edit; any failure discards the whole
// edit. An account info without bank account (id 0) is skipped and logged. Bookings are
// compared with what the book held before this import only: several account infos of one
// bank account never drop each other's bookings as duplicates. newStatements
// (may be NULL) receives every statement stored in the bank statement table
// (BE_BOOK_TABLE_TYPE_BANKSTATEMENT).
int BE_StatementImport_ImportContext(BE_BOOK *book, ZV_IMEXPORTER_CONTEXT *context,
                                     BE_STATEMENT_LIST *newStatements, uint32_t progressId);
// An import of a file read in parts (ZV_Banking_ImportFromFileInParts): every part stored in
// one edit, so that the file is stored whole or not at all, its bookings compared with what the
// book held before the import only, as ImportContext does. Begin opens the edit and one progress
// display for the whole file; AddContext imports a part as ImportContext imports a context
// (a step of that display, without displays of its own), handing no statements on: each is
// freed once stored; Finish ends the edit and gives the number of statements stored in the bank
// statement table (storedCount may be NULL); free discards the edit of an import not finished.
// After a failure of AddContext, Finish fails too.
typedef struct BE_STATEMENT_IMPORT BE_STATEMENT_IMPORT;
int BE_StatementImport_Begin(BE_BOOK *book, BE_STATEMENT_IMPORT **import);
int BE_StatementImport_AddContext(BE_STATEMENT_IMPORT *import, ZV_IMEXPORTER_CONTEXT *context);
int BE_StatementImport_Finish(BE_STATEMENT_IMPORT *import, int *storedCount);
void BE_StatementImport_free(BE_STATEMENT_IMPORT *import);
namespace be {
using StatementImportPtr = velk::Owned<BE_STATEMENT_IMPORT, BE_StatementImport_free>;
}  // namespace be
// Sets each account info's account id to the id of the matching own bank account, or 0.
int BE_StatementImport_ContextAssignAccountIds(BE_BOOK *book, ZV_IMEXPORTER_CONTEXT *context);
// Imports one account info's statements (tableType other than BE_BOOK_TABLE_TYPE_BANKTRANSFER)
// or the transfers the book did not send (BE_BOOK_TABLE_TYPE_BANKTRANSFER), storing of each
// day's bookings only those the book does not hold yet.
// The caller holds the edit.
int BE_StatementImport_ImportTransactions(BE_BOOK *book, ZV_IMEXPORTER_ACCOUNTINFO *accountInfo,
                                          BE_STATEMENT_LIST *newStatements, int tableType,
                                          uint32_t bankAccountId, uint32_t progressId);
// The same selection without storing: the new statements are moved into newStatements.
int BE_StatementImport_ExtractNewStatements(BE_BOOK *book, ZV_IMEXPORTER_ACCOUNTINFO *accountInfo,
                                            int tableType, uint32_t bankAccountId,
                                            BE_STATEMENT_LIST *newStatements, uint32_t progressId);
// Status and group of the transfers the book sent, from the bank's answers; always 0.
int BE_StatementImport_UpdateTransfers(BE_BOOK *book, ZV_IMEXPORTER_ACCOUNTINFO *accountInfo,
                                       int tableType, uint32_t bankAccountId, uint32_t progressId);
// Adds or updates the standing orders of tableType with their recurrences; the caller holds
// the edit.
int BE_StatementImport_ImportStandingOrders(BE_BOOK *book, ZV_IMEXPORTER_ACCOUNTINFO *accountInfo,
                                            int tableType, uint32_t bankAccountId,
                                            uint32_t progressId);
// Fills statement from one banking transaction; 0 or the hash error.
int BE_StatementImport_TransactionToStatement(const ZV_TRANSACTION *transaction,
                                              BE_STATEMENT *statement);
// Finds or creates the account a category path names ("type:name" elements allowed); 0 with
// the account (a member of accountTree) or -1.
int BE_StatementImport_GetAccountForCategory(BE_BOOK *book, const char *categoryPath,
                                             BE_ACCOUNT_TREE *accountTree, uint32_t commodityId,
                                             BE_ACCOUNT **accountOut, int lock);
