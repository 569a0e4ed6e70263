// Pictures of online banking: the TAN dialogs and a session with the FinTS test server, for brindor-shots.
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include <app/ff_app.h>
#include <dialogs/business/ff_edititem.h>
#include <dialogs/ff_editbankaccount.h>
#include <dialogs/tan/ff_flickerdialog.h>
#include <dialogs/tan/ff_flickerwidget.h>
#include <dialogs/tan/ff_tanimagedialog.h>
#include <editors/ff_amountedit.h>
#include <engine/be_engine.h>
#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_partner.h>
#include <flows/ff_gui.h>
#include <modules/bankaccounts/fm_bankaccountpage.h>
#include <velkano/dbnode.h>
#include <velkano/gui.h>
#include <velkano/holders.h>
#include <velkgui/fox16_runner.h>
#include <views/ff_bankaccounttree.h>
#include <zentavo/banking.h>
#include <zentavo/dialogs.h>
#include <zentavo/hhd.h>
#include <zentavo/holders.h>
#include <zentavo/imexporter.h>
#include <zentavo/transaction.h>

#include "bank_server.h"
#include "foxfints.h"
#include "guitest.h"
#include "module_table.h"
#include "session_answers.h"
#include "shots.h"
#include "testsupport.h"
#include "../lib/dialogs/user_steps.h"

namespace shots {

// The TAN dialogs of an online transfer: the flicker code and the challenge picture.
void shootTanDialogs(const std::string &dir, FXWindow *owner) {
  {
    FF_FlickerDialog dlg(guitest::app(), owner, "Transfer: TAN Required");
    dlg.create();
    dlg.setTanBounds(6, 7);
    dlg.setText(
        "<p>Please hold your <b>TAN generator</b> in front of the flickering code and enter the TAN "
        "it shows for the transfer of <b>750.00 EUR</b> to Landlord Ltd.</p>");
    // The code of a bank's challenge: the TAN standard's own HHD 1.4 example.
    std::string challenge, error;
    if (!zv::hhdFlickerCode("0248A0120452019980812345678", &challenge, &error)) {
      std::fprintf(stderr, "flicker code: %s\n", error.c_str());
      failures++;
    }
    dlg.prepare(challenge.c_str());
    FF_FlickerWidget *code = dlg.getFlickerWidget();
    code->stop();
    for (int i = 0; i < 9; i++) code->handle(nullptr, FXSEL(SEL_TIMEOUT, FF_FlickerWidget::ID_TIMER), nullptr);
    code->stop();
    dlg.move(20, 20);  // placed over the small owner it would reach past the screen's edge
    usersteps::retype(dlg.getTanField(), "48");  // Ok is enabled by the length of the TAN
    guitest::flush();
    save(&dlg, dir, "dialog-tan-flicker");
    dlg.hide();
  }
  {
    // A challenge picture: a pattern of dark squares, as banks send them.
    const int side = 150, cell = 10;
    std::vector<FXColor> pixels(side * side);
    for (int y = 0; y < side; y++)
      for (int x = 0; x < side; x++)
        pixels[y * side + x] =
            ((x / cell * 7 + y / cell * 13 + (x / cell) * (y / cell)) % 3 == 0 || (x < 3 * cell && y < 3 * cell))
                ? FXRGB(20, 20, 20)
                : FXRGB(255, 255, 255);
    FXImage picture(guitest::app(), pixels.data(), IMAGE_KEEP, side, side);
    FF_TanImageDialog dlg(guitest::app(), owner, "Transfer: TAN Required");
    dlg.create();
    dlg.setTanBounds(6, 7);
    dlg.setText("<p>Please scan the picture with your banking app and enter the TAN it shows.</p>");
    dlg.prepare(&picture);
    dlg.move(20, 20);
    usersteps::retype(dlg.getTanField(), "915372");
    guitest::flush();
    save(&dlg, dir, "dialog-tan-image");
    dlg.hide();
    dlg.finish();
  }
}

// The online banking with the FinTS test server: the setup dialog with the new user and
// with its fetched accounts, the flicker TAN dialog of a transfer, the outbox after sending,
// and the book's bank accounts with the balances the update brought.
void shootOnlineBanking(const std::string &dir, const testsupport::TempHome &home) {
  fintstest::BankServer bank;
  if (bank.url().empty()) {
    std::fprintf(stderr, "the FinTS test server did not start\n");
    failures++;
    return;
  }
  FF_App *app = dynamic_cast<FF_App *>(guitest::app());
  app->setBanking(ZV_Banking_new("Brindor", home.file("zentavo").c_str(), 0));
  if (ZV_Banking_Init(app->getBanking()) != 0) {
    failures++;
    return;
  }
  {
    // An account of a country without bank directory: the editor says where one goes.
    be::BankAccountPtr foreign(BE_BankAccount_new());
    BE_BankAccount_SetCountry(foreign.get(), "at");
    BE_BankAccount_SetOwnerName(foreign.get(), "Erika Beispiel");
    BE_BankAccount_SetIban(foreign.get(), "AT611904300234573201");
    BE_BankAccount_SetCurrency(foreign.get(), "EUR");
    shootEditor<FF_EditBankAccount>(dir, "editbankaccount-nodirectory", foreign.get(), app, app->getRootWindow(),
                                    "Edit Bank Account", DECOR_ALL);
  }
  auto gui = std::make_unique<FF_Gui>(app, BE_GetUserDataFolder());
  gui->setPasswordDb(VELK_DB_Group_new("TempPasswords"), 0);
  VELK_GUI *previousGui = VELK_Gui_GetGui();
  VELK_Gui_SetGui(gui->getCInterface());
  {
    auto *win = userMainWindow(app);
    registerModules(app, win->getModuleManager());
    guitest::showWindow(win);
    be::CommodityListPtr commodities(BE_Commodity_List_new());
    be::AccountTreePtr tree(BE_Account_Tree_new());
    if (win->createBookFromPlan(fixturePlan("dir://" + home.file("setup"), commodities.get(), tree.get())) != 0)
      failures++;

    foxtest::SessionAnswers answers;
    const std::vector<std::string> statuses =
        foxfints::setUpUser(win, bank.url(), bank.caFile(), [&](FOX16_DialogRunner *runner, const char *step) {
          runner->resize(FXMAX(runner->getDefaultWidth(), 640), runner->getDefaultHeight());
          guitest::flush();
          save(runner, dir, std::string("fints-") + step);
        });
    {
      // The statement file importer: a file chooser beside the file field.
      zv::ContextPtr ctx(ZV_ImExporterContext_new());
      velk::DialogPtr importer(ZV_Banking_CreateImporterDialogWithPresets(app->getBanking(), ctx.get(), "", nullptr));
      VELK_Dialog_SetWidgetText(importer.get(), "", "Import Transactions");
      FOX16_DialogRunner runner(win, importer.get());
      runner.create();
      runner.resize(runner.getDefaultWidth(), runner.getDefaultHeight());
      showAndSave(&runner, dir, "importer");
    }
    if (statuses.size() != 3 || foxfints::createBookWithOnlineAccounts(win, home.file("home")) != 2) {
      std::fprintf(stderr, "the online banking setup did not go through\n");
      failures++;
    } else {
      for (const char *iban : {foxfints::kGiroIban, foxfints::kSavingsIban})
        for (int command : {ZV_Transaction_CommandGetTransactions, ZV_Transaction_CommandGetBalance})
          failures += !foxfints::queueRequest(win, iban, command);
      foxfints::sendAll(win);
      bool flickerShown = false;
      answers.state().onShown = [&](FXDialogBox *dialog) {
        if (auto *flicker = dynamic_cast<FF_FlickerDialog *>(dialog); flicker && !flickerShown) {
          flickerShown = true;
          // A frame inside the code (the first ones are the all-white start).
          FF_FlickerWidget *bars = flicker->getFlickerWidget();
          for (int i = 0; i < 9; i++) bars->handle(bars, FXSEL(SEL_TIMEOUT, FF_FlickerWidget::ID_TIMER), nullptr);
          guitest::flush();
          save(dialog, dir, "fints-flicker-tan");
        }
      };
      failures += foxfints::queueTransfer(win) == 0;
      foxfints::sendAll(win);
      failures += !flickerShown;
      saveWide(win, dir, "fints-outbox");

      auto *view = guitest::newWindow("Bank Accounts", 1000, 200);
      auto *banks = new FF_BankAccountTree(view, nullptr, 0, LAYOUT_FILL_X | LAYOUT_FILL_Y);
      be::BankAccountListPtr list(foxfints::bankAccountsWithBalances(win));
      for (const BE_BANKACCOUNT *ba = BE_BankAccount_List_First(list.get()); ba; ba = BE_BankAccount_List_Next(ba))
        banks->addBankAccount(ba, BE_BankAccount_GetBookedBalance(ba), BE_BankAccount_GetNotedBalance(ba));
      guitest::showWindow(view);
      banks->growColumnsToContents();
      guitest::flush();
      save(view, dir, "fints-bankaccounts");
      delete view;
    }
    ZV_Transaction_List_Clear(app->getOutbox());
    win->close(false);
  }
  VELK_Gui_SetGui(previousGui);
  gui.reset();
  ZV_Banking_Fini(app->getBanking());
  ZV_Banking_free(app->getBanking());
  app->setBanking(nullptr);
}

}  // namespace shots
