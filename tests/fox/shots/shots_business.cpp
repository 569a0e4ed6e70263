// Pictures of the partners and business modules, their dialogs and the print table editor, for brindor-shots.
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include <app/ff_app.h>
#include <dialogs/bookkeeping/ff_edittransaction.h>
#include <dialogs/business/ff_editaddress.h>
#include <dialogs/business/ff_edititem.h>
#include <dialogs/business/ff_editjob.h>
#include <dialogs/business/ff_editpartner.h>
#include <dialogs/business/ff_editpayment.h>
#include <dialogs/business/ff_editprintdoc.h>
#include <dialogs/business/ff_edittax.h>
#include <dialogs/business/ff_selectitem.h>
#include <dialogs/business/ff_selectjob.h>
#include <dialogs/business/ff_selectpartner.h>
#include <dialogs/business/ff_selecttax.h>
#include <dialogs/currency/ff_editcurrency.h>
#include <dialogs/ff_editbankaccount.h>
#include <dialogs/print/ff_edit_printtabledescr.h>
#include <editors/ff_accountedit.h>
#include <editors/ff_amountedit.h>
#include <engine/be_engine.h>
#include <engine/be_utils.h>
#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_account_fns.h>
#include <engine/lib/book/be_address.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_apply.h>
#include <engine/lib/book/be_book_conflicts.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_dbconflict.h>
#include <engine/lib/book/be_group.h>
#include <engine/lib/book/be_item.h>
#include <engine/lib/book/be_job.h>
#include <engine/lib/book/be_partner.h>
#include <engine/lib/book/be_split.h>
#include <engine/lib/book/be_task.h>
#include <engine/lib/book/be_tax.h>
#include <engine/lib/book/trade/be_storage.h>
#include <engine/lib/business/trade/be_trade_import.h>
#include <engine/lib/statements/be_stm_book.h>
#include <modules/bankaccounts/fm_bankaccountpage.h>
#include <modules/business/fm_bus_taskpage.h>
#include <modules/business/fm_business.h>
#include <modules/business/fm_businesspage.h>
#include <modules/ff_modulemanager.h>
#include <modules/partners/fm_partnerpage.h>
#include <modules/partners/fm_partners.h>
#include <print/br_print.h>
#include <print/br_print_table_descr.h>
#include <strovia/holders.h>
#include <strovia/value.h>
#include <velkano/date.h>
#include <velkano/dbnode.h>
#include <velkano/holders.h>
#include <views/ff_bankaccounttree.h>
#include <views/ff_bankaccountview.h>
#include <views/ff_jobtree.h>
#include <views/ff_partnertree.h>
#include <views/ff_partnerview.h>

#include "../lib/dialogs/user_steps.h"
#include "foxfints.h"
#include "guitest.h"
#include "listview_shots.h"
#include "mainwindow.h"
#include "shots.h"

namespace shots {

// The partners module on the partners and groups the fixture book holds by now.
void shootPartnersModule(const std::string &dir, MainWindow *win) {
  // The index 2 here and in selectModuleAt below must name the same module. If no such page is
  // found, the function leaves without a picture and without counting a failure.
  FM_PartnerPage *page = modulePageAt<FM_Partners>(win, 2);
  if (page == nullptr) return;
  win->getModuleManager()->selectModuleAt(2);
  page->reload();  // the fixtures were written straight into the book
  saveWide(win, dir, "partners-page");
}

// The dialogs of business jobs: the payment dialog on an incoming payment of 119.00 EUR.
void shootJobDialogs(const std::string &dir, FF_App *app, MainWindow *win) {
  be::JobPtr payment(BE_Job_new());
  BE_Job_SetType(payment.get(), BE_Job_Type_Payment);
  velk::DatePtr date(VELK_Date_fromString("20261203"));
  BE_Job_SetEnterDate(payment.get(), date.get());
  be::CommodityListPtr currencies(BE_Commodity_List_new());
  BE_Book_ReadCommodityList(win->getBook(), BE_BOOK_TABLE_TYPE_COMMODITY, currencies.get());
  // The entry still belongs to the currency list, so the list holder has to stay alive until the
  // id has been read below.
  const BE_COMMODITY *first = BE_Commodity_List_First(currencies.get());
  // A raw pointer, because the job's item list takes the item further down. A holder here would
  // free it while the list still refers to it.
  BE_ITEM *item = BE_Item_new();
  stv::ValuePtr paid(STV_Value_fromString("119"));
  BE_Item_SetSellPriceValue(item, paid.get());
  // With an empty currency list the item gets id 0 instead of reading through a null pointer.
  BE_Item_SetCommodityId(item, first ? BE_Commodity_GetId(first) : 0);
  // The job needs a list of its own before BE_Job_GetItems can hand one out to add to.
  BE_Job_SetItems(payment.get(), BE_Item_List_new());
  BE_Item_List_Add(item, BE_Job_GetItems(payment.get()));
  shootEditor<FF_EditPayment>(dir, "editpayment", payment.get(), false, app, win, "Incoming Payment");
}

// The job editor on the fixture book, each tab in turn: an invoice of three lines to the
// partner with an address (taken from the partner) and the bank data stored with the job,
// and a delivery of two lines to the same partner, whose address it takes likewise.
void shootJobEditor(const std::string &dir, FF_App *app, MainWindow *win) {
  BE_BOOK *book = win->getBook();
  be::PartnerListPtr partners(BE_Partner_List_new());
  be::TaxListPtr taxes(BE_Tax_List_new());
  be::CommodityListPtr currencies(BE_Commodity_List_new());
  BE_Book_ReadPartnerList(book, BE_BOOK_TABLE_TYPE_PARTNER, partners.get());
  BE_Book_ReadTaxList(book, BE_BOOK_TABLE_TYPE_TAX, taxes.get());
  BE_Book_ReadCommodityList(book, BE_BOOK_TABLE_TYPE_COMMODITY, currencies.get());
  // The loop has no break, so the last partner with a title wins. shootBusinessDialogs stores such
  // a partner, "Dr." Anna Hannover with an address, as well as taxes, so it is a run that prepares
  // the book for this function.
  const BE_PARTNER *customer = nullptr;
  for (const BE_PARTNER *p = BE_Partner_List_First(partners.get()); p; p = BE_Partner_List_Next(p))
    if (BE_Partner_GetTitle(p)) customer = p;
  const BE_TAX *vat = BE_Tax_List_First(taxes.get());
  const BE_COMMODITY *eur = BE_Commodity_List_First(currencies.get());
  // Partner, tax and currency are all dereferenced below. If one is missing, a single failure is
  // counted and no picture of the editor is taken.
  if (!customer || !vat || !eur) {
    failures++;
    return;
  }
  // The amounts are kept as text and parsed when the item is built. The tax is written out, not
  // computed: 19 % of 640.00 is 121.60, of 45.00 is 8.55 and of 135.00 is 25.65. A changed net
  // needs its tax changed by hand.
  struct Line {
    const char *code, *memo, *quantity, *net, *tax;
  };
  // The name becomes the start of the picture files and the title goes to the dialog. The code
  // serves twice, as the job's code and as the first line of its purpose.
  const struct {
    int type;
    const char *name, *title, *code, *memo;
    std::vector<Line> lines;
  } jobs[] = {{BE_Job_Type_Invoice,
               "editjob-invoice",
               "Edit Invoice",
               "R-2026-0117",
               "Garden furniture, December",
               {{"BENCH-OAK", "Garden bench, oak", "2", "640.00", "121.60"},
                {"DELIVERY", "Delivery to the door", "1", "45.00", "8.55"},
                {"ASSEMBLY", "Assembly (hours)", "3", "135.00", "25.65"}}},
              {BE_Job_Type_Delivery,
               "editjob-delivery",
               "Edit Delivery",
               "F-2026-0042",
               "Two benches",
               {{"BENCH-OAK", "Garden bench, oak", "2", nullptr, nullptr},
                {"MANUAL", "Assembly instructions", "1", nullptr, nullptr}}}};
  // Job and dialog are built afresh in each round, so nothing typed or shown for the invoice
  // carries over into the delivery.
  for (const auto &j : jobs) {
    be::JobPtr job(BE_Job_new());
    BE_Job_SetType(job.get(), j.type);
    BE_Job_SetCode(job.get(), j.code);
    BE_Job_SetMemo(job.get(), j.memo);
    BE_Job_SetPriority(job.get(), 3);
    // Only the partner's id goes into the job. No address is set on the job itself, which is what
    // makes the address tab show the partner's.
    BE_Job_SetPartnerId(job.get(), BE_Partner_GetId(customer));
    velk::DatePtr entered(VELK_Date_fromString("20261210"));
    velk::DatePtr due(VELK_Date_fromString("20261224"));
    BE_Job_SetEnterDate(job.get(), entered.get());
    BE_Job_SetDueDate(job.get(), due.get());
    BE_Job_SetAccountBankName(job.get(), "Sparkasse Musterstadt");
    BE_Job_SetAccountName(job.get(), "Anna Hannover");
    BE_Job_SetAccountIban(job.get(), "DE02120300000000202051");
    BE_Job_SetAccountBic(job.get(), "BYLADEM1001");
    // A purpose of two lines, as the field of several lines shows it.
    BE_Job_SetPurpose(job.get(), (std::string(j.code) + "\nThank you for your order").c_str());
    // Set before the lines are added, since the loop fetches this list from the job for each of
    // them.
    BE_Job_SetItems(job.get(), BE_Item_List_new());
    for (const Line &l : j.lines) {
      // Handed over to the job's list at the end of the round, hence no holder around it.
      BE_ITEM *item = BE_Item_new();
      BE_Item_SetCode(item, l.code);
      BE_Item_SetMemo(item, l.memo);
      BE_Item_SetValue(item, stv::ValuePtr(STV_Value_fromString(l.quantity)).get());
      // Delivery lines have a null net and stay without currency, tax and price. The test on net
      // also guards the tax text, so both must be given or both left out.
      if (l.net) {
        BE_Item_SetCommodityId(item, BE_Commodity_GetId(eur));
        BE_Item_SetSellTaxId(item, BE_Tax_GetId(vat));
        BE_Item_SetSellPriceValue(item, stv::ValuePtr(STV_Value_fromString(l.net)).get());
        BE_Item_SetSellTaxSumValue(item, stv::ValuePtr(STV_Value_fromString(l.tax)).get());
      }
      BE_Item_List_Add(item, BE_Job_GetItems(job.get()));
    }
    FF_EditJob dialog(j.type, false, app, win, j.title);
    // The job is filled in through the callback, whose result is that of toGui, so the preparing
    // code learns whether the filling worked.
    ffPrepareDialog(dialog, [&] { return dialog.toGui(job.get()); });
    guitest::showWindow(&dialog);
    // The names stand in the order of the dialog's tabs and end up in the file names, for example
    // "editjob-invoice-items". A tab added or moved in the dialog has to be followed here and in
    // the loop's bound.
    const char *tabs[] = {"items", "address", "account"};
    for (int tab = 0; tab < 3; tab++) {
      // TRUE makes FOX notify the tab book's target, as a click on the tab would.
      dialog.getTabBook()->setCurrent(tab, TRUE);
      // FOX lays out and repaints from its event handling, so the new tab has to be worked through
      // before the picture is taken.
      guitest::flush();
      save(&dialog, dir, std::string(j.name) + "-" + tabs[tab]);
    }
  }
}

namespace {

// Business tasks straight in the book: a buy task with an invoice due tomorrow and a booked
// payment, a sell task with an order, a printed delivery and a mailed invoice.
void addBusinessFixtures(BE_BOOK *book) {
  struct Line {
    const char *code;
    const char *name;
    const char *price;
    const char *tax;
  };
  // Stores one task and returns its id, which the jobs need as their link to it. A failed store is
  // only counted and the id is returned all the same, so the jobs after it are still attempted.
  auto task = [book](uint32_t flags, const char *code, const char *memo) {
    be::TaskPtr t(BE_Task_new());
    BE_Task_SetFlags(t.get(), flags);
    BE_Task_SetCode(t.get(), code);
    BE_Task_SetMemo(t.get(), memo);
    // The fixtures are dated from the day of the run, so the dates in these pictures change from
    // day to day, unlike the fixed dates of the job editor's pictures.
    velk::DatePtr today(VELK_Date_CurrentDate());
    BE_Task_SetEnterDate(t.get(), today.get());
    if (BE_Book_AddTask(book, BE_BOOK_TABLE_TYPE_TASK, t.get(), 1) < 0) failures++;
    return BE_Task_GetId(t.get());
  };
  // The sells are booked on a revenue account with their tax on the sales tax account.
  be::AccountTreePtr accounts(BE_Account_Tree_new());
  if (BE_Book_ReadAccountTree(book, BE_BOOK_TABLE_TYPE_ACCOUNT, accounts.get()) < 0) failures++;
  // Looks up an account by its full path in the tree read above. A missing path counts as a
  // failure and yields id 0, so the fixtures go on without that account.
  auto accountId = [&accounts](const char *path) {
    const BE_ACCOUNT *a = BE_Account_Tree_GetByPath(accounts.get(), nullptr, path);
    if (!a) failures++;
    return a ? BE_Account_GetId(a) : 0u;
  };
  const uint32_t revenueId = accountId("Income/Consulting");
  be::TaxPtr vat(BE_Tax_new());
  BE_Tax_SetName(vat.get(), "VAT 19 %");
  BE_Tax_SetCode(vat.get(), "V19");
  stv::ValuePtr rate(STV_Value_fromString("19"));
  BE_Tax_SetAmount(vat.get(), rate.get());
  BE_Tax_SetAccountId(vat.get(), accountId("Liabilities/Sales Tax"));
  // The tax is stored before its id is taken, and before any item is built that refers to it.
  if (BE_Book_AddTax(book, BE_BOOK_TABLE_TYPE_TAX, vat.get(), 1) != 0) failures++;
  const uint32_t vatId = BE_Tax_GetId(vat.get());
  // The jobs read this at the time of each call. It is 0 while the buy task's jobs are written,
  // and gets the customer's id before those of the sell task.
  uint32_t partnerId = 0;
  // partnerId is captured by reference on purpose: a copy would freeze the 0 it holds here, and
  // the sells would have no customer. The other captures are already final and can be copied.
  auto job = [book, &partnerId, revenueId, vatId](uint32_t taskId, int type, const char *code, int dueInDays,
                                                  uint32_t flags, uint32_t txId, std::initializer_list<Line> lines) {
    be::JobPtr j(BE_Job_new());
    BE_Job_SetTaskId(j.get(), taskId);
    BE_Job_SetPartnerId(j.get(), partnerId);
    BE_Job_SetType(j.get(), type);
    BE_Job_SetCode(j.get(), code);
    BE_Job_SetFlags(j.get(), flags);
    // A job that is not booked passes 0. The payment passes 1, which ties it to the transaction
    // with that id.
    BE_Job_SetTransactionId(j.get(), txId);
    // Currency id 1 is fixed here and in the items and the customer below, so the fixture book has
    // to hold its currency under that id.
    BE_Job_SetCommodityId(j.get(), 1);
    velk::DatePtr today(VELK_Date_CurrentDate());
    BE_Job_SetEnterDate(j.get(), today.get());
    // 0 means no due date at all, not due today. The buy invoice passes 1 and is due tomorrow, the
    // sell invoice passes 14.
    if (dueInDays) {
      velk::DatePtr due(VELK_Date_AddDays(today.get(), dueInDays));
      BE_Job_SetDueDate(j.get(), due.get());
    }
    // The job goes into the book before its items, because each item carries the job's id.
    if (BE_Book_AddJob(book, BE_BOOK_TABLE_TYPE_JOB, j.get(), 1) < 0) failures++;
    for (const Line &l : lines) {
      // These items are stored as records of their own and linked by job id, not put into the
      // job's list, so each holder keeps and frees its own item.
      be::ItemPtr item(BE_Item_new());
      BE_Item_SetJobId(item.get(), BE_Job_GetId(j.get()));
      BE_Item_SetCode(item.get(), l.code);
      BE_Item_SetName(item.get(), l.name);
      BE_Item_SetCommodityId(item.get(), 1);
      stv::ValuePtr one(STV_Value_fromString("1")), price(STV_Value_fromString(l.price)),
          tax(STV_Value_fromString(l.tax));
      BE_Item_SetValue(item.get(), one.get());
      // Price and tax are written to the buying and the selling side alike, so the same lines
      // serve jobs of both kinds of task.
      BE_Item_SetBuyPriceValue(item.get(), price.get());
      BE_Item_SetBuyTaxSumValue(item.get(), tax.get());
      BE_Item_SetSellPriceValue(item.get(), price.get());
      BE_Item_SetSellTaxSumValue(item.get(), tax.get());
      BE_Item_SetSellAccountId(item.get(), revenueId);
      // The text itself is compared, so a line counts as untaxed only if its tax is written
      // exactly "0"; "0.00" would get the tax id. Of the lines below only the payment is untaxed.
      if (std::string(l.tax) != "0") {
        BE_Item_SetSellTaxId(item.get(), vatId);
        BE_Item_SetBuyTaxId(item.get(), vatId);
      }
      if (BE_Book_AddItem(book, BE_BOOK_TABLE_TYPE_ITEM, item.get(), 1) < 0) failures++;
    }
  };
  // The incoming flag is what sets this task apart from the sell task below, which is open only.
  const uint32_t buy = task(BE_TASK_FLAGS_OPEN | BE_TASK_FLAGS_INCOMING, "B-2026-01", "Office chairs");
  // The invoice is stored as the task's first job. shootJobPicker takes the first row under the
  // first task for it, so keep it ahead of the payment.
  job(buy, BE_Job_Type_Invoice, "INV-4711", 1, 0, 0, {{"CH-10", "Office chair", "100", "19"}});
  job(buy, BE_Job_Type_Payment, "", 0, 0, 1, {{"", "Payment", "50", "0"}});
  // The sells are made for a customer whose name fills the booking's partner account.
  be::PartnerPtr customer(BE_Partner_new());
  BE_Partner_SetLastName(customer.get(), "Gärtnerei Müller & Söhne GmbH");
  BE_Partner_SetCommodityId(customer.get(), 1);
  if (BE_Book_AddPartner(book, BE_BOOK_TABLE_TYPE_PARTNER, customer.get(), 1) < 0) failures++;
  // Has to come before the sell jobs are written, since they pick the id up through the captured
  // reference.
  partnerId = BE_Partner_GetId(customer.get());
  const uint32_t sell = task(BE_TASK_FLAGS_OPEN, "S-2026-07", "Consulting, December");
  job(sell, BE_Job_Type_Order, "ORD-7", 0, 0, 0, {{"C-1", "Consulting day", "800", "152"}});
  job(sell, BE_Job_Type_Delivery, "DEL-7", 0, BE_JOB_FLAGS_PRINTED, 0, {{"C-1", "Consulting day", "800", "152"}});
  // The invoice is stored as the last job of this task. shootBusinessModule looks for it in the
  // task's last row, so a job added after it would move the menu and the booking to another row.
  job(sell, BE_Job_Type_Invoice, "INV-7", 14, BE_JOB_FLAGS_MAILED, 0, {{"C-1", "Consulting day", "800", "152"}});
}

}  // namespace

// The business module: both task pages on the fixture tasks, and the page's menu on a job.
void shootBusinessModule(const std::string &dir, MainWindow *win) {
  FM_BusinessPage *page = modulePageAt<FM_Business>(win, 4);
  if (page == nullptr) return;
  // Writes new records on each call, so this function is meant to run once per book.
  // shootJobPicker relies on the buy task stored here.
  addBusinessFixtures(win->getBook());
  win->getModuleManager()->selectModuleAt(4);
  const struct {
    int tab;
    const char *name;
  } tabs[] = {{0, "business-buys"}, {1, "business-sells"}};
  // The sells come last and their tab stays current, which the menu and the booking below depend
  // on.
  for (const auto &t : tabs) {
    page->getTabBook()->setCurrent(t.tab, TRUE);
    FM_BusinessTaskPage *tp = t.tab == 0 ? page->getBuysPage() : page->getSellsPage();
    // The records were written past the page, so it has to read the book again before its tree can
    // show them.
    tp->reload();
    FF_JobTree *tree = tp->getJobTree();
    // Opens the first task, so that its jobs are visible as rows below it.
    tree->expandTree(tree->getFirstItem(), TRUE);
    saveWide(win, dir, t.name);
    // As wide as a 1024 pixels wide screen: every column in view.
    saveAtWidth(win, dir, std::string(t.name) + "-1024", 1024);
  }
  // The menu on the sell page's invoice, with the job's cascade open.
  FM_BusinessTaskPage *sells = page->getSellsPage();
  FF_JobTree *tree = sells->getJobTree();
  // The last job below the first task. An empty tree, or a task without jobs, gives null and ends
  // the function as a failure.
  FXFoldingItem *row = tree->getFirstItem() ? tree->getFirstItem()->getLast() : nullptr;
  if (row == nullptr) {
    failures++;
    return;
  }
  // The row clicked first, as a user picks it, then right-clicked.
  const FXint y = usersteps::clickRow(tree, row)
                      ? usersteps::middleRow(tree, [&](FXint at) { return tree->getItemAt(40, at) == row; })
                      : -1;
  if (y < 0) {
    failures++;
    return;
  }
  shootPopupMenu(dir, "business-menu", win, tree, 200, y, "Current Job");
  // The booking of that invoice, as the page opens it for the customer's account; cancelled.
  bool booked = false;
  // Has to be arranged before the command is sent: the dialog is modal, so handle does not return
  // until it is closed, and the callback is the code that runs meanwhile.
  guitest::laterWithModal<FF_EditTransaction>([&](FF_EditTransaction *dialog) {
    guitest::flush();
    save(dialog, dir, "business-booking");
    booked = true;
    // Ends the modal dialog so that handle below can return, and leaves the fixture invoice
    // without a booking.
    clickButton(dialog, FXDialogBox::ID_CANCEL);
  });
  // not a user's step: a picture of what the command opens; its menu is pictured above
  sells->handle(win, FXSEL(SEL_COMMAND, FM_BusinessTaskPage::ID_CREATE_BOOKING_TRANSACTION), nullptr);
  if (!booked) failures++;
  // Puts the page back on its first tab, so that pictures taken later do not start from the sells.
  page->getTabBook()->setCurrent(0, TRUE);
}

// The job picker on the buy side of the business fixtures, the invoice chosen.
void shootJobPicker(const std::string &dir, FF_App *app, MainWindow *win) {
  FF_SelectJob dialog(app, win, "Select Outgoing Payment",
                      "Please select the outgoing payment to which you want to assign this transaction",
                      FF_SelectJob::FLAG_INCOMING);
  // reloadJobs fills the tree, so its rows can be looked up only after this call. The callback
  // reports 0, for success.
  ffPrepareDialog(dialog, [&] {
    dialog.reloadJobs();
    return 0;
  });
  FF_JobTree *tree = dialog.getJobTree();
  // The first job under the first task, which addBusinessFixtures stores as the buy invoice.
  FXFoldingItem *invoice = tree->getFirstItem() ? tree->getFirstItem()->getFirst() : nullptr;
  // A missing row is counted, yet the dialog is still pictured, just with nothing chosen.
  if (invoice == nullptr) failures++;
  if (invoice) {
    // Current and selected are separate states of a FOX row, so both are set. FALSE keeps the tree
    // from notifying its target.
    tree->setCurrentItem(invoice, FALSE);
    tree->selectItem(invoice, FALSE);
  }
  showAndSave(&dialog, dir, "selectjob");
}

namespace {

// A picker of the business records filled from the fixture book.
template <class Picker>
void shootPicker(const std::string &dir, FF_App *app, const char *title, const char *name) {
  // Any class fits that has this constructor and a reloadList method; the partner, tax and item
  // pickers are shot this way.
  Picker picker(app, app->getRootWindow(), title, DECOR_TITLE | DECOR_BORDER | DECOR_RESIZE);
  shootDialog(picker, dir, name, [&] {
    picker.reloadList();
    return 0;
  });
}

// The taxes of the business pictures and their groups, stored once in the fixture book →
// the taxes' ids.
std::vector<uint32_t> businessTaxes(BE_BOOK *book) {
  std::vector<uint32_t> ids;
  uint32_t groupId = 0;
  for (const char *name : {"Domestic", "Foreign"}) {
    be::GroupPtr group(BE_Group_new());
    BE_Group_SetName(group.get(), name);
    if (BE_Book_AddGroup(book, BE_BOOK_TABLE_TYPE_TAXGROUP, group.get(), 1) != 0) failures++;
    // Keeps the id of the first group only. Both taxes go into "Domestic", and "Foreign" stays
    // without any.
    if (!groupId) groupId = BE_Group_GetId(group.get());
  }
  const struct { const char *name, *code, *value; } taxes[] = {{"VAT 19%", "V19", "19"}, {"VAT 7%", "V7", "7"}};
  for (const auto &t : taxes) {
    be::TaxPtr tax(BE_Tax_new());
    BE_Tax_SetName(tax.get(), t.name);
    BE_Tax_SetCode(tax.get(), t.code);
    stv::ValuePtr v(STV_Value_fromString(t.value));
    BE_Tax_SetAmount(tax.get(), v.get());
    BE_Tax_SetGroupId(tax.get(), groupId);
    if (BE_Book_AddTax(book, BE_BOOK_TABLE_TYPE_TAX, tax.get(), 1) != 0) failures++;
    // Pushed even when the store failed, so the list has an entry for each tax and taxes[0] can be
    // used without a check. The order is that of the array: index 0 is the 19 % rate.
    ids.push_back(BE_Tax_GetId(tax.get()));
  }
  return ids;
}

}  // namespace

// The business dialogs with fixture data: the tax dialog on a rate, the item dialog on a
// priced article, the address dialog on a billing address, the partner, tax and item
// pickers, the partner editor, and the print-document template editor on the A4 letter template with its
// content box current.
void shootBusinessDialogs(const std::string &dir, FF_App *app) {
  BE_BOOK *book = app->getBook();
  // Taxes and groups are added anew on each call, so a second run on the same book would double
  // them in the tax picker.
  const std::vector<uint32_t> taxes = businessTaxes(book);
  be::CommodityListPtr currencies(BE_Commodity_List_new());
  BE_Book_ReadCommodityList(book, BE_BOOK_TABLE_TYPE_COMMODITY, currencies.get());
  // Points into the currency list, which therefore lives as long as the function. It is null for
  // an empty list, and the uses below fall back to id 0.
  const BE_COMMODITY *eur = BE_Commodity_List_First(currencies.get());
  {
    be::TaxPtr tax;
    // The read delivers the tax through a plain pointer, which the holder takes over right after.
    // Starting from null keeps the holder empty when the read fails, and the callback below then
    // answers -1 instead of filling the dialog.
    BE_TAX *raw = nullptr;
    if (BE_Book_ReadTax(book, BE_BOOK_TABLE_TYPE_TAX, taxes[0], &raw) != 0) failures++;
    tax.reset(raw);
    FF_EditTax dialog(app, app->getRootWindow(), "Edit Tax");
    ffPrepareDialog(dialog, [&] { return tax ? dialog.toGui(tax.get()) : -1; });
    // The stored tax has no account, so the field is filled by hand, after the dialog has been
    // loaded from the tax.
    dialog.getAccount()->setText("Liabilities/Credit Card");
    showAndSave(&dialog, dir, "edittax");
  }
  {
    be::ItemPtr item(BE_Item_new());
    BE_Item_SetCode(item.get(), "W-100");
    BE_Item_SetName(item.get(), "Garden bench, oak");
    // The buying price has three decimals, so the picture also shows how the dialog presents a
    // fraction of a cent.
    stv::ValuePtr quantity(STV_Value_fromString("1")), buy(STV_Value_fromString("149.875")),
        sell(STV_Value_fromString("249"));
    BE_Item_SetValue(item.get(), quantity.get());
    BE_Item_SetCommodityId(item.get(), eur ? BE_Commodity_GetId(eur) : 0);
    BE_Item_SetBuyPriceValue(item.get(), buy.get());
    BE_Item_SetSellPriceValue(item.get(), sell.get());
    BE_Item_SetBuyTaxId(item.get(), taxes[0]);
    BE_Item_SetSellTaxId(item.get(), taxes[0]);
    BE_Item_SetMemo(item.get(), "Delivered assembled.");
    FF_EditItem dialog(app, app->getRootWindow(), "Edit Item");
    ffPrepareDialog(dialog, [&] { return dialog.toGui(item.get()); });
    dialog.getBuyAccount()->setText("Assets/Cash");
    dialog.getSellAccount()->setText("Income/Salary");
    showAndSave(&dialog, dir, "edititem");
  }
  {
    // Edit > Item Templates > Add Item: a new item, its prices empty.
    be::ItemPtr fresh(BE_Item_new());
    shootEditor<FF_EditItem>(dir, "edititem-new", fresh.get(), app, app->getRootWindow(), "Add Item");
  }
  {
    be::AddressPtr address(BE_Address_new());
    BE_Address_SetName(address.get(), "Anna Beispiel");
    BE_Address_SetDepartment(address.get(), "Einkauf");
    BE_Address_SetStreetNum(address.get(), "Hauptstr. 1");
    BE_Address_SetZipCode(address.get(), "12345");
    BE_Address_SetCity(address.get(), "Musterstadt");
    BE_Address_SetCountry(address.get(), "Deutschland");
    BE_Address_SetOfficePhone(address.get(), "+49 30 1234567");
    BE_Address_SetEmail(address.get(), "anna@example.org");
    BE_Address_SetFlags(address.get(), BE_ADDRESS_FLAGS_BILLING);
    shootEditor<FF_EditAddress>(dir, "editaddress", address.get(), app, app->getRootWindow(), "Edit Address");
  }
  for (const char *name : {"Garden bench, oak", "Delivery", "Assembly (hour)"}) {
    be::ItemPtr item(BE_Item_new());
    BE_Item_SetCode(item.get(), name);
    BE_Item_SetName(item.get(), name);
    BE_Item_SetCommodityId(item.get(), eur ? BE_Commodity_GetId(eur) : 0);
    BE_Item_SetSellTaxId(item.get(), taxes[0]);
    // These go to the table of item templates, not to the item table that holds the lines of
    // stored jobs. They are written ahead of the item picker at the end.
    if (BE_Book_AddItem(book, BE_BOOK_TABLE_TYPE_ITEMTEMPLATES, item.get(), 1) != 0) failures++;
  }
  const struct {
    const char *first, *last, *note;
    uint32_t flags;
  } partners[] = {{"Anna", "Hannover", nullptr, BE_PARTNER_FLAGS_CUSTOMER},
                  {"Paul", "Zeppelin", "Pays within a week", BE_PARTNER_FLAGS_CUSTOMER},
                  {"Erika", "Holzhandel", "Oak and beech", BE_PARTNER_FLAGS_VENDOR}};
  for (const auto &f : partners) {
    be::PartnerPtr partner(BE_Partner_new());
    BE_Partner_SetFirstName(partner.get(), f.first);
    BE_Partner_SetLastName(partner.get(), f.last);
    BE_Partner_SetNote(partner.get(), f.note);
    BE_Partner_SetFlags(partner.get(), f.flags);
    if (BE_Book_ApplyPartner(book, partner.get(), nullptr, 1) != 0) failures++;
  }
  // Taken before the partner with the title is stored below, so that one is not yet in the list.
  shootPicker<FF_SelectPartner>(dir, app, "Select a Partner", "selectpartner");
  {
    be::PartnerPtr partner(BE_Partner_new());
    // This title is how shootJobEditor recognises the partner; the three partners above have none.
    BE_Partner_SetTitle(partner.get(), "Dr.");
    BE_Partner_SetFirstName(partner.get(), "Anna");
    BE_Partner_SetLastName(partner.get(), "Hannover");
    BE_Partner_SetCommodityId(partner.get(), eur ? BE_Commodity_GetId(eur) : 0);
    BE_Partner_SetFlags(partner.get(), BE_PARTNER_FLAGS_CUSTOMER);
    BE_ADDRESS *address = BE_Address_new();
    BE_Address_SetName(address, "Anna Hannover");
    BE_Address_SetStreetNum(address, "Hauptstr. 1");
    BE_Address_SetZipCode(address, "12345");
    BE_Address_SetCity(address, "Musterstadt");
    // The partner's list takes the address, which is why it was created without a holder. The bank
    // accounts below are handed over the same way.
    BE_Address_List_Add(address, BE_Partner_GetAddressList(partner.get()));
    // Two accounts: one with bank code and number, one with an IBAN alone.
    for (const char *iban : {"", "DE89370400440532013000"}) {
      BE_BANKACCOUNT *ba = BE_BankAccount_new();
      BE_BankAccount_SetBankName(ba, *iban ? "Sparkasse Musterstadt" : "Volksbank Musterstadt");
      BE_BankAccount_SetAccountName(ba, "Anna Hannover");
      if (*iban) {
        BE_BankAccount_SetBic(ba, "SPKMDE2MXXX");
        BE_BankAccount_SetIban(ba, iban);
      } else {
        BE_BankAccount_SetBankCode(ba, "99999901");
        BE_BankAccount_SetAccountNumber(ba, "1234567890");
      }
      BE_BankAccount_List_Add(ba, BE_Partner_GetBankAccountList(partner.get()));
    }
    // Stored complete with address and bank accounts, so that the job editor can later read them
    // from the book.
    if (BE_Book_ApplyPartner(book, partner.get(), nullptr, 1) != 0) failures++;
    FF_EditPartner dialog(app, app->getRootWindow(), "Edit Partner");
    shootDialog(dialog, dir, "editpartner", [&] { return dialog.toGui(partner.get()); });
    // The bank accounts' tab, and the same paged right by its scroll bar.
    auto *tabs = guitest::findChild<FXTabBook>(&dialog);
    if (!tabs) failures++;
    if (tabs) {
      // The same dialog is used again after its first picture, so the partner does not have to be
      // loaded a second time.
      tabs->setCurrent(1);
      guitest::flush();
      save(&dialog, dir, "editpartner-bankaccounts");
      FF_BankAccountTree *accounts = dialog.getBankAccountView()->getBankAccountTree();
      // The scrolled picture exists only if the columns do not fit. A tree wide enough to show
      // them all gives no such file, and that is not counted as a failure.
      if (accounts->horizontalScrollBar()->shown()) {
        // FOX scroll positions run from 0 down to negative values and are limited to the content.
        // Asking for the whole width lands at the right end: with 900 pixels of content in a 600
        // pixel view, -900 becomes -300.
        accounts->setPosition(-accounts->getContentWidth(), 0);
        guitest::flush();
        save(&dialog, dir, "editpartner-bankaccounts-scrolled");
      }
    }
  }
  shootPicker<FF_SelectTax>(dir, app, "Select a Tax", "selecttax");
  shootPicker<FF_SelectItem>(dir, app, "Select an Item", "selectitem");
  // Declared before the dialog, so it is destroyed after it; the dialog is given the plain
  // pointer.
  br::PrintDocPtr letter(BR_Print_GenerateTemplate_A4Letter(300));
  FF_EditPrintDoc dialog(app, "Edit Template");
  ffPrepareDialog(dialog, [&] { return dialog.setDoc(letter.get()); });
  // Only possible after setDoc, since the boxes come from the document.
  dialog.setCurrentBox(4);
  showAndSave(&dialog, dir, "editprintdoc");
}

// --- The print table description editor: one picture per tab, on the A4 and letter
// templates written to the user data folder and an invoice description. ---

void shootPrintTableDescr(const std::string &dir, FF_App *app) {
  const std::string folder = std::string(BE_GetUserDataFolder()) + "/templates/printdocs";
  // Creates the parent folders too, and does nothing if they are already there.
  std::filesystem::create_directories(folder + "/letters");
  // The documents are plain pointers at first, so that the name and category can be set; the loop
  // below gives each of them its owner.
  const std::pair<BR_PRINT_DOC *, std::string> docs[] = {
      {BR_Print_GenerateTemplate_A4(300), folder + "/a4.db"},
      {BR_Print_GenerateTemplate_A4Letter(300), folder + "/letters/letter.db"}};
  BR_PrintDoc_SetName(docs[0].first, "Plain A4 Page");
  BR_PrintDoc_SetCategory(docs[0].first, "General");
  for (const auto &[raw, path] : docs) {
    // Takes ownership, so each document is freed at the end of its round, whether or not it could
    // be written.
    br::PrintDocPtr doc(raw);
    velk::DbNodePtr group(VELK_DB_Group_new("doc"));
    // The steps run from left to right and stop at the first that fails, so a document that could
    // not be converted is never written, and each document counts as one failure at most.
    if (!doc || BR_PrintDoc_toDb(doc.get(), group.get()) < 0 ||
        VELK_DB_WriteFile(group.get(), path.c_str(), VELK_DB_FLAGS_DEFAULT) < 0)
      failures++;
  }
  br::PrintTableDescrPtr descr(BR_PrintTableDescr_new());
  BR_PrintTableDescr_SetDocTemplateName(descr.get(), "Standard Letter");
  // The columns are a single string of field names separated by tabs.
  BR_PrintTableDescr_SetColumnList(descr.get(), "code\tname\tvalue\tsellPriceValue\tvalue_units");
  // Prologue and epilogue are written with paragraph tags, while the email body is plain text with
  // line breaks. The $(recipientName) placeholders are passed on as they are.
  BR_PrintTableDescr_SetPrologue(descr.get(), "<p>Dear $(recipientName),</p>\n<p>we invoice you as follows:</p>");
  BR_PrintTableDescr_SetEpilogue(descr.get(), "<p>Please pay within 14 days.</p>\n<p>Kind regards</p>");
  BR_PrintTableDescr_SetEmailBody(descr.get(), "Dear $(recipientName),\n\nplease find our invoice attached.");
  const BE_UTILS_FIELDDESCRIPTION *fields = BE_Utils_GetItemFieldDescriptions();
  // The field table ends with an entry whose name is null. The count leaves that entry out: three
  // named fields and the end mark give 3.
  int fieldCount = 0;
  while (fields[fieldCount].name) fieldCount++;
  FF_EditPrintTableDescr dialog(app->getRootWindow(), "Template for Invoices", fields, fieldCount);
  ffPrepareDialog(dialog, [&] { return dialog.toGui(descr.get()); });
  guitest::showWindow(&dialog);
  // In the order of the dialog's tabs, as each name labels the picture of the tab at its index.
  // The loop's bound of 5 has to match this list.
  const char *const tabs[] = {"template", "prologue", "columns", "epilogue", "email"};
  for (int i = 0; i < 5; i++) {
    dialog.getTabBook()->setCurrent(i);
    guitest::flush();
    save(&dialog, dir, std::string("editprinttabledescr-") + tabs[i]);
  }
}

}  // namespace shots
