#pragma once
// The check and exec functions of the solutions that BE_Book_GetConflicts offers; callers
// reach them through BE_DbConflictSolution_CheckConflicts and _Exec. Not part of the
// engine's interface. Every exec and check runs inside the caller's edit of the book.
#include <cstdint>

#include <engine/lib/book/be_dbconflictsolution.h>

typedef struct BE_BOOK BE_BOOK;

namespace be_book_detail {

// The types of every exec and check below: an exec carries out solution s of conflict c
// → 0 or an error code; a check adds to conflicts those that carrying it out would raise.
using SolutionExec = int(BE_DBCONFLICTSOLUTION *s, BE_DBCONFLICT *c);
using SolutionCheck = int(BE_DBCONFLICTSOLUTION *s, BE_DBCONFLICT *c, BE_DBCONFLICT_LIST *conflicts);

// Deleting an account.
SolutionExec deleteAccountSolutionAccountToParentExec;
SolutionExec deleteAccountSolutionSplitToParentExec;
SolutionExec deleteAccountSolutionSplitTransactionDeleteExec;
SolutionCheck deleteAccountSolutionSplitTransactionDeleteCheck;
SolutionExec deleteAccountSolutionPayableToParentExec;
SolutionExec deleteAccountSolutionReceivableToParentExec;
SolutionExec deleteAccountSolutionTaxToParentExec;
SolutionExec deleteAccountSolutionRuleDeleteExec;
SolutionExec deleteAccountSolutionRuleToParentExec;
SolutionExec deleteAccountSolutionItemBuyToParentExec;
SolutionExec deleteAccountSolutionItemSellToParentExec;
SolutionExec deleteAccountSolutionItemCostToParentExec;

// Deleting a transaction or a bank statement.
SolutionExec deleteTransactionSolutionJobTo0Exec;
SolutionExec deleteTransactionSolutionStatementTo0Exec;
SolutionExec deleteBankStatementSolutionTransactionTo0Exec;

// Deleting a bank account.
SolutionExec deleteBankAccountSolutionStatementDeleteExec;
SolutionCheck deleteBankAccountSolutionStatementDeleteCheck;
SolutionExec deleteBankAccountSolutionBalanceDeleteExec;
SolutionExec deleteBankAccountSolutionAccountTo0Exec;
// Deletes the listed banking jobs (transfers, debit notes, planned transfers, transfer
// templates, standing orders) of the conflict's table.
SolutionExec deleteBankAccountSolutionJobDeleteExec;

// Deleting a job or a task.
SolutionExec deleteJobSolutionItemDeleteExec;
SolutionCheck deleteJobSolutionItemDeleteCheck;
SolutionExec deleteTaskSolutionJobDeleteExec;
SolutionCheck deleteTaskSolutionJobDeleteCheck;

// Deleting a partner.
SolutionExec deletePartnerSolutionDeleteAddressExec;
SolutionCheck deletePartnerSolutionDeleteAddressCheck;
SolutionExec deletePartnerSolutionDeleteBankAccountExec;
SolutionCheck deletePartnerSolutionDeleteBankAccountCheck;
SolutionExec deletePartnerSolutionAccountTo0Exec;
SolutionExec deletePartnerSolutionTaskTo0Exec;
SolutionExec deletePartnerSolutionJobTo0Exec;
SolutionExec deletePartnerSolutionStatementTo0Exec;
SolutionExec deletePartnerSolutionTransactionTo0Exec;
SolutionExec deletePartnerSolutionDeleteRuleExec;

// Deleting a tax: items and item templates lose it.
SolutionExec deleteTaxSolutionItemBuyTaxTo0Exec;
SolutionExec deleteTaxSolutionItemSellTaxTo0Exec;

// Solutions for any table of the record steps: records moved to the solution's destination
// (into a group, or a group below one), records deleted, and the conflicts their deletion
// raises.
SolutionExec solutionMoveToDestinationExec;
SolutionExec solutionDeleteRecordsExec;
SolutionCheck solutionDeleteRecordsCheck;
// Deleting groups below a group: the conflicts their deletion raises, whose moves go to
// this solution's destination.
SolutionCheck deleteGroupSolutionDeleteGroupCheck;

// Reads and deletes one record of a table of the record steps, inside the caller's edit →
// 0, VELK_ERROR_INVALID for a table without steps, or the book's code.
int deleteRecordById(BE_BOOK *book, int tableType, uint32_t id);

}  // namespace be_book_detail
