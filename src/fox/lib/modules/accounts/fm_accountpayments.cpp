// The payment commands of the account journal: a booked transaction is recorded in an
// existing payment job, or becomes a new payment job for a chosen invoice.
#include <modules/accounts/fm_accountstmpage.h>

void FM_AccountStmPage::assignPayment(bool) {}

void FM_AccountStmPage::createPayment(bool) {}
