// Deletion conflicts. One table lists every reference that a deletion must resolve: which
// table refers to the deleted record by which field, the sentence shown to the user and the
// solutions offered; one algorithm walks it.
#include "engine/lib/book/be_book_conflicts.h"

#include <string>

#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_bankaccount.h>
#include <engine/lib/book/be_book_edit_guard.h>
#include <engine/lib/book/be_counter_type.h>
#include <engine/lib/book/be_counter_value.h>
#include <engine/lib/book/be_data10k.h>
#include <engine/lib/book/be_dbconflict_fns.h>
#include <engine/lib/book/be_group.h>
#include <engine/lib/book/be_item.h>
#include <engine/lib/book/be_job.h>
#include <engine/lib/book/be_partner.h>
#include <engine/lib/book/be_refueling.h>
#include <engine/lib/book/be_statement.h>
#include <engine/lib/book/be_task.h>
#include <engine/lib/book/be_tax.h>
#include <engine/lib/book/be_transaction.h>
#include <engine/lib/book/be_vehicle.h>
#include <engine/lib/book/trade/be_lot.h>
#include <engine/lib/book/trade/be_share.h>
#include <strovia/holders.h>
#include <velkano/error.h>
#include <velkano/i18n.h>
#include <velkano/idlist.h>
#include <velkano/logger.h>

#include "engine/lib/book/be_book_family_p.h"
#include "engine/lib/book/be_book_p.h"
#include "engine/lib/book/be_book_solutions_p.h"

using namespace be_book_detail;

namespace {

// Answers what still refers to a record that is about to be deleted and, separately, deletes
// records and compares stored versions. A conflict check picks a reader by table type, reads the
// record to learn its parent, then walks the reference table: each row that applies becomes a
// query, the matching record ids fill one conflict, and the row's solutions are attached with the
// parent id as their destination where the row asks for it. Parent id and parent commodity are
// read once, before the walk, because conditions, queries and solutions depend on them. Deleting
// does not run the check itself, so a caller that wants the conflicts asks first.
constexpr const char *kTextDomain = "brindor";
// The query loop holds at most this many object ids at a time.
constexpr uint32_t kIdBatch = 16;

// Selects how formatQuery builds the search. A Column row compares the one field it names; an
// Owner row names no field, and its query is built from the deleted record's table type and id
// together, because an id alone does not tell a partner from an account.
enum class QueryKind {
  Column,  // "$column==id"
  Owner    // owner type of the deleted record and its id
};
// Which deletions a reference applies to. The splits of an account with a parent are told
// apart by commodity: only those in the parent's commodity can move there.
enum class When { Always, WithoutParent, InParentsCommodity, InOtherCommodity };
// Symbolic, because the table is constant and the parent is known only once the record has been
// read. addSolutions turns it into an id; for a record without a parent both values end up as 0.
enum class Destination { Zero, ParentOfDeleted };

// One way out of a conflict, as written in the table. Rows fill these fields by position, so a
// field that is added or moved here has to be added or moved in every row and macro below.
struct SolutionSpec {
  const char *text;  // nullptr: no solution
  int actionType;
  // Resolved per deletion. A solution that deletes records can carry the parent as well, as the
  // sub-group rows do, so this does not follow from actionType.
  Destination destination;
  BE_DBCONFLICTSOLUTION_EXEC_FN exec;
  // Finds the conflicts that carrying out this solution would raise in turn. The rows that modify
  // records pass nullptr, and so do deletions of records for which no further conflict is raised.
  BE_DBCONFLICTSOLUTION_CHECKCONFLICTS_FN check;
};

// One row is one possible conflict, not one table: partners refer to an account through two
// columns and have two rows, and the splits of an account have three rows that differ in their
// condition. All matches of a row are resolved together by the solution chosen for it.
struct ReferenceSpec {
  int deletedType;
  // The table the query runs on. It is also stored in the conflict as its database type, which
  // tells whoever handles the conflict which table the collected ids belong to.
  int referencingType;
  QueryKind queryKind;
  // nullptr in Owner rows. formatQuery has to branch on queryKind before it touches this field.
  const char *column;
  When when;
  // Kept untranslated, as is the text of a solution; both go through translate() when a conflict
  // is built.
  const char *conflictText;
  // Two slots in the order in which they are offered. A row with a single solution fills the
  // second with kNone; a third solution would need a larger array here, while addSolutions would
  // take it without change.
  SolutionSpec solutions[2];
};

constexpr int kDelete = BE_DBCONFLICTSOLUTION_ACTIONTYPE_DELETE;
constexpr int kModify = BE_DBCONFLICTSOLUTION_ACTIONTYPE_MODIFY;
// Filler for an unused slot. The null text alone marks it, and addSolutions skips it before
// reading the other values.
constexpr SolutionSpec kNone = {nullptr, 0, Destination::Zero, nullptr, nullptr};

// The banking jobs of one kind that name a deleted bank account are deleted with it.
#define BANK_JOBS(tableType, kind)                                                          \
  ReferenceSpec {                                                                          \
    BE_BOOK_TABLE_TYPE_BANKACCOUNT, tableType, QueryKind::Column, "bankAccountId",         \
        When::Always, "There is at least one " kind " of this bank account.",             \
        {{"Delete " kind "(s) of this bank account", kDelete, Destination::Zero,           \
          deleteBankAccountSolutionJobDeleteExec, nullptr},                                \
         kNone }                                                                           \
  }

// A group's sub-groups and members: moved to the deleted group's parent, or deleted. The
// deleting solution for the groups below carries the deleted group's parent too: the
// conflicts its check raises move their records there.
#define GROUP_REFERENCES(groupType, memberType, group, member)                                 \
  ReferenceSpec{groupType,                                                                      \
                groupType,                                                                      \
                QueryKind::Column,                                                              \
                "parentId",                                                                     \
                When::Always,                                                                   \
                "There is at least one " group " below this " group ".",                        \
                {{"Move " group "(s) to parent group", kModify, Destination::ParentOfDeleted,    \
                  solutionMoveToDestinationExec, nullptr},                                      \
                 {"Delete the " group "s below this group", kDelete,                            \
                  Destination::ParentOfDeleted, solutionDeleteRecordsExec,                      \
                  deleteGroupSolutionDeleteGroupCheck}}},                                       \
      ReferenceSpec {                                                                           \
    groupType, memberType, QueryKind::Column, "groupId", When::Always,                          \
        "There is at least one " member " associated with this " group ".",                     \
        {{"Move " member "(s) to parent group", kModify, Destination::ParentOfDeleted,           \
          solutionMoveToDestinationExec, nullptr},                                              \
         {"Delete " member "(s) in this group", kDelete, Destination::Zero,                     \
          solutionDeleteRecordsExec, solutionDeleteRecordsCheck}}                               \
  }

// The items of one table that name a deleted tax as buy or sell tax lose it.
#define TAX_USERS(itemType, item)                                                               \
  ReferenceSpec{BE_BOOK_TABLE_TYPE_TAX,                                                         \
                itemType,                                                                       \
                QueryKind::Column,                                                              \
                "buyTaxId",                                                                     \
                When::Always,                                                                   \
                "There is at least one " item " having this tax as buy tax.",                   \
                {{"Remove the tax from the " item "(s)", kModify, Destination::Zero,             \
                  deleteTaxSolutionItemBuyTaxTo0Exec, nullptr},                                 \
                 kNone}},                                                                       \
      ReferenceSpec {                                                                           \
    BE_BOOK_TABLE_TYPE_TAX, itemType, QueryKind::Column, "sellTaxId", When::Always,             \
        "There is at least one " item " having this tax as sell tax.",                          \
        {{"Remove the tax from the " item "(s)", kModify, Destination::Zero,                     \
          deleteTaxSolutionItemSellTaxTo0Exec, nullptr},                                        \
         kNone}                                                                                 \
  }

// Records that name the deleted one by column and are deleted with it (check: what deleting
// them raises, nullptr for none).
#define OWNED_RECORDS(deletedType, ownedType, column, owned, owner, check)                      \
  ReferenceSpec {                                                                               \
    deletedType, ownedType, QueryKind::Column, column, When::Always,                            \
        "There is at least one " owned " of this " owner ".",                                   \
        {{"Delete " owned "(s) of this " owner, kDelete, Destination::Zero,                      \
          solutionDeleteRecordsExec, check},                                                    \
         kNone }                                                                                \
  }

// Every reference, in the order its conflicts are appended. An account's own stored balance
// raises none: the book deletes it together with the account.
const ReferenceSpec kReferences[] = {
    // Account (3).
    {BE_BOOK_TABLE_TYPE_ACCOUNT, BE_BOOK_TABLE_TYPE_ACCOUNT, QueryKind::Column, "parentId",
     When::Always, "There is at least one account below this account.",
     {{"Move account to parent account", kModify, Destination::ParentOfDeleted,
       deleteAccountSolutionAccountToParentExec, nullptr},
      kNone}},
    {BE_BOOK_TABLE_TYPE_ACCOUNT, BE_BOOK_TABLE_TYPE_SPLIT, QueryKind::Column, "accountId",
     When::InParentsCommodity, "There is at least one transaction split in this account.",
     {{"Move transaction splits to parent account", kModify, Destination::ParentOfDeleted,
       deleteAccountSolutionSplitToParentExec, nullptr},
      kNone}},
    // A split in another currency than the parent account's cannot move there: a balance never
    // sums two currencies.
    {BE_BOOK_TABLE_TYPE_ACCOUNT, BE_BOOK_TABLE_TYPE_SPLIT, QueryKind::Column, "accountId",
     When::InOtherCommodity,
     "There is at least one transaction split in this account in another currency than the "
     "parent account's, which cannot be moved there. Move these transactions to an account in "
     "their currency first (Move to Another Account in the account's journal), or delete them "
     "with the account.",
     {{"Delete the transaction(s) of these splits", kDelete, Destination::Zero,
       deleteAccountSolutionSplitTransactionDeleteExec,
       deleteAccountSolutionSplitTransactionDeleteCheck},
      kNone}},
    // A top-level account has no parent to take its splits: their transactions go with it.
    {BE_BOOK_TABLE_TYPE_ACCOUNT, BE_BOOK_TABLE_TYPE_SPLIT, QueryKind::Column, "accountId",
     When::WithoutParent, "There is at least one transaction split in this account.",
     {{"Delete the transaction(s) of these splits", kDelete, Destination::Zero,
       deleteAccountSolutionSplitTransactionDeleteExec,
       deleteAccountSolutionSplitTransactionDeleteCheck},
      kNone}},
    {BE_BOOK_TABLE_TYPE_ACCOUNT, BE_BOOK_TABLE_TYPE_PARTNER, QueryKind::Column,
     "payableAccountId", When::Always,
     "There is at least one partner having this account as payable account.",
     {{"Set partner's payable account to parent account", kModify, Destination::ParentOfDeleted,
       deleteAccountSolutionPayableToParentExec, nullptr},
      kNone}},
    {BE_BOOK_TABLE_TYPE_ACCOUNT, BE_BOOK_TABLE_TYPE_PARTNER, QueryKind::Column,
     "receivableAccountId", When::Always,
     "There is at least one partner having this account as receivable account.",
     {{"Set partner's receivable account to parent account", kModify,
       Destination::ParentOfDeleted, deleteAccountSolutionReceivableToParentExec, nullptr},
      kNone}},
    {BE_BOOK_TABLE_TYPE_ACCOUNT, BE_BOOK_TABLE_TYPE_TAX, QueryKind::Column, "accountId",
     When::Always, "There is at least one tax referring to this account.",
     {{"Set taxe's account to parent account", kModify, Destination::ParentOfDeleted,
       deleteAccountSolutionTaxToParentExec, nullptr},
      kNone}},
    {BE_BOOK_TABLE_TYPE_ACCOUNT, BE_BOOK_TABLE_TYPE_RULE, QueryKind::Owner, nullptr, When::Always,
     "There is at least one matcher rule referring to this account.",
     {{"Remove matcher rules for this account", kDelete, Destination::Zero,
       deleteAccountSolutionRuleDeleteExec, nullptr},
      {"Move matcher rule to parent account", kModify, Destination::ParentOfDeleted,
       deleteAccountSolutionRuleToParentExec, nullptr}}},

    {BE_BOOK_TABLE_TYPE_ACCOUNT, BE_BOOK_TABLE_TYPE_ITEMTEMPLATES, QueryKind::Column,
     "buyAccountId", When::Always,
     "There is at least one item template having this account as buy account.",
     {{"Set item template's buy account to parent account", kModify,
       Destination::ParentOfDeleted, deleteAccountSolutionItemBuyToParentExec, nullptr},
      kNone}},
    {BE_BOOK_TABLE_TYPE_ACCOUNT, BE_BOOK_TABLE_TYPE_ITEMTEMPLATES, QueryKind::Column,
     "sellAccountId", When::Always,
     "There is at least one item template having this account as sell account.",
     {{"Set item template's sell account to parent account", kModify,
       Destination::ParentOfDeleted, deleteAccountSolutionItemSellToParentExec, nullptr},
      kNone}},
    {BE_BOOK_TABLE_TYPE_ACCOUNT, BE_BOOK_TABLE_TYPE_ITEMTEMPLATES, QueryKind::Column,
     "costOfSalesAccountId", When::Always,
     "There is at least one item template having this account as cost account.",
     {{"Set item template's cost account to parent account", kModify,
       Destination::ParentOfDeleted, deleteAccountSolutionItemCostToParentExec, nullptr},
      kNone}},

    // Transaction (4).
    {BE_BOOK_TABLE_TYPE_TRANSACTION, BE_BOOK_TABLE_TYPE_JOB, QueryKind::Column, "transactionId",
     When::Always, "There is at least one job referring to this transaction.",
     {{"Remove transaction from job", kModify, Destination::Zero,
       deleteTransactionSolutionJobTo0Exec, nullptr},
      kNone}},
    {BE_BOOK_TABLE_TYPE_TRANSACTION, BE_BOOK_TABLE_TYPE_BANKSTATEMENT, QueryKind::Column,
     "transactionId", When::Always, "There is at least one statement booked as this transaction.",
     {{"Remove transaction from statement(s)", kModify, Destination::Zero,
       deleteTransactionSolutionStatementTo0Exec, nullptr},
      kNone}},

    // Bank statement (14).
    {BE_BOOK_TABLE_TYPE_BANKSTATEMENT, BE_BOOK_TABLE_TYPE_TRANSACTION, QueryKind::Column,
     "statementId", When::Always, "There is at least one transaction referring to this statement.",
     {{"Remove statement(s) from transaction", kModify, Destination::Zero,
       deleteBankStatementSolutionTransactionTo0Exec, nullptr},
      kNone}},

    // Bank account (6): its statements, its balances and the accounts bound to it.
    {BE_BOOK_TABLE_TYPE_BANKACCOUNT, BE_BOOK_TABLE_TYPE_BANKSTATEMENT, QueryKind::Column,
     "bankAccountId", When::Always, "There is at least one statement in this bank account.",
     {{"Delete statement(s)", kDelete, Destination::Zero,
       deleteBankAccountSolutionStatementDeleteExec, deleteBankAccountSolutionStatementDeleteCheck},
      kNone}},
    {BE_BOOK_TABLE_TYPE_BANKACCOUNT, BE_BOOK_TABLE_TYPE_BOOKEDBALANCE, QueryKind::Column,
     "accountId", When::Always, "There is at least one booked balance of this bank account.",
     {{"Delete booked balance(s)", kDelete, Destination::Zero,
       deleteBankAccountSolutionBalanceDeleteExec, nullptr},
      kNone}},
    {BE_BOOK_TABLE_TYPE_BANKACCOUNT, BE_BOOK_TABLE_TYPE_NOTEDBALANCE, QueryKind::Column,
     "accountId", When::Always, "There is at least one noted balance of this bank account.",
     {{"Delete noted balance(s)", kDelete, Destination::Zero,
       deleteBankAccountSolutionBalanceDeleteExec, nullptr},
      kNone}},
    {BE_BOOK_TABLE_TYPE_BANKACCOUNT, BE_BOOK_TABLE_TYPE_ACCOUNT, QueryKind::Column,
     "bankAccountId", When::Always, "There is at least one account bound to this bank account.",
     {{"Remove bank account from account(s)", kModify, Destination::Zero,
       deleteBankAccountSolutionAccountTo0Exec, nullptr},
      kNone}},
    // Banking jobs of the bank account: without it they cannot be sent.
    BANK_JOBS(BE_BOOK_TABLE_TYPE_BANKTRANSFER, "transfer"),
    BANK_JOBS(BE_BOOK_TABLE_TYPE_BANKDEBITNOTE, "debit note"),
    BANK_JOBS(BE_BOOK_TABLE_TYPE_BANKTRANSFERPLANNED, "planned transfer"),
    BANK_JOBS(BE_BOOK_TABLE_TYPE_BANKTRANSFERTEMPLATE, "transfer template"),
    BANK_JOBS(BE_BOOK_TABLE_TYPE_STANDINGORDER, "standing order"),

    // Job (11) and task (10).
    {BE_BOOK_TABLE_TYPE_JOB, BE_BOOK_TABLE_TYPE_ITEM, QueryKind::Column, "jobId", When::Always,
     "There is at least one item in this job.",
     {{"Delete item(s)", kDelete, Destination::Zero, deleteJobSolutionItemDeleteExec,
       deleteJobSolutionItemDeleteCheck},
      kNone}},
    {BE_BOOK_TABLE_TYPE_TASK, BE_BOOK_TABLE_TYPE_JOB, QueryKind::Column, "taskId", When::Always,
     "There is at least one job in this task.",
     {{"Delete job(s)", kDelete, Destination::Zero, deleteTaskSolutionJobDeleteExec,
       deleteTaskSolutionJobDeleteCheck},
      kNone}},

    // Partner (8): its seven kinds of referring records and its matcher rules.
    {BE_BOOK_TABLE_TYPE_PARTNER, BE_BOOK_TABLE_TYPE_ADDRESS, QueryKind::Owner, nullptr,
     When::Always, "There is at least one address associated with this partner.",
     {{"Delete address(es) of this partner", kDelete, Destination::Zero,
       deletePartnerSolutionDeleteAddressExec, deletePartnerSolutionDeleteAddressCheck},
      kNone}},
    {BE_BOOK_TABLE_TYPE_PARTNER, BE_BOOK_TABLE_TYPE_BANKACCOUNT, QueryKind::Owner, nullptr,
     When::Always, "There is at least one bank account associated with this partner.",
     {{"Delete bank account(s) of this partner", kDelete, Destination::Zero,
       deletePartnerSolutionDeleteBankAccountExec, deletePartnerSolutionDeleteBankAccountCheck},
      kNone}},
    {BE_BOOK_TABLE_TYPE_PARTNER, BE_BOOK_TABLE_TYPE_ACCOUNT, QueryKind::Column, "partnerId",
     When::Always, "There is at least one account associated with this partner.",
     {{"Remove partner from account(s)", kModify, Destination::Zero,
       deletePartnerSolutionAccountTo0Exec, nullptr},
      kNone}},
    {BE_BOOK_TABLE_TYPE_PARTNER, BE_BOOK_TABLE_TYPE_TASK, QueryKind::Column, "partnerId",
     When::Always, "There is at least one task associated with this partner.",
     {{"Remove partner from task(s)", kModify, Destination::Zero, deletePartnerSolutionTaskTo0Exec,
       nullptr},
      kNone}},
    {BE_BOOK_TABLE_TYPE_PARTNER, BE_BOOK_TABLE_TYPE_JOB, QueryKind::Column, "partnerId",
     When::Always, "There is at least one job associated with this partner.",
     {{"Remove partner from job(s)", kModify, Destination::Zero, deletePartnerSolutionJobTo0Exec,
       nullptr},
      kNone}},
    {BE_BOOK_TABLE_TYPE_PARTNER, BE_BOOK_TABLE_TYPE_BANKSTATEMENT, QueryKind::Column,
     "partnerId", When::Always,
     "There is at least one bank statement associated with this partner.",
     {{"Remove partner from bank statement(s)", kModify, Destination::Zero,
       deletePartnerSolutionStatementTo0Exec, nullptr},
      kNone}},
    {BE_BOOK_TABLE_TYPE_PARTNER, BE_BOOK_TABLE_TYPE_BANKTRANSFER, QueryKind::Column,
     "partnerId", When::Always, "There is at least one transfer associated with this partner.",
     {{"Remove partner from transfer(s)", kModify, Destination::Zero,
       deletePartnerSolutionStatementTo0Exec, nullptr},
      kNone}},
    {BE_BOOK_TABLE_TYPE_PARTNER, BE_BOOK_TABLE_TYPE_STANDINGORDER, QueryKind::Column,
     "partnerId", When::Always,
     "There is at least one standing order associated with this partner.",
     {{"Remove partner from standing order(s)", kModify, Destination::Zero,
       deletePartnerSolutionStatementTo0Exec, nullptr},
      kNone}},
    {BE_BOOK_TABLE_TYPE_PARTNER, BE_BOOK_TABLE_TYPE_TRANSACTION, QueryKind::Owner, nullptr,
     When::Always, "There is at least one transaction associated with this partner.",
     {{"Remove partner from transaction(s)", kModify, Destination::Zero,
       deletePartnerSolutionTransactionTo0Exec, nullptr},
      kNone}},
    {BE_BOOK_TABLE_TYPE_PARTNER, BE_BOOK_TABLE_TYPE_PARTNERRULE, QueryKind::Owner, nullptr,
     When::Always, "There is at least one matcher rule of this partner.",
     {{"Delete matcher rule(s) of this partner", kDelete, Destination::Zero,
       deletePartnerSolutionDeleteRuleExec, nullptr},
      kNone}},

    // Groups: their sub-groups and members.
    GROUP_REFERENCES(BE_BOOK_TABLE_TYPE_PARTNERGROUP, BE_BOOK_TABLE_TYPE_PARTNER, "partner group", "partner"),
    GROUP_REFERENCES(BE_BOOK_TABLE_TYPE_TAXGROUP, BE_BOOK_TABLE_TYPE_TAX, "tax group", "tax"),
    GROUP_REFERENCES(BE_BOOK_TABLE_TYPE_ITEMTEMPLATEGROUP, BE_BOOK_TABLE_TYPE_ITEMTEMPLATES,
                     "item template group", "item template"),
    GROUP_REFERENCES(BE_BOOK_TABLE_TYPE_VEHICLEGROUP, BE_BOOK_TABLE_TYPE_VEHICLE, "vehicle group", "vehicle"),
    GROUP_REFERENCES(BE_BOOK_TABLE_TYPE_COUNTERTYPEGROUP, BE_BOOK_TABLE_TYPE_COUNTERTYPE, "counter group",
                     "counter"),
    GROUP_REFERENCES(BE_BOOK_TABLE_TYPE_SHAREGROUP, BE_BOOK_TABLE_TYPE_SHARE, "share group", "share"),
    GROUP_REFERENCES(BE_BOOK_TABLE_TYPE_GRAPHICREPORTGROUP, BE_BOOK_TABLE_TYPE_GRAPHICREPORTSETTINGS,
                     "report group", "report profile"),
    GROUP_REFERENCES(BE_BOOK_TABLE_TYPE_CNTGRAPHICREPORTGRP, BE_BOOK_TABLE_TYPE_CNTGRAPHICREPORTSETTINGS,
                     "report group", "report profile"),
    GROUP_REFERENCES(BE_BOOK_TABLE_TYPE_CATGRAPHICREPORTGRP, BE_BOOK_TABLE_TYPE_CATGRAPHICREPORTSETTINGS,
                     "report group", "report profile"),

    // Tax (26): items and item templates keep their record without the tax.
    TAX_USERS(BE_BOOK_TABLE_TYPE_ITEM, "item"),
    TAX_USERS(BE_BOOK_TABLE_TYPE_ITEMTEMPLATES, "item template"),

    // Records that exist only for the deleted one go with it.
    OWNED_RECORDS(BE_BOOK_TABLE_TYPE_VEHICLE, BE_BOOK_TABLE_TYPE_REFUELING, "vehicleId", "refueling",
                  "vehicle", nullptr),
    OWNED_RECORDS(BE_BOOK_TABLE_TYPE_COUNTERTYPE, BE_BOOK_TABLE_TYPE_COUNTERVALUE, "counterId", "reading",
                  "counter", nullptr),
    OWNED_RECORDS(BE_BOOK_TABLE_TYPE_SHARE, BE_BOOK_TABLE_TYPE_SHAREPRICE, "commodityId", "price", "share",
                  nullptr),
    OWNED_RECORDS(BE_BOOK_TABLE_TYPE_SHARE, BE_BOOK_TABLE_TYPE_LOT, "commodityId", "lot", "share",
                  solutionDeleteRecordsCheck),
    OWNED_RECORDS(BE_BOOK_TABLE_TYPE_LOT, BE_BOOK_TABLE_TYPE_TRADEITEM, "lotId", "trade item", "lot", nullptr),
};

// Default parent getter for readDeleted, so that types without a hierarchy fit the same template.
// The 0 it yields means "no parent" in the rest of the code: applies() then rejects the rows that
// need one, and ParentOfDeleted resolves to 0.
template <typename R>
uint32_t noParent(const R *) {
  return 0;
}

// Reads the record to delete (proving that it exists) and yields its parent id, 0 for types
// without a parent.
template <typename R, int (*Read)(BE_BOOK *, int, uint32_t, R **), void (*Free)(R *),
          uint32_t (*Parent)(const R *) = noParent<R>>
int readDeleted(BE_BOOK *book, int tableType, uint32_t id, uint32_t *parentId) {
  // The record type, reader, free function and parent getter are template arguments, so each
  // instantiation is an ordinary function with one common signature and can be stored in
  // kDeletedTypes. The table type stays a run-time argument because one reader can serve several
  // tables, as BE_Book_ReadGroup does for the nine group tables.
  R *raw = nullptr;
  int rv = Read(book, tableType, id, &raw);
  // A failed read leaves *parentId untouched, so the caller must not use it after a negative code.
  if (rv < 0)
    return rv;
  // The record is needed only for its parent id. That number is copied out below before the owner
  // frees the record at the end of the function.
  velk::Owned<R, Free> record(raw);
  *parentId = Parent(record.get());
  return 0;
}

// Pairs a table type with the reader that hides its record type, so BE_Book_GetConflicts can
// handle accounts, groups and lots alike without a switch.
struct DeletedType {
  int tableType;
  // Returns a negative code if the record cannot be read; otherwise 0, with the parent id (or 0)
  // stored in *parentId.
  int (*read)(BE_BOOK *book, int tableType, uint32_t id, uint32_t *parentId);
};

// A table of groups: a group's parent receives what a deletion moves.
#define GROUP_TABLE(tableType)                                                                  \
  DeletedType {                                                                                 \
    tableType, readDeleted<BE_GROUP, BE_Book_ReadGroup, BE_Group_free, BE_Group_GetParentId>   \
  }

// Decides which deletions are examined at all. A type that is absent here gets no conflicts and is
// not even read, so a new deletedType in kReferences has no effect until it is listed here too.
// The reverse is allowed: refuelings, counter values and report settings have no rows as deleted
// records, and for them the check only proves that the record exists.
const DeletedType kDeletedTypes[] = {
    {BE_BOOK_TABLE_TYPE_ACCOUNT,
     readDeleted<BE_ACCOUNT, BE_Book_ReadAccount, BE_Account_free, BE_Account_GetParentId>},
    {BE_BOOK_TABLE_TYPE_TRANSACTION,
     readDeleted<BE_TRANSACTION, BE_Book_ReadTransaction, BE_Transaction_free>},
    {BE_BOOK_TABLE_TYPE_BANKACCOUNT,
     readDeleted<BE_BANKACCOUNT, BE_Book_ReadBankAccount, BE_BankAccount_free>},
    {BE_BOOK_TABLE_TYPE_PARTNER, readDeleted<BE_PARTNER, BE_Book_ReadPartner, BE_Partner_free>},
    {BE_BOOK_TABLE_TYPE_TASK, readDeleted<BE_TASK, BE_Book_ReadTask, BE_Task_free>},
    {BE_BOOK_TABLE_TYPE_JOB, readDeleted<BE_JOB, BE_Book_ReadJob, BE_Job_free>},
    {BE_BOOK_TABLE_TYPE_BANKSTATEMENT,
     readDeleted<BE_STATEMENT, BE_Book_ReadStatement, BE_Statement_free>},
    {BE_BOOK_TABLE_TYPE_TAX, readDeleted<BE_TAX, BE_Book_ReadTax, BE_Tax_free>},
    {BE_BOOK_TABLE_TYPE_ITEMTEMPLATES, readDeleted<BE_ITEM, BE_Book_ReadItem, BE_Item_free>},
    {BE_BOOK_TABLE_TYPE_VEHICLE, readDeleted<BE_VEHICLE, BE_Book_ReadVehicle, BE_Vehicle_free>},
    {BE_BOOK_TABLE_TYPE_REFUELING,
     readDeleted<BE_REFUELING, BE_Book_ReadRefueling, BE_Refueling_free>},
    {BE_BOOK_TABLE_TYPE_COUNTERTYPE,
     readDeleted<BE_COUNTER_TYPE, BE_Book_ReadCounterType, BE_CounterType_free>},
    {BE_BOOK_TABLE_TYPE_COUNTERVALUE,
     readDeleted<BE_COUNTER_VALUE, BE_Book_ReadCounterValue, BE_CounterValue_free>},
    {BE_BOOK_TABLE_TYPE_SHARE, readDeleted<BE_SHARE, BE_Book_ReadShare, BE_Share_free>},
    {BE_BOOK_TABLE_TYPE_LOT, readDeleted<BE_LOT, BE_Book_ReadLot, BE_Lot_free>},
    {BE_BOOK_TABLE_TYPE_GRAPHICREPORTSETTINGS,
     readDeleted<BE_DATA10K, BE_Book_ReadData10k, BE_Data10k_free>},
    {BE_BOOK_TABLE_TYPE_CNTGRAPHICREPORTSETTINGS,
     readDeleted<BE_DATA10K, BE_Book_ReadData10k, BE_Data10k_free>},
    {BE_BOOK_TABLE_TYPE_CATGRAPHICREPORTSETTINGS,
     readDeleted<BE_DATA10K, BE_Book_ReadData10k, BE_Data10k_free>},
    GROUP_TABLE(BE_BOOK_TABLE_TYPE_PARTNERGROUP),
    GROUP_TABLE(BE_BOOK_TABLE_TYPE_TAXGROUP),
    GROUP_TABLE(BE_BOOK_TABLE_TYPE_ITEMTEMPLATEGROUP),
    GROUP_TABLE(BE_BOOK_TABLE_TYPE_VEHICLEGROUP),
    GROUP_TABLE(BE_BOOK_TABLE_TYPE_COUNTERTYPEGROUP),
    GROUP_TABLE(BE_BOOK_TABLE_TYPE_SHAREGROUP),
    GROUP_TABLE(BE_BOOK_TABLE_TYPE_GRAPHICREPORTGROUP),
    GROUP_TABLE(BE_BOOK_TABLE_TYPE_CNTGRAPHICREPORTGRP),
    GROUP_TABLE(BE_BOOK_TABLE_TYPE_CATGRAPHICREPORTGRP),
};

// Called while a conflict is being built, not when the tables are initialised, so the texts follow
// the translation in force at the time of the check.
const char *translate(const char *text) { return VELK_I18N_Translate(kTextDomain, text); }

// The query of a reference; the splits of an account with a parent narrowed to those in the
// parent's commodity (or in any other).
std::string formatQuery(const ReferenceSpec &ref, uint32_t id, uint32_t parentCommodityId) {
  // Has to come first, since Owner rows have no column to hand to idQuery.
  if (ref.queryKind == QueryKind::Owner)
    return ownerQuery(ref.deletedType, id);
  // The plain case. parentCommodityId is ignored here, so its value does not matter for rows
  // outside the two commodity conditions, including every row of a type other than account.
  if (ref.when != When::InParentsCommodity && ref.when != When::InOtherCommodity)
    return idQuery(ref.column, id);
  // For account 12 whose parent has commodity 3, the movable splits are found by "($accountId==12)
  // && ($commodityId==3)" and the others by the same text with "!=". The two conditions exclude
  // each other, so a split cannot turn up in both conflicts and be moved by one solution while the
  // other deletes its transaction. The inner parentheses keep the id condition whole whatever
  // idQuery returns.
  return "(" + idQuery(ref.column, id) + ") && ($commodityId" +
         (ref.when == When::InParentsCommodity ? "==" : "!=") + std::to_string(parentCommodityId) + ")";
}

// The primary commodity of the parent of a deleted account → 0, or the read's code.
int parentCommodity(BE_BOOK *book, int tableType, uint32_t parentId, uint32_t *commodityId) {
  *commodityId = 0;
  // Groups have parents too, but only splits are told apart by commodity, so the extra read is
  // limited to accounts. A top-level account has no parent record to read; its 0 is never
  // compared, because applies() drops both commodity rows when the parent id is 0.
  if (tableType != BE_BOOK_TABLE_TYPE_ACCOUNT || parentId == 0)
    return 0;
  BE_ACCOUNT *raw = nullptr;
  int rv = BE_Book_ReadAccount(book, BE_BOOK_TABLE_TYPE_ACCOUNT, parentId, &raw);
  // Wrapped before the result is tested, so the error return and the normal return both leave
  // through the owner. raw starts as nullptr for the case where the read sets nothing.
  be::AccountPtr parent(raw);
  // The caller gives up on this code. Going on with commodity 0 would put splits into the wrong
  // one of the two commodity rows, and so offer the deletion of transactions whose splits could
  // have been moved.
  if (rv < 0)
    return rv;
  *commodityId = BE_Account_GetPrimaryCommodityId(parent.get());
  return 0;
}

// Filters rows by whether the deleted record has a parent. With parent id 7 the rows
// InParentsCommodity, InOtherCommodity and Always pass; with 0 only WithoutParent and Always do.
// An account's splits are therefore covered either by the two commodity rows or by the single
// top-level row, never by both.
bool applies(When when, uint32_t parentId) {
  switch (when) {
  case When::InParentsCommodity:
  case When::InOtherCommodity:
    // Both halves of the commodity split need a parent to compare with. Which half a split falls
    // into is left to the query.
    return parentId != 0;
  case When::WithoutParent:
    return parentId == 0;
  // Leaves the switch for the common return below. The switch has no default label, so a compiler
  // that warns about unhandled enumerators can point here when a condition is added.
  case When::Always:
    break;
  }
  return true;
}

// Turns the row's solution slots into solution objects in the conflict's own list, in table order.
// parentId must be that of the record being deleted, not of the records that refer to it.
void addSolutions(BE_DBCONFLICT *conflict, const ReferenceSpec &ref, uint32_t parentId) {
  for (const SolutionSpec &spec : ref.solutions) {
    // Only the empty slot is skipped, not the rest of the array, so a filled slot after an empty
    // one would still be used.
    if (spec.text == nullptr)
      continue;
    BE_DBCONFLICTSOLUTION *solution = BE_DbConflictSolution_new();
    BE_DbConflictSolution_SetText(solution, translate(spec.text));
    BE_DbConflictSolution_SetExecFn(solution, spec.exec);
    // A nullptr check is passed on as it is; code that later handles the solution has to expect
    // that there may be none.
    BE_DbConflictSolution_SetCheckConflictsFn(solution, spec.check);
    // With parent id 7, "Move transaction splits to parent account" gets destination 7 and "Delete
    // statement(s)" gets 0. When a top-level group is deleted, the move solution gets 0 as well,
    // which is the value that stands for no parent, so its sub-groups become top-level groups.
    BE_DbConflictSolution_SetDestinationId(
        solution, spec.destination == Destination::ParentOfDeleted ? parentId : 0);
    BE_DbConflictSolution_SetActionType(solution, spec.actionType);
    // Added once it is completely filled in. It is not freed here afterwards: from this point it
    // belongs to the conflict's list.
    BE_DbConflictSolution_List_Add(solution, BE_DbConflict_GetSolutionList(conflict));
  }
}

}  // namespace

namespace be_book_detail {

// Appends the record ids of the objects the query finds to the conflict's id list: 0, the
// not-found code when nothing matches, or the database's code.
int readConflictIds(BE_BOOK *book, int referencingTableType, const char *query,
                    BE_DBCONFLICT *conflict) {
  // Runs in three stages: submit the query, fetch object ids in batches, and read each object for
  // its record id. The ids are appended to what the conflict already holds. After an error the
  // list may be partly filled, so the conflict must then be discarded, as BE_Book_GetConflicts
  // does.
  STV_DB *database = BE_Book_GetDataBase(book);
  uint32_t tableId = BE_Book_GetTableId(book, referencingTableType);
  // Table id 0 means that the book has no open table of this type. It is reported as an error and
  // not as "nothing refers to it", since the references in that table would otherwise go unnoticed
  // and be left dangling by the deletion.
  if (tableId == 0) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Table type %d not open", referencingTableType);
    return VELK_ERROR_NOT_OPEN;
  }
  uint32_t queryId = 0;
  int rv = STV_DB_QuerySubmit(database, tableId, 0, query, 0, &queryId);
  if (rv < 0) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to run the query of the conflict check (%d)", rv);
    return rv;
  }
  // Takes over the query as soon as it exists. None of the returns below, including those in the
  // middle of a batch, does any cleanup of the query itself.
  QueryHolder holder(database, queryId);
  VELK_IDLIST64 *ids = BE_DbConflict_GetIdList(conflict);
  uint32_t objectIds[kIdBatch];
  // Passed in as the room in objectIds and passed back as the number of ids stored there.
  uint32_t count = kIdBatch;
  rv = STV_DB_QueryGetFirst(database, queryId, objectIds, &count);
  // This is where "nothing matches" leaves with the not-found code, which the caller tells apart
  // from real errors. The same code from a later fetch only means the end of the results and is
  // turned into 0 further down.
  if (rv < 0)
    return rv;
  while (rv == 0) {
    for (uint32_t i = 0; i < count; i++) {
      STV_OBJECT *raw = nullptr;
      // The query yields ids of database objects, while conflicts and their solutions work with
      // record ids. Each object has to be read to get from one to the other.
      int readRv = STV_DB_ReadObject(database, tableId, objectIds[i], &raw);
      // One unreadable object fails the whole check. Skipping it would produce a conflict that
      // looks complete, and resolving it would leave a reference behind.
      if (readRv < 0) {
        VELK_LOG_INFO(BE_LOGDOMAIN, "Error reading object %u (%d)", objectIds[i], readRv);
        return readRv;
      }
      stv::ObjectPtr object(raw);
      int64_t id = 0;
      // Field 0 holds the record id in the tables searched here. It is read as a signed 64-bit
      // value and converted for the id list, which stores unsigned ones.
      readRv = STV_Object_GetFieldInt64(object.get(), 0, &id);
      if (readRv < 0)
        return readRv;
      VELK_IdList64_AddId(ids, static_cast<uint64_t>(id));
    }
    // The previous fetch has overwritten count. After a batch of 3 ids, the next call would
    // otherwise be told that there is room for 3 instead of 16.
    count = kIdBatch;
    rv = STV_DB_QueryGetNext(database, queryId, objectIds, &count);
  }
  // The loop ends on anything but 0. Not-found or a positive code is the normal end of the
  // results; other negative codes mean that ids are missing and are handed on below.
  if (rv >= 0 || rv == VELK_ERROR_NOT_FOUND)
    return 0;
  return rv;
}

}  // namespace be_book_detail

// Appends one conflict to the list for each row that has at least one match. A return of 0 means
// that the check ran, not that the record is free of references: the caller has to look at the
// list. If a later row fails, the conflicts appended before it stay in the list, so after a
// negative code its contents are incomplete.
int BE_Book_GetConflicts(BE_BOOK *book, int operation, int tableType, uint32_t id,
                         BE_DBCONFLICT_LIST *conflicts) {
  BE_BOOK_ASSERT(book);
  VELK_ASSERT(conflicts);
  // Other operations raise no conflicts and end here before anything is read.
  if (operation != BE_BOOK_CONFLICT_OPERATION_DELETE)
    return 0;
  const DeletedType *deleted = nullptr;
  // The loop has no break, so the last match would win; each table type is listed once, which
  // makes the order of the entries irrelevant.
  for (const DeletedType &d : kDeletedTypes)
    if (d.tableType == tableType)
      deleted = &d;
  if (deleted == nullptr)
    return 0;

  uint32_t parentId = 0;
  // Comes before any query for two reasons: a missing record is reported as an error instead of as
  // "no conflicts", and the parent id is needed to choose the rows.
  int rv = deleted->read(book, tableType, id, &parentId);
  if (rv < 0) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to read the record to delete (%d)", rv);
    return rv;
  }
  uint32_t parentCommodityId = 0;
  // Read once for the whole walk, though only the two commodity rows use it. For anything but an
  // account with a parent it returns 0 without touching the database.
  rv = parentCommodity(book, tableType, parentId, &parentCommodityId);
  if (rv < 0) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to read the parent of the record to delete (%d)", rv);
    return rv;
  }
  // Rows are tried in table order, which becomes the order of the conflicts. Of the eleven account
  // rows, ten are queried for an account with a parent and nine for a top-level one; each of them
  // costs a query even when nothing matches.
  for (const ReferenceSpec &ref : kReferences) {
    if (ref.deletedType != tableType || !applies(ref.when, parentId))
      continue;
    // A fresh conflict for every row, held by an owner so that the continue and return statements
    // below drop it if it turns out to be empty or incomplete.
    be::DbConflictPtr conflict(BE_DbConflict_new());
    BE_DbConflict_SetBook(conflict.get(), book);
    BE_DbConflict_SetDbType(conflict.get(), ref.referencingType);
    // The query text is a temporary string. It lives until the end of this full expression, so the
    // pointer from c_str() stays valid for the duration of the call but must not be kept by it.
    rv = readConflictIds(book, ref.referencingType, formatQuery(ref, id, parentCommodityId).c_str(),
                         conflict.get());
    // No match is the ordinary case and leads to the next row. It has to be tested before the
    // general error branch, because the not-found code is negative too.
    if (rv == VELK_ERROR_NOT_FOUND)
      continue;
    if (rv < 0) {
      VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to read the records that refer to it (%d)", rv);
      return rv;
    }
    // Covers a query that ends without an error but yields no ids. A conflict without records
    // would show the user a problem that does not exist.
    if (VELK_IdList64_GetEntryCount(BE_DbConflict_GetIdList(conflict.get())) == 0)
      continue;
    // Text and solutions are added only now, so rows without matches cost no translation and
    // create no solution objects.
    BE_DbConflict_SetText(conflict.get(), translate(ref.conflictText));
    addSolutions(conflict.get(), ref, parentId);
    // release() gives up ownership at the moment the list takes the conflict. Passing get()
    // instead would free it at the end of this iteration while the list still points to it.
    BE_DbConflict_List_Add(conflict.release(), conflicts);
  }
  return 0;
}

// Deletes one record inside an edit guard and resolves no references: conflicts have to be found
// and solved beforehand. lock is passed on to the guard, which brackets the deletion with begin()
// and either finish() or fail().
int BE_Book_DeleteRecord(BE_BOOK *book, int tableType, uint32_t id, int lock) {
  BE_BOOK_ASSERT(book);
  be::EditGuard edit(book, lock);
  // If begin() fails, nothing has been changed yet, so the code is returned directly and fail() is
  // not called.
  if (int rv = edit.begin(); rv < 0)
    return rv;
  // After a successful begin() an error has to leave through fail(), so that the guard can end the
  // edit it started; a plain return of rv would bypass that.
  if (int rv = deleteRecordById(book, tableType, id); rv < 0)
    return edit.fail(rv);
  // The result of finish() is the result of the deletion, so an error while completing the edit
  // reaches the caller even though the record was deleted without one.
  return edit.finish();
}

// Fetches the stored object of a record as it is now, for a later comparison with
// BE_Book_CheckRecordVersion. The object goes to the caller, who has to free it.
int BE_Book_ReadRecordVersion(BE_BOOK *book, int tableType, uint32_t id, STV_OBJECT **version) {
  BE_BOOK_ASSERT(book);
  *version = nullptr;
  // Looks the record up by its id field and not by a database object id. *version has been cleared
  // above, so it does not keep an old pointer if the lookup fails.
  return BE_Book_GetFirstObjectForQuery(book, tableType, idQuery("id", id).c_str(), version);
}

// Detects whether a record was changed between reading and writing: 0 if the stored fields still
// equal those of version, STV_ERROR_CHANGED if not. It compares contents, so a record that was
// changed and then changed back counts as unchanged. Nothing is written, and version remains the
// caller's.
int BE_Book_CheckRecordVersion(BE_BOOK *book, int tableType, uint32_t id, const STV_OBJECT *version) {
  STV_OBJECT *raw = nullptr;
  const int rv = BE_Book_ReadRecordVersion(book, tableType, id, &raw);
  // Owns the freshly read object on all three ways out; raw may still be nullptr if the read
  // failed.
  stv::ObjectPtr stored(raw);
  // A failed read keeps its own code and is not reported as a change, so callers can tell a record
  // that could not be read from one that was edited.
  if (rv < 0)
    return rv;
  if (Family_SameStoredFields(stored.get(), version))
    return 0;
  VELK_LOG_INFO(BE_LOGDOMAIN, "Record %u of table [%s] changed since it was read", id,
                BE_Book_TableInfo(tableType)->tableName);
  // Reaching this point means that both objects were available and differ in at least one stored
  // field.
  return STV_ERROR_CHANGED;
}
