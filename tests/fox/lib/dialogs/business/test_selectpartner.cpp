// The partner picker on a book: the filter over names and notes, new customers and vendors
// stored first and then given accounts made for their own ids, an address removed in the
// editor deleted from the book, and what was stored staying after Cancel.
#include <dialogs/business/ff_selectpartner.h>

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <fxkeys.h>

#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_address.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_apply.h>
#include <engine/lib/book/be_partner.h>

#include <views/ff_objectview.h>
#include <views/ff_partnertree.h>
#include <views/ff_partnerview.h>

#include "first_announcement.h"
#include "picker_fixture.h"
#include "testsupport.h"
#include "../user_steps.h"

namespace {

// Runs the modal partner picker on a book and checks both what it returns and what the book holds
// afterwards. select() blocks until the dialog closes, so each test first queues a step with
// guitest::later; that step finds the open picker, acts as the user would and ends it with Ok,
// Return or Cancel. Where a partner is added or edited, the editor dialog is replaced by a
// function set in ffDialogs().editPartner, which changes the record and reports acceptance. The
// checks then read the book again instead of relying on the picker's own records.
std::string textOrEmpty(const char *s) { return s ? s : ""; }

class SelectPartnerTest : public pickertest::PickerBookTest {
protected:
  void SetUp() override {
    PickerBookTest::SetUp();
    eur_ = addCurrency("EUR", "€");
  }
  // Stores a partner and returns the id it has after BE_Book_ApplyPartner. With addresses = 2 the
  // cities are Bremen, then Hamburg; every address after the first is Hamburg. EXPECT is used
  // because gtest's ASSERT macros need a function returning void.
  uint32_t storePartner(const char *first, const char *last, const char *note, int addresses = 0) {
    be::PartnerPtr p(BE_Partner_new());
    BE_Partner_SetFirstName(p.get(), first);
    BE_Partner_SetLastName(p.get(), last);
    BE_Partner_SetNote(p.get(), note);
    for (int i = 0; i < addresses; i++) {
      BE_ADDRESS *a = BE_Address_new();
      BE_Address_SetCity(a, i == 0 ? "Bremen" : "Hamburg");
      // The partner's list takes the address over, so it is not freed here.
      BE_Address_List_Add(a, BE_Partner_GetAddressList(p.get()));
    }
    EXPECT_EQ(0, BE_Book_ApplyPartner(book_.get(), p.get(), nullptr, 1));
    return BE_Partner_GetId(p.get());
  }
  // Reads a fresh copy from the book. raw starts as null, so a read that sets nothing gives an
  // empty holder, with the failure already recorded.
  be::PartnerPtr readPartner(uint32_t id) {
    BE_PARTNER *raw = nullptr;
    EXPECT_EQ(0, BE_Book_ReadPartner(book_.get(), BE_BOOK_TABLE_TYPE_PARTNER, id, &raw));
    return be::PartnerPtr(raw);
  }
  be::AccountPtr readAccount(uint32_t id) {
    BE_ACCOUNT *raw = nullptr;
    EXPECT_EQ(0, BE_Book_ReadAccount(book_.get(), BE_BOOK_TABLE_TYPE_ACCOUNT, id, &raw));
    return be::AccountPtr(raw);
  }
  // Reads the address table of the whole book, not the list of one partner, so an address left
  // behind without its partner's list would still show up.
  std::vector<std::string> storedCities() {
    be::AddressListPtr list(BE_Address_List_new());
    BE_Book_ReadAddressList(book_.get(), BE_BOOK_TABLE_TYPE_ADDRESS, list.get());
    std::vector<std::string> cities;
    for (BE_ADDRESS *a = BE_Address_List_First(list.get()); a; a = BE_Address_List_Next(a))
      cities.push_back(textOrEmpty(BE_Address_GetCity(a)));
    return cities;
  }
  // The cast gives null when no modal window is open or it is of another class; the steps assert
  // on that before they touch the picker.
  static FF_SelectPartner *modal() { return dynamic_cast<FF_SelectPartner *>(guitest::findModal()); }
  // The last names the picker lists.
  static std::set<std::string> listed(FF_SelectPartner *p) {
    be::PartnerListPtr list(BE_Partner_List_new());
    p->getPartnerView()->getPartners(list.get());
    // A set, so the order of the rows in the tree plays no part in the comparison.
    std::set<std::string> names;
    for (BE_PARTNER *x = BE_Partner_List_First(list.get()); x; x = BE_Partner_List_Next(x))
      names.insert(textOrEmpty(BE_Partner_GetLastName(x)));
    return names;
  }
  // The caller owns the returned partner and puts it in a holder; null means that nothing was
  // chosen.
  static BE_PARTNER *select() {
    return ffDialogs().selectPartner(foxtest::app(), nullptr, "Select a Partner",
                                     DECOR_TITLE | DECOR_BORDER | DECOR_RESIZE);
  }
  uint32_t eur_ = 0;
};

TEST_F(SelectPartnerTest, TheFilterFindsNamesAndNotes) {
  storePartner("Jens", "Hannover", nullptr);
  storePartner("Paul", "Zeppelin", "Sister of Anna");
  storePartner("Karl", "Meier", "Pays late");
  // Case and outer blanks do not count: " ANN " finds Hannover by its last name and Zeppelin by
  // the note "Sister of Anna". A run of blanks counts as one, so "pays  late" finds "Pays late".
  // "karl" matches a first name, though the last name is what is compared.
  const struct Case {
    const char *filter;
    std::set<std::string> shown;
  } cases[] = {
      {"", {"Hannover", "Zeppelin", "Meier"}},
      {"   ", {"Hannover", "Zeppelin", "Meier"}},
      {"ann", {"Hannover", "Zeppelin"}},
      {" ANN ", {"Hannover", "Zeppelin"}},
      {"pays  late", {"Meier"}},
      {"karl", {"Meier"}},
      {"xyz", {}},
  };
  std::vector<std::set<std::string>> shown;
  guitest::later([&] {
    FF_SelectPartner *p = modal();
    ASSERT_NE(nullptr, p);
    // One dialog serves all cases, so a filter must also bring rows back: Meier, hidden by " ANN
    // ", has to return for "pays  late".
    for (const Case &c : cases) {
      usersteps::retype(p->getFilterField(), c.filter);
      shown.push_back(listed(p));
    }
    usersteps::cancel(p);
  });
  EXPECT_EQ(nullptr, select());
  // Without this check a step that ended early would leave shown empty, and the loop below would
  // pass without comparing anything.
  ASSERT_EQ(std::size(cases), shown.size());
  for (size_t i = 0; i < shown.size(); i++) EXPECT_EQ(cases[i].shown, shown[i]) << cases[i].filter;
}

// The filter's only match, or the one partner it names in full, is chosen: Return then takes
// what the user searched for; a filter that leaves several chooses none.
TEST_F(SelectPartnerTest, TheFilterChoosesItsSingleMatchForReturn) {
  storePartner("Jens", "Hannover", nullptr);
  const uint32_t zeppelin = storePartner("Paul", "Zeppelin", "Sister of Anna");
  const uint32_t meier = storePartner("Karl", "Meier", "Pays late");
  // A chosen of 0 means no partner: "ann" leaves both Hannover and Zeppelin, so neither may become
  // current.
  const struct Case {
    const char *typed;
    uint32_t chosen;
  } cases[] = {{"karl", meier}, {"ZEPPELIN", zeppelin}, {"ann", 0}};
  // Return or Cancel closes the dialog, so each case opens its own.
  for (const Case &c : cases) {
    uint32_t current = 0;
    guitest::later([&] {
      FF_SelectPartner *p = guitest::user::waitForModal<FF_SelectPartner>();
      ASSERT_NE(nullptr, p);
      guitest::user::click(p->getFilterField());
      guitest::user::type(c.typed);
      const BE_PARTNER *shown = p->getPartnerView()->getPartnerTree()->getCurrentPartner();
      // Taken before the key is sent, so that the choice made by the filter alone is checked apart
      // from what Return then delivers.
      current = shown ? BE_Partner_GetId(shown) : 0;
      if (c.chosen != 0)
        guitest::user::key(KEY_Return);
      else
        usersteps::cancel(p);
    });
    // After Cancel the holder is empty and counts as id 0, which lets one comparison serve both
    // outcomes.
    be::PartnerPtr picked(select());
    EXPECT_EQ(c.chosen, current) << c.typed;
    EXPECT_EQ(c.chosen, picked ? BE_Partner_GetId(picked.get()) : 0u) << c.typed;
  }
}

TEST_F(SelectPartnerTest, NewCustomersAreStoredFirstAndGetAccountsOfTheirOwn) {
  int added = 0;
  // A lambda cannot capture a data member by itself; the local copy spares it the fixture pointer.
  const uint32_t eur = eur_;
  // Called once for each press of Add; added picks the name and must stay below 3, which the three
  // presses below ensure.
  ffDialogs().editPartner = [&added, eur](FF_App *, FXWindow *, const FXString &, BE_PARTNER *p) {
    const char *names[] = {"Anders", "Berg", "Claasen"};
    BE_Partner_SetLastName(p, names[added]);
    BE_Partner_SetCommodityId(p, eur);
    // The third is customer and vendor, its receivable account already chosen.
    BE_Partner_SetFlags(
        p, added == 2 ? BE_PARTNER_FLAGS_CUSTOMER | BE_PARTNER_FLAGS_VENDOR | 0x100 : BE_PARTNER_FLAGS_CUSTOMER);
    // The test never reads an account 4711; it only checks that the number is kept and not
    // replaced by a new account's id.
    if (added == 2) BE_Partner_SetReceivableAccountId(p, 4711);
    added++;
    return true;
  };
  guitest::later([] {
    FF_SelectPartner *p = modal();
    ASSERT_NE(nullptr, p);
    // Each press runs the editor function and stores its partner. The last one added, Claasen, is
    // the one Ok returns.
    for (int i = 0; i < 3; i++) usersteps::press(p->getPartnerView(), FF_OBJECTVIEW_ID_ADD_OBJECT);
    usersteps::ok(p);
  });
  be::PartnerPtr chosen(select());
  ASSERT_NE(nullptr, chosen);
  EXPECT_STREQ("Claasen", BE_Partner_GetLastName(chosen.get()));

  be::PartnerListPtr stored(BE_Partner_List_new());
  ASSERT_EQ(0, BE_Book_ReadPartnerList(book_.get(), BE_BOOK_TABLE_TYPE_PARTNER, stored.get()));
  ASSERT_EQ(3u, BE_Partner_List_GetCount(stored.get()));
  std::set<uint32_t> receivables;
  for (BE_PARTNER *p = BE_Partner_List_First(stored.get()); p; p = BE_Partner_List_Next(p)) {
    const std::string name = textOrEmpty(BE_Partner_GetLastName(p));
    const uint32_t receivable = BE_Partner_GetReceivableAccountId(p);
    if (name == "Claasen") {
      EXPECT_EQ(4711u, receivable);
      // Compared whole, not by mask, so a bit lost or added while storing would show.
      EXPECT_EQ(0x100u | BE_PARTNER_FLAGS_CUSTOMER | BE_PARTNER_FLAGS_VENDOR, BE_Partner_GetFlags(p));
      const uint32_t payable = BE_Partner_GetPayableAccountId(p);
      ASSERT_NE(0u, payable);
      // The account must carry the partner's final id. An account made before the partner had been
      // stored could not know it.
      EXPECT_EQ(BE_Partner_GetId(p), BE_Account_GetPartnerId(readAccount(payable).get()));
      continue;
    }
    ASSERT_NE(0u, receivable) << name;
    // Only Anders and Berg get here. If they shared one account, the set would hold one id instead
    // of two.
    receivables.insert(receivable);
    EXPECT_EQ(BE_Partner_GetId(p), BE_Account_GetPartnerId(readAccount(receivable).get())) << name;
    EXPECT_EQ(0u, BE_Partner_GetPayableAccountId(p)) << name;
  }
  EXPECT_EQ(2u, receivables.size());  // one account each
}

// A new customer and the receivable account made for it are one change: another program
// that writes the partner while its account is being made (when the account is announced)
// cannot come between the two, so its change is never written over by a second store of the
// partner, and the partner is stored with its account. `check` finds the book sound.
TEST_F(SelectPartnerTest, ANewCustomerIsStoredWithItsAccountInOneChange) {
  const uint32_t eur = eur_;
  ffDialogs().editPartner = [eur](FF_App *, FXWindow *, const FXString &, BE_PARTNER *p) {
    BE_Partner_SetLastName(p, "Anders");
    BE_Partner_SetCommodityId(p, eur);
    BE_Partner_SetFlags(p, BE_PARTNER_FLAGS_CUSTOMER);
    return true;
  };
  const std::string book = url("book");
  testsupport::RunResult other;
  // Set up before select(), since the announcement comes while the picker is storing.
  foxtest::OnFirstAnnouncement meanwhile(BE_BOOK_TABLE_TYPE_ACCOUNT, [&] {
    be::PartnerListPtr partners(BE_Partner_List_new());
    ASSERT_EQ(0, BE_Book_ReadPartnerList(book_.get(), BE_BOOK_TABLE_TYPE_PARTNER, partners.get()));
    // Read through the picker's own book, the new partner is already there at this point, which
    // gives the id to pass to the other program.
    ASSERT_EQ(1u, BE_Partner_List_GetCount(partners.get()));
    const std::string id = std::to_string(BE_Partner_GetId(BE_Partner_List_First(partners.get())));
    other = testsupport::run({FOXTEST_OTHER_WRITER, book, "partner", id, "note", "Noted elsewhere"});
  });
  guitest::later([] {
    FF_SelectPartner *p = modal();
    ASSERT_NE(nullptr, p);
    usersteps::press(p->getPartnerView(), FF_OBJECTVIEW_ID_ADD_OBJECT);
    usersteps::ok(p);
  });
  be::PartnerPtr chosen(select());
  ASSERT_NE(nullptr, chosen);

  // Read again from the book because chosen could not show a note written by another program.
  be::PartnerPtr stored = readPartner(BE_Partner_GetId(chosen.get()));
  ASSERT_TRUE(stored);
  const uint32_t receivable = BE_Partner_GetReceivableAccountId(stored.get());
  ASSERT_NE(0u, receivable);
  EXPECT_EQ(BE_Partner_GetId(stored.get()), BE_Account_GetPartnerId(readAccount(receivable).get()));
  // The other program found no partner to change while the store was under way, or its
  // change is kept.
  if (other.status == 0)
    EXPECT_STREQ("Noted elsewhere", BE_Partner_GetNote(stored.get()));
  else
    EXPECT_EQ(nullptr, BE_Partner_GetNote(stored.get())) << other.err;
  const testsupport::RunResult check = testsupport::run({testsupport::binPath("brindor-cli"), "check", "-D", book});
  EXPECT_EQ(0, check.status) << check.out << check.err;
}

TEST_F(SelectPartnerTest, AnAddressRemovedInTheEditorIsDeletedFromTheBook) {
  const uint32_t id = storePartner("Jens", "Hannover", nullptr, 2);
  // Makes sure both addresses were stored, so that the single city found later is the result of
  // the edit.
  ASSERT_EQ((std::vector<std::string>{"Bremen", "Hamburg"}), storedCities());
  size_t addressesSeen = 0;
  ffDialogs().editPartner = [&addressesSeen](FF_App *, FXWindow *, const FXString &, BE_PARTNER *p) {
    BE_ADDRESS_LIST *addresses = BE_Partner_GetAddressList(p);
    addressesSeen = BE_Address_List_GetCount(addresses);
    BE_ADDRESS *first = BE_Address_List_First(addresses);
    // Unlinked before it is freed; otherwise the partner's list would keep pointing at freed
    // memory.
    BE_Address_List_Del(first);
    BE_Address_free(first);
    BE_Partner_SetNote(p, "Moved");
    return true;
  };
  guitest::later([] {
    FF_SelectPartner *p = modal();
    ASSERT_NE(nullptr, p);
    // No row is selected by the step: the book's only partner is the one edited.
    usersteps::press(p->getPartnerView(), FF_OBJECTVIEW_ID_EDIT_OBJECT);
    usersteps::cancel(p);
  });
  EXPECT_EQ(nullptr, select());
  EXPECT_EQ(2u, addressesSeen);  // the editor was shown the stored addresses
  EXPECT_EQ((std::vector<std::string>{"Hamburg"}), storedCities());
  EXPECT_STREQ("Moved", BE_Partner_GetNote(readPartner(id).get()));  // kept after Cancel
}

}  // namespace
