// Pictures of shares: the trade and share dialogs and the shares module, for brindor-shots.
#include <initializer_list>
#include <string>
#include <utility>

#include <app/ff_app.h>
#include <dialogs/trade/ff_editshare.h>
#include <dialogs/trade/ff_edittrade.h>
#include <editors/ff_amountedit.h>
#include <editors/ff_datepicker.h>
#include <engine/be_utils.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_apply.h>
#include <engine/lib/book/be_book_conflicts.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_dbconflict.h>
#include <engine/lib/book/be_group.h>
#include <engine/lib/book/trade/be_share.h>
#include <engine/lib/book/trade/be_storage.h>
#include <engine/lib/book/trade/be_trade.h>
#include <engine/lib/business/trade/be_trade_import.h>
#include <engine/lib/statements/be_stm_book.h>
#include <flows/ff_import.h>
#include <modules/business/fm_bus_taskpage.h>
#include <modules/business/fm_businesspage.h>
#include <modules/ff_modulemanager.h>
#include <modules/partners/fm_partnerpage.h>
#include <modules/shares/fm_shares.h>
#include <modules/shares/fm_sharesmaintab.h>
#include <modules/shares/fm_sharespage.h>
#include <velkano/date.h>
#include <velkano/holders.h>
#include <views/ff_tradetree.h>
#include <zentavo/banking.h>
#include <zentavo/dialogs.h>
#include <zentavo/holders.h>
#include <zentavo/imexporter.h>
#include <zentavo/transaction.h>
#include <zentavo/value.h>

#include "guitest.h"
#include "listview_shots.h"
#include "mainwindow.h"
#include "shots.h"

namespace shots {

namespace {

// Three shares and two depots of the fixture book → the ids of the second share and the
// first depot.
std::pair<uint32_t, uint32_t> addDepotFixture(BE_BOOK *book) {
  // The order of this table matters: the loop below hands back the id of index 1, Windmill Energy,
  // so a row put in before it changes the share that the trade dialog shows. The last share has a
  // null ISIN and is known by its name alone.
  const struct {
    const char *name, *isin;
  } shares[] = {
      {"Acme Industries", "DE000A0ACME1"}, {"Windmill Energy", "NL0000WNDML4"}, {"Global Index Fund", nullptr}};
  uint32_t shareId = 0;
  for (const auto &s : shares) {
    be::SharePtr share(BE_Share_new());
    BE_Share_SetName(share.get(), s.name);
    BE_Share_SetIsin(share.get(), s.isin);
    if (BE_Book_AddShare(book, BE_BOOK_TABLE_TYPE_SHARE, share.get(), 1) < 0) failures++;
    // The loop variable is a reference, so its address can be compared with that of the array
    // element. With a copy the test would not match and shareId would stay 0.
    if (&s == &shares[1]) shareId = BE_Share_GetId(share.get());
  }
  uint32_t depotId = 0;
  for (const char *name : {"Savings Bank Depot", "Online Broker"}) {
    be::StoragePtr depot(BE_Storage_new());
    BE_Storage_SetName(depot.get(), name);
    if (BE_Book_AddStorage(book, BE_BOOK_TABLE_TYPE_STORAGE, depot.get(), 1) < 0) failures++;
    // 0 means that no depot has been noted yet, so the first id is kept and the second depot does
    // not replace it.
    if (depotId == 0) depotId = BE_Storage_GetId(depot.get());
  }
  return {shareId, depotId};
}

}  // namespace

// The trade dialog on a trade of the fixture book's depot, and the calendar it opens.
void shootTradeDialogs(const std::string &dir, FF_App *app, MainWindow *win) {
  const auto [shareId, depotId] = addDepotFixture(win->getBook());
  be::TradePtr trade(BE_Trade_new());
  // The trade gets only its share, depot and date, and it is not added to the book here. The ids
  // come from the fixture, which therefore has to be in the book first.
  BE_Trade_SetCommodityId(trade.get(), shareId);
  BE_Trade_SetTmpStorageId(trade.get(), depotId);
  velk::DatePtr date(VELK_Date_fromString("20261203"));
  BE_Trade_SetDate(trade.get(), date.get());
  {
    FF_EditTrade dialog(app, win, "Edit Trade");
    ffPrepareDialog(dialog, [&] {
      // The lists are loaded before toGui, so that the share and depot ids of the trade can be
      // matched against entries that are already there.
      dialog.reloadLists();
      return dialog.toGui(trade.get());
    });
    // What a user types: the trade's figures are the dialog's fields only.
    if (auto *amount = guitest::findChild<FXTextField>(
            &dialog, [](FXTextField *f) { return f->getSelector() == FF_EditTrade::ID_AMOUNT; }))
      amount->setText("25");
    // The figures agree with the 25 units typed above: 25 × 41.20 = 1030.00. They are handed out
    // in the order in which the search below meets the amount editors, so that order decides which
    // field shows which figure.
    const char *figures[] = {"41.20", "1030.00", "9.90", "0.00"};
    int i = 0;
    // Returning false rejects the editor just filled, so the search moves on to the next one and
    // serves as a walk over the dialog's amount editors. The modulo keeps the index inside the
    // four figures: a fifth editor would get 41.20 again.
    guitest::findChild<FF_AmountEdit>(&dialog, [&](FF_AmountEdit *edit) {
      edit->getTextField()->setText(figures[i++ % 4]);
      edit->getCommodityCombo()->setCurrentItem(0);
      return false;
    });
    guitest::showWindow(&dialog);
    save(&dialog, dir, "edittrade");
  }
  {
    FF_DatePicker picker(win, "Date Picker");
    shootDialog(picker, dir, "datepicker", [&] {
      picker.setDate(FXDate(2026, 12, 3));
      // Filling the picker yields no result of its own, so a constant 0 is returned where the
      // trade dialog returns that of toGui.
      return 0;
    });
  }
}

// Shows the share editor on a share that lives only for this call and is not put into the book
// here, so the picture does not depend on the fixtures of the other shots.
void shootShareDialog(const std::string &dir, FF_App *app, MainWindow *win) {
  be::SharePtr share(BE_Share_new());
  BE_Share_SetName(share.get(), "Acme Industries");
  BE_Share_SetIsin(share.get(), "DE000A0ACME1");
  BE_Share_SetNote(share.get(), "Bought for the pension plan");
  shootEditor<FF_EditShare>(dir, "editshare", share.get(), app, win, "Add Share");
}

namespace {

// A depot with two shares: one bought, partly sold and bought again, one bought once, each
// with a later price, imported as from a file; and a share group beside them.
void addShareFixture(BE_BOOK *book) {
  be::StoragePtr depot(BE_Storage_new());
  BE_Storage_SetName(depot.get(), "Main Depot");
  if (BE_Book_AddStorage(book, BE_BOOK_TABLE_TYPE_STORAGE, depot.get(), 1) < 0) failures++;
  be::GroupPtr group(BE_Group_new());
  BE_Group_SetName(group.get(), "Pension Plan");
  if (BE_Book_AddGroup(book, BE_BOOK_TABLE_TYPE_SHAREGROUP, group.get(), 1) < 0) failures++;
  // A row with units is a trade, a row without units is only a price, and its fees are null as
  // well. The units are signed: Acme ends with 100 - 40 + 50 = 110, Borealis with 30. Both prices
  // are dated after the last trade.
  const struct {
    const char *date, *isin, *name, *units, *price, *fees;
  } rows[] = {{"20260110", "DE000A0ACME1", "Acme Industries", "100", "10.00", "5.00"},
              {"20260120", "NO0010BOREA", "Borealis Energy", "30", "45.00", "6.50"},
              {"20260210", "DE000A0ACME1", "Acme Industries", "-40", "12.00", "3.00"},
              {"20260302", "DE000A0ACME1", "Acme Industries", "50", "11.20", "4.90"},
              {"20260310", "DE000A0ACME1", "Acme Industries", nullptr, "11.00", nullptr},
              {"20260310", "NO0010BOREA", "Borealis Energy", nullptr, "42.10", nullptr}};
  zv::ContextPtr trades(ZV_ImExporterContext_new()), prices(ZV_ImExporterContext_new());
  for (const auto &r : rows) {
    // Trades and prices are collected in separate contexts because two different import calls read
    // them below.
    ZV_IMEXPORTER_CONTEXT *ctx = r.units ? trades.get() : prices.get();
    ZV_IMEXPORTER_ACCOUNTINFO *info = ZV_ImExporterContext_GetOrAddAccountInfo(ctx, 0, nullptr, nullptr, "1", 0);
    ZV_TRANSACTION *t = ZV_Transaction_new();
    ZV_Transaction_SetType(t, ZV_Transaction_TypeSecurity);
    ZV_Transaction_SetUnitId(t, r.isin);
    ZV_Transaction_SetRemoteName(t, r.name);
    velk::DatePtr date(VELK_Date_fromString(r.date));
    ZV_Transaction_SetDate(t, date.get());
    zv::ValuePtr price(ZV_Value_fromString(r.price));
    ZV_Value_SetCurrency(price.get(), "EUR");
    ZV_Transaction_SetUnitPriceValue(t, price.get());
    // Price rows skip this block, so their null units and fees are not parsed as values.
    if (r.units) {
      zv::ValuePtr units(ZV_Value_fromString(r.units)), fees(ZV_Value_fromString(r.fees));
      ZV_Value_SetCurrency(fees.get(), "EUR");
      ZV_Transaction_SetUnits(t, units.get());
      ZV_Transaction_SetFees(t, fees.get());
    }
    ZV_ImExporterAccountInfo_AddTransaction(info, t);
  }
  // The depot has to be in the book by now, since its id tells the import where the trades belong.
  // The prices follow once the shares have been traded.
  if (BE_TradeImport_ImportTradesFromCtx(book, trades.get(), BE_Storage_GetId(depot.get())) < 0) failures++;
  if (BE_TradeImport_ImportPricesFromCtx(book, prices.get()) < 0) failures++;
}

}  // namespace

// The shares module exists only with the experimental modules: it is added here, after
// every other picture of the main window.
void shootShares(const std::string &dir, MainWindow *win) {
  // The data goes in before the module is told of the open book, so the module finds the shares
  // when it first reads it.
  addShareFixture(win->getBook());
  auto *module = new FM_Shares(win->getModuleManager());
  win->getModuleManager()->addModule(module);
  module->bookOpened(win->getBook());
  if (selectModule<FM_Shares>(win) == nullptr) return;
  // The user opens the shares to their lots and trades.
  FF_TradeTree *tree = static_cast<FM_SharesPage *>(module->getPage())->getMainTab()->getTree();
  // The tree is opened before the picture is taken, otherwise the lots and trades below the shares
  // would stay hidden.
  tree->expandItems();
  saveWide(win, dir, "shares");
}

}  // namespace shots
