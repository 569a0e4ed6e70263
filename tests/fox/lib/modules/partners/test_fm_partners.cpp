// The partners module on a small book: partners added and edited through the view are
// stored with the receivable and payable accounts they need, each customer with its own;
// the filter; reloads on the partner tables only, never under the view's own dialog; a
// failed store is shown; the view's settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <app/ff_dialogentries.h>
#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_address.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_apply.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_group.h>
#include <engine/lib/book/be_partner.h>
#include <modules/ff_modulemanager.h>
#include <strovia/db.h>
#include <velkano/error.h>
#include <modules/partners/fm_partnerpage.h>
#include <modules/partners/fm_partners.h>
#include <views/ff_grouptree.h>
#include <views/ff_objectview.h>
#include <views/ff_partnertree.h>
#include <views/ff_partnerview.h>

#include <fxkeys.h>

#include "module_fixture.h"
#include "user_actions.h"

namespace {

class PartnersModuleTest : public foxtest::ModuleTest<FM_Partners> {
protected:
  PartnersModuleTest() : ModuleTest("partners", 800, 500) {}
  void SetUp() override {
    ModuleTest::SetUp();
    eurId_ = addCurrency("EUR");
    startModule();
    guitest::showWindow(window_);
  }
  FM_PartnerPage *page() const { return module_->getPage(); }
  FF_PartnerView *view() const { return page()->getView(); }

  // Adds a partner through the view, the dialog answered by a stub → the stored partner's id.
  uint32_t addThroughView(const char *lastName, uint32_t flags) {
    ffDialogs().editPartner = [this, lastName, flags](FF_App *, FXWindow *, const FXString &, BE_PARTNER *p) {
      BE_Partner_SetLastName(p, lastName);
      BE_Partner_SetFlags(p, flags);
      BE_Partner_SetCommodityId(p, eurId_);
      return true;
    };
    EXPECT_TRUE(usersteps::press(view(), FF_OBJECTVIEW_ID_ADD_OBJECT));
    return idOf(lastName);
  }
  uint32_t idOf(const char *lastName) {
    be::PartnerListPtr list = partners();
    for (const BE_PARTNER *p = BE_Partner_List_First(list.get()); p; p = BE_Partner_List_Next(p)) {
      if (std::string(BE_Partner_GetLastName(p) ? BE_Partner_GetLastName(p) : "") == lastName)
        return BE_Partner_GetId(p);
    }
    return 0;
  }
  be::PartnerListPtr partners() {
    be::PartnerListPtr list(BE_Partner_List_new());
    EXPECT_EQ(0, BE_Book_ReadPartnerList(book_.get(), BE_BOOK_TABLE_TYPE_PARTNER, list.get()));
    return list;
  }
  be::PartnerPtr storedPartner(uint32_t id) {
    BE_PARTNER *raw = nullptr;
    BE_Book_ReadPartner(book_.get(), BE_BOOK_TABLE_TYPE_PARTNER, id, &raw);
    return be::PartnerPtr(raw);
  }
  be::AccountPtr storedAccount(uint32_t id) {
    BE_ACCOUNT *raw = nullptr;
    BE_Book_ReadAccount(book_.get(), BE_BOOK_TABLE_TYPE_ACCOUNT, id, &raw);
    return be::AccountPtr(raw);
  }
  size_t accountCount() {
    be::AccountListPtr list(BE_Account_List_new());
    EXPECT_EQ(0, BE_Book_ReadAccountList(book_.get(), BE_BOOK_TABLE_TYPE_ACCOUNT, list.get()));
    return BE_Account_List_GetCount(list.get());
  }
  // The texts of the view's rows, top-down.
  std::vector<std::string> rows() const {
    std::vector<std::string> out;
    for (FXFoldingItem *i = view()->getPartnerTree()->getFirstItem(); i; i = FF_GroupTree::nextItem(i))
      out.push_back(i->getText().section('\t', 0).text());
    return out;
  }
  // Clicks the partner's row, which makes it current.
  void makeCurrent(uint32_t id) {
    FF_PartnerTree *tree = view()->getPartnerTree();
    ASSERT_TRUE(usersteps::clickRow(tree, tree->findPartnerItemById((int)id)));
  }
  // Clicks the view's Edit button.
  void clickEdit() { ASSERT_TRUE(usersteps::press(view(), FF_OBJECTVIEW_ID_EDIT_OBJECT)); }

  FF_DialogEntriesScope scope_;
  uint32_t eurId_ = 0;
};

// Each new customer and vendor gets accounts carrying its own id; a second customer never
// shares the first one's account; each partner is stored once.
TEST_F(PartnersModuleTest, NewPartnersGetTheirOwnAccounts) {
  const struct {
    const char *name;
    uint32_t flags;
    bool receivable, payable;
  } cases[] = {
      {"Miller", BE_PARTNER_FLAGS_CUSTOMER | BE_PARTNER_FLAGS_VENDOR, true, true},
      {"Smith", BE_PARTNER_FLAGS_CUSTOMER, true, false},
      {"Jones", BE_PARTNER_FLAGS_VENDOR, false, true},
      {"Brown", 0, false, false},
  };
  std::vector<uint32_t> accountsSeen;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const uint32_t id = addThroughView(c.name, c.flags);
    ASSERT_NE(0u, id);
    be::PartnerPtr p = storedPartner(id);
    ASSERT_TRUE(p);
    const uint32_t accounts[] = {BE_Partner_GetReceivableAccountId(p.get()), BE_Partner_GetPayableAccountId(p.get())};
    const bool wanted[] = {c.receivable, c.payable};
    for (int i = 0; i < 2; i++) {
      EXPECT_EQ(wanted[i], accounts[i] != 0) << i;
      if (accounts[i] == 0) continue;
      be::AccountPtr a = storedAccount(accounts[i]);
      ASSERT_TRUE(a);
      EXPECT_EQ(id, BE_Account_GetPartnerId(a.get()));
      EXPECT_EQ(accountsSeen.end(), std::find(accountsSeen.begin(), accountsSeen.end(), accounts[i]));
      accountsSeen.push_back(accounts[i]);
    }
  }
  EXPECT_EQ(4u, BE_Partner_List_GetCount(partners().get()));
  EXPECT_EQ((std::vector<std::string>{"Brown", "Jones", "Miller", "Smith"}), [this] {
    std::vector<std::string> r = rows();
    std::sort(r.begin(), r.end());
    return r;
  }());
}

// Editing a partner that has its accounts makes none; one that became a vendor gets its
// payable account; the stored partner takes the edit.
TEST_F(PartnersModuleTest, EditingMakesOnlyTheAccountsAPartnerLacks) {
  const uint32_t miller = addThroughView("Miller", BE_PARTNER_FLAGS_CUSTOMER | BE_PARTNER_FLAGS_VENDOR);
  const uint32_t smith = addThroughView("Smith", BE_PARTNER_FLAGS_CUSTOMER);
  const struct {
    uint32_t id;
    uint32_t addFlags;
    size_t newAccounts;
  } cases[] = {{miller, 0, 0}, {smith, BE_PARTNER_FLAGS_VENDOR, 1}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.id);
    int opened = 0;
    ffDialogs().editPartner = [&](FF_App *, FXWindow *, const FXString &title, BE_PARTNER *p) {
      opened++;
      EXPECT_EQ("Edit Partner", std::string(title.text()));
      BE_Partner_AddFlags(p, c.addFlags);
      BE_Partner_SetFirstName(p, "Ann");
      return true;
    };
    const size_t before = accountCount();
    makeCurrent(c.id);
    clickEdit();
    EXPECT_EQ(1, opened);
    EXPECT_EQ(before + c.newAccounts, accountCount());
    be::PartnerPtr p = storedPartner(c.id);
    EXPECT_STREQ("Ann", BE_Partner_GetFirstName(p.get()));
    EXPECT_NE(0u, BE_Partner_GetPayableAccountId(p.get()));
  }
}

// A change of the partner table while the view's dialog is open leaves the view as it is;
// the view's own broadcast afterwards reloads it.
TEST_F(PartnersModuleTest, APartnerTableChangeDuringTheViewsDialogDoesNotRebuildTheView) {
  addThroughView("Miller", 0);
  FXFoldingItem *firstBefore = nullptr;
  FXFoldingItem *firstDuring = nullptr;
  ffDialogs().editPartner = [&](FF_App *app, FXWindow *, const FXString &, BE_PARTNER *p) {
    firstBefore = view()->getPartnerTree()->getFirstItem();
    app->signalTableChanged(BE_BOOK_TABLE_TYPE_PARTNER);
    firstDuring = view()->getPartnerTree()->getFirstItem();
    BE_Partner_SetFirstName(p, "Ann");
    return true;
  };
  makeCurrent(idOf("Miller"));
  clickEdit();
  ASSERT_NE(nullptr, firstBefore);
  EXPECT_EQ(firstBefore, firstDuring);
}

TEST_F(PartnersModuleTest, ReloadsOnPartnerTablesOnly) {
  addThroughView("Miller", 0);
  be::PartnerPtr extra(BE_Partner_new());
  BE_Partner_SetLastName(extra.get(), "Quiet");
  ASSERT_EQ(0, BE_Book_ApplyPartner(book_.get(), extra.get(), nullptr, 1));
  const struct {
    int tableType;
    bool reloads;
  } cases[] = {{BE_BOOK_TABLE_TYPE_ACCOUNT, false},
               {BE_BOOK_TABLE_TYPE_TRANSACTION, false},
               {BE_BOOK_TABLE_TYPE_PARTNERGROUP, true}};
  for (const auto &c : cases) {
    foxtest::app()->signalTableChanged(c.tableType);
    const std::vector<std::string> shown = rows();
    EXPECT_EQ(c.reloads, std::find(shown.begin(), shown.end(), "Quiet") != shown.end()) << c.tableType;
  }
}

// Edit and Delete act on the row the user chose: with no row selected they are disabled,
// never enabled and silent; a click on a partner enables them, a Ctrl+click that deselects it
// disables them again.
TEST_F(PartnersModuleTest, EditAndDeleteWaitForAChosenPartner) {
  be::PartnerPtr partner(BE_Partner_new());
  BE_Partner_SetLastName(partner.get(), "Hannover-Ludwigsburg");
  ASSERT_EQ(0, BE_Book_ApplyPartner(book_.get(), partner.get(), nullptr, 1));
  foxtest::app()->signalTableChanged(BE_BOOK_TABLE_TYPE_PARTNER);
  auto enabled = [this] {
    return std::vector<bool>{view()->getButton(FF_OBJECTVIEW_ID_EDIT_OBJECT)->isEnabled() != 0,
                             view()->getButton(FF_OBJECTVIEW_ID_DELETE_OBJECT)->isEnabled() != 0};
  };
  ASSERT_EQ(nullptr, view()->getPartnerTree()->getFirstSelectedPartner());
  EXPECT_EQ((std::vector<bool>{false, false}), enabled());
  makeCurrent(BE_Partner_GetId(partner.get()));
  EXPECT_EQ((std::vector<bool>{true, true}), enabled());
  FF_PartnerTree *tree = view()->getPartnerTree();
  ASSERT_TRUE(
      usersteps::clickRow(tree, tree->findPartnerItemById((int)BE_Partner_GetId(partner.get())), 1, CONTROLMASK));
  EXPECT_EQ(nullptr, tree->getFirstSelectedPartner());
  EXPECT_EQ((std::vector<bool>{false, false}), enabled());
}

// The filter keeps the matching partners; with no match only the groups stay.
TEST_F(PartnersModuleTest, FilterKeepsMatchingPartnersAndTheGroups) {
  be::GroupPtr group(BE_Group_new());
  BE_Group_SetName(group.get(), "Clients");
  ASSERT_EQ(0, BE_Book_AddGroup(book_.get(), BE_BOOK_TABLE_TYPE_PARTNERGROUP, group.get(), 1));
  addThroughView("Miller", 0);
  addThroughView("Smith", 0);
  const struct {
    const char *text;
    std::vector<std::string> rows;
  } cases[] = {{"mill", {"Clients", "Miller"}}, {"nobody", {"Clients"}}, {"", {"Clients", "Miller", "Smith"}}};
  for (const auto &c : cases) {
    usersteps::retype(page()->getFilterField(), c.text);
    std::vector<std::string> shown = rows();
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(c.rows, shown) << c.text;
  }
}

// A partner another process deleted meanwhile: the edit is refused with a box that says so,
// the dialog comes back with the input, and nothing is written.
TEST_F(PartnersModuleTest, AFailedStoreIsShownAndWritesNothing) {
  const uint32_t miller = addThroughView("Miller", 0);
  makeCurrent(miller);
  be::PartnerPtr stored = storedPartner(miller);
  ASSERT_EQ(0, BE_Book_DeletePartner(book_.get(), BE_BOOK_TABLE_TYPE_PARTNER, stored.get(), 1));
  int opened = 0;
  ffDialogs().editPartner = [&opened](FF_App *, FXWindow *, const FXString &, BE_PARTNER *p) {
    if (++opened == 2) return false;
    BE_Partner_SetFlags(p, BE_PARTNER_FLAGS_CUSTOMER);
    return true;
  };
  const size_t accounts = accountCount();
  foxtest::MessageBoxes boxes;
  clickEdit();
  EXPECT_TRUE(boxes.any("Changed in Another Program"));
  EXPECT_EQ(2, opened);
  EXPECT_FALSE(storedPartner(miller));
  EXPECT_EQ(accounts, accountCount());
}

// Two programs: while A's dialog is open, B adds an address to the partner; A changes only the
// first name and stores: B's address stays.
TEST_F(PartnersModuleTest, AnAddressAnotherProgramAddedWhileTheDialogWasOpenStays) {
  const uint32_t miller = addThroughView("Miller", 0);
  brindortest::Book other = openSecondHandle();
  ASSERT_TRUE(other);
  ffDialogs().editPartner = [&](FF_App *, FXWindow *, const FXString &, BE_PARTNER *p) {
    be::PartnerPtr seenByB = brindortest::readPartnerWithSubObjects(other.get(), miller);
    be::PartnerPtr editedByB(BE_Partner_dup(seenByB.get()));
    BE_ADDRESS *added = BE_Address_new();
    BE_Address_SetName(added, "added by B");
    BE_Partner_SetAddressList(editedByB.get(), BE_Address_List_new());
    BE_Address_List_Add(added, BE_Partner_GetAddressList(editedByB.get()));
    EXPECT_EQ(0, BE_Book_ApplyPartner(other.get(), editedByB.get(), seenByB.get(), 1));
    BE_Partner_SetFirstName(p, "Ann");
    return true;
  };
  makeCurrent(miller);
  foxtest::MessageBoxes boxes;
  clickEdit();
  EXPECT_TRUE(boxes.boxes().empty());
  be::PartnerPtr stored = brindortest::readPartnerWithSubObjects(book_.get(), miller);
  EXPECT_STREQ("Ann", BE_Partner_GetFirstName(stored.get()));
  const BE_ADDRESS_LIST *addresses = BE_Partner_GetAddressList(stored.get());
  ASSERT_NE(nullptr, addresses);
  ASSERT_NE(nullptr, BE_Address_List_First(addresses));
  EXPECT_STREQ("added by B", BE_Address_GetName(BE_Address_List_First(addresses)));
  BE_Book_Close(other.get(), 0);
}

// Two programs change one partner: A's store is refused with a box that says so; "No" brings
// the dialog back with A's input, "Yes" reloads; B's change is never overwritten.
TEST_F(PartnersModuleTest, AStoreOverAnotherProgramsChangeIsRefusedAndOffersToReload) {
  const uint32_t miller = addThroughView("Miller", 0);
  brindortest::Book other = openSecondHandle();
  ASSERT_TRUE(other);
  foxtest::MessageBoxes boxes;
  std::vector<std::string> firstNamesShown;
  ffDialogs().editPartner = [&](FF_App *, FXWindow *, const FXString &, BE_PARTNER *p) {
    firstNamesShown.push_back(BE_Partner_GetFirstName(p) ? BE_Partner_GetFirstName(p) : "");
    if (firstNamesShown.size() == 1) {
      be::PartnerPtr seenByB = brindortest::readPartnerWithSubObjects(other.get(), miller);
      be::PartnerPtr editedByB(BE_Partner_dup(seenByB.get()));
      BE_Partner_SetLastName(editedByB.get(), "Mueller");
      EXPECT_EQ(0, BE_Book_ApplyPartner(other.get(), editedByB.get(), seenByB.get(), 1));
      boxes.answer("Changed in Another Program", FXMessageBox::ID_CLICKED_NO);
    } else {
      boxes.answer("Changed in Another Program", FXMessageBox::ID_CLICKED_YES);
    }
    BE_Partner_SetFirstName(p, "Ann");
    return true;
  };
  makeCurrent(miller);
  clickEdit();
  EXPECT_EQ((std::vector<std::string>{"", "Ann"}), firstNamesShown);
  ASSERT_EQ(2u, boxes.boxes().size());
  EXPECT_NE(std::string::npos, boxes.boxes()[0].text.find("another program")) << boxes.boxes()[0].text;
  EXPECT_NE(std::string::npos, boxes.boxes()[0].text.find("-70")) << boxes.boxes()[0].text;
  be::PartnerPtr stored = storedPartner(miller);
  EXPECT_STREQ("Mueller", BE_Partner_GetLastName(stored.get()));
  EXPECT_EQ(nullptr, BE_Partner_GetFirstName(stored.get()));
  EXPECT_EQ((std::vector<std::string>{"Mueller"}), rows());
  BE_Book_Close(other.get(), 0);
}

// A store while another program holds the write lock: the box says in words that the book is
// busy, with the code after it, and the dialog comes back with the input; once the other
// program is done the same input is stored.
TEST_F(PartnersModuleTest, AStoreWhileTheBookIsBusyKeepsTheInputAndSaysWhy) {
  const uint32_t miller = addThroughView("Miller", 0);
  brindortest::Book other = openSecondHandle();
  ASSERT_TRUE(other);
  ASSERT_EQ(0, STV_DB_SetBusyTimeout(BE_Book_GetDataBase(book_.get()), 50));
  ASSERT_EQ(0, BE_Book_BeginEdit(other.get(), 0));
  std::vector<std::string> firstNamesShown;
  ffDialogs().editPartner = [&](FF_App *, FXWindow *, const FXString &, BE_PARTNER *p) {
    firstNamesShown.push_back(BE_Partner_GetFirstName(p) ? BE_Partner_GetFirstName(p) : "");
    if (firstNamesShown.size() == 2) EXPECT_EQ(0, BE_Book_EndEdit(other.get(), 0));
    BE_Partner_SetFirstName(p, "Ann");
    return true;
  };
  makeCurrent(miller);
  foxtest::MessageBoxes boxes;
  clickEdit();
  EXPECT_EQ((std::vector<std::string>{"", "Ann"}), firstNamesShown);
  ASSERT_EQ(1u, boxes.boxes().size());
  const std::string text = boxes.boxes()[0].text;
  EXPECT_NE(std::string::npos, text.find("busy in another program")) << text;
  EXPECT_LT(text.find("busy"), text.find("-67")) << text;
  EXPECT_STREQ("Ann", BE_Partner_GetFirstName(storedPartner(miller).get()));
  BE_Book_Close(other.get(), 0);
}

TEST_F(PartnersModuleTest, ViewSettingsAreKeptForTheNextStart) {
  view()->getPartnerTree()->setHeaderSize(0, 321);
  manager_->writeConfig();
  velk::DbNodePtr stored(foxtest::app()->getConfigGroup("modules", "partners", false, false));
  ASSERT_TRUE(stored);
  EXPECT_EQ(321, VELK_DB_GetIntValue(stored.get(), "columns", 0, 0));
  delete manager_;
  startModule();
  EXPECT_EQ(321, view()->getPartnerTree()->getHeaderSize(0));
}

}  // namespace
