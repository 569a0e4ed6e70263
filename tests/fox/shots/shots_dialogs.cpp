// Pictures of general dialogs: rules, groups, currencies, dates, settings and questions, for brindor-shots.
#include <string>

#include <app/ff_app.h>
#include <app/ff_settings.h>
#include <app/ff_storeerror.h>
#include <dialogs/bookkeeping/ff_edittransaction.h>
#include <dialogs/currency/ff_editcurrency.h>
#include <dialogs/ff_pickstartdate.h>
#include <dialogs/groups/ff_editbankaccountgroup.h>
#include <dialogs/groups/ff_editgroup.h>
#include <dialogs/groups/ff_edittransfergroup.h>
#include <dialogs/managers/ff_managecurrencies.h>
#include <dialogs/managers/ff_manageitems.h>
#include <dialogs/managers/ff_managetaxes.h>
#include <dialogs/managers/ff_managetransfers.h>
#include <dialogs/rules/ff_editstatementrule.h>
#include <dialogs/sessions/ff_sessiondlg.h>
#include <dialogs/settings/ff_settings.h>
#include <engine/be_utils.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_apply.h>
#include <engine/lib/book/be_book_conflicts.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_dbconflict.h>
#include <engine/lib/book/be_group.h>
#include <engine/lib/book/be_rule.h>
#include <engine/lib/book/be_split.h>
#include <engine/lib/book/be_statement.h>
#include <engine/lib/book/be_transaction.h>
#include <engine/lib/business/trade/be_trade_import.h>
#include <engine/lib/statements/be_stm_book.h>
#include <flows/ff_import.h>
#include <flows/ff_outboxwaiting.h>
#include <modules/business/fm_bus_taskpage.h>
#include <modules/business/fm_businesspage.h>
#include <modules/ff_modulemanager.h>
#include <modules/partners/fm_partnerpage.h>
#include <strovia/holders.h>
#include <strovia/value.h>
#include <velkano/date.h>
#include <velkano/dbnode.h>
#include <velkano/error.h>
#include <velkano/error_reason.h>
#include <velkano/holders.h>
#include <velkgui/fox16_dialogs.h>
#include <widgora/question.h>

#include "../lib/dialogs/user_steps.h"
#include "guitest.h"
#include "listview_shots.h"
#include "mainwindow.h"
#include "shots.h"

namespace shots {

// The rule dialogs (one with an example statement), the three group dialogs on the fixture
// book's groups, the currency editor and the start date dialog.
void shootRuleGroupCurrencyDateDialogs(const std::string &dir, FF_App *app, MainWindow *win) {
  BE_BOOK *book = win->getBook();
  be::RulePtr rule(BE_Rule_new());
  BE_Rule_SetCombineMode(rule.get(), 1);
  BE_Rule_SetExpression(rule.get(), "remoteName\t?contains\tLandlord\namount\t<\t0\n");
  {
    FF_EditRule dialog(app, kFF_StatementRuleFields, win, "Edit Rule");
    dialog.prepareEntry();
    shootDialog(dialog, dir, "editrule", [&] { return dialog.toGui(rule.get()); });
  }
  {
    FF_EditStatementRule dialog(app, win, "Create A Matcher Rule");
    dialog.prepareEntry();
    be::RulePtr empty(BE_Rule_new());
    shootDialog(dialog, dir, "editstatementrule", [&] { return dialog.setup(empty.get(), nullptr); });
  }
  {
    be::StatementPtr st(BE_Statement_new());
    BE_Statement_SetRemoteName(st.get(), "Landlord Ltd.");
    BE_Statement_SetPurpose(st.get(), "Rent December");
    stv::ValuePtr value(STV_Value_fromString("-750"));
    BE_Statement_SetValue(st.get(), value.get());
    velk::DbNodePtr example(VELK_DB_Group_new("example"));
    if (BE_Statement_toDb(st.get(), example.get()) != 0) failures++;
    be::RulePtr filter(BE_Rule_new());
    BE_Rule_SetExpression(filter.get(),
                          "purpose\t?contains\tRent December\nremotename\t==\tLandlord Ltd.\n"
                          "amount\t<=\t-750\n");
    BE_Rule_SetCombineMode(filter.get(), 1);
    FF_EditStatementRule dialog(app, win, "Create a Filter Rule");
    dialog.prepareEntry();
    shootDialog(dialog, dir, "editstatementrule-example", [&] { return dialog.setup(filter.get(), example.get()); });
  }
  // Groups: a small tree per table; the edited group's own branch is not offered.
  const auto addGroup = [&](int table, const char *name, uint32_t parent, int type) {
    be::GroupPtr g(BE_Group_new());
    BE_Group_SetName(g.get(), name);
    BE_Group_SetParentId(g.get(), parent);
    BE_Group_SetType(g.get(), type);
    if (BE_Book_AddGroup(book, table, g.get(), 1) != 0) failures++;
    return g;
  };
  const auto shootGroup = [&](FF_GroupDialog &dialog, const BE_GROUP *group, const char *name) {
    shootDialog(dialog, dir, name, [&] { return dialog.toGui(group); });
  };
  {
    be::GroupPtr parent = addGroup(BE_BOOK_TABLE_TYPE_BANKACCOUNTGROUP, "Business", 0, 0);
    addGroup(BE_BOOK_TABLE_TYPE_BANKACCOUNTGROUP, "Closed", 0, 2);
    be::GroupPtr edited = addGroup(BE_BOOK_TABLE_TYPE_BANKACCOUNTGROUP, "Tax Reserve", BE_Group_GetId(parent.get()), 1);
    FF_EditBankAccountGroup dialog(app, win, "Edit Bank Account Group");
    shootGroup(dialog, edited.get(), "editbankaccountgroup");
  }
  {
    be::GroupPtr parent = addGroup(BE_BOOK_TABLE_TYPE_BANKTRANSFERGROUP, "Monthly", 0, 0);
    be::GroupPtr added(BE_Group_new());
    BE_Group_SetParentId(added.get(), BE_Group_GetId(parent.get()));
    FF_EditTransferGroup dialog(app, win, "Add Transfer Group");
    shootGroup(dialog, added.get(), "edittransfergroup");
  }
  {
    be::GroupPtr customers = addGroup(BE_BOOK_TABLE_TYPE_PARTNERGROUP, "Customers", 0, 0);
    addGroup(BE_BOOK_TABLE_TYPE_PARTNERGROUP, "Abroad", BE_Group_GetId(customers.get()), 0);
    addGroup(BE_BOOK_TABLE_TYPE_PARTNERGROUP, "Suppliers", 0, 1);
    be::GroupPtr edited = addGroup(BE_BOOK_TABLE_TYPE_PARTNERGROUP, "Regulars", BE_Group_GetId(customers.get()), 0);
    FF_EditGroup dialog(app, win, "Edit Partner Group", BE_BOOK_TABLE_TYPE_PARTNERGROUP);
    shootGroup(dialog, edited.get(), "editgroup");
    // Ok on a blank name: the box says why, over the dialog.
    usersteps::retype(dialog.getNameField(), "");
    shootMessageBox(dir, "editgroup-emptyname", FXMessageBox::ID_CLICKED_OK,
                    [&] { clickButton(&dialog, FXDialogBox::ID_ACCEPT); });
  }
  {
    be::CommodityPtr gold(BE_Commodity_new());
    BE_Commodity_SetName(gold.get(), "Gold (troy ounce)");
    BE_Commodity_SetCode(gold.get(), "XAU");
    BE_Commodity_SetSymbol(gold.get(), "oz");
    BE_Commodity_SetDescription(gold.get(), "Precious metal held in the depot");
    stv::ValuePtr unit(STV_Value_fromString("0.001"));
    BE_Commodity_SetSmallestUnit(gold.get(), unit.get());
    shootEditor<FF_EditCurrency>(dir, "editcurrency", gold.get(), app, win, "Edit Currency");
  }
  {
    FF_PickStartDate dialog(win, "Start Date");
    dialog.setFirstPossibleDate(FXDate(1800, 1, 1));
    dialog.setLastUpdateDate(FXDate(2026, 11, 30));
    dialog.setChoice(FF_PickStartDate::CHOICE_LASTUPDATE);
    shootDialog(dialog, dir, "pickstartdate", [&] {
      dialog.toGui();
      return 0;
    });
  }
}

// The general dialogs of the main window's menu on the fixture book: the change sessions
// that can be rolled back, the application settings and the four managers.
void shootGeneralDialogs(const std::string &dir, FF_App *app, MainWindow *win) {
  // A manager filled from the book as its run fills it.
  const auto shootManager = [&](FF_ManageDialog &dialog, const char *name) {
    shootDialog(dialog, dir, name, [&] {
      dialog.reload();
      return 0;
    });
  };
  {
    // File > Quit while jobs wait in the outbox; a book opened with transfers queued by a
    // former run but without a job.
    const struct {
      FOX16_MessageDialog *dialog;
      const char *name;
    } questions[] = {
        {ffNewWaitingJobsQuestion(win, 2), "question-waitingjobs"},
        {ffNewOrphanedTransfersQuestion(win, 2,
                                        "  2026/12/15  Home Rentals Ltd  750.00 EUR\n"
                                        "  2026/12/15  City Power + Water  84.60 EUR"),
         "question-orphanedtransfers"},
    };
    for (const auto &q : questions) {
      q.dialog->create();
      showAndSave(q.dialog, dir, q.name);
      delete q.dialog;
    }
  }
  {
    FF_SessionDlg dialog(win, "Manage Sessions");
    shootDialog(dialog, dir, "sessions", [&] {
      dialog.readSessions();
      return 0;
    });
  }
  {
    FF_Settings dialog(app, win, "Application Settings");
    shootDialog(dialog, dir, "settings", [&] { return dialog.toGui(); });
    // The tab of the business's sender, as its first field shows it.
    usersteps::bringOnScreen(dialog.getSenderField(0));
    save(&dialog, dir, "settings-business");
  }
  {
    be::StatementPtr tmpl(BE_Statement_new());
    BE_Statement_SetRemoteName(tmpl.get(), "Home Rentals");
    BE_Statement_SetPurpose(tmpl.get(), "Rent");
    stv::ValuePtr value(STV_Value_fromString("750"));
    BE_Statement_SetValue(tmpl.get(), value.get());
    BE_Statement_SetCurrency(tmpl.get(), "EUR");
    if (BE_Book_AddStatement(win->getBook(), BE_BOOK_TABLE_TYPE_BANKTRANSFERTEMPLATE, tmpl.get(), 1) < 0) failures++;
    FF_ManageTransfers dialog(app, win, "Manage Transfer Templates", BE_BOOK_TABLE_TYPE_BANKTRANSFERTEMPLATE);
    shootManager(dialog, "manage-transfers");
  }
  {
    FF_ManageCurrencies dialog(app, win, "Manage Currencies");
    shootManager(dialog, "manage-currencies");
  }
  {
    FF_ManageTaxes dialog(app, win, "Manage Taxes");
    shootManager(dialog, "manage-taxes");
  }
  {
    FF_ManageItems dialog(app, win, "Manage Item Templates");
    shootManager(dialog, "manage-items");
  }
}

// A memo of two lines as a bank sends it, in the transaction editor's memo field and the
// split table's memo cell; and a question whose safe answer, No, is the default button.
void shootMemoLinesAndSafeQuestion(const std::string &dir, FF_App *app) {
  const char *memo = "MUELLER\nMiete November";
  be::TransactionPtr t(BE_Transaction_new());
  BE_Transaction_SetDate(t.get(), velk::DatePtr(VELK_Date_fromString("20261101")).get());
  BE_Transaction_SetMemo(t.get(), memo);
  BE_SPLIT *s = BE_Split_new();
  BE_Split_SetMemo(s, memo);
  BE_Split_SetAmount(s, stv::ValuePtr(STV_Value_fromString("-750")).get());
  BE_Transaction_AddSplit(t.get(), s);
  {
    shootEditor<FF_EditTransaction>(dir, "edittransaction-memolines", t.get(), app, app->getRootWindow(),
                                    "Edit Splits");
  }
  FXMessageBox box(app->getRootWindow(), "Delete Account", "Are you sure you want to delete the selected account?",
                   nullptr, MBOX_YES_NO | DECOR_TITLE | DECOR_BORDER);
  FXXMakeSafeAnswerDefault(&box);
  showAndSave(&box, dir, "question-safedefault");
}

// The boxes of two programs on one book and of settings that cannot be kept, with the texts
// the user gets: a store refused because another program changed the record, a store while
// the book is busy, the book open in another program, its file replaced under the program,
// an import whose cancel keeps everything, the settings folder not writable.
void shootSharingMessages(const std::string &dir, FF_App *app) {
  struct Box {
    const char *name;
    const char *title;
    FXString text;
    FXuint opts;
  } const boxes[] = {
      {"store-changed", "Changed in Another Program",
       FF_StoreErrorText("Unable to write partner (%d)", STV_ERROR_CHANGED), MBOX_YES_NO},
      {"open-elsewhere", "Book Open in Another Program", MainWindow::openElsewhereText(), MBOX_OK},
      {"book-file-replaced", "Book File Replaced", MainWindow::replacedBookText(), MBOX_YES_NO},
      {"import-kept", "Import Kept", ffImportKeptText(), MBOX_OK},
      {"settings-not-kept", "Settings Not Kept", FF_SettingsFolderProblem(""), MBOX_OK},
  };
  for (const Box &b : boxes) {
    FXMessageBox box(app->getRootWindow(), b.title, b.text, nullptr, b.opts | DECOR_TITLE | DECOR_BORDER);
    FXXMakeSafeAnswerDefault(&box);
    showAndSave(&box, dir, b.name);
  }
}

// Refusals in words: a split the book refuses with the engine's reason in place of the code's
// general words, and a split cell's account text no account has.
void shootRefusalMessages(const std::string &dir, FF_App *app) {
  VELK_Error_SetReasonf(
      "The split of 99.00 USD cannot be booked on the account \"Assets/Giro\", which is kept in "
      "EUR. Give the amount in EUR, or choose an account kept in USD.");
  const FXString refusedSplit =
      FF_StoreErrorText("The original transaction could not be applied (error: %d)", VELK_ERROR_INVALID);
  struct Box {
    const char *name;
    const char *title;
    FXString text;
  } const boxes[] = {
      {"refused-split-currency", "Database Error", refusedSplit},
      {"refused-account-text", "Input Error",
       FXStringFormat(FF_Tr("No account is named \"%s\": type its path as the list shows it, a name only one account "
                            "has, or choose the account with the button."),
                      "Office Supplies")},
  };
  for (const Box &b : boxes) {
    FXMessageBox box(app->getRootWindow(), b.title, b.text, nullptr, MBOX_OK | DECOR_TITLE | DECOR_BORDER);
    showAndSave(&box, dir, b.name);
  }
}

}  // namespace shots
