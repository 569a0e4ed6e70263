// An own account without IBAN picked by the user for a SEPA transfer: the form's check refuses
// it in words, with the account list focused, and tells where to mend it.
#include <string>
#include <vector>

#include <velkano/error.h>

#include "../dialogs/user_steps.h"
#include "transferform_fixture.h"

namespace {

using namespace transfertest;

class OwnAccountWithoutIbanTest : public TransferFormTest {
protected:
  void SetUp() override {
    TransferFormTest::SetUp();
    addOwnAccount("Deposit", "1234567801", nullptr, kBic, kOwner, 0, {{ZV_Transaction_CommandSepaTransfer, 4, 35, 70}});
  }
};

TEST_F(OwnAccountWithoutIbanTest, IsRefusedForASepaTransferInWordsWithTheAccountListFocused) {
  makeForm(0, FF_TransferEdit::JobTypeSepaTransfer, FF_TRANSFEREDIT_WITH_DATE);
  ASSERT_EQ(0, form_->toGui(sepaTransfer().get()));
  ASSERT_TRUE(usersteps::pick(form_->getLocalAccountCombo(), "Testbank/Deposit"));
  foxtest::MessageBoxes boxes;
  EXPECT_EQ(VELK_ERROR_NO_DATA, form_->checkInput(false));
  EXPECT_EQ(std::vector<std::string>{"Input Error: Local account has no IBAN, please edit your bank account settings "
                                     "first."},
            boxes.shown());
  bool focused = false;
  for (FXWindow *w = window_; w; w = w->getFocus()) focused = focused || w == form_->getLocalAccountCombo();
  EXPECT_TRUE(focused);
}

}  // namespace
