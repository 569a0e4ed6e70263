// The partner editor on a book: the currency check, the flags (bits other than customer and
// vendor survive), texts written simplified (an empty one clears its field), the views'
// records and the group handed back, and the invoice template stored at once through the
// description editor and kept after Cancel.
#include <dialogs/business/ff_editpartner.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <engine/be_engine.h>
#include <engine/lib/book/be_address.h>
#include <engine/lib/book/be_bankaccount.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_group.h>
#include <engine/lib/book/be_partner.h>
#include <print/br_print_table_descr.h>
#include <velkano/error.h>

#include <app/ff_dialogentries.h>
#include <editors/ff_commodityedit.h>
#include <views/ff_addressview.h>
#include <views/ff_bankaccountview.h>
#include <views/ff_groupview.h>

#include "foxbook.h"
#include "../user_steps.h"

using brindortest::text;

namespace {


class EditPartnerTest : public foxtest::BookTest {
protected:
  // openBook has to precede addCurrency, which stores into the open book. The id is kept because
  // partners refer to their currency by it.
  void SetUp() override {
    BookTest::SetUp();
    openBook();
    eur_ = addCurrency("EUR", "€");
  }
  // The partner exists in memory and is not added to the book. The caller chooses the id, as the
  // invoice template is stored under it, and the flags, so foreign bits can be put in. The one
  // address lets a test see whether the address view hands it back.
  be::PartnerPtr partner(uint32_t id, uint32_t flags) {
    be::PartnerPtr p(BE_Partner_new());
    BE_Partner_SetId(p.get(), id);
    BE_Partner_SetTitle(p.get(), "Dr.");
    BE_Partner_SetLastName(p.get(), "Hannover");
    BE_Partner_SetFirstName(p.get(), "Jens");
    BE_Partner_SetCommodityId(p.get(), eur_);
    BE_Partner_SetFlags(p.get(), flags);
    BE_ADDRESS *a = BE_Address_new();
    BE_Address_SetCity(a, "Bremen");
    BE_Address_List_Add(a, BE_Partner_GetAddressList(p.get()));
    return p;
  }
  // Null if the modal window is not a partner editor; the queued steps assert on it first.
  static FF_EditPartner *modal() { return dynamic_cast<FF_EditPartner *>(guitest::findModal()); }
  uint32_t eur_ = 0;
};

TEST_F(EditPartnerTest, ANewPartnerNeedsACurrencyAndHasNoTemplateYet) {
  be::PartnerPtr p(BE_Partner_new());
  // Both start as the opposite of what is expected, so steps that did not run make the test fail.
  bool templateOffered = true, refusedStaysOpen = false;
  const uint32_t eur = eur_;
  // The first Ok meets a partner without a currency and must be refused. The same dialog is then
  // completed and accepted, which shows that a refusal leaves it usable.
  guitest::later([&, eur] {
    FF_EditPartner *d = modal();
    ASSERT_NE(nullptr, d);
    templateOffered = d->getTemplateButton()->isEnabled();
    {
      foxtest::MessageBoxes boxes;
      usersteps::ok(d);
      // Asks for a single box with this text and title. The parts are folded into one flag,
      // checked after the modal call has returned.
      refusedStaysOpen = d->shown() && boxes.boxes().size() == 1 &&
                         boxes.boxes()[0].text == "Please select a currency" && boxes.boxes()[0].title == "Input Error";
    }
    d->getLastNameField()->setText("  Neu   GmbH ");
    d->getCurrency()->setCommodityId(eur);
    usersteps::ok(d);
  });
  ASSERT_TRUE(ffDialogs().editPartner(foxtest::app(), nullptr, "Add Partner", p.get()));
  // No id was set on this partner, and the button is off. The partner with id 42 further down
  // finds it enabled.
  EXPECT_FALSE(templateOffered);
  EXPECT_TRUE(refusedStaysOpen);
  EXPECT_EQ(eur_, BE_Partner_GetCommodityId(p.get()));
  EXPECT_EQ("Neu GmbH", text(BE_Partner_GetLastName(p.get())));
}

TEST_F(EditPartnerTest, FieldsAndFlagsAreWrittenBack) {
  FF_EditPartner dialog(foxtest::app(), foxtest::app()->getRootWindow(), "Edit Partner");
  dialog.create();
  // Bits outside the two check boxes. They are in the flags at the start and expected in each row:
  // with both boxes unticked, 0x101 is what remains.
  const uint32_t other = 0x100 | 0x1;
  const struct Case {
    bool customer, vendor;
    const char *title, *noteText;
    uint32_t flags;
    const char *storedTitle, *storedNote;
  } cases[] = {
      {false, false, "", "", other, "<null>", "<null>"},
      {true, false, " Prof. ", "Line one\nLine  two\n\nthree ", other | BE_PARTNER_FLAGS_CUSTOMER, "Prof.",
       "Line one Line two three"},
      {true, true, "Dr.", "  ", other | BE_PARTNER_FLAGS_CUSTOMER | BE_PARTNER_FLAGS_VENDOR, "Dr.", "<null>"},
      {false, true, "Dr.", "x", other | BE_PARTNER_FLAGS_VENDOR, "Dr.", "x"},
  };
  for (const Case &c : cases) {
    be::PartnerPtr p = partner(5, other | BE_PARTNER_FLAGS_CUSTOMER | BE_PARTNER_FLAGS_VENDOR);
    // Loading a partner resets the shared dialog. Both boxes have to be ticked again, even though
    // the round before may have unticked them.
    ASSERT_EQ(0, dialog.toGui(p.get()));
    EXPECT_TRUE(dialog.getCustomerCheck()->getCheck());
    EXPECT_TRUE(dialog.getVendorCheck()->getCheck());
    dialog.getCustomerCheck()->setCheck(c.customer);
    dialog.getVendorCheck()->setCheck(c.vendor);
    dialog.getTitleField()->setText(c.title);
    dialog.getNote()->setText(c.noteText);
    ASSERT_EQ(0, dialog.fromGui(p.get()));
    EXPECT_EQ(c.flags, BE_Partner_GetFlags(p.get())) << c.title;
    EXPECT_EQ(c.storedTitle, text(BE_Partner_GetTitle(p.get())));
    // Line breaks in the note count as blanks, so four lines end up as "Line one Line two three".
    // The item dialog's memo, in contrast, keeps its breaks.
    EXPECT_EQ(c.storedNote, text(BE_Partner_GetNote(p.get())));
    // The views hand back copies of what they showed.
    ASSERT_EQ(1u, BE_Address_List_GetCount(BE_Partner_GetAddressList(p.get())));
    EXPECT_EQ("Bremen", text(BE_Address_GetCity(BE_Address_List_First(BE_Partner_GetAddressList(p.get())))));
    // The dialog is used again in the next round, whose count of one relies on the view holding
    // that round's address alone.
    dialog.getAddressView()->clearItems();
  }
}

// A partner's bank accounts show their bank and account identifiers, no balances and
// nothing enqueued; an account with an IBAN alone shows it under "IBAN".
TEST_F(EditPartnerTest, BankAccountsShowIdentifiersOnly) {
  FF_EditPartner dialog(foxtest::app(), foxtest::app()->getRootWindow(), "Edit Partner");
  dialog.create();
  be::PartnerPtr p = partner(5, BE_PARTNER_FLAGS_VENDOR);
  BE_BANKACCOUNT *ba = BE_BankAccount_new();
  BE_BankAccount_SetBankName(ba, "Sparkasse");
  // An IBAN is set but no account number, so the row must leave that column empty and not fill it
  // with the IBAN.
  BE_BankAccount_SetIban(ba, "DE89370400440532013000");
  BE_BankAccount_List_Add(ba, BE_Partner_GetBankAccountList(p.get()));
  ASSERT_EQ(0, dialog.toGui(p.get()));
  FF_BankAccountTree *tree = dialog.getBankAccountView()->getBankAccountTree();
  std::vector<std::string> headers;
  // Collects as many headers as the tree has, so an additional column makes the comparison fail as
  // well.
  for (FXint i = 0; i < tree->getNumHeaders(); i++) headers.push_back(tree->getHeaderText(i).text());
  EXPECT_EQ((std::vector<std::string>{"Bank Name", "Account Name", "Bank Code", "Account Number", "SWIFT BIC", "IBAN"}),
            headers);
  // The first row need not be an account, so the search goes down row by row until one is found,
  // or ends with null.
  FXFoldingItem *item = tree->getFirstItem();
  while (item && !dynamic_cast<FF_BankAccountTreeItem *>(item)) item = item->getBelow();
  ASSERT_NE(nullptr, item);
  // A row's text holds its columns separated by tabs, and section picks one of them by index.
  EXPECT_EQ(FXString(""), item->getText().section('\t', FF_BankAccountTree::COLUMN_ACCOUNT_NUMBER));
  EXPECT_EQ(FXString("DE89370400440532013000"), item->getText().section('\t', FF_BankAccountTree::COLUMN_IBAN));
}

TEST_F(EditPartnerTest, TheGroupIsTheFirstSelectedOneOrNone) {
  be::GroupPtr g(BE_Group_new());
  BE_Group_SetName(g.get(), "Customers");
  // Added to the book first, because the group view can offer only groups that exist there. The id
  // is read afterwards.
  ASSERT_EQ(0, BE_Book_AddGroup(book_.get(), BE_BOOK_TABLE_TYPE_PARTNERGROUP, g.get(), 1));
  const uint32_t gid = BE_Group_GetId(g.get());
  // 999 names no group in the book, so nothing is selected and 0 is written back, unless the user
  // picks the existing group, which then replaces it.
  const struct Case {
    uint32_t stored;  // the partner's group when the dialog opens
    bool selectOther;
    uint32_t written;
  } cases[] = {{gid, false, gid}, {999, false, 0}, {999, true, gid}};
  for (const Case &c : cases) {
    // A new dialog per case keeps a selection from the case before out of the next one.
    FF_EditPartner dialog(foxtest::app(), foxtest::app()->getRootWindow(), "Edit Partner");
    dialog.create();
    be::PartnerPtr p = partner(5, 0);
    BE_Partner_SetGroupId(p.get(), c.stored);
    dialog.toGui(p.get());
    if (c.selectOther) dialog.getGroupView()->selectGroup(static_cast<int>(gid), TRUE);
    dialog.fromGui(p.get());
    EXPECT_EQ(c.written, BE_Partner_GetGroupId(p.get())) << c.stored;
  }
}

TEST_F(EditPartnerTest, TheInvoiceTemplateIsStoredAtOnceAndKeptAfterCancel) {
  be::PartnerPtr p = partner(42, 0);
  std::string editorTitle;
  // Replaces the entry for the description editor, so the button opens no second dialog. The
  // replacement notes the title, changes one value and returns true, as an accepted editor would.
  ffDialogs().editPrintTableDescr = [&editorTitle](FF_App *, FXWindow *, const FXString &title,
                                                   BR_PRINT_TABLEDESCR *d) {
    editorTitle = title.text();
    BR_PrintTableDescr_SetDocTemplateName(d, "Partner letter");
    return true;
  };
  guitest::later([] {
    FF_EditPartner *d = modal();
    ASSERT_NE(nullptr, d);
    ASSERT_TRUE(d->getTemplateButton()->isEnabled());
    // The press runs the replaced editor, and its result is stored right here. The last name
    // changed next is still pending when Cancel comes and is dropped.
    usersteps::press(d, FF_EditPartner::ID_BUTTON_EDIT_INVOICE_TEMPLATE);
    d->getLastNameField()->setText("Changed");
    usersteps::cancel(d);
  });
  EXPECT_FALSE(ffDialogs().editPartner(foxtest::app(), nullptr, "Edit Partner", p.get()));
  EXPECT_EQ("Partner's Template for Invoices", editorTitle);
  EXPECT_EQ("Hannover", text(BE_Partner_GetLastName(p.get())));
  // Read back by partner id and not from the dialog, which shows the template reached the storage
  // although editPartner returned false.
  br::PrintTableDescrPtr stored(BE_ReadPsInvoiceForPartner(42));
  ASSERT_NE(nullptr, stored);
  EXPECT_EQ("Partner letter", text(BR_PrintTableDescr_GetDocTemplateName(stored.get())));
  // Another partner still gets the general template.
  br::PrintTableDescrPtr general(BE_ReadPsInvoiceForPartner(43));
  ASSERT_NE(nullptr, general);
  EXPECT_NE("Partner letter", text(BR_PrintTableDescr_GetDocTemplateName(general.get())));
}

}  // namespace
