#pragma once
// The check and exec functions of the solutions that BE_Book_GetConflicts offers; callers
// reach them through BE_DbConflictSolution_CheckConflicts and _Exec. Not part of the
// engine's interface. Every exec and check runs inside the caller's edit of the book.
#include <cstdint>

#include <engine/lib/book/be_dbconflictsolution.h>

typedef struct BE_BOOK BE_BOOK;

namespace be_book_detail {

// Deleting an account.
int deleteAccountSolutionAccountToParentExec(BE_DBCONFLICTSOLUTION *s, BE_DBCONFLICT *c);
int deleteAccountSolutionSplitToParentExec(BE_DBCONFLICTSOLUTION *s, BE_DBCONFLICT *c);
int deleteAccountSolutionSplitTransactionDeleteExec(BE_DBCONFLICTSOLUTION *s, BE_DBCONFLICT *c);
int deleteAccountSolutionSplitTransactionDeleteCheck(BE_DBCONFLICTSOLUTION *s, BE_DBCONFLICT *c,
                                                     BE_DBCONFLICT_LIST *conflicts);
int deleteAccountSolutionPayableToParentExec(BE_DBCONFLICTSOLUTION *s, BE_DBCONFLICT *c);
int deleteAccountSolutionReceivableToParentExec(BE_DBCONFLICTSOLUTION *s, BE_DBCONFLICT *c);
int deleteAccountSolutionTaxToParentExec(BE_DBCONFLICTSOLUTION *s, BE_DBCONFLICT *c);
int deleteAccountSolutionRuleDeleteExec(BE_DBCONFLICTSOLUTION *s, BE_DBCONFLICT *c);
int deleteAccountSolutionRuleToParentExec(BE_DBCONFLICTSOLUTION *s, BE_DBCONFLICT *c);
int deleteAccountSolutionItemBuyToParentExec(BE_DBCONFLICTSOLUTION *s, BE_DBCONFLICT *c);
int deleteAccountSolutionItemSellToParentExec(BE_DBCONFLICTSOLUTION *s, BE_DBCONFLICT *c);
int deleteAccountSolutionItemCostToParentExec(BE_DBCONFLICTSOLUTION *s, BE_DBCONFLICT *c);

// Deleting a transaction or a bank statement.
int deleteTransactionSolutionJobTo0Exec(BE_DBCONFLICTSOLUTION *s, BE_DBCONFLICT *c);
int deleteTransactionSolutionStatementTo0Exec(BE_DBCONFLICTSOLUTION *s, BE_DBCONFLICT *c);
int deleteBankStatementSolutionTransactionTo0Exec(BE_DBCONFLICTSOLUTION *s, BE_DBCONFLICT *c);

// Deleting a bank account.
int deleteBankAccountSolutionStatementDeleteExec(BE_DBCONFLICTSOLUTION *s, BE_DBCONFLICT *c);
int deleteBankAccountSolutionStatementDeleteCheck(BE_DBCONFLICTSOLUTION *s, BE_DBCONFLICT *c,
                                                  BE_DBCONFLICT_LIST *conflicts);
int deleteBankAccountSolutionBalanceDeleteExec(BE_DBCONFLICTSOLUTION *s, BE_DBCONFLICT *c);
int deleteBankAccountSolutionAccountTo0Exec(BE_DBCONFLICTSOLUTION *s, BE_DBCONFLICT *c);
// Deletes the listed banking jobs (transfers, debit notes, planned transfers, transfer
// templates, standing orders) of the conflict's table.
int deleteBankAccountSolutionJobDeleteExec(BE_DBCONFLICTSOLUTION *s, BE_DBCONFLICT *c);

// Deleting a job or a task.
int deleteJobSolutionItemDeleteExec(BE_DBCONFLICTSOLUTION *s, BE_DBCONFLICT *c);
int deleteJobSolutionItemDeleteCheck(BE_DBCONFLICTSOLUTION *s, BE_DBCONFLICT *c,
                                     BE_DBCONFLICT_LIST *conflicts);
int deleteTaskSolutionJobDeleteExec(BE_DBCONFLICTSOLUTION *s, BE_DBCONFLICT *c);
int deleteTaskSolutionJobDeleteCheck(BE_DBCONFLICTSOLUTION *s, BE_DBCONFLICT *c,
                                     BE_DBCONFLICT_LIST *conflicts);

// Deleting a partner.
int deletePartnerSolutionDeleteAddressExec(BE_DBCONFLICTSOLUTION *s, BE_DBCONFLICT *c);
int deletePartnerSolutionDeleteAddressCheck(BE_DBCONFLICTSOLUTION *s, BE_DBCONFLICT *c,
                                            BE_DBCONFLICT_LIST *conflicts);
int deletePartnerSolutionDeleteBankAccountExec(BE_DBCONFLICTSOLUTION *s, BE_DBCONFLICT *c);
int deletePartnerSolutionDeleteBankAccountCheck(BE_DBCONFLICTSOLUTION *s, BE_DBCONFLICT *c,
                                                BE_DBCONFLICT_LIST *conflicts);
int deletePartnerSolutionAccountTo0Exec(BE_DBCONFLICTSOLUTION *s, BE_DBCONFLICT *c);
int deletePartnerSolutionTaskTo0Exec(BE_DBCONFLICTSOLUTION *s, BE_DBCONFLICT *c);
int deletePartnerSolutionJobTo0Exec(BE_DBCONFLICTSOLUTION *s, BE_DBCONFLICT *c);
int deletePartnerSolutionStatementTo0Exec(BE_DBCONFLICTSOLUTION *s, BE_DBCONFLICT *c);
int deletePartnerSolutionTransactionTo0Exec(BE_DBCONFLICTSOLUTION *s, BE_DBCONFLICT *c);
int deletePartnerSolutionDeleteRuleExec(BE_DBCONFLICTSOLUTION *s, BE_DBCONFLICT *c);

// Deleting a tax: items and item templates lose it.
int deleteTaxSolutionItemBuyTaxTo0Exec(BE_DBCONFLICTSOLUTION *s, BE_DBCONFLICT *c);
int deleteTaxSolutionItemSellTaxTo0Exec(BE_DBCONFLICTSOLUTION *s, BE_DBCONFLICT *c);

// Solutions for any table of the record steps: records moved to the solution's destination
// (into a group, or a group below one), records deleted, and the conflicts their deletion
// raises.
int solutionMoveToDestinationExec(BE_DBCONFLICTSOLUTION *s, BE_DBCONFLICT *c);
int solutionDeleteRecordsExec(BE_DBCONFLICTSOLUTION *s, BE_DBCONFLICT *c);
int solutionDeleteRecordsCheck(BE_DBCONFLICTSOLUTION *s, BE_DBCONFLICT *c,
                               BE_DBCONFLICT_LIST *conflicts);
// Deleting groups below a group: the conflicts their deletion raises, whose moves go to
// this solution's destination.
int deleteGroupSolutionDeleteGroupCheck(BE_DBCONFLICTSOLUTION *s, BE_DBCONFLICT *c,
                                        BE_DBCONFLICT_LIST *conflicts);

// Reads and deletes one record of a table of the record steps, inside the caller's edit →
// 0, VELK_ERROR_INVALID for a table without steps, or the book's code.
int deleteRecordById(BE_BOOK *book, int tableType, uint32_t id);

}  // namespace be_book_detail
