// Pictures of the transfers module and the transfer forms, for brindor-shots.
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include <app/ff_app.h>
#include <dialogs/business/ff_editaddress.h>
#include <dialogs/business/ff_edititem.h>
#include <dialogs/business/ff_editpartner.h>
#include <dialogs/business/ff_selectpartner.h>
#include <dialogs/ff_editbankaccount.h>
#include <dialogs/transfers/ff_edittransfer.h>
#include <dialogs/transfers/ff_picktransfer.h>
#include <editors/ff_amountedit.h>
#include <editors/ff_recurrenceedit.h>
#include <editors/ff_transferedit.h>
#include <engine/be_utils.h>
#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_address.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_apply.h>
#include <engine/lib/book/be_book_conflicts.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_dbconflict.h>
#include <engine/lib/book/be_partner.h>
#include <engine/lib/book/be_recurrence.h>
#include <engine/lib/book/be_statement.h>
#include <engine/lib/book/be_task.h>
#include <engine/lib/book/trade/be_storage.h>
#include <engine/lib/business/trade/be_trade_import.h>
#include <engine/lib/statements/be_stm_book.h>
#include <modules/bankaccounts/fm_bankaccountpage.h>
#include <modules/business/fm_bus_taskpage.h>
#include <modules/business/fm_businesspage.h>
#include <modules/ff_modulemanager.h>
#include <modules/partners/fm_partnerpage.h>
#include <modules/transfers/fm_transferlistpage.h>
#include <modules/transfers/fm_transferpage.h>
#include <modules/transfers/fm_transfers.h>
#include <strovia/holders.h>
#include <strovia/value.h>
#include <velkano/date.h>
#include <velkano/holders.h>
#include <zentavo/accountspec.h>
#include <zentavo/banking.h>
#include <zentavo/holders.h>
#include <zentavo/transaction.h>

#include "foxfints.h"
#include "guitest.h"
#include "listview_shots.h"
#include "mainwindow.h"
#include "testsupport.h"
#include "shots.h"

namespace shots {

// The transfers module's three pages on the fixture book: sent transfers of two months and
// one from a statement, planned transfers due soon, later and overdue, and standing orders
// of the first bank account.
void shootTransferPages(const std::string &dir, FF_App *app, MainWindow *win) {
  // The fixture records go straight into the window's book first; only then is the module selected
  // and its three tabs are saved one after the other. Failed steps are added to the shared
  // failures counter.
  BE_BOOK *book = win->getBook();
  be::BankAccountListPtr accounts(BE_BankAccount_List_new());
  BE_Book_ReadBankAccountList(book, BE_BOOK_TABLE_TYPE_BANKACCOUNT, accounts.get());
  BE_BANKACCOUNT *giro = BE_BankAccount_List_First(accounts.get());
  // With no bank account in the book the id stays 0 and the records are still added, so this
  // function relies on the fixture book for a real account.
  const uint32_t giroId = giro ? BE_BankAccount_GetId(giro) : 0;
  velk::DatePtr today(VELK_Date_CurrentDate());
  // The table column decides where a record is stored, and days are counted from today, so that
  // "overdue" and "due soon" hold on whichever day the pictures are taken: -1 is yesterday, 5 is
  // five days ahead. Only the bank transfers carry a status, the planned ones and standing orders
  // pass 0.
  const struct {
    int table;
    uint32_t kind;
    int days;  // from today; 1000: no date
    const char *remoteName, *purpose, *value;
    int status;
  } records[] = {
      {BE_BOOK_TABLE_TYPE_BANKTRANSFER, 2, -40, "Home Rentals", "Rent October", "750", BE_Statement_Status_Accepted},
      {BE_BOOK_TABLE_TYPE_BANKTRANSFER, 2, -10, "Home Rentals", "Rent November", "750", BE_Statement_Status_Accepted},
      {BE_BOOK_TABLE_TYPE_BANKTRANSFER, 1, -9, "Savings", "Monthly savings", "200", BE_Statement_Status_Pending},
      {BE_BOOK_TABLE_TYPE_BANKTRANSFER, 2, 1000, "City Power", "Electricity", "84.60", BE_Statement_Status_Enqueued},
      {BE_BOOK_TABLE_TYPE_BANKTRANSFERPLANNED, 2, -1, "Tax Office", "Income tax Q3", "1200", 0},
      {BE_BOOK_TABLE_TYPE_BANKTRANSFERPLANNED, 2, 5, "Insurance Ltd", "Car insurance", "310.20", 0},
      {BE_BOOK_TABLE_TYPE_BANKTRANSFERPLANNED, 1, 30, "Savings", "Holiday savings", "500", 0},
      {BE_BOOK_TABLE_TYPE_BANKTRANSFERPLANNED, 2, 1000, "Sports Club", "Membership fee", "60", 0},
      {BE_BOOK_TABLE_TYPE_STANDINGORDER, 8, 1000, "Home Rentals", "Rent", "750", 0},
      {BE_BOOK_TABLE_TYPE_STANDINGORDER, 8, 1000, "Sports Club", "Membership", "15", 0},
  };
  for (const auto &r : records) {
    be::StatementPtr st(BE_Statement_new());
    BE_Statement_SetFlags(st.get(), r.kind);
    BE_Statement_SetBankAccountId(st.get(), giroId);
    BE_Statement_SetRemoteName(st.get(), r.remoteName);
    BE_Statement_SetRemoteIban(st.get(), "DE12500105170648489890");
    BE_Statement_SetPurpose(st.get(), r.purpose);
    stv::ValuePtr value(STV_Value_fromString(r.value));
    BE_Statement_SetValue(st.get(), value.get());
    BE_Statement_SetCurrency(st.get(), "EUR");
    // The marker 1000 is compared exactly and gives a null holder, so the record is stored without
    // a date. For other values the offset is applied to today, for example -40 gives the day forty
    // days back.
    velk::DatePtr date(r.days == 1000 ? nullptr : VELK_Date_AddDays(today.get(), r.days));
    BE_Statement_SetDate(st.get(), date.get());
    BE_Statement_SetStatus(st.get(), r.status);
    // A negative result is the failure here. It is counted and the loop goes on, so one bad record
    // does not cost the pictures of the others.
    if (BE_Book_AddStatement(book, r.table, st.get(), 1) < 0) failures++;
    // Transfers are complete at this point. A standing order needs a second record for its
    // schedule.
    if (r.table != BE_BOOK_TABLE_TYPE_STANDINGORDER) continue;
    be::RecurrencePtr rec(BE_Recurrence_new());
    BE_Recurrence_SetOwnerType(rec.get(), BE_BOOK_TABLE_TYPE_STANDINGORDER);
    // The schedule points back to its order by table type and id, so the statement has to be added
    // before its id is read here.
    BE_Recurrence_SetOwnerId(rec.get(), BE_Statement_GetId(st.get()));
    BE_Recurrence_SetPeriod(rec.get(), BE_Recurrence_Period_Months);
    // Every 1 month on 15: both standing orders run monthly on the fifteenth.
    BE_Recurrence_SetEvery(rec.get(), 1);
    BE_Recurrence_SetOn(rec.get(), 15);
    velk::DatePtr updated(VELK_Date_AddDays(today.get(), -20));
    BE_Recurrence_SetLastUpdated(rec.get(), updated.get());
    if (BE_Book_AddRecurrence(book, BE_BOOK_TABLE_TYPE_STORECURRENCE, rec.get(), 1) < 0) failures++;
  }
  // The records bypassed the user interface, so this signal tells it of the change. It is sent
  // once after the loop and before the module is shown, not once for each record.
  app->signalTableChanged(0);
  FF_ModuleManager *manager = win->getModuleManager();
  // The list is copied, so that selecting a module inside the loop cannot disturb the iteration.
  const std::vector<FF_Module *> modules = manager->getModules();
  // The module is found by its type, so its position among the others does not matter. The loop
  // does not stop at a match; with several of that type the last one would stay selected.
  for (size_t i = 0; i < modules.size(); i++)
    if (dynamic_cast<FM_Transfers *>(modules[i])) manager->selectModuleAt((int)i);
  // Asking the manager for the current module, rather than keeping the pointer from the loop,
  // covers both a module that was not found and a selection that did not take effect. Either way
  // one failure is counted and no picture is saved.
  auto *module = dynamic_cast<FM_Transfers *>(manager->getCurrentModule());
  if (module == nullptr || module->getPage() == nullptr) {
    failures++;
    return;
  }
  // The names are matched to the pages by index: 0 planned, 1 sent, 2 standing orders. A change in
  // the order or number of tabs must be repeated here and in the loop bound.
  const char *names[] = {"transfers-planned", "transfers-sent", "transfers-standingorders"};
  for (int tab = 0; tab < 3; tab++) {
    module->getPage()->setCurrentPage(module->getPage()->getPageAt(tab));
    // A page of another type skips the refilter and the deselection but is still saved.
    if (auto *page = dynamic_cast<FM_TransferListPage *>(module->getPage()->getPageAt(tab))) {
      page->refilter();
      // The due colours show unselected (the tree's own header clashes with the tables' here).
      if (auto *tree = guitest::findChild<FXFoldingList>(page)) {
        // FOX keeps the selected items and the current item apart, so both are cleared. The false
        // arguments suppress the notification, so no handler reacts as if the user had clicked.
        tree->killSelection(false);
        tree->setCurrentItem(nullptr, false);
      }
    }
    guitest::flush();
    saveWide(win, dir, names[tab]);
  }
}

namespace {

// Saves the transfer dialog once for each kind of entry, then once filled from an invoice, then
// the template picker. The account and the partner must already be stored in the app's book,
// because the orders refer to them by id alone. The partner and templates added here stay in that
// book.
void shootTransferDialogs(const std::string &dir, FF_App *app, const BE_BANKACCOUNT *giro, const BE_PARTNER *partner) {
  // Builds an order that suits the given job type and hands its ownership to the caller. The
  // account, partner, amount and date are the same for all of them, so the dialogs differ by job
  // type and by the two texts.
  auto order = [&](const char *remoteName, const char *purpose, int jobType) {
    be::StatementPtr st(BE_Statement_new());
    BE_Statement_SetBankAccountId(st.get(), BE_BankAccount_GetId(giro));
    BE_Statement_SetPartnerId(st.get(), BE_Partner_GetId(partner));
    BE_Statement_SetRemoteName(st.get(), remoteName);
    // These three job types name the payee by IBAN and BIC, the rest by bank code and account
    // number. Both forms mean the same account: DE50, 12030000 and 1234567897 joined give the
    // IBAN. A further SEPA job type would have to be added to this condition, or it would get the
    // national numbers.
    if (jobType == FF_TransferEdit::JobTypeSepaTransfer || jobType == FF_TransferEdit::JobTypeSepaCreateStandingOrder ||
        jobType == FF_TransferEdit::JobTypeSepaModifyStandingOrder) {
      BE_Statement_SetRemoteIban(st.get(), "DE50120300001234567897");
      BE_Statement_SetRemoteBic(st.get(), "TESTDEFFXXX");
    } else {
      BE_Statement_SetRemoteBankCode(st.get(), "12030000");
      BE_Statement_SetRemoteAccountNumber(st.get(), "1234567897");
    }
    BE_Statement_SetPurpose(st.get(), purpose);
    BE_Statement_SetValue(st.get(), stv::ValuePtr(STV_Value_fromString("750")).get());
    BE_Statement_SetCurrency(st.get(), "EUR");
    // A fixed date, 15 December 2026, keeps these pictures the same from day to day, unlike the
    // relative dates on the list pages.
    BE_Statement_SetDate(st.get(), velk::DatePtr(VELK_Date_fromString("20261215")).get());
    if (FF_TransferEdit::isStandingOrderJob(jobType)) {
      // The recurrence is a plain pointer without a holder: once attached to the statement it is
      // not freed here. It stands for monthly on the first.
      BE_RECURRENCE *r = BE_Recurrence_new();
      BE_Recurrence_SetPeriod(r, BE_Recurrence_Period_Months);
      BE_Recurrence_SetEvery(r, 1);
      BE_Recurrence_SetOn(r, 1);
      BE_Statement_SetRecurrence(st.get(), r);
    }
    return st;
  };
  const struct {
    FF_TransferEntry entry;
    const char *name, *title;
  } entries[] = {{FF_TRANSFER_ENTRY_TRANSFER, "edittransfer-transfer", "New Transfer"},
                 {FF_TRANSFER_ENTRY_INTERNAL, "edittransfer-internal", "New Internal Transfer"},
                 {FF_TRANSFER_ENTRY_NEW_STANDING_ORDER, "edittransfer-newstandingorder", "New Standing Order"},
                 {FF_TRANSFER_ENTRY_STANDING_ORDER, "edittransfer-standingorder", "Edit Standing Order"},
                 {FF_TRANSFER_ENTRY_SEPA, "edittransfer-sepa", "New SEPA Transfer"},
                 {FF_TRANSFER_ENTRY_NEW_SEPA_STANDING_ORDER, "edittransfer-newsepastandingorder",
                  "Create SEPA Standing Order"},
                 {FF_TRANSFER_ENTRY_SEPA_STANDING_ORDER, "edittransfer-sepastandingorder",
                  "Modify SEPA Standing Order"}};
  for (const auto &e : entries) {
    // The spec supplies the job type, the text and the extra options for an entry. The same job
    // type goes to the order and to the dialog, so the data always fits the form.
    const FF_TransferEntrySpec &spec = ffTransferEntrySpec(e.entry);
    be::StatementPtr st = order("Home Rentals Ltd", "Rent December", spec.jobType);
    FF_EditTransfer dialog(app, 0, spec.jobType, app->getRootWindow(), e.title,
                           DECOR_ALL | FF_EDITTRANSFER_LOAD_TEMPLATE | FF_EDITTRANSFER_SAVE_TEMPLATE | spec.addedOpts);
    dialog.setText(FF_Tr(spec.text));
    // Filling is passed as a callback, so shootDialog decides when it runs, and the callback
    // returns the result of toGui. The statement is declared before the dialog and therefore
    // outlives it.
    shootDialog(dialog, dir, e.name, [&] { return dialog.toGui(st.get()); });
  }
  {
    // Current Job > Create Transfer on a received invoice of a partner whose account has an
    // IBAN: the SEPA form filled from the partner, the payee name in the order's characters.
    be::PartnerPtr baker(BE_Partner_new());
    BE_Partner_SetLastName(baker.get(), "Müller");
    // The list is given to the partner first and then fetched back, so the address lands in the
    // partner's own list. The add functions take the element first and the list second. Neither
    // the address nor the account below is freed here.
    BE_Partner_SetAddressList(baker.get(), BE_Address_List_new());
    BE_ADDRESS *address = BE_Address_new();
    BE_Address_SetName(address, "Bäckerei Müller");
    BE_Address_List_Add(address, BE_Partner_GetAddressList(baker.get()));
    BE_Partner_SetBankAccountList(baker.get(), BE_BankAccount_List_new());
    BE_BANKACCOUNT *account = BE_BankAccount_new();
    BE_BankAccount_SetCountry(account, "de");
    BE_BankAccount_SetBankName(account, "Example Bank");
    BE_BankAccount_SetIban(account, "DE89370400440532013000");
    BE_BankAccount_SetBic(account, "COBADEFFXXX");
    BE_BankAccount_List_Add(account, BE_Partner_GetBankAccountList(baker.get()));
    // The partner has to be stored before the invoice reads its id. Here each nonzero result is a
    // failure, not just a negative one.
    if (BE_Book_ApplyPartner(app->getBook(), baker.get(), nullptr, 1) != 0) failures++;
    // The invoice carries no payee name, IBAN or BIC, only the partner's id. What the form shows
    // for the payee has to come from the partner stored above.
    be::StatementPtr st(BE_Statement_new());
    BE_Statement_SetTextKey(st.get(), 51);
    BE_Statement_SetValue(st.get(), stv::ValuePtr(STV_Value_fromString("119")).get());
    BE_Statement_SetCurrency(st.get(), "EUR");
    BE_Statement_SetPartnerId(st.get(), BE_Partner_GetId(baker.get()));
    BE_Statement_SetPurpose(st.get(), "Invoice R-2026-118");
    const FF_TransferEntrySpec &spec = ffTransferEntrySpec(FF_TRANSFER_ENTRY_SEPA);
    FF_EditTransfer dialog(app, 0, spec.jobType, app->getRootWindow(), "Create SEPA Transfer",
                           DECOR_ALL | FF_EDITTRANSFER_LOAD_TEMPLATE | FF_EDITTRANSFER_SAVE_TEMPLATE | spec.addedOpts);
    dialog.setText(FF_Tr(spec.text));
    shootDialog(dialog, dir, "edittransfer-sepa-invoice", [&] { return dialog.toGui(st.get()); });
  }
  {
    // This dialog is never shown. It serves only to write the two templates through saveStatement,
    // which must happen before the picker loads that table.
    FF_EditTransfer saver(app, 2, FF_TransferEdit::JobTypeSepaTransfer, app->getRootWindow(), "Templates");
    // The second template has an ampersand and angle brackets in its texts; FOX reads an ampersand
    // in a label as a hotkey mark, so the picture shows how the list treats such characters.
    const char *templates[][2] = {{"Home Rentals Ltd", "Rent"}, {"City Power & Water", "Utilities <monthly>"}};
    for (const auto &tmpl : templates)
      if (saver.saveStatement(order(tmpl[0], tmpl[1], FF_TransferEdit::JobTypeSepaTransfer).get(),
                              BE_BOOK_TABLE_TYPE_BANKTRANSFERTEMPLATE) != 0)
        failures++;
    FF_PickTransfer dialog(app, app->getRootWindow(), "Select Transfer", BE_BOOK_TABLE_TYPE_BANKTRANSFERTEMPLATE);
    // The callback reports 0 in any case, so the outcome of the reload is seen only in the
    // picture.
    shootDialog(dialog, dir, "picktransfer", [&] {
      dialog.reload();
      return 0;
    });
  }
}

}  // namespace

// The transfer form on a book with the test bank's giro account (its limits for transfers,
// SEPA transfers and standing orders) and a partner: a SEPA transfer whose payee the bank
// directory knows (green line), a transfer whose account number fails the bank's check
// (red), a new standing order to a bank the directory lacks (blue), and the schedule of a
// weekly order.
void shootTransferForms(const std::string &dir, const testsupport::TempHome &home) {
  FF_App *app = dynamic_cast<FF_App *>(guitest::app());
  // The banking data lives under the temporary home with a directory of a single bank. That makes
  // 12030000 known and 99999999 unknown to the forms below.
  const std::string folder = home.file("zentavo-forms");
  std::filesystem::create_directories(folder + "/bankinfo");
  testsupport::writeFile(folder + "/bankinfo/de.conf",
                         "bank {\n  bankId = \"12030000\"\n  bic = \"TESTDEFFXXX\"\n  bankName = \"Testbank\"\n"
                         "  location = \"Musterstadt\"\n  checkMethod = \"00\"\n}\n");
  app->setBanking(ZV_Banking_new("Brindor", folder.c_str(), 0));
  // The limits and the bank lookup both depend on banking, so a failed start ends here, before any
  // window is made.
  if (ZV_Banking_Init(app->getBanking()) != 0) {
    failures++;
    return;
  }
  auto *win = userMainWindow(app);
  // Both holders live to the end of the function, so the plain pointers given to the plan stay
  // valid throughout.
  be::CommodityListPtr commodities(BE_Commodity_List_new());
  be::AccountTreePtr tree(BE_Account_Tree_new());
  win->create();
  if (win->createBookFromPlan(fixturePlan("dir://" + home.file("transferbook"), commodities.get(), tree.get())) != 0)
    failures++;
  // The book is fetched only after createBookFromPlan, because that call is what gives the window
  // the book used from here on.
  BE_BOOK *book = win->getBook();

  // This is the banking side of the account. The book's own account below repeats the same numbers
  // and is tied to it by the unique id.
  zv::AccountSpecPtr spec(ZV_AccountSpec_new());
  ZV_AccountSpec_SetCountry(spec.get(), "de");
  ZV_AccountSpec_SetBankCode(spec.get(), "12030000");
  ZV_AccountSpec_SetAccountNumber(spec.get(), "1234567897");
  ZV_AccountSpec_SetIban(spec.get(), "DE50120300001234567897");
  ZV_AccountSpec_SetBic(spec.get(), "TESTDEFFXXX");
  ZV_AccountSpec_SetOwnerName(spec.get(), "Erika Muster");
  // The same limits are set for three commands only. Internal transfers and SEPA standing orders,
  // whose dialogs are shot later, get none here.
  for (int command : {ZV_Transaction_CommandTransfer, ZV_Transaction_CommandSepaTransfer,
                      ZV_Transaction_CommandCreateStandingOrder}) {
    zv::TransactionLimitsPtr limits(ZV_TransactionLimits_new());
    // Four lines of 35 characters allow 140 in all. The purpose of the first form fits with two
    // lines of 13 and 24 characters.
    ZV_TransactionLimits_SetMaxLinesPurpose(limits.get(), 4);
    ZV_TransactionLimits_SetMaxLenPurpose(limits.get(), 35);
    ZV_TransactionLimits_SetMaxLenRemoteName(limits.get(), 70);
    // The setters take the count separately, so a changed array needs its count changed too. The
    // monthly order below, every 1 on 1, is found in both month lists.
    const uint8_t cycleWeek[] = {1, 2}, cycleMonth[] = {1, 3, 6}, dayWeek[] = {0}, dayMonth[] = {1, 15, 99};
    ZV_TransactionLimits_SetValuesCycleWeek(limits.get(), cycleWeek, 2);
    ZV_TransactionLimits_SetValuesCycleMonth(limits.get(), cycleMonth, 3);
    ZV_TransactionLimits_SetValuesExecutionDayWeek(limits.get(), dayWeek, 1);
    ZV_TransactionLimits_SetValuesExecutionDayMonth(limits.get(), dayMonth, 3);
    ZV_AccountSpec_SetTransactionLimitsForCommand(spec.get(), command, limits.get());
  }
  if (ZV_Banking_AddAccountSpec(app->getBanking(), spec.get()) != 0) failures++;
  be::BankAccountPtr giro(BE_BankAccount_new());
  BE_BankAccount_SetBankName(giro.get(), "Testbank");
  BE_BankAccount_SetAccountName(giro.get(), "Giro");
  BE_BankAccount_SetBankCode(giro.get(), "12030000");
  BE_BankAccount_SetAccountNumber(giro.get(), "1234567897");
  BE_BankAccount_SetIban(giro.get(), "DE50120300001234567897");
  BE_BankAccount_SetBic(giro.get(), "TESTDEFFXXX");
  BE_BankAccount_SetOwnerName(giro.get(), "Erika Muster");
  // The id is read after the spec was added to banking. It is the link from the book's account to
  // the spec with the limits.
  BE_BankAccount_SetBankingId(giro.get(), ZV_AccountSpec_GetUniqueId(spec.get()));
  if (BE_Book_AddBankAccount(book, BE_BOOK_TABLE_TYPE_BANKACCOUNT, giro.get(), 1) != 0) failures++;

  be::PartnerPtr partner(BE_Partner_new());
  BE_Partner_SetLastName(partner.get(), "Home Rentals");
  BE_Partner_SetBankAccountList(partner.get(), BE_BankAccount_List_new());
  BE_BANKACCOUNT *rent = BE_BankAccount_new();
  BE_BankAccount_SetAccountName(rent, "Rent");
  BE_BankAccount_SetBankName(rent, "Testbank");
  BE_BankAccount_SetBankCode(rent, "12030000");
  BE_BankAccount_SetAccountNumber(rent, "1234567897");
  BE_BankAccount_List_Add(rent, BE_Partner_GetBankAccountList(partner.get()));
  if (BE_Book_ApplyPartner(book, partner.get(), nullptr, 1) != 0) failures++;

  // For the SEPA job remoteBank is a BIC and remoteAccount an IBAN, otherwise they are bank code
  // and account number. Check method 00 doubles every second digit from the right and adds the
  // digit sums: 123456789 gives 43, so the check digit is 7. Hence 1234567897 passes and
  // 1234567890 fails.
  struct Shot {
    const char *name;
    int jobType;
    const char *remoteBank, *remoteAccount, *purpose;
    bool monthly;
  } shots[] = {
      {"transferform-sepa", FF_TransferEdit::JobTypeSepaTransfer, "TESTDEFFXXX", "DE50120300001234567897",
       "Rent December\nFlat 3, Garden Street 12", false},
      {"transferform-transfer", FF_TransferEdit::JobTypeTransfer, "12030000", "1234567890", "Invoice 2026-0815", false},
      {"transferform-standingorder", FF_TransferEdit::JobTypeCreateStandingOrder, "99999999", "1234567890",
       "Monthly rent", true},
  };
  for (const Shot &shot : shots) {
    // The small starting size does not matter, as the window is resized once the form is filled.
    // The form belongs to the window and goes with it when that is deleted.
    auto *window = new FXMainWindow(app, "Transfer", nullptr, nullptr, DECOR_ALL, 0, 0, 10, 10);
    auto *form =
        new FF_TransferEdit(app, 0, shot.jobType, window, FF_TRANSFEREDIT_WITH_DATE | LAYOUT_FILL_X | LAYOUT_FILL_Y);
    be::StatementPtr st(BE_Statement_new());
    BE_Statement_SetBankAccountId(st.get(), BE_BankAccount_GetId(giro.get()));
    BE_Statement_SetPartnerId(st.get(), BE_Partner_GetId(partner.get()));
    BE_Statement_SetRemoteName(st.get(), "Home Rentals Ltd");
    BE_Statement_SetPurpose(st.get(), shot.purpose);
    BE_Statement_SetValue(st.get(), stv::ValuePtr(STV_Value_fromString("750")).get());
    BE_Statement_SetCurrency(st.get(), "EUR");
    BE_Statement_SetDate(st.get(), velk::DatePtr(VELK_Date_fromString("20261215")).get());
    if (shot.monthly) {
      BE_RECURRENCE *r = BE_Recurrence_new();
      BE_Recurrence_SetPeriod(r, BE_Recurrence_Period_Months);
      BE_Recurrence_SetEvery(r, 1);
      BE_Recurrence_SetOn(r, 1);
      BE_Statement_SetRecurrence(st.get(), r);
    }
    window->create();
    if (form->toGui(st.get()) != 0) failures++;
    // The statement holds no bank or account number, so both are typed in after toGui, which could
    // otherwise overwrite them. By default setText in FOX sends no message, hence the explicit
    // updateBankInfo to refresh the coloured line.
    form->getRemoteBankField()->setText(shot.remoteBank);
    form->getRemoteAccountField()->setText(shot.remoteAccount);
    form->updateBankInfo();
    // The default size is asked for last, when the texts that influence it are in place.
    window->resize(window->getDefaultWidth(), window->getDefaultHeight());
    showAndSave(window, dir, shot.name);
    delete window;
  }
  // This has to run while the giro and partner holders are alive and before banking is shut down.
  shootTransferDialogs(dir, app, giro.get(), partner.get());
  {
    // The schedule of a weekly order, without the bank's limits.
    auto *window = new FXMainWindow(app, "Recurrence", nullptr, nullptr, DECOR_ALL, 0, 0, 10, 10);
    auto *edit = new FF_RecurrenceEdit(window, nullptr, 0, LAYOUT_FILL_X);
    be::RecurrencePtr weekly(BE_Recurrence_new());
    BE_Recurrence_SetPeriod(weekly.get(), BE_Recurrence_Period_Weeks);
    // Every 2 weeks on day 5, so the picture shows an interval other than 1.
    BE_Recurrence_SetEvery(weekly.get(), 2);
    BE_Recurrence_SetOn(weekly.get(), 5);
    window->create();
    edit->toGui(weekly.get());
    // The width is at least 480: a default of 300 becomes 480, one of 600 stays.
    window->resize(FXMAX(window->getDefaultWidth(), 480), window->getDefaultHeight());
    showAndSave(window, dir, "recurrenceedit-weekly");
    delete window;
  }
  // The window closes first, without asking its target, while banking still exists. Banking is
  // then finished, freed and cleared in the app, so that no pointer to freed memory remains there.
  win->close(false);
  ZV_Banking_Fini(app->getBanking());
  ZV_Banking_free(app->getBanking());
  app->setBanking(nullptr);
}

}  // namespace shots
