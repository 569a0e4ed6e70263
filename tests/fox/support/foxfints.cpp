/*
 * Drives the main window as a user would to set up a FinTS account, create a book from it, queue
 * jobs and send them. Dialogs are modal, so their steps are handed over first and run once the
 * menu choice has opened the dialog; that call returns when the dialog closes. The usual path is
 * setUpUser, then createBookWithOnlineAccounts, then queueRequest or queueTransfer, then sendAll.
 * The queueing steps find the book's account by IBAN and need the banking id that binds it to the
 * online account.
 */
#include "foxfints.h"

#include <app/ff_app.h>
#include <dialogs/wizards/setup/ff_setupwiz.h>
#include <dialogs/wizards/setup/ff_setupwiz_bank.h>
#include <dialogs/wizards/setup/ff_setupwiz_db.h>
#include <engine/lib/book/be_bankaccount.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_statement.h>
#include <flows/ff_outbox.h>
#include <modules/ff_modulemanager.h>
#include <modules/outbox/fm_outbox.h>
#include <strovia/holders.h>
#include <strovia/value.h>
#include <velkano/holders.h>
#include <velkano/date.h>
#include <velkgui/fox16_runner.h>
#include <views/ff_bankaccounttree.h>
#include <widgora/theme.h>
#include <zentavo/accountspec.h>
#include <zentavo/banking.h>
#include <zentavo/holders.h>
#include <zentavo/transaction.h>

#include "../apps/brindor/app_user_steps.h"
#include "guitest.h"
#include "mainwindow.h"

namespace foxfints {

// A German IBAN holds the bank code and account number after its check digits: DE, 45, 12030000,
// 1234567890. queueTransfer gives these two parts separately as well, so they have to agree with
// this constant.
const char *const kGiroIban = "DE45120300001234567890";
const char *const kSavingsIban = "DE18120300001234567891";
const char *const kPayeeIban = "DE59100200309876543210";

// A button that does not exist is passed over silently; callers notice it only by the texts they
// read afterwards.
void press(FOX16_DialogRunner *runner, const char *button) {
  if (FXWindow *w = runner->widget(button))
    usersteps::clickOn(w);
}

// Gives empty text for a missing widget, for one that is neither label nor text field, and for one
// that is really empty.
std::string textOf(FOX16_DialogRunner *runner, const char *name) {
  FXWindow *w = runner->widget(name);
  if (auto *label = dynamic_cast<FXLabel *>(w))
    return label->getText().text();
  if (auto *field = dynamic_cast<FXTextField *>(w))
    return field->getText().text();
  return "";
}

namespace {

// Chooses the entry with that text in the combo box, as a user does: the list opened with a
// click, the entry taken by keys.
bool choose(FOX16_DialogRunner *runner, const char *name, const char *entry) {
  auto *combo = dynamic_cast<FXComboBox *>(runner->widget(name));
  return combo != nullptr && usersteps::pick(combo, entry);
}

// True means that the field was found and typed into; what the field then holds is not read back.
bool enter(FOX16_DialogRunner *runner, const char *name, const std::string &text) {
  auto *field = dynamic_cast<FXTextField *>(runner->widget(name));
  if (field == nullptr)
    return false;
  usersteps::retype(field, text);
  return true;
}

// Clicks the middle of the check box of every bank account of the tree → how many were
// ticked.
int tickAll(FF_BankAccountTree *tree) {
  // Walks down the visible height pixel by pixel, as the tree is asked what lies at a point and
  // not where a box is. Once ticked, an item is skipped on its remaining pixel rows, so it is not
  // clicked again and unticked. Items ticked beforehand are left alone and not counted.
  int ticked = 0;
  for (FXint y = 0; y < tree->getHeight(); y++) {
    auto *item = dynamic_cast<FF_BankAccountTreeItem *>(tree->getItemAt(10, y));
    if (item == nullptr || item->isChecked())
      continue;
    // Finds the box's left and right edge on this pixel row: hits from x = 20 to x = 32 give a
    // click at 26. A row that misses the box is skipped, and the next one is tried.
    FXint first = -1, last = -1;
    for (FXint x = 0; x < 80; x++)
      if (tree->hitItem(item, x, y) == FXXCheckTreeItem::HIT_CHECKBOX) {
        if (first < 0)
          first = x;
        last = x;
      }
    if (first < 0)
      continue;
    guitest::user::click(tree, (first + last) / 2, y);
    // Adds 1 only if the click did tick the item.
    ticked += item->isChecked();
  }
  return ticked;
}

FF_App *appOf(MainWindow *win) { return dynamic_cast<FF_App *>(win->getApp()); }

// Gives 0 both when no account has the IBAN and when the account is not bound to an online one.
// The optional bankAccountId is written whenever the account is found, and otherwise left as it
// was.
uint32_t bankingIdOf(MainWindow *win, const char *iban, uint32_t *bankAccountId = nullptr) {
  // The account found points into this list, so both ids are read before the holder frees it.
  be::BankAccountListPtr list(bankAccountsWithBalances(win));
  const BE_BANKACCOUNT *ba = findByIban(list.get(), iban);
  if (ba && bankAccountId)
    *bankAccountId = BE_BankAccount_GetId(ba);
  return ba ? BE_BankAccount_GetBankingId(ba) : 0;
}

}  // namespace

// Empty text means success; otherwise the result names the first step that failed or repeats the
// dialog's status.
std::string enterUser(FOX16_DialogRunner *runner, const std::string &url, const std::string &caFile) {
  if (!choose(runner, "user", "New User"))
    return "no choice \"New User\"";
  if (!choose(runner, "provider", "fints"))
    return "no provider \"fints\"";
  const struct {
    const char *widget;
    std::string text;
  } fields[] = {{"userName", "Erika Mustermann"}, {"userId", "erika"},   {"customerId", "erika"},
                {"bankCode", "12030000"},         {"serverUrl", url},    {"tanMethod", "921"},
                {"caFile", caFile}};
  for (const auto &f : fields)
    if (!enter(runner, f.widget, f.text))
      return std::string("no field ") + f.widget;
  press(runner, "saveUser");
  const std::string status = textOf(runner, "status");
  // rfind from position 0 tests only the beginning: "Stored user 1" counts as success, while other
  // non-empty text is handed back as the reason.
  return status.rfind("Stored user", 0) == 0 ? "" : status;
}

std::vector<std::string> setUpUser(MainWindow *win, const std::string &url, const std::string &caFile,
                                   const SetupPictures &pictures) {
  std::vector<std::string> statuses;
  // Has to be set up before the menu choice below, which does not return until the dialog is
  // closed. That also keeps the captured references valid while the steps run.
  guitest::laterWithModal<FOX16_DialogRunner>([&](FOX16_DialogRunner *runner) {
    if (enterUser(runner, url, caFile).empty()) {
      for (const char *button : {"tanMethods", "fetchAccounts"}) {
        press(runner, button);
        statuses.push_back(textOf(runner, "status"));
        // One status so far means that only "tanMethods" has been pressed, so the picture is taken
        // once, before the accounts are fetched.
        if (pictures && statuses.size() == 1) {
          guitest::flush();
          pictures(runner, "setup-user");
        }
      }
      // On success the result has three entries: the status after each of the two buttons and then
      // this text. It stays empty when the user could not be stored.
      statuses.push_back(textOf(runner, "accounts"));
      if (auto *tabs = guitest::findChild<FXTabBook>(runner); tabs && pictures) {
        tabs->setCurrent(1, true);
        guitest::flush();
        pictures(runner, "setup-accounts");
      }
    }
    // Reached even when the user was not stored, since the modal dialog would otherwise stay open
    // and block the menu choice.
    usersteps::ok(runner);
  });
  appsteps::choose(win, "Extra", {"Online Banking Setup"});
  return statuses;
}

int createBookWithOnlineAccounts(MainWindow *win, const std::string &path) {
  appsteps::choose(win, "File", {"Close Database"});
  int ticked = 0;
  guitest::laterWithModal<FF_SetupWiz>([&](FF_SetupWiz *wiz) {
    // Goes on until the button reads "Finish", and the click after the loop presses that. The
    // limit of six pages ends the loop if the wizard refuses to move on.
    for (int page = 0; page < 6 && wiz->getNextButton()->getText() != "Finish"; page++) {
      if (auto *db = dynamic_cast<FF_SetupWiz_Db *>(wiz->getCurrentPage()))
        appsteps::enterDatabase(db, path);
      if (auto *banks = dynamic_cast<FF_SetupWiz_Bank *>(wiz->getCurrentPage())) {
        // Lets the page lay itself out and draw before the tree is searched by pixel.
        guitest::flush();
        ticked = tickAll(banks->getBankAccountTree());
      }
      guitest::user::click(wiz->getNextButton());
    }
    guitest::user::click(wiz->getNextButton());
  });
  appsteps::choose(win, "File", {"Create Database"});
  return ticked;
}

// The caller owns the list in either case; without an open book it gets an empty one, so a search
// in it simply finds nothing.
BE_BANKACCOUNT_LIST *bankAccountsWithBalances(MainWindow *win) {
  return win->getBook() ? BE_Book_ReadBankAccountsWithBalances(win->getBook(), BE_BOOK_TABLE_TYPE_BANKACCOUNT,
                                                                BE_BOOK_TABLE_TYPE_BOOKEDBALANCE,
                                                                BE_BOOK_TABLE_TYPE_NOTEDBALANCE)
                        : BE_BankAccount_List_new();
}

// The account still belongs to the list and is valid only as long as the list is. Accounts without
// an IBAN are passed over, and the comparison is exact, so an IBAN written with spaces does not
// match.
const BE_BANKACCOUNT *findByIban(BE_BANKACCOUNT_LIST *list, const char *iban) {
  for (BE_BANKACCOUNT *ba = BE_BankAccount_List_First(list); ba; ba = BE_BankAccount_List_Next(ba))
    if (BE_BankAccount_GetIban(ba) && std::string(BE_BankAccount_GetIban(ba)) == iban)
      return ba;
  return nullptr;
}

bool queueRequest(MainWindow *win, const char *iban, int command) {
  FF_App *app = appOf(win);
  const uint32_t bankingId = bankingIdOf(win, iban);
  ZV_ACCOUNTSPEC *found = nullptr;
  // An id of 0 stops here, before the lookup, since it stands for no online account.
  if (bankingId == 0 || ZV_Banking_GetAccountSpecByUniqueId(app->getBanking(), bankingId, &found) < 0)
    return false;
  zv::AccountSpecPtr spec(found);
  ZV_TRANSACTION *job = ZV_Transaction_new();
  ZV_Transaction_SetCommand(job, command);
  ZV_Transaction_SetUniqueAccountId(job, bankingId);
  ZV_Banking_FillTransactionFromAccountSpec(job, spec.get());
  // The job is handed over to the outbox and not freed here. True means queued, not sent.
  ffEnqueueTransaction(app, job);
  return true;
}

// Gives 0 when the Giro account is not bound online, when the transfer cannot be stored or when it
// cannot be queued; otherwise the id of the stored transfer.
uint32_t queueTransfer(MainWindow *win) {
  uint32_t bankAccountId = 0;
  if (bankingIdOf(win, kGiroIban, &bankAccountId) == 0)
    return 0;
  // As the transfer form makes it: the amount it sends, positive.
  be::StatementPtr transfer(BE_Statement_new());
  BE_Statement_SetFlags(transfer.get(), BE_STATEMENT_FLAGS_JOB_SEPATRANSFER);
  BE_Statement_SetBankAccountId(transfer.get(), bankAccountId);
  BE_Statement_SetLocalBankCode(transfer.get(), "12030000");
  BE_Statement_SetLocalAccountNumber(transfer.get(), "1234567890");
  BE_Statement_SetLocalIban(transfer.get(), kGiroIban);
  BE_Statement_SetLocalBic(transfer.get(), "TESTDEFFXXX");
  BE_Statement_SetLocalName(transfer.get(), "Erika Mustermann");
  BE_Statement_SetRemoteName(transfer.get(), "Buchhandlung am Markt");
  BE_Statement_SetRemoteIban(transfer.get(), kPayeeIban);
  BE_Statement_SetPurpose(transfer.get(), "Rechnung 8812");
  stv::ValuePtr value(STV_Value_fromString("126.65"));
  BE_Statement_SetValue(transfer.get(), value.get());
  BE_Statement_SetCurrency(transfer.get(), "EUR");
  velk::DatePtr date(VELK_Date_fromString("20261214"));
  BE_Statement_SetDate(transfer.get(), date.get());
  BE_Statement_SetStatus(transfer.get(), BE_Statement_Status_Enqueued);
  // Stored before it is queued, because the queueing call needs the id of the book's record.
  if (BE_Book_AddStatement(win->getBook(), BE_BOOK_TABLE_TYPE_BANKTRANSFER, transfer.get(), 1) < 0)
    return 0;
  const uint32_t id = BE_Statement_GetId(transfer.get());
  return ffEnqueueTransfer(appOf(win), win, transfer.get(), id) == 0 ? id : 0;
}

void sendAll(MainWindow *win) {
  FF_ModuleManager *mm = win->getModuleManager();
  const std::vector<FF_Module *> &modules = mm->getModules();
  // The position is needed as well as the module, as the manager selects by index. Without an
  // outbox module nothing happens.
  for (size_t i = 0; i < modules.size(); i++)
    if (auto *outbox = dynamic_cast<FM_Outbox *>(modules[i])) {
      mm->selectModuleAt(int(i));
      // Announces the queue and lets pending events run, so that the page has caught up before its
      // button is pressed.
      appOf(win)->signalOutboxChanged();
      guitest::flush();
      usersteps::press(outbox->getPage(), FM_OutboxPage::ID_SEND_ALL);
      return;
    }
}

}  // namespace foxfints
