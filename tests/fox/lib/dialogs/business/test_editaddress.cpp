// The address dialog: values and flags shown, the check that wants one filled field, the
// fields written back simplified (blanks clear a value), flags exactly as ticked, and
// Cancel leaving the address as it was.
#include <dialogs/business/ff_editaddress.h>

#include <string>

#include <gtest/gtest.h>

#include <engine/lib/book/be_address.h>
#include <velkano/error.h>

#include <app/ff_dialogentries.h>

#include "foxtest.h"
#include "../user_steps.h"

namespace {

// Turns a null getter result into "NULL", so a cleared value can be compared and counted as text.
// Building a std::string from a null pointer would be undefined behaviour.
std::string fieldText(const char *v) { return v ? v : "NULL"; }

// Builds a fresh address per call, so a test can change one without affecting the next. The
// country stays unset, which shows below whether the dialog filled a value that was not there
// before.
be::AddressPtr storedAddress() {
  be::AddressPtr a(BE_Address_new());
  BE_Address_SetName(a.get(), "Anna Beispiel");
  BE_Address_SetStreetNum(a.get(), "Hauptstr. 1");
  BE_Address_SetZipCode(a.get(), "12345");
  BE_Address_SetCity(a.get(), "Musterstadt");
  BE_Address_SetEmail(a.get(), "anna@example.org");
  BE_Address_SetUrl(a.get(), "https://example.org");
  BE_Address_SetOwnerId(a.get(), 7);
  // The bits 0x30 belong to neither check box. With billing (1) and delivery (2) the value is
  // 0x33: Cancel has to leave it like that, Ok has to reduce it to the ticked bits.
  BE_Address_SetFlags(a.get(), 0x30 | BE_ADDRESS_FLAGS_BILLING | BE_ADDRESS_FLAGS_DELIVERY);
  return a;
}

class EditAddressTest : public foxtest::FoxTest {
protected:
  // Yields null when the modal window is of another type, so callers assert on the pointer before
  // using it.
  static FF_EditAddress *modal() { return dynamic_cast<FF_EditAddress *>(guitest::findModal()); }
};

TEST_F(EditAddressTest, TheAddressIsShownWithItsFlags) {
  FF_EditAddress dialog(foxtest::app(), foxtest::app()->getRootWindow(), "Edit Address");
  dialog.create();
  const struct Case {
    uint32_t flags;
    bool billing, delivery;
  } cases[] = {{3, true, true}, {1, true, false}, {2, false, true}, {0x30, false, false}};
  // One dialog serves the four cases, so toGui must also untick what the case before left ticked:
  // after flags 3, flags 1 has to switch delivery off.
  for (const Case &c : cases) {
    be::AddressPtr a = storedAddress();
    BE_Address_SetFlags(a.get(), c.flags);
    ASSERT_EQ(0, dialog.toGui(a.get()));
    EXPECT_EQ(c.billing, bool(dialog.getBillingCheck()->getCheck())) << c.flags;
    EXPECT_EQ(c.delivery, bool(dialog.getDeliveryCheck()->getCheck())) << c.flags;
  }
  // The fields still hold the address of the last case. Its country was never set and appears as
  // empty text.
  EXPECT_EQ(FXString("Anna Beispiel"), dialog.getField(FF_EditAddress::FIELD_NAME)->getText());
  EXPECT_EQ(FXString("12345"), dialog.getField(FF_EditAddress::FIELD_ZIPCODE)->getText());
  EXPECT_EQ(FXString("anna@example.org"), dialog.getField(FF_EditAddress::FIELD_EMAIL)->getText());
  EXPECT_EQ(FXString(""), dialog.getField(FF_EditAddress::FIELD_COUNTRY)->getText());
}

TEST_F(EditAddressTest, OneFilledFieldIsEnoughAndBlanksClearTheirValue) {
  FF_EditAddress dialog(foxtest::app(), foxtest::app()->getRootWindow(), "Edit Address");
  dialog.create();
  const struct Case {
    FF_EditAddress::Field field;  // the one field holding text
    const char *text;
    int rv;
    const char *stored;  // what the field's value becomes
  } cases[] = {
      {FF_EditAddress::FIELD_COUNTRY, "Deutschland", 0, "Deutschland"},
      {FF_EditAddress::FIELD_EMAIL, "  anna@example.org ", 0, "anna@example.org"},
      {FF_EditAddress::FIELD_STREET, " Am   Markt\t 3 ", 0, "Am Markt 3"},
      {FF_EditAddress::FIELD_NAME, "   ", VELK_ERROR_NO_DATA, nullptr},
      {FF_EditAddress::FIELD_FAX, "", VELK_ERROR_NO_DATA, nullptr},
  };
  for (const Case &c : cases) {
    be::AddressPtr a = storedAddress();
    dialog.toGui(a.get());
    // A blank goes into each field first, so the text set next is the sole real content and
    // fromGui has to clear what storedAddress had filled.
    for (int i = 0; i < FF_EditAddress::FIELD_COUNT; i++)
      dialog.getField(static_cast<FF_EditAddress::Field>(i))->setText(" ");
    dialog.getField(c.field)->setText(c.text);
    // Created before checkInput, so it catches the box the check raises, and anew per case, so the
    // count starts at zero.
    foxtest::MessageBoxes boxes;
    EXPECT_EQ(c.rv, dialog.checkInput(false)) << c.text;
    if (c.rv != 0) {
      ASSERT_EQ(1u, boxes.boxes().size());
      EXPECT_EQ("Input Error", boxes.boxes()[0].title);
      EXPECT_EQ("Please fillout at least a single field.", boxes.boxes()[0].text);
      continue;
    }
    EXPECT_TRUE(boxes.boxes().empty());
    ASSERT_EQ(0, dialog.fromGui(a.get()));
    const std::string all[] = {fieldText(BE_Address_GetName(a.get())), fieldText(BE_Address_GetStreetNum(a.get())),
                               fieldText(BE_Address_GetCountry(a.get())), fieldText(BE_Address_GetEmail(a.get())),
                               fieldText(BE_Address_GetZipCode(a.get()))};
    // Four of these five values were filled by storedAddress. In the country case name, street,
    // email and zip code must become null and the country must appear, which leaves exactly one.
    int filled = 0;
    for (const std::string &v : all) filled += v != "NULL";
    EXPECT_EQ(1, filled) << c.text;
    // Fields the dialog does not show stay.
    EXPECT_EQ("https://example.org", fieldText(BE_Address_GetUrl(a.get())));
    EXPECT_EQ(7u, BE_Address_GetOwnerId(a.get()));
  }
  // This address was never passed to toGui, so the result comes from the fields alone: still blank
  // from the loop, except for the country.
  be::AddressPtr a = storedAddress();
  dialog.getField(FF_EditAddress::FIELD_COUNTRY)->setText("Deutschland");
  dialog.fromGui(a.get());
  EXPECT_EQ("Deutschland", fieldText(BE_Address_GetCountry(a.get())));
}

TEST_F(EditAddressTest, TheFlagsAreExactlyWhatIsTicked) {
  FF_EditAddress dialog(foxtest::app(), foxtest::app()->getRootWindow(), "Edit Address");
  dialog.create();
  const struct Case {
    bool billing, delivery;
    uint32_t flags;
  } cases[] = {{false, false, 0}, {true, false, 1}, {false, true, 2}, {true, true, 3}};
  for (const Case &c : cases) {
    be::AddressPtr a = storedAddress();  // flags 0x33
    dialog.toGui(a.get());
    dialog.getBillingCheck()->setCheck(c.billing);
    dialog.getDeliveryCheck()->setCheck(c.delivery);
    ASSERT_EQ(0, dialog.fromGui(a.get()));
    // Ok rebuilds the flags from the two boxes: 0x33 with billing alone ticked becomes 1, and the
    // 0x30 bits are dropped.
    EXPECT_EQ(c.flags, BE_Address_GetFlags(a.get()));
  }
}

TEST_F(EditAddressTest, OkWritesTheAddressAndCancelLeavesIt) {
  be::AddressPtr a = storedAddress();
  bool refusedStaysOpen = false;
  // The steps are queued before editAddress, because that call returns only once the dialog is
  // closed. The captured flag stays valid, as this function is waiting in the call meanwhile.
  guitest::later([&refusedStaysOpen] {
    FF_EditAddress *d = modal();
    ASSERT_NE(nullptr, d);
    for (int i = 0; i < FF_EditAddress::FIELD_COUNT; i++)
      d->getField(static_cast<FF_EditAddress::Field>(i))->setText("");
    {
      // The block ends the capture of message boxes before the second Ok, which is expected to
      // pass.
      foxtest::MessageBoxes boxes;
      usersteps::ok(d);
      refusedStaysOpen = d->shown() && boxes.any("Input Error");
    }
    d->getField(FF_EditAddress::FIELD_CITY)->setText("Neustadt");
    d->getDeliveryCheck()->setCheck(false);
    usersteps::ok(d);
  });
  ASSERT_TRUE(ffDialogs().editAddress(foxtest::app(), nullptr, "Edit Address", a.get()));
  EXPECT_TRUE(refusedStaysOpen);
  EXPECT_EQ("Neustadt", fieldText(BE_Address_GetCity(a.get())));
  EXPECT_EQ("NULL", fieldText(BE_Address_GetName(a.get())));
  // Billing was left ticked and delivery was unticked, so 0x33 ends as 1.
  EXPECT_EQ(1u, BE_Address_GetFlags(a.get()));

  be::AddressPtr kept = storedAddress();
  guitest::later([] {
    FF_EditAddress *d = modal();
    ASSERT_NE(nullptr, d);
    d->getField(FF_EditAddress::FIELD_NAME)->setText("Someone else");
    d->getBillingCheck()->setCheck(false);
    usersteps::cancel(d);
  });
  EXPECT_FALSE(ffDialogs().editAddress(foxtest::app(), nullptr, "Edit Address", kept.get()));
  EXPECT_EQ("Anna Beispiel", fieldText(BE_Address_GetName(kept.get())));
  EXPECT_EQ(0x33u, BE_Address_GetFlags(kept.get()));
}

}  // namespace
