// Enter on the default button, over the program's dialogs reached through the table of
// dialog entries: each dialog opens filled as a user finds it, its default button is the
// one that accepts (Ok, Next) and has the default look, no window in it hands its events
// back to a window it sits in with message 0 (which loops through the focus without end),
// and a user who types on in one of its one-line fields and presses Return, as a user
// does through the X server, gets what the default button does: the entry returns with the
// typed text accepted.
#include <functional>
#include <string>
#include <vector>

#include <fxkeys.h>

#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_address.h>
#include <engine/lib/book/be_bankaccount.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_counter_type.h>
#include <engine/lib/book/be_counter_value.h>
#include <engine/lib/book/be_group.h>
#include <engine/lib/book/be_partner.h>
#include <engine/lib/book/be_rule.h>
#include <engine/lib/book/be_split.h>
#include <engine/lib/book/be_tax.h>
#include <engine/lib/book/be_transaction.h>
#include <engine/lib/book/be_book_tabletypes.h>
#include <engine/lib/book/trade/be_share.h>
#include <report2/br_report2_settings.h>

#include <app/ff_dialog.h>
#include <app/ff_dialogentries.h>
#include <dialogs/ff_wizard.h>
#include <app/ff_ruleexpression.h>

#include "dialog_records.h"
#include "user_steps.h"

namespace {

// Windows below w whose target is a window they sit in, with message 0.
std::vector<std::string> loopingTargets(FXWindow *w) {
  // Walks the tree depth first and returns one "Class -> Class" text per offending window, so an
  // empty vector means that nothing loops. A window adds at most one entry of its own, because its
  // target can equal only one of its ancestors.
  std::vector<std::string> out;
  // The loop starts at the children, so w's own target is not examined. The search for the target
  // climbs from the child's parent past w up to the root, so a target above w counts as well.
  for (FXWindow *c = w->getFirst(); c; c = c->getNext()) {
    // Message 0 is the id under which a FOX window handles its own raw events. A key press
    // forwarded with it is taken by the ancestor as a fresh key press and goes down to the focus
    // window again. With another selector the ancestor sees an ordinary message, so such targets
    // are left out.
    if (c->getTarget() && c->getSelector() == 0)
      for (FXWindow *up = c->getParent(); up; up = up->getParent())
        if (up == c->getTarget()) out.push_back(std::string(c->getClassName()) + " -> " + up->getClassName());
    // The findings of the subtree are appended here, since the recursive call returns its own
    // vector instead of filling a shared one.
    for (const std::string &deeper : loopingTargets(c)) out.push_back(deeper);
  }
  return out;
}

// Adds account creation to the fixture that supplies the book, the currency id and the owner
// window. All cases run within one test body, so they share one book and see what earlier cases
// have stored in it.
class EnterDefaultTest : public dialogrecords::DialogEntryTest {
protected:
  // Stores an account of the type (asset 0) in EUR → its id.
  uint32_t addAccount(const char *name, uint32_t type = 0) {
    // The test keeps ownership of this object and frees it on return; only the id leaves the
    // function.
    be::AccountPtr a(BE_Account_new());
    BE_Account_SetName(a.get(), name);
    // The cast keeps the bit pattern: 0x80000000 does not fit a positive int and arrives as the
    // most negative one, which is why the parameter is unsigned.
    BE_Account_SetType(a.get(), static_cast<int>(type));
    BE_Account_SetPrimaryCommodityId(a.get(), eur());
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns an id.
    EXPECT_EQ(0, BE_Book_AddAccount(book_.get(), BE_BOOK_TABLE_TYPE_ACCOUNT, a.get(), 1));
    // The id is read from the same object after the add, so the order matters: it has to be the id
    // under which the book holds the account.
    return BE_Account_GetId(a.get());
  }
};

using usersteps::orText;

// For Case::field: the first one-line field, whose text (today's date, say) the user selects
// with Ctrl+A and types over.
constexpr const char *kFirstFieldTypedOver = "<the first field, typed over>";

// One row of the table. A row pairs the steps of the user (field, typed) with the call that opens
// the dialog (run) and the text that must come back, so a new dialog needs just a new row and no
// change to the loop.
struct Case {
  // Serves only as the label in failure output; nothing is looked up by it. So
  // "selectAccountByFilter" can name a second way of using selectAccount.
  const char *entry;
  // The text of the one-line field the user types on in (typed is added at its end); NULL
  // for a dialog without such a field, where Return is pressed in the first field, if any.
  const char *field;
  // NULL leaves the field's text alone: the field is clicked and Return follows at once, as in the
  // editPayment row. It is used only when a field was found.
  const char *typed;
  // Runs the entry on the fixture → what came back.
  std::function<std::string(FF_App *, FXWindow *)> run;
  // Compared with the whole string from run, so it holds the complete text after typing: "R-1"
  // with "7" typed gives "R-17".
  std::string expected;
};

// A transaction on 2026-12-05 of 6.40 EUR from giro to food.
be::TransactionPtr lunch(uint32_t giro, uint32_t food, uint32_t eur) {
  // The two splits cancel out, -6.40 on giro and 6.40 on food, so the transaction is balanced. The
  // sign is chosen by comparing with giro, so the two ids must differ: with equal ids both amounts
  // would be negative.
  be::TransactionPtr t(BE_Transaction_new());
  BE_Transaction_SetDate(t.get(), dialogrecords::date("20261205").get());
  for (const uint32_t account : {giro, food}) {
    // A raw pointer that is not freed here; it is handed over to the transaction by the AddSplit
    // call at the end of the loop body.
    BE_SPLIT *split = BE_Split_new();
    BE_Split_SetAccountId(split, account);
    BE_Split_SetCommodityId(split, eur);
    BE_Split_SetAmount(split, brindortest::value(account == giro ? "-6.40" : "6.40").get());
    BE_Transaction_AddSplit(t.get(), split);
  }
  return t;
}

// A meter reading of 123.5 on 2024-03-01 noted "start".
be::CounterValuePtr reading() {
  // Used by two rows: one edits this object itself, the other passes it as the template for new
  // entries. The note "start" is also the text by which both rows find their field, so it has to
  // match them.
  be::CounterValuePtr v(BE_CounterValue_new());
  BE_CounterValue_SetValueX(v.get(), brindortest::value("123.5").get());
  BE_CounterValue_SetDate(v.get(), dialogrecords::date("20240301").get());
  BE_CounterValue_SetNote(v.get(), "start");
  return v;
}

// The caller passes the same name that its row gives as the field's text; otherwise the field
// would not be found.
be::GroupPtr namedGroup(const char *name) {
  be::GroupPtr g(BE_Group_new());
  BE_Group_SetName(g.get(), name);
  return g;
}

// Cancels, up to times over, a dialog of the program that comes back after the case's action
// (a runner that shows it again after a refused Ok), noting its class in cameBack.
void cancelComingBack(std::vector<std::string> *cameBack, int times) {
  // The pointer is copied into the action, so the vector must outlive it. The test ensures this by
  // dropping pending actions before the vector goes out of scope.
  guitest::later([cameBack, times] {
    // With no modal window, or one of another class, the cast gives null and this round does
    // nothing.
    if (auto *d = dynamic_cast<FF_Dialog *>(guitest::findModal())) {
      cameBack->push_back(d->getClassName());
      usersteps::cancel(d);
    }
    // The next round is scheduled whether or not a dialog was found, so times counts looks and not
    // cancels: 3 means three looks at most, which also catches a dialog that comes back late or
    // more than once.
    if (times > 1) cancelComingBack(cameBack, times - 1);
  });
}

// The one-line field of d a user can type in that shows text, or with text NULL the first
// one of a useful width.
FXTextField *typingField(FXWindow *d, const char *text) {
  // The text is compared in full and the first match wins. An empty text therefore finds the first
  // empty field, which is how the filter rows reach their filter.
  return guitest::findChild<FXTextField>(d, [text](FXTextField *f) {
    // Hidden, disabled and read-only fields may show the same text, for instance on another page,
    // but typing into them would have no effect.
    if (!f->shown() || !f->isEnabled() || !f->isEditable()) return false;
    // Without a text the width decides: fields of 20 pixels or less are passed over.
    return text ? f->getText() == text : f->getWidth() > 20;
  });
}

// Each entry blocks in its dialog until that closes, so the user's steps are scheduled before the
// entry is called and run inside it. They only note what they saw in local variables; most checks
// follow once the entry has returned.
TEST_F(EnterDefaultTest, TypingAndEnterDoWhatTheDefaultButtonDoes) {
  // The this-> is needed: the new variable already hides the fixture's method of the same name in
  // its own initializer. The copy lets the rows capture a plain value.
  const uint32_t eur = this->eur();
  const uint32_t giro = addAccount("Giro");
  const uint32_t food = addAccount("Food", 0x80000000);  // an expense
  // Stored in the book because selectPartnerByFilter must find it there. The editPartner row
  // builds a separate partner with the same last name and does not use this one.
  be::PartnerPtr miller(BE_Partner_new());
  BE_Partner_SetLastName(miller.get(), "Miller");
  BE_Partner_SetCommodityId(miller.get(), eur);
  ASSERT_EQ(0, BE_Book_AddPartner(book_.get(), BE_BOOK_TABLE_TYPE_PARTNER, miller.get(), 1));
  // Rows run from top to bottom. Those that look at the last stored record depend on their own
  // entry having stored it most recently.
  const Case cases[] = {
      {"selectCurrency", nullptr, nullptr,
       [eur](FF_App *app, FXWindow *owner) {
         // The id starts as the expected one, so this row shows that Return accepts the selection
         // as it stands; a changed selection would give "other".
         uint32_t id = eur;
         const bool ok = ffDialogs().selectCurrency(app, owner, "Select a Currency", &id);
         return orText(ok, id == eur ? "EUR" : "other");
       },
       "EUR"},
      {"editCurrency", "US Dollar", "s",
       [](FF_App *app, FXWindow *owner) {
         be::CommodityPtr c(BE_Commodity_new());
         BE_Commodity_SetCode(c.get(), "USD");
         BE_Commodity_SetName(c.get(), "US Dollar");
         BE_Commodity_SetSymbol(c.get(), "$");
         const bool ok = ffDialogs().editCurrency(app, owner, "Edit Currency", c.get());
         return orText(ok, BE_Commodity_GetName(c.get()));
       },
       "US Dollars"},
      {"editBankAccountGroup", "Banks", " 2",
       [](FF_App *app, FXWindow *owner) {
         be::GroupPtr g = namedGroup("Banks");
         const bool ok = ffDialogs().editBankAccountGroup(app, owner, "Edit Group", g.get());
         return orText(ok, BE_Group_GetName(g.get()));
       },
       "Banks 2"},
      {"editTransferGroup", "Rent", " 2",
       [](FF_App *app, FXWindow *owner) {
         be::GroupPtr g = namedGroup("Rent");
         const bool ok = ffDialogs().editTransferGroup(app, owner, "Edit Group", g.get());
         return orText(ok, BE_Group_GetName(g.get()));
       },
       "Rent 2"},
      {"editGroup", "Taxes", " 2",
       [](FF_App *app, FXWindow *owner) {
         be::GroupPtr g = namedGroup("Taxes");
         const bool ok = ffDialogs().editGroup(app, owner, "Edit Group", BE_BOOK_TABLE_TYPE_TAXGROUP, g.get());
         return orText(ok, BE_Group_GetName(g.get()));
       },
       "Taxes 2"},
      {"editAccount", "Giro", " 2",
       [giro, this](FF_App *app, FXWindow *owner) {
         // The read hands back a raw pointer, which the smart pointer below takes over and frees.
         // Editing this copy gives the row a name to check without looking at the book again.
         BE_ACCOUNT *read = nullptr;
         EXPECT_EQ(0, BE_Book_ReadAccount(book_.get(), BE_BOOK_TABLE_TYPE_ACCOUNT, giro, &read));
         be::AccountPtr a(read);
         const bool ok = ffDialogs().editAccount(app, owner, "Edit Account", a.get());
         return orText(ok, BE_Account_GetName(a.get()));
       },
       "Giro 2"},
      {"selectAccount", nullptr, nullptr,
       [giro](FF_App *app, FXWindow *owner) {
         uint32_t id = giro;
         const bool ok = ffDialogs().selectAccount(app, owner, "Select an Account", &id);
         return orText(ok, id == giro ? "Giro" : "other");
       },
       "Giro"},
      {"editBankAccount", "Harbour Bank", " 2",
       [](FF_App *app, FXWindow *owner) {
         be::BankAccountPtr b(BE_BankAccount_new());
         BE_BankAccount_SetBankName(b.get(), "Harbour Bank");
         BE_BankAccount_SetIban(b.get(), "DE02120300000000202051");
         BE_BankAccount_SetCurrency(b.get(), "EUR");
         const bool ok = ffDialogs().editBankAccount(app, owner, "Edit Bank Account", 0, b.get());
         return orText(ok, BE_BankAccount_GetBankName(b.get()));
       },
       "Harbour Bank 2"},
      {"editPartner", "Miller", " 2",
       [eur](FF_App *app, FXWindow *owner) {
         be::PartnerPtr p(BE_Partner_new());
         BE_Partner_SetLastName(p.get(), "Miller");
         BE_Partner_SetCommodityId(p.get(), eur);
         const bool ok = ffDialogs().editPartner(app, owner, "Edit Partner", p.get());
         return orText(ok, BE_Partner_GetLastName(p.get()));
       },
       "Miller 2"},
      {"editTax", "VAT", " 2",
       [eur](FF_App *app, FXWindow *owner) {
         be::TaxPtr t(BE_Tax_new());
         BE_Tax_SetName(t.get(), "VAT");
         BE_Tax_SetCode(t.get(), "V19");
         BE_Tax_SetAmount(t.get(), brindortest::value("19").get());
         BE_Tax_SetCommodityId(t.get(), eur);
         const bool ok = ffDialogs().editTax(app, owner, "Edit Tax", t.get());
         return orText(ok, BE_Tax_GetName(t.get()));
       },
       "VAT 2"},
      // (The item dialog keeps Enter in its code and name fields: test_edititem.cpp.)
      {"editAddress", "Office", " 2",
       [](FF_App *app, FXWindow *owner) {
         be::AddressPtr a(BE_Address_new());
         BE_Address_SetName(a.get(), "Office");
         const bool ok = ffDialogs().editAddress(app, owner, "Edit Address", a.get());
         return orText(ok, BE_Address_GetName(a.get()));
       },
       "Office 2"},
      {"editVehicle", "Van", " 2",
       [](FF_App *app, FXWindow *owner) {
         be::VehiclePtr v = dialogrecords::van();
         const bool ok = ffDialogs().editVehicle(app, owner, "Edit Vehicle", v.get());
         return orText(ok, BE_Vehicle_GetName(v.get()));
       },
       "Van 2"},
      {"editRefueling", "Ring Road", " 2",
       [](FF_App *app, FXWindow *owner) {
         be::RefuelingPtr r = dialogrecords::refueling();
         const bool ok = ffDialogs().editRefueling(app, owner, "Edit Refueling", r.get());
         return orText(ok, BE_Refueling_GetPetrolStation(r.get()));
       },
       "Ring Road 2"},
      {"editCounterType", "Power", " 2",
       [](FF_App *app, FXWindow *owner) {
         be::CounterTypePtr t(BE_CounterType_new());
         BE_CounterType_SetName(t.get(), "Power");
         const bool ok = ffDialogs().editCounterType(app, owner, "Edit Counter Type", t.get());
         return orText(ok, BE_CounterType_GetName(t.get()));
       },
       "Power 2"},
      {"editShare", "Acme", " 2",
       [](FF_App *app, FXWindow *owner) {
         be::SharePtr s(BE_Share_new());
         BE_Share_SetName(s.get(), "Acme");
         BE_Share_SetIsin(s.get(), "US0000000001");
         const bool ok = ffDialogs().editShare(app, owner, "Edit Share", s.get());
         return orText(ok, BE_Share_GetName(s.get()));
       },
       "Acme 2"},
      {"editCounterValue", "start", " 2",
       [](FF_App *app, FXWindow *owner) {
         be::CounterValuePtr v = reading();
         const bool ok = ffDialogs().editCounterValue(app, owner, "Edit Value", v.get());
         return orText(ok, BE_CounterValue_GetNote(v.get()));
       },
       "start 2"},
      {"editCounterValues", "start", " 2",
       [this](FF_App *app, FXWindow *owner) {
         be::CounterValuePtr tmpl = reading();
         BE_CounterValue_SetCounterId(tmpl.get(), 6);
         const bool ok = ffDialogs().editCounterValues(app, owner, "Add Value", tmpl.get());
         // The entry adds new records to the book, so the result is read from there and not from
         // the template, which would show "start" whatever was stored.
         be::CounterValueListPtr list(BE_CounterValue_List_new());
         BE_Book_ReadCounterValueList(book_.get(), BE_BOOK_TABLE_TYPE_COUNTERVALUE, list.get());
         const BE_COUNTER_VALUE *last = BE_CounterValue_List_Last(list.get());
         // The list may be empty when the dialog stored nothing; the placeholder then keeps the
         // getter from being called on null and makes the failure readable.
         return orText(ok, last ? BE_CounterValue_GetNote(last) : "<nothing stored>");
       },
       "start 2"},
      {"editRefuelings", "Ring Road", " 2",
       [this](FF_App *app, FXWindow *owner) {
         be::RefuelingPtr tmpl = dialogrecords::refueling();
         const bool ok = ffDialogs().editRefuelings(app, owner, "Add Refueling", tmpl.get());
         be::RefuelingListPtr list(BE_Refueling_List_new());
         BE_Book_ReadRefuelingList(book_.get(), BE_BOOK_TABLE_TYPE_REFUELING, list.get());
         // As with the counter values, the stored record is what counts: the last refueling must
         // carry the station "Ring Road 2".
         const BE_REFUELING *last = BE_Refueling_List_Last(list.get());
         return orText(ok, last ? BE_Refueling_GetPetrolStation(last) : "<nothing stored>");
       },
       "Ring Road 2"},
      {"editJob", "R-1", "7",
       [eur](FF_App *app, FXWindow *owner) {
         be::JobPtr job = dialogrecords::job(eur);
         const bool ok = ffDialogs().editJob(app, owner, "Edit Job", job.get(), 0);
         return orText(ok, BE_Job_GetCode(job.get()));
       },
       "R-17"},
      {"editReport2Settings", "Food", " 2",
       [](FF_App *, FXWindow *owner) {
         br::Report2SettingsPtr s(BR_Report2_Settings_new());
         BR_Report2_Settings_SetName(s.get(), "Food");
         const bool ok = ffDialogs().editReport2Settings(owner, "Edit Graph", s.get());
         return orText(ok, BR_Report2_Settings_GetName(s.get()));
       },
       "Food 2"},
      {"selectAccountByFilter", "", "Gir",
       [giro](FF_App *app, FXWindow *owner) {
         // Starts at 0 and not at giro, so "Giro" can come back only if the typed "Gir" led to the
         // account and Return chose it.
         uint32_t id = 0;
         const bool ok = ffDialogs().selectAccount(app, owner, "Select an Account", &id);
         return orText(ok, id == giro ? "Giro" : "other");
       },
       "Giro"},
      {"editTransaction", "R-7", "1",
       [giro, food, eur](FF_App *app, FXWindow *owner) {
         be::TransactionPtr t = lunch(giro, food, eur);
         BE_Transaction_SetReceipt(t.get(), "R-7");
         const bool ok = ffDialogs().editTransaction(app, owner, "Edit Splits", t.get());
         return orText(ok, BE_Transaction_GetReceipt(t.get()));
       },
       "R-71"},
      {"selectPartnerByFilter", "", "Mil",
       [](FF_App *app, FXWindow *owner) {
         // The entry returns the partner itself, and the smart pointer frees it. Null means that
         // nothing was chosen, so the name is read only when there is a partner.
         be::PartnerPtr chosen(ffDialogs().selectPartner(app, owner, "Select a Partner", 0));
         return orText(chosen != nullptr, chosen ? BE_Partner_GetLastName(chosen.get()) : nullptr);
       },
       "Miller"},
      {"editPayment", "2024/03/01", nullptr,
       [eur](FF_App *app, FXWindow *owner) {
         be::JobPtr job(BE_Job_new());
         BE_Job_SetType(job.get(), BE_Job_Type_Payment);
         BE_Job_SetEnterDate(job.get(), dialogrecords::date("20240301").get());
         // The list must be set before the item is added, because the item goes in through
         // BE_Job_GetItems. Neither list nor item is freed here; they hang on the job.
         BE_Job_SetItems(job.get(), BE_Item_List_new());
         BE_ITEM *item = BE_Item_new();
         BE_Item_SetSellPriceValue(item, brindortest::value("119").get());
         BE_Item_SetBuyPriceValue(item, brindortest::value("119").get());
         BE_Item_SetCommodityId(item, eur);
         BE_Item_List_Add(item, BE_Job_GetItems(job.get()));
         const bool ok = ffDialogs().editPayment(app, owner, "Payment", job.get(), FF_PAYMENT_INCOMING);
         // Nothing is typed in this row, so the date must come back unchanged: shown as
         // 2024/03/01, returned as 20240301.
         return orText(ok, VELK_Date_GetString(BE_Job_GetEnterDate(job.get())));
       },
       "20240301"},
      {"pickStartDate", kFirstFieldTypedOver, "2020/11/30",
       [](FF_App *, FXWindow *owner) {
         // Differs on purpose from the typed 2020/11/30, so a result left untouched gives "other".
         // The row cannot find its field by text, since the text shown may change from day to day.
         FXDate result(2026, 12, 1);
         const bool ok = ffDialogs().pickStartDate(owner, "Start Date", FXDate(2026, 1, 1), FXDate(2026, 6, 1), 3,
                                                   &result);
         return orText(ok, result == FXDate(2020, 11, 30) ? "2020-11-30" : "other");
       },
       "2020-11-30"},
      {"editReport2CategorySettings", "Food", " 2",
       [](FF_App *, FXWindow *owner) {
         br::Report2SettingsPtr s(BR_Report2_Settings_new());
         BR_Report2_Settings_SetName(s.get(), "Food");
         const bool ok = ffDialogs().editReport2CategorySettings(owner, "Edit Graph", s.get());
         return orText(ok, BR_Report2_Settings_GetName(s.get()));
       },
       "Food 2"},
      {"editReport2CounterSettings", "Power", " 2",
       [](FF_App *, FXWindow *owner) {
         br::Report2SettingsPtr s(BR_Report2_Settings_new());
         BR_Report2_Settings_SetName(s.get(), "Power");
         const bool ok = ffDialogs().editReport2CounterSettings(owner, "Edit Graph", s.get());
         return orText(ok, BR_Report2_Settings_GetName(s.get()));
       },
       "Power 2"},
      {"selectAccountOnApp", "", "Gir",
       [giro](FF_App *app, FXWindow *) {
         uint32_t id = 0;
         const bool ok = ffDialogs().selectAccountOnApp(app, "Select an Account", &id);
         return orText(ok, id == giro ? "Giro" : "other");
       },
       "Giro"},
      {"editSimpleTransactions", "42", "1",
       [giro, food, eur, this](FF_App *app, FXWindow *owner) {
         be::TransactionPtr tmpl = lunch(giro, food, eur);
         BE_Transaction_SetCheckNumber(tmpl.get(), "42");
         const bool ok = ffDialogs().editSimpleTransactions(app, owner, "Enter Transaction(s)", tmpl.get());
         be::TransactionListPtr list(BE_Transaction_List_new());
         BE_Book_ReadTransactionList(book_.get(), BE_BOOK_TABLE_TYPE_TRANSACTION, list.get());
         // The typed digit lands behind the template's "42", so the last stored transaction must
         // carry the check number "421".
         const BE_TRANSACTION *last = BE_Transaction_List_Last(list.get());
         return orText(ok, last ? BE_Transaction_GetCheckNumber(last) : "<nothing stored>");
       },
       "421"},
      {"editStatementRule", "Miete", " Nov",
       [](FF_App *app, FXWindow *owner) {
         be::RulePtr r(BE_Rule_new());
         // The parts of the rule are separated by tabs and the line ends with a newline. The field
         // shows only the last part, "Miete", so the expected text also proves that the parts
         // around it are put back unchanged.
         BE_Rule_SetExpression(r.get(), "purpose\t?contains\tMiete\n");
         const bool ok = ffDialogs().editStatementRule(app, owner, "Edit Matcher Rule", r.get(), nullptr);
         return orText(ok, BE_Rule_GetExpression(r.get()));
       },
       "purpose\t?contains\tMiete Nov\n"},
      {"editAccountStatementRule", "Miete", " Nov",
       [giro](FF_App *app, FXWindow *owner) {
         be::RulePtr r(BE_Rule_new());
         BE_Rule_SetExpression(r.get(), "purpose\t?contains\tMiete\n");
         BE_Rule_SetOwnerId(r.get(), giro);
         const bool ok = ffDialogs().editAccountStatementRule(app, owner, "Edit Account Rule", r.get(), nullptr);
         return orText(ok, BE_Rule_GetExpression(r.get()));
       },
       "purpose\t?contains\tMiete Nov\n"},
      {"editRule", "Miete", " Nov",
       [](FF_App *app, FXWindow *owner) {
         be::RulePtr r(BE_Rule_new());
         BE_Rule_SetExpression(r.get(), "purpose\t?contains\tMiete\n");
         const bool ok = ffDialogs().editRule(app, kFF_StatementRuleFields, owner, "Edit Rule", r.get());
         return orText(ok, BE_Rule_GetExpression(r.get()));
       },
       "purpose\t?contains\tMiete Nov\n"},
      {"pickDate", nullptr, nullptr,
       [](FF_App *, FXWindow *owner) {
         // As in the currency row, the start value is the expected one: Return has to accept the
         // day that is already selected.
         FXDate date(2026, 12, 15);
         const bool ok = ffDialogs().pickDate(owner, "Pick a Date", &date);
         return orText(ok, date == FXDate(2026, 12, 15) ? "2026-12-15" : "other");
       },
       "2026-12-15"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.entry);
    // The variables are new for each case and are filled by reference from the scheduled steps. If
    // no button is found, defaultSends stays empty and the check below fails.
    std::string defaultSends, className;
    std::vector<std::string> loops;
    bool fieldFound = false;
    std::string fieldsShown;  // the texts of the fields when none showed the case's text
    std::vector<std::string> cameBack;
    guitest::later([&] {
      auto *d = guitest::user::waitForModal<FF_Dialog>();
      // Leaves only this action, not the test; the loop and its checks go on.
      ASSERT_NE(nullptr, d);
      className = d->getClassName();
      // Has to be collected while the dialog exists, as the entry may have destroyed it by the
      // time the checks run.
      loops = loopingTargets(d);
      // Looked up before the window is activated and clicked, because in FOX the default state can
      // move to another button along with the focus. If no shown button has it yet, the one marked
      // as initial is taken instead.
      FXButton *button = guitest::findChild<FXButton>(d, [](FXButton *b) { return b->isDefault() && b->shown(); });
      if (!button) button = guitest::findChild<FXButton>(d, [](FXButton *b) { return b->isInitial() && b->shown(); });
      // ID_NEXT is only a number within FF_Wizard, and another dialog class may use the same one
      // for something else, so it counts as "next" only for a wizard.
      const bool wizard = dynamic_cast<FF_Wizard *>(d) != nullptr;
      if (button)
        defaultSends = button->getSelector() == FXDialogBox::ID_ACCEPT         ? "accept"
                       : wizard && button->getSelector() == FF_Wizard::ID_NEXT ? "next"
                                                                               : "other";
      guitest::user::activate(d);
      // Compares addresses, not characters: the row must hold the constant itself, and a literal
      // with the same words would not do.
      const bool typeOver = c.field == kFirstFieldTypedOver;
      FXTextField *field = typingField(d, typeOver ? nullptr : c.field);
      fieldFound = field != nullptr;
      if (!field)
        guitest::findChild<FXTextField>(d, [&fieldsShown](FXTextField *f) {
          // Returning false for each field makes findChild go through them all, so this gathers
          // the texts of all shown fields for the failure message.
          if (f->shown()) fieldsShown += std::string(" \"") + f->getText().text() + "\"";
          return false;
        });
      if (field) {
        // The click gives the field the focus, as a user would; the caret may land anywhere in the
        // text, so a key must still place it.
        guitest::user::click(field, 5, field->getHeight() / 2);
        if (c.typed) {
          // End puts the caret behind the existing text, so that "Banks" becomes "Banks 2"; Ctrl+A
          // selects the text, so that typing replaces it.
          guitest::user::key(typeOver ? KEY_a : KEY_End, typeOver ? CONTROLMASK : 0);
          guitest::user::type(c.typed);
        }
      }
      // A wizard needs one Return per page, so up to eight are sent. The loop stops once the
      // dialog is hidden, so that no further Return reaches a window behind it.
      for (int i = 0; i < 8 && d->shown(); i++) guitest::user::key(KEY_Return);
      // A dialog still open would keep the entry from returning and the test would hang. After the
      // cancel the comparison with the expected text reports the failure.
      if (d->shown()) usersteps::cancel(d);
      // Scheduled only now, so that it cannot cancel the dialog under test, only one that follows
      // it.
      cancelComingBack(&cameBack, 3);
    });
    // Must exist before the entry runs in order to record the boxes shown during it.
    foxtest::MessageBoxes boxes;
    EXPECT_EQ(c.expected, c.run(foxtest::app(), owner()));
    // Looks of cancelComingBack may still be waiting. Left in place, they would cancel the dialog
    // of the next case and write to a vector that is gone.
    guitest::dropPendingActions();
    EXPECT_EQ(std::vector<std::string>{}, cameBack);
    for (const auto &b : boxes.boxes()) ADD_FAILURE() << className << ": " << b.title << ": " << b.text;
    // Rows without a field pass at once. The message is built only on failure, when c.field is not
    // null, so streaming it is fine.
    EXPECT_TRUE(fieldFound || !c.field) << className << " shows no field with \"" << c.field << "\", only" << fieldsShown;
    EXPECT_TRUE(defaultSends == "accept" || defaultSends == "next") << className << ": " << defaultSends;
    EXPECT_EQ(std::vector<std::string>{}, loops) << className;
  }
}

}  // namespace
