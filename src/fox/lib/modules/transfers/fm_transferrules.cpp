/*
 * Turns dates and bank accounts into the ids, names and colour modes by which the transfer pages
 * group and mark their items, without keeping any state.
 */
#include <modules/transfers/fm_transferrules.h>

#include <engine/lib/book/be_bankaccount.h>
#include <velkano/date.h>

#include <app/ff_tr.h>

namespace {

const char *const kMonthNames[12] = {
    FF_N_("January"), FF_N_("February"), FF_N_("March"),     FF_N_("April"),   FF_N_("May"),      FF_N_("June"),
    FF_N_("July"),    FF_N_("August"),   FF_N_("September"), FF_N_("October"), FF_N_("November"), FF_N_("December"),
};

// The first of the texts that is set and not empty, else "".
FXString firstOf(std::initializer_list<const char *> texts) {
  for (const char *s : texts)
    if (s && *s) return s;
  return FXString();
}

}  // namespace

int fmMonthGroupId(const VELK_DATE *date) {
  if (date == nullptr) return 0;
  // Months stay below 256, so each month has its own id and later months have larger ones: March
  // 2024 gives 2024 * 256 + 3 = 518147.
  return VELK_Date_GetYear(date) * 256 + VELK_Date_GetMonth(date);
}

FXString fmMonthGroupName(int year, int month) {
  FXString name = FXStringFormat("%04d/%02d", year, month);
  // The range test also guards the array index, as month 1 is entry 0.
  if (month >= 1 && month <= 12) name += FXStringFormat(" - %s %04d", FF_Tr(kMonthNames[month - 1]), year);
  return name;
}

int fmDueColorMode(int days) {
  // Overdue transfers fall in here too: -3, 0 and 2 all give 2, while 9 gives 1 and 10 gives 0.
  if (days <= 2) return 2;
  if (days <= 9) return 1;
  return 0;
}

int fmDueColorModeOfDate(const VELK_DATE *date, const VELK_DATE *today) {
  if (date == nullptr || today == nullptr) return 0;
  return fmDueColorMode(VELK_Date_Diff(date, today));
}

FXString fmBankAccountGroupName(const BE_BANKACCOUNT *ba) {
  const FXString bank =
      firstOf({BE_BankAccount_GetBankName(ba), BE_BankAccount_GetBankCode(ba), BE_BankAccount_GetBic(ba)});
  const FXString account =
      firstOf({BE_BankAccount_GetAccountName(ba), BE_BankAccount_GetAccountNumber(ba), BE_BankAccount_GetIban(ba)});
  // With one part missing the slash is left out and the sum is just the other part, or empty when
  // both are missing.
  if (!bank.empty() && !account.empty()) return bank + "/" + account;
  return bank + account;
}
