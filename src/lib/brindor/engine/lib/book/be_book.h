#pragma once
// The book: one object database holding the records of a user's bookkeeping, with the
// database's id of every open table, edits, the query loop, id counters, the readers and
// writers of every record family, trees with balances, sub-objects and split selections.
#include <cstdint>

#include "engine/lib/book/be_book_families.h"
#include "engine/lib/book/be_book_tabletypes.h"
#include <velkano/holders.h>

typedef struct BE_BOOK BE_BOOK;
typedef struct STV_DB STV_DB;
typedef struct STV_OBJECT STV_OBJECT;
typedef struct STV_COLUMN_LIST STV_COLUMN_LIST;
typedef struct VELK_DATE VELK_DATE;
typedef struct VELK_XMLNODE VELK_XMLNODE;
typedef struct BE_ACCOUNT BE_ACCOUNT;
typedef struct BE_ACCOUNT_TREE BE_ACCOUNT_TREE;
typedef struct BE_ACCOUNT_LIST BE_ACCOUNT_LIST;
typedef struct BE_BANKACCOUNT_LIST BE_BANKACCOUNT_LIST;
typedef struct BE_COUNTER_VALUE_LIST BE_COUNTER_VALUE_LIST;
typedef struct BE_GROUP_TREE BE_GROUP_TREE;
typedef struct BE_JOB BE_JOB;
typedef struct BE_PARTNER BE_PARTNER;
typedef struct BE_SPLIT_LIST BE_SPLIT_LIST;
typedef struct BE_STATEMENT BE_STATEMENT;
typedef struct BE_STATEMENT_LIST BE_STATEMENT_LIST;
typedef struct BE_TASK BE_TASK;
typedef struct BE_TRANSACTION BE_TRANSACTION;
typedef struct BE_TRANSACTION_IDMAP BE_TRANSACTION_IDMAP;
typedef struct BE_TRANSACTION_LIST BE_TRANSACTION_LIST;

// Flags of BE_Book_Open, BE_Book_Close and BE_Book_EndEdit (those of the object database).
#define BE_BOOK_FLAGS_READ 0x20000
#define BE_BOOK_FLAGS_READWRITE 0x60000
#define BE_BOOK_FLAGS_ABORT 0x100000

// Handle and tables
// A closed book on the database; it takes a reference of its own on the handle.
BE_BOOK *BE_Book_new(STV_DB *database);
// Drops a reference; the last closes what is open and releases the database. NULL ignored.
void BE_Book_free(BE_BOOK *book);
void BE_Book_Attach(BE_BOOK *book);
int BE_Book_Open(BE_BOOK *book, uint32_t flags);
int BE_Book_Create(BE_BOOK *book, uint32_t flags);
int BE_Book_Close(BE_BOOK *book, uint32_t flags);
// The creation order of the table types, ended by BE_BOOK_TABLE_TYPE_END; shared, constant.
const int *BE_Book_GetTableIdList(const BE_BOOK *book);
int BE_Book_CreateTable(BE_BOOK *book, int tableType, uint32_t flags);
int BE_Book_OpenTable(BE_BOOK *book, int tableType, uint32_t flags);
// 0 when the table is not open, VELK_ERROR_FOUND when it is.
int BE_Book_IsTableOpen(const BE_BOOK *book, int tableType);
int BE_Book_CloseTable(BE_BOOK *book, int tableType, uint32_t flags);
STV_DB *BE_Book_GetDataBase(const BE_BOOK *book);
// 1 when path names the book's database file (also through another name), one of its side
// files, or anything inside the book's folder; 0 otherwise. Writers of output files refuse
// such paths, so that an output never overwrites the book.
int BE_Book_HoldsPath(const BE_BOOK *book, const char *path);
uint32_t BE_Book_GetTableId(const BE_BOOK *book, int tableType);
const char *BE_Book_GetTableName(const BE_BOOK *book, int tableType);
int BE_Book_GetTableType(const BE_BOOK *book, const char *tableName);
STV_COLUMN_LIST *BE_Book_GetColumnList(const BE_BOOK *book, int tableType);

// Edits, query loop and id counters
int BE_Book_BeginEdit(BE_BOOK *book, uint32_t flags);
int BE_Book_EndEdit(BE_BOOK *book, uint32_t flags);
int BE_Book_GetFirstDbIdForQuery(BE_BOOK *book, int tableType, const char *query, uint32_t *dbId);
int BE_Book_GetFirstObjectForQuery(BE_BOOK *book, int tableType, const char *query,
                                   STV_OBJECT **object);
// Called per matching object (which the loop frees afterwards); non-NULL ends the walk.
typedef void *(*BE_BOOK_QUERYOBJECT_FN)(BE_BOOK *book, int tableType, STV_OBJECT *object,
                                        void *userData);
int BE_Book_ForEveryQueryObject(BE_BOOK *book, int tableType, int queryFlags, const char *query,
                                BE_BOOK_QUERYOBJECT_FN fn, void *userData, void **result);
int BE_Book_GetNextId(BE_BOOK *book, int tableType, uint32_t *id);
int BE_Book_GetLastId(BE_BOOK *book, int tableType, uint32_t *lastId);
// Makes sure the counter of the table type never hands out an id up to minLastId again:
// a lower (or missing) counter is raised to it, a higher one is kept. Inside an edit the
// book began the change is stored with the edit.
int BE_Book_RaiseIdCounter(BE_BOOK *book, int tableType, uint32_t minLastId);

// Group and account trees with balances
int BE_Book_ReadGroupTree(BE_BOOK *book, int tableType, BE_GROUP_TREE *tree);
int BE_Book_SortAccountsIntoTree(BE_ACCOUNT_TREE *tree, BE_ACCOUNT *parent, BE_ACCOUNT_LIST *list);
int BE_Book_ReadAccountTree(BE_BOOK *book, int tableType, BE_ACCOUNT_TREE *tree);
int BE_Book_ReadAccountTreeXml(BE_BOOK *book, BE_ACCOUNT_TREE *tree, VELK_XMLNODE *node);
void BE_Book_WriteAccountTreeXml(BE_BOOK *book, BE_ACCOUNT_TREE *tree, BE_ACCOUNT *account,
                                 VELK_XMLNODE *node);
int BE_Book_ReadAccountTreeBalances(BE_BOOK *book, BE_ACCOUNT_TREE *tree);
int BE_Book_CalcAccountTreeBalances(BE_BOOK *book, BE_ACCOUNT_TREE *tree);
int BE_Book_WriteAccountTreeBalances(BE_BOOK *book, BE_ACCOUNT_TREE *tree, int lock);
// A new list of the book's own bank accounts with their balances, or NULL.
BE_BANKACCOUNT_LIST *BE_Book_ReadBankAccountsWithBalances(BE_BOOK *book, int bankAccountTableType,
                                                          int bookedBalanceTableType,
                                                          int notedBalanceTableType);

// Sub-objects
int BE_Book_ReadTransactionSplits(BE_BOOK *book, BE_TRANSACTION *transaction, int tableType);
int BE_Book_ReadTransactionSubObjects(BE_BOOK *book, BE_TRANSACTION *transaction);
int BE_Book_ReadPartnerSubObjects(BE_BOOK *book, BE_PARTNER *partner);
int BE_Book_ReadJobSubObjects(BE_BOOK *book, BE_JOB *job, int buy);
int BE_Book_ReadTaskSubObjects(BE_BOOK *book, BE_TASK *task, int buy);
int BE_Book_FindLatestStatement(BE_BOOK *book, const char *query, BE_STATEMENT **statement);
int BE_Book_ReadBankStandingOrderSubObjects(BE_BOOK *book, BE_STATEMENT *standingOrder);
int BE_Book_ReadBankStandingOrderListSubObjects(BE_BOOK *book, BE_STATEMENT_LIST *standingOrders);
int BE_Book_ReadCounterValueListByDateAndType(BE_BOOK *book, uint32_t counterId,
                                              const VELK_DATE *firstDate,
                                              const VELK_DATE *lastDate,
                                              BE_COUNTER_VALUE_LIST *list);

// Split selections
int BE_Book_ReadTransactionsToListAndMap(BE_BOOK *book, int queryFlags, const char *query,
                                         BE_TRANSACTION_LIST *list, BE_TRANSACTION_IDMAP *map);
int BE_Book_ReadSplitListSubObjects(BE_BOOK *book, BE_SPLIT_LIST *splits);
int BE_Book_ReadSplitListByDateAndCommodity(BE_BOOK *book, const VELK_DATE *firstDate,
                                            const VELK_DATE *lastDate, const char *commodityCode,
                                            BE_SPLIT_LIST *splits);
int BE_Book_ReadSplitListByDateAndAccountId(BE_BOOK *book, const VELK_DATE *firstDate,
                                            const VELK_DATE *lastDate, uint32_t accountId,
                                            const char *commodityCode, BE_SPLIT_LIST *splits);
int BE_Book_ReadSplitListByDateAndAccount(BE_BOOK *book, const VELK_DATE *firstDate,
                                          const VELK_DATE *lastDate, const char *accountPattern,
                                          const char *commodityCode, BE_SPLIT_LIST *splits);
int BE_Book_ReadSplitListForSelectedAccounts(BE_BOOK *book, const BE_ACCOUNT_TREE *tree,
                                             const VELK_DATE *firstDate,
                                             const VELK_DATE *lastDate, const char *commodityCode,
                                             BE_SPLIT_LIST *splits);

// The owning holder: frees what it holds with its _free when it goes out of scope.
namespace be {

using BookPtr = velk::Owned<BE_BOOK, BE_Book_free>;

}  // namespace be
