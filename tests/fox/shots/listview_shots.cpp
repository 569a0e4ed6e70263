// Pictures of the object list views for brindor-shots.
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <tuple>
#include <utility>

#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_book_tabletypes.h>
#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_group.h>
#include <engine/lib/book/be_rule.h>
#include <engine/lib/book/be_statement.h>
#include <print/br_print.h>
#include <strovia/holders.h>
#include <strovia/value.h>
#include <velkano/date.h>
#include <velkano/dbnode.h>
#include <velkano/holders.h>

#include <app/ff_app.h>
#include <app/ff_dialog.h>
#include <dialogs/rules/ff_editaccountstatementrule.h>
#include <views/ff_addressview.h>
#include <views/ff_bankaccountview.h>
#include <views/ff_currencyview.h>
#include <views/ff_groupview.h>
#include <views/ff_itemview.h>
#include <views/ff_partnerview.h>
#include <views/ff_printdocview.h>
#include <views/ff_ruleview.h>
#include <views/ff_taxview.h>
#include <views/ff_transferview.h>

#include "guitest.h"
#include "listview_shots.h"
#include "picture_file.h"

namespace {

// Adds a new record a row to the list, each value of the row given to its setter in order.
template <auto New, auto Add, auto... Setters, class List, class... Values>
void addRecords(List *list, std::initializer_list<std::tuple<Values...>> rows) {
  // Values is deduced from the first row, so callers write that one as std::tuple{...}; the later
  // rows can be plain braces, which convert to the same tuple type.
  for (const std::tuple<Values...> &row : rows) {
    auto *record = New();
    // The comma fold pairs setters and values by position, from left to right: the row {"V19",
    // "VAT 19 %", vat} calls BE_Tax_SetCode, BE_Tax_SetName and BE_Tax_SetGroupId in turn. A row
    // with too few or too many values does not compile.
    std::apply([&](const Values &...value) { (Setters(record, value), ...); }, row);
    Add(record, list);
  }
}

}  // namespace

// The object list views, each in a small window with records of the fixture book or made
// here: partners, taxes, items, planned transfers (coloured by their due dates), currencies,
// print templates, a partner's bank accounts, addresses and rules, and the partner groups;
// and the rule dialog that names the destination account, with an example statement.
void shootListViews(const std::string &dir, FF_App *app, FXWindow *win, BE_BOOK *book, int &failures) {
  const auto save = [&](FXWindow *w, const std::string &name) {
    foxtest::savePictureFile(w, dir + "/brindor-" + name + ".png", failures);
  };
  // The group of the table with the name under parent; made when the book has none yet.
  const auto storeGroup = [&](int table, const char *name, uint32_t parent = 0) {
    // The groups are read again on each call, so a group stored by an earlier call is found and
    // not stored twice. Name and parent must both match: an "Abroad" at the top level would not
    // pass for the one under "Customers".
    be::GroupListPtr groups(BE_Group_List_new());
    BE_Book_ReadGroupList(book, table, groups.get());
    for (BE_GROUP *g = BE_Group_List_First(groups.get()); g; g = BE_Group_List_Next(g))
      if (strcmp(BE_Group_GetName(g), name) == 0 && BE_Group_GetParentId(g) == parent) return BE_Group_GetId(g);
    be::GroupPtr g(BE_Group_new());
    BE_Group_SetName(g.get(), name);
    BE_Group_SetParentId(g.get(), parent);
    // A refused store is counted, but the run goes on with whatever id the group holds. The id is
    // read after the store, not before it.
    if (BE_Book_AddGroup(book, table, g.get(), 1) != 0) failures++;
    return BE_Group_GetId(g.get());
  };
  // Takes over the window and deletes it together with the views inside, so the caller's pointers
  // to both are dead afterwards. Callers that go on assign a new window to the same variable.
  const auto shootView = [&](FXMainWindow *view, const char *name) {
    guitest::showWindow(view);
    guitest::flush();
    save(view, name);
    delete view;
  };
  {
    // "Customers" comes first because its id is the parent of "Abroad".
    const uint32_t customers = storeGroup(BE_BOOK_TABLE_TYPE_PARTNERGROUP, "Customers");
    const uint32_t abroad = storeGroup(BE_BOOK_TABLE_TYPE_PARTNERGROUP, "Abroad", customers);
    const uint32_t suppliers = storeGroup(BE_BOOK_TABLE_TYPE_PARTNERGROUP, "Suppliers");
    be::PartnerListPtr partners(BE_Partner_List_new());
    // A null first name stands for a company, and group 0 for a partner outside the groups, as
    // with Walker.
    const struct {
      const char *last, *first;
      uint32_t group;
    } rows[] = {{"Miller", "Anna", customers},
                {"Dubois", "Jean", abroad},
                {"Home Rentals", nullptr, suppliers},
                {"Office Supply Co.", nullptr, suppliers},
                {"Walker", "Tom", 0}};
    for (const auto &r : rows) {
      BE_PARTNER *p = BE_Partner_new();
      BE_Partner_SetLastName(p, r.last);
      BE_Partner_SetFirstName(p, r.first);
      BE_Partner_SetGroupId(p, r.group);
      BE_Partner_List_Add(p, partners.get());
    }
    auto *view = guitest::newWindow("Partners", 620, 300);
    auto *partnerView = new FF_PartnerView(view, LAYOUT_FILL_X | LAYOUT_FILL_Y);
    partnerView->setPartners(partners.get());
    // The sort arrow is set before sort() is called, so that the header and the order of the rows
    // are both settled when the picture is taken.
    partnerView->getPartnerTree()->getHeader()->setArrowDir(0, TRUE);
    partnerView->sort();
    shootView(view, "view-partners");

    view = guitest::newWindow("Partner Groups", 420, 300);
    auto *groupView = new FF_GroupView(BE_BOOK_TABLE_TYPE_PARTNERGROUP, view, LAYOUT_FILL_X | LAYOUT_FILL_Y);
    groupView->getGroupTree()->getHeader()->setArrowDir(0, TRUE);
    // This view gets a table type and no list, so it shows what storeGroup has put into the book.
    // The selection has to follow the reload, because the entry for "Abroad" must exist first.
    groupView->reloadGroups();
    groupView->selectGroup(static_cast<int>(abroad), TRUE);
    shootView(view, "view-groups");
  }
  {
    const uint32_t vat = storeGroup(BE_BOOK_TABLE_TYPE_TAXGROUP, "VAT");
    be::TaxListPtr taxes(BE_Tax_List_new());
    // The order of the setters fixes the order of the values in the rows. The taxes go to the view
    // and are not stored; just their group is in the book.
    addRecords<BE_Tax_new, BE_Tax_List_Add, BE_Tax_SetCode, BE_Tax_SetName, BE_Tax_SetGroupId>(
        taxes.get(), {std::tuple{"V19", "VAT 19 %", vat}, {"V7", "VAT 7 %", vat}, {"EX", "Tax exempt", 0u}});
    auto *view = guitest::newWindow("Taxes", 560, 260);
    auto *taxView = new FF_TaxView(view, LAYOUT_FILL_X | LAYOUT_FILL_Y);
    taxView->setTaxes(taxes.get());
    shootView(view, "view-taxes");
  }
  {
    const uint32_t hardware = storeGroup(BE_BOOK_TABLE_TYPE_ITEMTEMPLATEGROUP, "Hardware");
    const uint32_t services = storeGroup(BE_BOOK_TABLE_TYPE_ITEMTEMPLATEGROUP, "Services");
    be::ItemListPtr items(BE_Item_List_new());
    addRecords<BE_Item_new, BE_Item_List_Add, BE_Item_SetCode, BE_Item_SetName, BE_Item_SetMemo, BE_Item_SetGroupId>(
        items.get(), {std::tuple{"HW-01", "Desk lamp", "LED, black", hardware},
                      {"HW-02", "Office chair", "", hardware},
                      {"SV-10", "Installation", "per hour", services}});
    auto *view = guitest::newWindow("Item Templates", 620, 260);
    auto *itemView = new FF_ItemView(BE_BOOK_TABLE_TYPE_ITEMTEMPLATES, view, LAYOUT_FILL_X | LAYOUT_FILL_Y);
    itemView->setEngineItems(items.get());
    shootView(view, "view-items");
  }
  {
    const uint32_t home = storeGroup(BE_BOOK_TABLE_TYPE_BANKTRANSFERGROUP, "Home");
    be::StatementListPtr transfers(BE_Statement_List_new());
    // Due dates count from today, so the colours that depend on them stay the same whenever the
    // program runs. The printed dates do change: 4 days from 30 December is 3 January.
    velk::DatePtr today(VELK_Date_CurrentDate());
    for (const auto &[days, name, purpose, value, group] : {std::tuple{1, "Home Rentals", "Rent", "-750", home},
                                                            {4, "City Power", "Electricity", "-62.40", home},
                                                            {12, "Sports Club", "Membership", "-25", 0u}}) {
      // The statement has no holder of its own, because the list it joins at the end of the loop
      // keeps it. The date and the value are held here and released after each round.
      BE_STATEMENT *st = BE_Statement_new();
      velk::DatePtr due(VELK_Date_AddDays(today.get(), days));
      BE_Statement_SetDate(st, due.get());
      BE_Statement_SetRemoteName(st, name);
      BE_Statement_SetPurpose(st, purpose);
      stv::ValuePtr v(STV_Value_fromString(value));
      BE_Statement_SetValue(st, v.get());
      BE_Statement_SetGroupId(st, group);
      BE_Statement_List_Add(st, transfers.get());
    }
    auto *view = guitest::newWindow("Planned Transfers", 720, 260);
    auto *transferView =
        new FF_TransferView(view, BE_BOOK_TABLE_TYPE_BANKTRANSFERPLANNED, LAYOUT_FILL_X | LAYOUT_FILL_Y);
    FF_TransferTree *tree = transferView->getTransferTree();
    // The columns are set up before the transfers arrive. Their widths add up to 120 + 130 + 90 +
    // 120 = 460 pixels, which fits the window of 720.
    for (const auto &[type, width] : {std::pair{FF_TransferTree::COLUMN_DATE, 120},
                                      {FF_TransferTree::COLUMN_NAME, 130},
                                      {FF_TransferTree::COLUMN_AMOUNT, 90},
                                      {FF_TransferTree::COLUMN_PURPOSE, 120}})
      tree->addColumn(type, width);
    transferView->setTransfers(transfers.get());
    shootView(view, "view-transfers");
  }
  {
    // These two are stored in the book, since the currency view below is handed no list. They join
    // the euro from the fixture plan and have smallest units other than 0.01.
    for (const auto &[code, name, unit] :
         {std::tuple{"CHF", "Swiss Franc", "0.05"}, {"BHD", "Bahraini Dinar", "0.001"}}) {
      be::CommodityPtr c(BE_Commodity_new());
      BE_Commodity_SetCode(c.get(), code);
      BE_Commodity_SetName(c.get(), name);
      stv::ValuePtr v(STV_Value_fromString(unit));
      BE_Commodity_SetSmallestUnit(c.get(), v.get());
      if (BE_Book_AddCommodity(book, BE_BOOK_TABLE_TYPE_COMMODITY, c.get(), 1) != 0) failures++;
    }
    auto *view = guitest::newWindow("Currencies", 620, 240);
    auto *currencyView = new FF_CurrencyView(view, LAYOUT_FILL_X | LAYOUT_FILL_Y);
    // The sort order is given through a configuration node, the way saved settings would arrive,
    // so the key names must match those readConfig looks up. Sorting upwards by code puts BHD
    // before CHF, and CHF before EUR.
    velk::DbNodePtr config(VELK_DB_Group_new("config"));
    VELK_DB_SetIntValue(config.get(), 0, "sortByColumn", FF_CurrencyTree::COLUMN_CODE);
    VELK_DB_SetIntValue(config.get(), 0, "sortUp", 1);
    currencyView->readConfig(config.get());
    shootView(view, "view-currencies");
  }
  {
    br::PrintDocListPtr docs(BR_PrintDoc_List_new());
    for (const auto &[name, category] :
         {std::pair{"Invoice", "Invoices"}, {"Invoice (letterhead)", "Invoices"}, {"Reminder", "Letters"}}) {
      // The three templates are generated alike and differ just in name and category, which is
      // what the tree shows: two under "Invoices" and one under "Letters".
      BR_PRINT_DOC *d = BR_Print_GenerateTemplate_A4(300);
      BR_PrintDoc_SetName(d, name);
      BR_PrintDoc_SetCategory(d, category);
      BR_PrintDoc_List_Add(d, docs.get());
    }
    auto *view = guitest::newWindow("Document Templates", 460, 260);
    auto *docView = new FF_PrintDocView(view, LAYOUT_FILL_X | LAYOUT_FILL_Y);
    docView->addPrintDocs(docs.get());
    // Expanding comes after the documents are added, since the category entries have to exist
    // first; templates below a closed category would be missing from the picture.
    docView->getPrintDocTree()->expandAll();
    shootView(view, "view-printdocs");
  }
  {
    be::BankAccountListPtr accounts(BE_BankAccount_List_new());
    addRecords<BE_BankAccount_new, BE_BankAccount_List_Add, BE_BankAccount_SetBankName, BE_BankAccount_SetAccountName,
               BE_BankAccount_SetIban, BE_BankAccount_SetBic>(
        accounts.get(), {std::tuple{"Example Bank", "Business", "DE02120300000000202051", "BYLADEM1001"},
                         {"Savings Bank", "Reserve", "DE88100900001234567892", "BEVODEBBXXX"}});
    // Four text columns with full IBANs need more room than the other lists, hence the width of
    // 1000.
    auto *view = guitest::newWindow("Bank Accounts", 1000, 220);
    auto *accountView = new FF_BankAccountView(view, LAYOUT_FILL_X | LAYOUT_FILL_Y);
    accountView->addBankAccounts(accounts.get());
    shootView(view, "view-bankaccounts");

    be::AddressListPtr addresses(BE_Address_List_new());
    addRecords<BE_Address_new, BE_Address_List_Add, BE_Address_SetName, BE_Address_SetStreetNum, BE_Address_SetCity,
               BE_Address_SetCountry>(addresses.get(), {std::tuple{"Head office", "Main Street 1", "Springfield", "US"},
                                                        {"Warehouse", "Dock Road 7", "Hamburg", "DE"}});
    view = guitest::newWindow("Addresses", 640, 220);
    auto *addressView = new FF_AddressView(view, LAYOUT_FILL_X | LAYOUT_FILL_Y);
    addressView->addAddresses(addresses.get());
    shootView(view, "view-addresses");

    be::RuleListPtr rules(BE_Rule_List_new());
    // An expression holds one condition per line, with field, operator and value separated by
    // tabs. The first rule has a single condition; the second has two, on the purpose and on the
    // amount.
    for (const char *e : {"remotename\t?contains\tHome Rentals\n", "purpose\t?contains\tinvoice\namount\t>\t0\n"}) {
      BE_RULE *r = BE_Rule_new();
      BE_Rule_SetExpression(r, e);
      BE_Rule_List_Add(r, rules.get());
    }
    view = guitest::newWindow("Matching Rules", 620, 220);
    auto *ruleView = new FF_RuleView(view, nullptr, 0, LAYOUT_FILL_X | LAYOUT_FILL_Y);
    ruleView->setRules(rules.get());
    shootView(view, "view-rules");
  }
  {
    // The statement, its node, the rule and the accounts are declared before the dialog, so they
    // are destroyed after it and the pointers passed to setup stay valid while it is shown.
    be::StatementPtr st(BE_Statement_new());
    BE_Statement_SetRemoteName(st.get(), "Home Rentals");
    BE_Statement_SetPurpose(st.get(), "Rent December");
    velk::DbNodePtr example(VELK_DB_Group_new("example"));
    // The dialog takes its example as a database node, so the statement is converted first; a
    // failed conversion is counted and the dialog is still shown.
    if (BE_Statement_toDb(st.get(), example.get()) != 0) failures++;
    be::RulePtr filter(BE_Rule_new());
    // Both conditions fit the example statement above: its purpose contains "Rent December" and
    // its remote name equals "Home Rentals". Changing one text without the other would show a rule
    // that misses its own example.
    BE_Rule_SetExpression(filter.get(), "purpose\t?contains\tRent December\nremotename\t==\tHome Rentals\n");
    be::AccountTreePtr accounts(BE_Account_Tree_new());
    BE_Book_ReadAccountTree(book, BE_BOOK_TABLE_TYPE_ACCOUNT, accounts.get());
    // The owner of the rule is the destination account that the dialog names. With an empty chart
    // the rule stays without one, and no failure is counted.
    if (const BE_ACCOUNT *a = BE_Account_Tree_GetFirst(accounts.get()))
      BE_Rule_SetOwnerId(filter.get(), BE_Account_GetId(a));
    FF_EditAccountStatementRule dialog(app, win, "Create a Filter Rule");
    dialog.prepareEntry();
    // The filling step is passed as a function, so that ffPrepareDialog decides when it runs;
    // prepareEntry has to come before it.
    ffPrepareDialog(dialog, [&] { return dialog.setup(filter.get(), example.get()); });
    guitest::showWindow(&dialog);
    save(&dialog, "editaccountstatementrule-example");
  }
}
