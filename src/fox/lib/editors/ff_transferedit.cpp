/*
 * Shows a bank statement as an editable transfer order and writes the edited fields back into a
 * statement. The job type decides whether the account fields hold IBAN and BIC or account number
 * and bank code, which banking limits apply and whether a recurrence editor exists. toGui reads
 * the own accounts, fills the combos and fields, and lets the chosen own account set the maxima
 * for the purpose and payee name. Choosing a partner or one of its accounts refills the payee
 * fields. fromGui gathers everything again under the rules of the editor's mode, where mode 0
 * demands a complete order.
 */
#include <app/ff_dialog.h>
#include <app/ff_text.h>
#include <editors/ff_transferedit.h>

#include <strings.h>
#include <cstdint>

#include <engine/lib/book/be_address.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_partner.h>
#include <engine/lib/book/be_recurrence.h>
#include <strovia/value.h>
#include <velkano/buffer.h>
#include <velkano/date.h>
#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/logger.h>
#include <widgora/theme.h>
#include <zentavo/accountspec.h>
#include <zentavo/bankinfo.h>
#include <zentavo/banking.h>
#include <zentavo/transaction.h>

#include <app/ff_amounttext.h>
#include <app/ff_app.h>
#include <app/ff_datetext.h>
#include <app/ff_dialogdecimal.h>
#include <app/ff_dialogentries.h>
#include <app/ff_tr.h>
#include <editors/ff_dateedit.h>
#include <editors/ff_fieldtext.h>
#include <editors/ff_partneredit.h>
#include <editors/ff_recurrenceedit.h>
#include <editors/ff_transfercheck.h>
#include <editors/ff_valueedit.h>

// Pins these message ids to fixed numbers, so inserting or reordering an enumerator that shifts
// one of them stops the build.
static_assert(FF_TransferEdit::ID_LOCALACCOUNT == 62 && FF_TransferEdit::ID_PARTNER == 63 &&
              FF_TransferEdit::ID_REMOTENAME == 67 && FF_TransferEdit::ID_PURPOSE1 == 70 &&
              FF_TransferEdit::ID_AMOUNT == 74 && FF_TransferEdit::ID_CURRENCY == 75 &&
              FF_TransferEdit::ID_RECURRENCE == 76 && FF_TransferEdit::ID_DATE == 77 &&
              FF_TransferEdit::ID_PICKDATE == 78 && FF_TransferEdit::ID_PARTNERACCOUNT == 81 &&
              FF_TransferEdit::ID_ENDTOENDID == 82);

namespace {

// Characters per purpose line, and for the payee name when the bank's limits give no usable
// length.
constexpr int kDefaultMaxLen = 27;
// Applies only when limits were found but hold no usable line count. An account without limits
// stays at the single line that selectLocalAccount sets first.
constexpr int kDefaultMaxLinesFromLimits = 2;
constexpr FXint kMaxVisibleAccounts = 10;
constexpr const char *kDefaultCurrency = "EUR";

// What each job type asks the bank and writes into the statement's flags.
struct JobKind {
  // With 0, selectLocalAccount fills the local fields and returns before it looks for limits.
  int command;              // the banking command whose limits apply, 0 for none
  // writeStatement puts this in place of the statement's old job bits and leaves the other flags
  // alone.
  uint32_t kind;            // the order kind of the statement's flags
  // A null pointer here means that nothing is logged.
  const char *jobLog;       // logged before the limits are looked up
  const char *commandName;  // named when the account does not offer the command
};
// The job type is the index into this table, so the rows must stay in the order of the JobType
// values.
constexpr JobKind kJobKinds[] = {
    {ZV_Transaction_CommandTransfer, BE_STATEMENT_FLAGS_JOB_TRANSFER, nullptr, "SingleTransfer"},
    {ZV_Transaction_CommandInternalTransfer, BE_STATEMENT_FLAGS_JOB_INTERNALTRANSFER, nullptr, "InternalTransfer"},
    {ZV_Transaction_CommandCreateStandingOrder, BE_STATEMENT_FLAGS_JOB_STANDINGORDER, "Creating standing order job",
     "CreateStandingOrder"},
    {ZV_Transaction_CommandModifyStandingOrder, BE_STATEMENT_FLAGS_JOB_STANDINGORDER, "Modify standing order job",
     "ModifyStandingOrder"},
    {0, BE_STATEMENT_FLAGS_JOB_DATEDTRANSFER, nullptr, nullptr},
    {0, BE_STATEMENT_FLAGS_JOB_DATEDTRANSFER, nullptr, nullptr},
    {ZV_Transaction_CommandSepaTransfer, BE_STATEMENT_FLAGS_JOB_SEPATRANSFER, "SEPA transfer", "SEPA-Transfer"},
    {ZV_Transaction_CommandSepaCreateStandingOrder, BE_STATEMENT_FLAGS_JOB_STANDINGORDER,
     "Creating SEPA standing order job", "SEPA-CreateStandingOrder"},
    {ZV_Transaction_CommandSepaModifyStandingOrder, BE_STATEMENT_FLAGS_JOB_STANDINGORDER,
     "Modify SEPA standing order job", "SEPA-ModifyStandingOrder"},
};
// Catches a missing or extra row, but not two rows that have changed places.
static_assert(std::size(kJobKinds) == FF_TransferEdit::JobTypeSepaModifyStandingOrder + 1);
// The row that jobKind falls back to. It names no command, so no limits are looked up for an
// unknown job type.
constexpr int kNoCommandJob = 4;

// A job type outside the table, such as -1 or 9, yields row 4 instead of reading past the array.
const JobKind &jobKind(int jobType) {
  return kJobKinds[jobType >= 0 && jobType < (int)std::size(kJobKinds) ? jobType : kNoCommandJob];
}

// The result is never null and points into one of the arguments or to a literal, so it is valid
// only as long as the object that owns the text.
const char *firstOf(const char *a, const char *b) { return ffHasText(a) ? a : ffHasText(b) ? b : ""; }

// The bank and account halves of an account's label: names first, else its identifiers.
FXString bankText(const BE_BANKACCOUNT *ba, bool sepa) {
  // The name wins even for SEPA jobs; the BIC or bank code shows only when the account has no bank
  // name.
  return firstOf(BE_BankAccount_GetBankName(ba), sepa ? BE_BankAccount_GetBic(ba) : BE_BankAccount_GetBankCode(ba));
}
FXString accountText(const BE_BANKACCOUNT *ba, bool sepa) {
  // Falls back in the same way as bankText, to the IBAN for SEPA jobs and to the account number
  // otherwise.
  return firstOf(BE_BankAccount_GetAccountName(ba),
                 sepa ? BE_BankAccount_GetIban(ba) : BE_BankAccount_GetAccountNumber(ba));
}

// "bank/account" for an own account, "account at bank" for a partner's.
FXString accountLabel(const BE_BANKACCOUNT *ba, bool sepa, bool own) {
  // With bank "Bank" and account "Giro" an own account reads "Bank/Giro" and a partner's "Giro at
  // Bank". If one half is empty the other stands alone without a separator.
  const FXString bank = bankText(ba, sepa), account = accountText(ba, sepa);
  if (!bank.empty() && !account.empty())
    return own ? bank + "/" + account : FXStringFormat(FF_Tr("%s at %s"), account.text(), bank.text());
  if (!bank.empty()) return bank;
  if (!account.empty()) return account;
  return FF_Tr("unnamed account");
}

// Leading '0' characters skipped.
const char *withoutLeadingZeros(const char *s) {
  // A null text becomes an empty one, so callers may look at the first character without a test. A
  // text of zeros alone, such as "000", also ends up empty and counts as missing.
  if (!s) return "";
  while (*s == '0') s++;
  return s;
}

bool sameIgnoringCase(const char *a, const char *b) { return strcasecmp(a, b) == 0; }

// Whether a partner account is the statement's payee account: by bank code and account
// number when both sides have them, else by IBAN.
bool matchesPayee(const BE_STATEMENT *st, const BE_BANKACCOUNT *ba) {
  // Leading zeros are dropped on both sides because the same number may be stored padded or not:
  // "0012345" and "12345" match.
  const char *stCode = withoutLeadingZeros(BE_Statement_GetRemoteBankCode(st));
  const char *stNumber = withoutLeadingZeros(BE_Statement_GetRemoteAccountNumber(st));
  const char *baCode = withoutLeadingZeros(BE_BankAccount_GetBankCode(ba));
  const char *baNumber = withoutLeadingZeros(BE_BankAccount_GetAccountNumber(ba));
  // Once all four texts are present their comparison is final, and the IBANs are not consulted
  // even if the numbers differ.
  if (*stCode && *stNumber && *baCode && *baNumber)
    return sameIgnoringCase(stCode, baCode) && sameIgnoringCase(stNumber, baNumber);
  const char *stIban = BE_Statement_GetRemoteIban(st);
  const char *baIban = BE_BankAccount_GetIban(ba);
  // Two missing IBANs are no match; otherwise any partner account without one would fit a
  // statement without one.
  return ffHasText(stIban) && ffHasText(baIban) && sameIgnoringCase(stIban, baIban);
}

// German bank data (a BIC from the bank code, an IBAN) is derived only for German accounts.
bool isGermanOrUnknown(const BE_BANKACCOUNT *ba) {
  const char *country = BE_BankAccount_GetCountry(ba);
  // An account without a country counts as German, so derivation is still tried for it.
  return !ffHasText(country) || sameIgnoringCase(country, "de");
}

const BE_BANKACCOUNT *nthAccount(const BE_BANKACCOUNT_LIST *list, int index) {
  // The index counts from 0. A missing list, a negative index or one past the end gives nullptr,
  // which callers treat as no account.
  if (!list || index < 0) return nullptr;
  const BE_BANKACCOUNT *ba = BE_BankAccount_List_First(list);
  for (int i = 0; ba && i < index; i++) ba = BE_BankAccount_List_Next(ba);
  return ba;
}

// The drop-down is as tall as its items, up to ten rows; longer lists scroll.
void fitVisible(FXComboBox *combo) { combo->setNumVisible(FXMIN(combo->getNumItems(), kMaxVisibleAccounts)); }

// A statement setter of a text.
using TextSetter = void (*)(BE_STATEMENT *, const char *);

// A field that mode 0 requires: empty gives VELK_ERROR_NO_DATA there and clears the
// statement's field in the other modes.
int setRequired(BE_STATEMENT *st, TextSetter set, const FXString &text, int mode) {
  if (text.empty()) {
    // The statement's field is left as it was here, and the caller stops at this code.
    if (mode == 0) return VELK_ERROR_NO_DATA;
    set(st, nullptr);
    return 0;
  }
  set(st, text.text());
  return 0;
}

// A field that may be empty in every mode: empty clears it.
void setOptional(BE_STATEMENT *st, TextSetter set, const FXString &text) {
  set(st, text.empty() ? nullptr : text.text());
}

// Brings a typed value into the book's form, so "de89 3704 0044" is written as "DE8937040044".
FXString ibanOrBicText(const FXTextField *field) {
  return FXString(fftransfer::compactIbanOrBic(ffSimplifiedText(field).text()).c_str());
}

}  // namespace

// Purpose, payee name and end-to-end reference are handled on SEL_CHANGED, that is while the user
// types, whereas the remote bank and account fields also act on SEL_COMMAND, when the entry is
// finished. The purpose range needs the ids from ID_PURPOSE1 to ID_PURPOSE4 to be consecutive.
FXDEFMAP(FF_TransferEdit) FF_TransferEditMap[] = {
    FXMAPFUNC(SEL_COMMAND, FF_TransferEdit::ID_LOCALACCOUNT, FF_TransferEdit::onCmdLocalAccount),
    FXMAPFUNC(SEL_COMMAND, FF_TransferEdit::ID_PARTNERACCOUNT, FF_TransferEdit::onCmdPartnerAccount),
    FXMAPFUNC(SEL_COMMAND, FF_TransferEdit::ID_PARTNER, FF_TransferEdit::onCmdPartner),
    FXMAPFUNC(SEL_COMMAND, FF_TransferEdit::ID_PICKDATE, FF_TransferEdit::onCmdPickDate),
    FXMAPFUNCS(SEL_CHANGED, FF_TransferEdit::ID_PURPOSE1, FF_TransferEdit::ID_PURPOSE4, FF_TransferEdit::onChgPurpose),
    FXMAPFUNC(SEL_CHANGED, FF_TransferEdit::ID_REMOTENAME, FF_TransferEdit::onChgRemoteName),
    FXMAPFUNC(SEL_CHANGED, FF_TransferEdit::ID_ENDTOENDID, FF_TransferEdit::onChgEndToEndId),
    FXMAPFUNC(SEL_COMMAND, FF_TransferEdit::ID_REMOTEBANK, FF_TransferEdit::onCmdRemoteBankCode),
    FXMAPFUNC(SEL_CHANGED, FF_TransferEdit::ID_REMOTEBANK, FF_TransferEdit::onChgRemoteBankCode),
    FXMAPFUNC(SEL_COMMAND, FF_TransferEdit::ID_REMOTEACCOUNT, FF_TransferEdit::onCmdRemoteAccount),
    FXMAPFUNC(SEL_CHANGED, FF_TransferEdit::ID_REMOTEACCOUNT, FF_TransferEdit::onChgRemoteAccount),
};

FXIMPLEMENT(FF_TransferEdit, FXVerticalFrame, FF_TransferEditMap, ARRAYNUMBER(FF_TransferEditMap))

FF_TransferEdit::FF_TransferEdit(FF_App *app, int mode, int jobType, FXComposite *p, FXuint opts, FXint x, FXint y,
                                 FXint w, FXint h, FXint pl, FXint pr, FXint pt, FXint pb, FXint hs, FXint vs)
    : FXVerticalFrame(p, opts, x, y, w, h, pl, pr, pt, pb, hs, vs), app(app), mode(mode), jobType(jobType) {
  const bool sepa = isSepa();
  auto group = [](FXComposite *parent, const char *title, FXuint layout) {
    return new FXGroupBox(parent, FF_Tr(title), FXuint(GROUPBOX_TITLE_LEFT) | FRAME_GROOVE | layout);
  };
  auto matrix = [](FXComposite *parent) {
    return new FXMatrix(parent, 2, FXuint(MATRIX_BY_COLUMNS) | LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0);
  };
  auto label = [](FXComposite *parent, const char *text) {
    new FXLabel(parent, FF_Tr(text), nullptr, FXuint(LABEL_NORMAL) | LAYOUT_CENTER_Y);
  };
  auto textField = [this](FXComposite *parent, FXint columns, FXSelector id, FXuint extra) {
    return new FXTextField(parent, columns, this, id, FXuint(TEXTFIELD_NORMAL) | extra);
  };
  constexpr FXuint kInMatrix = FXuint(LAYOUT_FILL_X) | LAYOUT_FILL_COLUMN;
  constexpr FXuint kStaticCombo = FXuint(COMBOBOX_STATIC) | kInMatrix;

  // The combos of this group fill the fields below them. Their item 0 is a placeholder, so the
  // real entries start at 1.
  FXMatrix *fast = matrix(group(this, FF_N_("FF_TransferEdit|Fast Setup"), LAYOUT_FILL_X));
  label(fast, FF_N_("Local Account"));
  localAccountCombo = new ThemeComboBox(fast, 40, this, ID_LOCALACCOUNT, kStaticCombo);
  label(fast, FF_N_("Partner"));
  partnerEdit = new FF_PartnerEdit(fast, this, ID_PARTNER, kInMatrix);
  label(fast, FF_N_("Partner Account"));
  partnerAccountCombo = new ThemeComboBox(fast, 40, this, ID_PARTNERACCOUNT, kStaticCombo);

  auto *sides = new FXHorizontalFrame(this, FXuint(LAYOUT_FILL_X) | PACK_UNIFORM_HEIGHT, 0, 0, 0, 0, 0, 0, 0, 0);
  const char *bankLabel = sepa ? FF_N_("BIC") : FF_N_("Bank Code");
  const char *accountLabel = sepa ? FF_N_("IBAN") : FF_N_("Account Number");
  // The name, bank and account rows of one side.
  auto accountRows = [&](FXMatrix *m, FXSelector firstId, FXTextField *&name, FXTextField *&bank,
                         FXTextField *&account) {
    // The rows appear as name, bank, account, but the ids run name, account, bank; hence the
    // offset 2 comes before 1. The field pointers are passed by reference, so this sets the
    // members directly.
    label(m, FF_N_("Name"));
    name = textField(m, 24, firstId, TEXTFIELD_ENTER_ONLY | kInMatrix);
    label(m, bankLabel);
    bank = textField(m, 24, firstId + 2, kInMatrix);
    label(m, accountLabel);
    account = textField(m, 24, firstId + 1, kInMatrix);
  };
  // accountRows computes ids from the name's id, so both sides must keep this spacing or a field
  // would send another field's messages.
  static_assert(ID_LOCALACCOUNTNUMBER == ID_LOCALNAME + 1 && ID_LOCALBANK == ID_LOCALNAME + 2 &&
                ID_REMOTEACCOUNT == ID_REMOTENAME + 1 && ID_REMOTEBANK == ID_REMOTENAME + 2);
  accountRows(matrix(group(sides, FF_N_("FF_TransferEdit|Local Account"), FXuint(LAYOUT_FILL_X) | LAYOUT_FILL_Y)),
              ID_LOCALNAME, localNameField, localBankField, localAccountField);
  auto *remoteBox =
      new FXVerticalFrame(group(sides, FF_N_("FF_TransferEdit|Partner Account"), FXuint(LAYOUT_FILL_X) | LAYOUT_FILL_Y),
                          FXuint(LAYOUT_FILL_X) | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
  accountRows(matrix(remoteBox), ID_REMOTENAME, remoteNameField, remoteBankField, remoteAccountField);
  // The line's room is kept from the start, also while it is empty: the fields below it
  // never move under the pointer when it fills.
  bankInfoLabel =
      new FXLabel(remoteBox, "(---)", nullptr, FXuint(LABEL_NORMAL) | JUSTIFY_LEFT | LAYOUT_FILL_X | LAYOUT_FIX_HEIGHT);
  bankInfoLabel->setHeight(bankInfoLabel->getDefaultHeight());

  // No line is cut while typing: lengths are the bank's, checked as the user types.
  FXGroupBox *purpose = group(this, FF_N_("FF_TransferEdit|Purpose"), LAYOUT_FILL_X);
  // The ids are counted up from ID_PURPOSE1, in step with the range in the message map.
  for (int i = 0; i < kPurposeLines; i++)
    purposeFields[i] = textField(purpose, 27, ID_PURPOSE1 + i, TEXTFIELD_ENTER_ONLY);
  endToEndField = textField(group(this, FF_N_("FF_TransferEdit|SEPA End-to-end-Reference"), LAYOUT_FILL_X),
                            kMaxLenEndToEndId, ID_ENDTOENDID, TEXTFIELD_ENTER_ONLY);

  auto *amountRow = new FXHorizontalFrame(group(this, FF_N_("FF_TransferEdit|Amount"), 0), 0, 0, 0, 0, 0, 0, 0, 0, 0);
  amountField = textField(amountRow, 12, ID_AMOUNT, FXuint(TEXTFIELD_ENTER_ONLY) | JUSTIFY_RIGHT);
  currencyCombo = new ThemeComboBox(amountRow, 5, this, ID_CURRENCY, COMBOBOX_STATIC);

  // Without this option dateEdit is not created, and the code that loads, writes or picks a date
  // tests for it first. The statement's own date then stays untouched.
  if (opts & FF_TRANSFEREDIT_WITH_DATE) {
    auto *dateRow = new FXHorizontalFrame(this, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    auto *dateBox = new FXHorizontalFrame(group(dateRow, FF_N_("Date"), 0), 0, 0, 0, 0, 0, 0, 0, 0, 0);
    dateEdit = new FF_DateEdit(dateBox, this, ID_DATE, ffDateTemplate());
    pickButton = new ThemeButton(dateBox, FF_Tr("Pick"), nullptr, this, ID_PICKDATE);
  }
  // Exists only for standing orders, so every use elsewhere has to test the pointer.
  if (isStandingOrderJob(jobType))
    recurrenceEdit = new FF_RecurrenceEdit(group(this, FF_N_("FF_TransferEdit|Recurrence"), LAYOUT_FILL_X), this,
                                           ID_RECURRENCE, LAYOUT_FILL_X);
}

FF_TransferEdit::~FF_TransferEdit() = default;

bool FF_TransferEdit::isStandingOrderJob(int jobType) {
  // A modification is a standing order job too, so both kinds get a recurrence editor.
  return jobType == JobTypeCreateStandingOrder || jobType == JobTypeSepaCreateStandingOrder ||
         isModificationJob(jobType);
}

bool FF_TransferEdit::isModificationJob(int jobType) {
  return jobType == JobTypeModifyStandingOrder || jobType == JobTypeSepaModifyStandingOrder;
}

void FF_TransferEdit::init(VELK_DB_NODE *db) {
  // Only the recurrence editor has settings to restore; for other jobs there is nothing to do.
  if (!recurrenceEdit || !db) return;
  recurrenceEdit->init(VELK_DB_GetGroup(db, VELK_DB_FLAGS_DEFAULT, "recurrenceEdit"));
}

void FF_TransferEdit::fini(VELK_DB_NODE *db) {
  if (!recurrenceEdit || !db) return;
  // The group name must stay the one that init reads, or the saved settings are not found again.
  recurrenceEdit->fini(VELK_DB_GetGroup(db, VELK_DB_FLAGS_OVERWRITE_GROUPS, "recurrenceEdit"));
}

// ----- own accounts -----

int FF_TransferEdit::readLocalAccounts() {
  be::BankAccountListPtr all(BE_BankAccount_List_new());
  // On failure localAccounts is not yet set, so the next toGui call tries to read the accounts
  // again.
  const int rv = BE_Book_ReadBankAccountList(app->getBook(), BE_BOOK_TABLE_TYPE_BANKACCOUNT, all.get());
  if (rv < 0) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to read the bank accounts (%d)", rv);
    return rv;
  }
  // Only active accounts the online-banking library knows can send orders.
  localAccounts.reset(BE_BankAccount_List_new());
  // Empties the list from the front. Each account is unlinked before it is either moved to
  // localAccounts or freed, so it has exactly one owner at the end of a round.
  while (BE_BANKACCOUNT *ba = BE_BankAccount_List_First(all.get())) {
    BE_BankAccount_List_Del(ba);
    bool online =
        BE_BankAccount_GetBankingId(ba) != 0 && !(BE_BankAccount_GetFlags(ba) & BE_BANKACCOUNT_FLAGS_INACTIVE);
    if (online) {
      ZV_ACCOUNTSPEC *spec = nullptr;
      // Only the success of the lookup matters here, so the account spec is released at once.
      // selectLocalAccount fetches it again when it needs the data.
      online = ZV_Banking_GetAccountSpecByUniqueId(app->getBanking(), BE_BankAccount_GetBankingId(ba), &spec) == 0;
      ZV_AccountSpec_free(spec);
    }
    if (online)
      BE_BankAccount_List_Add(ba, localAccounts.get());
    else
      BE_BankAccount_free(ba);
  }
  return 0;
}

const BE_BANKACCOUNT *FF_TransferEdit::currentLocalAccount() const {
  const FXint current = localAccountCombo->getCurrentItem();
  // Combo item n stands for account n - 1, because item 0 is the placeholder: item 3 is the
  // account at index 2. With the placeholder chosen there is no current account.
  return current > 0 ? nthAccount(localAccounts.get(), current - 1) : nullptr;
}

// Bank and account identifiers are locked while they come from a chosen own account. The owner's
// name stays editable.
void FF_TransferEdit::lockLocalIdentifiers(bool locked) {
  localAccountField->setEditable(!locked);
  localBankField->setEditable(!locked);
}

long FF_TransferEdit::onCmdLocalAccount(FXObject *, FXSelector, void *) {
  const FXint current = localAccountCombo->getCurrentItem();
  if (current > 0) selectLocalAccount(current - 1);
  // Runs for the placeholder as well, which leaves the texts as they are but makes the identifiers
  // editable again.
  lockLocalIdentifiers(currentLocalAccount() != nullptr);
  return 1;
}

void FF_TransferEdit::selectLocalAccount(int index) {
  // Falls back to one line of default length before anything can fail, so that an early return
  // below never keeps the purpose limits of the account chosen before.
  setMaxLinesPurpose(1);
  setMaxLenPurpose(kDefaultMaxLen);
  limits.reset();
  ZV_BANKING *banking = app ? app->getBanking() : nullptr;
  const BE_BANKACCOUNT *ba = nthAccount(localAccounts.get(), index);
  if (!banking || !ba) return;
  ZV_ACCOUNTSPEC *raw = nullptr;
  // A failed lookup leaves the local fields as they were, with the fallback maxima already set.
  if (ZV_Banking_GetAccountSpecByUniqueId(banking, BE_BankAccount_GetBankingId(ba), &raw) < 0) return;
  zv::AccountSpecPtr spec(raw);

  // What the book stores about the account goes before what the banking library knows; the latter
  // only fills gaps.
  localNameField->setText(firstOf(BE_BankAccount_GetOwnerName(ba), ZV_AccountSpec_GetOwnerName(spec.get())));
  if (isSepa()) {
    localBankField->setText(firstOf(BE_BankAccount_GetBic(ba), ZV_AccountSpec_GetBic(spec.get())));
    localAccountField->setText(firstOf(BE_BankAccount_GetIban(ba), ZV_AccountSpec_GetIban(spec.get())));
  } else {
    localBankField->setText(firstOf(BE_BankAccount_GetBankCode(ba), ZV_AccountSpec_GetBankCode(spec.get())));
    localAccountField->setText(
        firstOf(BE_BankAccount_GetAccountNumber(ba), ZV_AccountSpec_GetAccountNumber(spec.get())));
  }

  const JobKind &job = jobKind(jobType);
  // Jobs without a command keep the fallback maxima of one line and 27 characters.
  if (job.command == 0) return;
  if (job.jobLog) VELK_LOG_DEBUG(FF_LOG_DOMAIN, "%s", job.jobLog);
  const ZV_TRANSACTIONLIMITS *found = ZV_AccountSpec_GetTransactionLimitsForCommand(spec.get(), job.command);
  // The account does not offer this job. That is only logged, and the fallback maxima and the
  // empty limits remain.
  if (!found) {
    VELK_LOG_DEBUG(FF_LOG_DOMAIN, "%s not available with %s/%s", job.commandName,
                   firstOf(ZV_AccountSpec_GetBankCode(spec.get()), ""),
                   firstOf(ZV_AccountSpec_GetAccountNumber(spec.get()), ""));
    return;
  }
  // The limits come from spec, which is released when this method returns, so a copy is kept.
  limits.reset(ZV_TransactionLimits_dup(found));
  // A limit below 1 means that the bank gave no usable value: a line count of 0 becomes 2, while
  // 14 stays 14.
  auto orDefault = [](int v, int fallback) { return v < 1 ? fallback : v; };
  setMaxLinesPurpose(orDefault(ZV_TransactionLimits_GetMaxLinesPurpose(found), kDefaultMaxLinesFromLimits));
  setMaxLenPurpose(orDefault(ZV_TransactionLimits_GetMaxLenPurpose(found), kDefaultMaxLen));
  setMaxLenRemoteName(orDefault(ZV_TransactionLimits_GetMaxLenRemoteName(found), kDefaultMaxLen));
  // The editor is also told whether an existing order is being modified, as the limits are applied
  // with regard to that.
  if (recurrenceEdit) recurrenceEdit->setLimits(found, isModificationJob(jobType));
}

// ----- partner and payee -----

long FF_TransferEdit::onCmdPartner(FXObject *, FXSelector, void *) {
  reloadPartnerAccounts();
  return 1;
}

long FF_TransferEdit::onCmdPartnerAccount(FXObject *, FXSelector, void *) {
  const FXint current = partnerAccountCombo->getCurrentItem();
  // The placeholder is ignored, so choosing it does not erase payee data already entered.
  if (current > 0) selectPartnerAccount(current);
  return 1;
}

void FF_TransferEdit::reloadPartnerAccounts() {
  // The items carry pointers to the accounts in partnerAccounts, so they must go before that list
  // is replaced below.
  partnerAccountCombo->clearItems();
  partnerAccounts.reset(BE_BankAccount_List_new());
  partnerAccountCombo->appendItem(FF_Tr("--select--"));
  BE_BOOK *book = app ? app->getBook() : nullptr;
  // An id of 0 means that no partner is chosen; the combo then holds just the placeholder and the
  // payee fields are not touched.
  const uint32_t id = book ? partnerEdit->getPartnerId() : 0;
  if (id != 0) {
    BE_PARTNER *raw = nullptr;
    // Reading the partner is not enough for the code below, which needs its accounts and
    // addresses; the second read fetches those.
    if (BE_Book_ReadPartner(book, BE_BOOK_TABLE_TYPE_PARTNER, id, &raw) < 0) {
      VELK_LOG_ERROR(FF_LOG_DOMAIN, "Partner %08x not found", id);
    } else {
      be::PartnerPtr partner(raw);
      if (BE_Book_ReadPartnerSubObjects(book, partner.get()) < 0) {
        VELK_LOG_ERROR(FF_LOG_DOMAIN, "Error reading subobjects of partner %08x", id);
      } else {
        // This list belongs to the partner, which is released at the end of the block. The
        // accounts are therefore duplicated into partnerAccounts, which lives as long as the combo
        // items need it.
        const BE_BANKACCOUNT_LIST *accounts = BE_Partner_GetBankAccountList(partner.get());
        for (const BE_BANKACCOUNT *ba = accounts ? BE_BankAccount_List_First(accounts) : nullptr; ba;
             ba = BE_BankAccount_List_Next(ba)) {
          BE_BANKACCOUNT *copy = BE_BankAccount_dup(ba);
          BE_BankAccount_List_Add(copy, partnerAccounts.get());
          // The item data is the list's own copy, not a further one, so the list alone frees it.
          partnerAccountCombo->appendItem(accountLabel(copy, isSepa(), false), copy);
        }
        // Preselects the partner's last account. For a partner without accounts this is item 0,
        // whose missing data makes selectPartnerAccount return without a change.
        const FXint last = partnerAccountCombo->getNumItems() - 1;
        partnerAccountCombo->setCurrentItem(last);
        selectPartnerAccount(last);
        const BE_ADDRESS_LIST *addresses = BE_Partner_GetAddressList(partner.get());
        // The first address names the payee. If it has no name the field keeps its text, as the
        // partner's first and last name serve only when there is no address at all.
        if (addresses && BE_Address_List_GetCount(addresses) > 0) {
          const char *name = BE_Address_GetName(BE_Address_List_First(addresses));
          if (ffHasText(name)) setPayeeName(name);
        } else {
          FXString name = firstOf(BE_Partner_GetFirstName(partner.get()), "");
          const char *lastName = BE_Partner_GetLastName(partner.get());
          // The blank is added only after a first name, so a last name alone does not begin with
          // one.
          if (ffHasText(lastName)) name += (name.empty() ? "" : " ") + FXString(lastName);
          setPayeeName(name.text());
        }
      }
    }
  }
  fitVisible(partnerAccountCombo);
}

void FF_TransferEdit::setPayeeName(const char *name) {
  // The name is brought into the restricted character set before it is shown: "Bäcker & Co"
  // becomes "Baecker + Co". Setting a text from code sends no change message, so the check is
  // called here.
  remoteNameField->setText(fftransfer::toSepaCharset(name).c_str());
  checkRemoteName();
}

void FF_TransferEdit::setRemoteText(FXTextField *field, const char *text) {
  // The text is filtered as a typed one would be, and only then is the bank line refreshed, so
  // that it works from the filtered value.
  field->setText(text);
  filterAccountField(field);
  updateBankInfo();
}

void FF_TransferEdit::selectPartnerAccount(int index) {
  if (index < 0 || index >= partnerAccountCombo->getNumItems()) return;
  // The placeholder has no item data and so ends the method below.
  const auto *ba = static_cast<const BE_BANKACCOUNT *>(partnerAccountCombo->getItemData(index));
  ZV_BANKING *banking = app ? app->getBanking() : nullptr;
  if (!ba || !banking) return;
  const char *bankCode = BE_BankAccount_GetBankCode(ba);
  const char *accountNumber = BE_BankAccount_GetAccountNumber(ba);
  // Only identifiers that the account really has replace the field's text; a missing one leaves
  // the field alone.
  if (!isSepa()) {
    if (ffHasText(bankCode)) setRemoteText(remoteBankField, bankCode);
    if (ffHasText(accountNumber)) setRemoteText(remoteAccountField, accountNumber);
    return;
  }
  const bool german = isGermanOrUnknown(ba);
  // A stored BIC wins. Only without one is it looked up from the bank code, and if that finds
  // nothing the field keeps its text.
  if (ffHasText(BE_BankAccount_GetBic(ba))) {
    setRemoteText(remoteBankField, BE_BankAccount_GetBic(ba));
  } else if (ffHasText(bankCode) && german) {
    zv::BankInfoPtr info(ZV_Banking_GetBankInfo(banking, "de", "*", bankCode));
    if (info && ffHasText(ZV_BankInfo_GetBic(info.get()))) {
      VELK_LOG_INFO(FF_LOG_DOMAIN, "Setting BIC for [%s] to [%s]", bankCode, ZV_BankInfo_GetBic(info.get()));
      setRemoteText(remoteBankField, ZV_BankInfo_GetBic(info.get()));
    }
  }
  // Handled apart from the BIC, so an account may have one stored and the other derived.
  if (ffHasText(BE_BankAccount_GetIban(ba))) {
    setRemoteText(remoteAccountField, BE_BankAccount_GetIban(ba));
  } else if (ffHasText(bankCode) && ffHasText(accountNumber) && german) {
    // A German IBAN has 22 characters, so 40 bytes hold it with its terminating zero.
    velk::BufferPtr iban = velk::newBuffer(40);
    const int rv = ZV_Banking_MakeGermanIban(bankCode, accountNumber, iban.get());
    // Failure is only logged, and the user can still type the IBAN.
    if (rv < 0) {
      VELK_LOG_INFO(FF_LOG_DOMAIN, "Unable to make the IBAN from bank code and account number (%d)", rv);
    } else {
      VELK_LOG_INFO(FF_LOG_DOMAIN, "Setting IBAN for [%s/%s] to [%s]", bankCode, accountNumber,
                    VELK_Buffer_GetStart(iban.get()));
      setRemoteText(remoteAccountField, VELK_Buffer_GetStart(iban.get()));
    }
  }
}

void FF_TransferEdit::clearPayee() {
  remoteNameField->setText(FXString::null);
  remoteBankField->setText(FXString::null);
  remoteAccountField->setText(FXString::null);
  // Only the choice of account is undone. The partner and the list of its accounts remain, which
  // toGui relies on when it clears after loading them.
  if (partnerAccountCombo->getNumItems() > 0) partnerAccountCombo->setCurrentItem(0);
  updateBankInfo();
}

// ----- purpose lines and maxima -----

void FF_TransferEdit::setMaxLinesPurpose(int n) {
  maxLinesPurpose = n;
  for (int i = 0; i < kPurposeLines; i++) {
    // A field beyond the maximum stays enabled while it holds text, so the user can still shorten
    // or move it. With n = 2 and text in the fourth field, fields 1, 2 and 4 are enabled and 3 is
    // not.
    if (i < n || !ffSimplifiedText(purposeFields[i]).empty())
      purposeFields[i]->enable();
    else
      purposeFields[i]->disable();
  }
  checkPurposeLines();
}

void FF_TransferEdit::setMaxLenPurpose(int n) {
  // The new length may turn accepted lines into overlong ones or the reverse, so all lines are
  // checked again.
  maxLenPurpose = n;
  checkPurposeLines();
}

void FF_TransferEdit::setMaxLenRemoteName(int n) {
  maxLenRemoteName = n;
  checkRemoteName();
}

std::vector<std::string> FF_TransferEdit::purposeLines() const {
  std::vector<std::string> lines;
  for (const FXTextField *field : purposeFields) lines.emplace_back(ffSimplifiedText(field).text());
  // Lines that found no field are appended, so they count against the bank's maximum and are
  // written back instead of being lost.
  lines.insert(lines.end(), unshownPurpose.begin(), unshownPurpose.end());
  return lines;
}

// ----- the statement -----

int FF_TransferEdit::toGui(const BE_STATEMENT *st) {
  // Opens every purpose field for a statement without an own account. If an account is selected
  // below, selectLocalAccount narrows this again.
  setMaxLinesPurpose(kPurposeLines);
  setMaxLenPurpose(kDefaultMaxLen);
  BE_BOOK *book = app ? app->getBook() : nullptr;
  if (!book || !app->getBanking()) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "No book, no accounts");
    return VELK_ERROR_INVALID;
  }
  // The partner list has to be current before setPartnerId selects from it further down.
  partnerEdit->reloadList();
  localAccountCombo->clearItems();
  currencyCombo->clearItems();
  if (!localAccounts)
    if (int rv = readLocalAccounts(); rv < 0) return rv;
  // Without an online account the placeholder says why the list is empty.
  localAccountCombo->appendItem(BE_BankAccount_List_GetCount(localAccounts.get()) > 0
                                    ? FF_Tr("Select an Account")
                                    : FF_Tr("No bank account is set up for online banking"));

  FXint selected = 0;
  for (const BE_BANKACCOUNT *ba = BE_BankAccount_List_First(localAccounts.get()); ba;
       ba = BE_BankAccount_List_Next(ba)) {
    const FXint index = localAccountCombo->appendItem(accountLabel(ba, isSepa(), true));
    // Takes the first account with the statement's id. The value is a combo index, where 0 still
    // means the placeholder, so it is reduced by 1 for selectLocalAccount.
    if (selected == 0 && BE_BankAccount_GetId(ba) == BE_Statement_GetBankAccountId(st)) selected = index;
  }
  fitVisible(localAccountCombo);
  // Setting the item from code sends no command message, so the steps of onCmdLocalAccount are
  // carried out here one by one.
  localAccountCombo->setCurrentItem(selected);
  if (selected > 0) selectLocalAccount(selected - 1);
  lockLocalIdentifiers(currentLocalAccount() != nullptr);

  // Has to follow selectLocalAccount, which writes the account owner's name into the same field.
  ffShowFieldText(localNameField, BE_Statement_GetLocalName(st));
  // A chosen own account shows its own identifiers, read-only.
  if (!currentLocalAccount()) {
    ffShowFieldText(localAccountField,
                    isSepa() ? BE_Statement_GetLocalIban(st) : BE_Statement_GetLocalAccountNumber(st));
    ffShowFieldText(localBankField, isSepa() ? BE_Statement_GetLocalBic(st) : BE_Statement_GetLocalBankCode(st));
  }

  // The partner is preselected. A statement with payee data of its own keeps them alone:
  // nothing of the partner's last account may mix with them. One without (a transfer for
  // an invoice) takes the partner's name and last account.
  const char *remoteBank = isSepa() ? BE_Statement_GetRemoteBic(st) : BE_Statement_GetRemoteBankCode(st);
  const char *remoteAccount = isSepa() ? BE_Statement_GetRemoteIban(st) : BE_Statement_GetRemoteAccountNumber(st);
  // One of the three is enough: a statement with only a name must not be completed with the
  // partner's account.
  const bool ownPayee = ffHasText(BE_Statement_GetRemoteName(st)) || ffHasText(remoteBank) || ffHasText(remoteAccount);
  partnerEdit->setPartnerId(BE_Statement_GetPartnerId(st));
  // The order of the two calls makes the difference. Loading first and clearing afterwards leaves
  // the account list but no payee data; clearing first and loading afterwards leaves the partner's
  // name and last account in the fields.
  if (ownPayee || BE_Statement_GetPartnerId(st) == 0) {
    reloadPartnerAccounts();
    clearPayee();
  } else {
    clearPayee();
    reloadPartnerAccounts();
  }
  if (ffHasText(BE_Statement_GetRemoteName(st))) setPayeeName(BE_Statement_GetRemoteName(st));
  // Starts after the placeholder. The match is only shown in the combo, without calling
  // selectPartnerAccount, because that would write the partner's data over the statement's.
  for (FXint i = 1; i < partnerAccountCombo->getNumItems(); i++) {
    const auto *ba = static_cast<const BE_BANKACCOUNT *>(partnerAccountCombo->getItemData(i));
    if (ba && matchesPayee(st, ba)) {
      partnerAccountCombo->setCurrentItem(i);
      break;
    }
  }
  // The statement's own identifiers are set last, so they prevail over whatever the partner
  // supplied.
  if (ffHasText(remoteBank)) setRemoteText(remoteBankField, remoteBank);
  if (ffHasText(remoteAccount)) setRemoteText(remoteAccountField, remoteAccount);

  const std::vector<std::string> lines = fftransfer::splitPurpose(BE_Statement_GetPurpose(st));
  // Drops the surplus lines of a statement loaded earlier, which would otherwise be written into
  // this one.
  unshownPurpose.clear();
  for (size_t i = 0; i < lines.size(); i++) {
    if (i < kPurposeLines)
      purposeFields[i]->setText(lines[i].c_str());
    else
      unshownPurpose.push_back(FXString(lines[i].c_str()).simplify().text());
  }
  ffShowFieldText(endToEndField, BE_Statement_GetEndToEndId(st));
  if (const STV_VALUE *value = BE_Statement_GetValue(st)) amountField->setText(ffAmountText(value));
  // The combo offers a single currency, the statement's own or EUR, so the user cannot change it
  // here.
  currencyCombo->appendItem(firstOf(BE_Statement_GetCurrency(st), kDefaultCurrency));
  currencyCombo->setCurrentItem(0);
  currencyCombo->setNumVisible(1);
  if (dateEdit && BE_Statement_GetDate(st)) dateEdit->setDate(BE_Statement_GetDate(st), false);
  if (recurrenceEdit) recurrenceEdit->toGui(BE_Statement_GetRecurrence(st));

  // The loaded texts are checked as typed ones are; the bank line names the payee's bank.
  updateBankInfo();
  // The maximum does not change, but which fields are enabled depends on their text, and that has
  // only now been loaded. The call also checks the purpose lines.
  setMaxLinesPurpose(maxLinesPurpose);
  checkRemoteName();
  checkField(endToEndField, true, kMaxLenEndToEndId);
  return 0;
}

int FF_TransferEdit::fromGui(BE_STATEMENT *st) { return fromGuiForMode(st, mode); }

// The mode is a parameter, so the same fields can be written under rules other than the editor's
// own.
int FF_TransferEdit::fromGuiForMode(BE_STATEMENT *st, int writeMode) {
  // Written into a copy, so a failure leaves the caller's statement as it was.
  be::StatementPtr work(BE_Statement_dup(st));
  const int rv = writeStatement(work.get(), writeMode);
  // The caller's statement changes only here, after every field has been accepted.
  if (rv == 0) BE_Statement_copy(st, work.get());
  return rv;
}

// Stops at the first error and may leave st half written, so it must be given a copy. Modes other
// than 0 clear what is empty, but surplus purpose lines and an unreadable amount fail in every
// mode.
int FF_TransferEdit::writeStatement(BE_STATEMENT *st, int writeMode) {
  // Takes all four identifiers from the account. The fields below then replace the pair that the
  // job uses, so a SEPA job still records the account's bank code and number.
  if (const BE_BANKACCOUNT *ba = currentLocalAccount()) {
    BE_Statement_SetBankAccountId(st, BE_BankAccount_GetId(ba));
    BE_Statement_SetLocalBankCode(st, BE_BankAccount_GetBankCode(ba));
    BE_Statement_SetLocalAccountNumber(st, BE_BankAccount_GetAccountNumber(ba));
    BE_Statement_SetLocalIban(st, BE_BankAccount_GetIban(ba));
    BE_Statement_SetLocalBic(st, BE_BankAccount_GetBic(ba));
  } else {
    // An order can only be sent from an own account, so typed local identifiers are not enough in
    // mode 0.
    if (writeMode == 0) return VELK_ERROR_NO_DATA;
    BE_Statement_SetBankAccountId(st, 0);
    BE_Statement_SetLocalBankCode(st, nullptr);
    BE_Statement_SetLocalAccountNumber(st, nullptr);
    BE_Statement_SetLocalIban(st, nullptr);
    BE_Statement_SetLocalBic(st, nullptr);
  }
  BE_Statement_SetPartnerId(st, partnerEdit->getPartnerId());

  // From here rv carries the first failure along: each later setter runs only while it is 0, so
  // the code returned belongs to the first missing field.
  int rv = setRequired(st, BE_Statement_SetLocalName, ffSimplifiedText(localNameField), writeMode);
  if (isSepa()) {
    if (rv == 0) rv = setRequired(st, BE_Statement_SetLocalIban, ibanOrBicText(localAccountField), writeMode);
    if (rv == 0) rv = setRequired(st, BE_Statement_SetLocalBic, ibanOrBicText(localBankField), writeMode);
    if (rv == 0) setOptional(st, BE_Statement_SetEndToEndId, ffSimplifiedText(endToEndField));
  } else {
    if (rv == 0)
      rv = setRequired(st, BE_Statement_SetLocalAccountNumber, ffSimplifiedText(localAccountField), writeMode);
    if (rv == 0) rv = setRequired(st, BE_Statement_SetLocalBankCode, ffSimplifiedText(localBankField), writeMode);
  }
  if (rv == 0) rv = setRequired(st, BE_Statement_SetRemoteName, ffSimplifiedText(remoteNameField), writeMode);
  if (isSepa()) {
    if (rv == 0) rv = setRequired(st, BE_Statement_SetRemoteIban, ibanOrBicText(remoteAccountField), writeMode);
    // The payee's BIC may be left out in every mode, unlike the IBAN and the local BIC.
    if (rv == 0) setOptional(st, BE_Statement_SetRemoteBic, ibanOrBicText(remoteBankField));
  } else {
    if (rv == 0)
      rv = setRequired(st, BE_Statement_SetRemoteAccountNumber, ffSimplifiedText(remoteAccountField), writeMode);
    if (rv == 0) rv = setRequired(st, BE_Statement_SetRemoteBankCode, ffSimplifiedText(remoteBankField), writeMode);
  }
  if (rv < 0) return rv;

  // Purpose text beyond the bank's lines is refused, never dropped.
  const std::vector<std::string> lines = purposeLines();
  // Empty lines do not count. With a maximum of 2, the lines "A", "" and "B" fit and are joined as
  // two; a further "C" is surplus and is refused.
  if (fftransfer::firstSurplusLine(lines, maxLinesPurpose) >= 0) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "More purpose lines than the bank takes (%d)", maxLinesPurpose);
    return VELK_ERROR_BAD_DATA;
  }
  const std::string purpose = fftransfer::joinPurpose(lines, maxLinesPurpose);
  if (purpose.empty()) VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Empty purpose");
  // An empty purpose is an error in mode 0 and clears the statement's purpose otherwise.
  if (rv = setRequired(st, BE_Statement_SetPurpose, purpose.c_str(), writeMode); rv < 0) return rv;

  stv::ValuePtr value;
  rv = ffDecimalTextCode(ffReadDecimalText(amountField->getText(), value));
  // An empty amount is told apart from an unreadable one: only the empty one is accepted outside
  // mode 0, and it clears the value.
  if (rv == VELK_ERROR_NO_DATA) {
    if (writeMode == 0) return rv;
    BE_Statement_SetValue(st, nullptr);
  } else if (rv < 0) {
    return rv;
  } else {
    BE_Statement_SetValue(st, value.get());
  }

  if (rv = setRequired(st, BE_Statement_SetCurrency, currencyCombo->getText().simplify(), writeMode); rv < 0) return rv;

  if (dateEdit) {
    VELK_DATE *raw = nullptr;
    // The date read is owned by the caller, so it goes into a holder straight away.
    if (dateEdit->getDate(&raw)) {
      velk::DatePtr date(raw);
      BE_Statement_SetDate(st, date.get());
    } else if (writeMode == 0) {
      // A date that cannot be read is reported as bad data, not as missing data like the other
      // required fields.
      return VELK_ERROR_BAD_DATA;
    } else {
      BE_Statement_SetDate(st, nullptr);
    }
  }

  if (recurrenceEdit) {
    // The order's dates (first and last execution) stay: a modification names the order's
    // first execution to the bank.
    const BE_RECURRENCE *kept = BE_Statement_GetRecurrence(st);
    // The statement still owns its recurrence, so the editor writes into a duplicate, which is
    // then handed to the statement and not freed here.
    BE_RECURRENCE *r = kept ? BE_Recurrence_dup(kept) : BE_Recurrence_new();
    recurrenceEdit->fromGui(r);
    // A new standing order starts on the statement's date. This must come after the date block
    // above, which may just have changed that date.
    if (isNewStandingOrder()) BE_Recurrence_SetBeginDate(r, BE_Statement_GetDate(st));
    BE_Statement_SetRecurrence(st, r);
  }

  // Clears the job bits before setting the new one, so a statement changed from one job type to
  // another does not carry two kinds.
  BE_Statement_SetFlags(st, (BE_Statement_GetFlags(st) & ~BE_STATEMENT_FLAGS_JOB_MASK) | jobKind(jobType).kind);
  return 0;
}

long FF_TransferEdit::onCmdPickDate(FXObject *, FXSelector, void *) {
  if (!dateEdit) return 1;
  FXDate date;
  // If the field holds no readable date, the picker opens on the current day.
  if (!dateEdit->getFxDate(date)) date = FF_DateEdit::currentDate();
  // The field changes only when the picker is confirmed; a cancelled dialog leaves what was typed.
  if (ffDialogs().pickDate(this, FF_Tr("Date Picker"), &date)) dateEdit->setFxDate(date, false);
  return 1;
}
