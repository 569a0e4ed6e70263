#include <dialogs/business/ff_editpartner.h>

#include <engine/be_engine.h>
#include <engine/lib/book/be_address.h>
#include <engine/lib/book/be_bankaccount.h>
#include <engine/lib/book/be_book_tabletypes.h>
#include <engine/lib/book/be_group.h>
#include <engine/lib/book/be_partner.h>
#include <engine/lib/book/be_rule.h>
#include <print/br_print_table_descr.h>
#include <velkano/error.h>
#include <velkano/logger.h>
#include <widgora/theme.h>

#include <app/ff_app.h>
#include <app/ff_dialog.h>
#include <app/ff_dialogdecimal.h>
#include <app/ff_dialogentries.h>
#include <app/ff_errorbox.h>
#include <dialogs/business/ff_viewsettings.h>
#include <dialogs/ff_editrecord.h>
#include <editors/ff_commodityedit.h>
#include <views/ff_addressview.h>
#include <views/ff_bankaccountview.h>
#include <views/ff_groupview.h>
#include <views/ff_ruleview.h>

static_assert(FF_EditPartner::ID_TITLE == 62 && FF_EditPartner::ID_FIRST_NAME == 64 &&
                  FF_EditPartner::ID_BUTTON_EDIT_INVOICE_TEMPLATE == 76,
              "ids of the partner editor");

FXDEFMAP(FF_EditPartner) FF_EditPartnerMap[] = {
    FXMAPFUNC(SEL_COMMAND, FF_EditPartner::ID_BUTTON_EDIT_INVOICE_TEMPLATE, FF_EditPartner::onCmdEditInvoiceTemplate),
};
FXIMPLEMENT(FF_EditPartner, FF_Dialog, FF_EditPartnerMap, ARRAYNUMBER(FF_EditPartnerMap))

namespace {

constexpr const char *kEditPartnerSettingsName = "FF_EditPartner";
// The toolkit's default height plus 100, and 100 more.
constexpr FXint kEditPartnerExtraHeight = 200;
// Not translated: the title the template editor shows for a partner's own template.
constexpr const char *kTemplateTitle = "Partner's Template for Invoices";

FXTextField *textRow(FXMatrix *m, const char *label, FXint columns, FXObject *target, FXSelector id) {
  new FXLabel(m, FF_Tr(label), nullptr, FXuint(LABEL_NORMAL) | JUSTIFY_LEFT | LAYOUT_FILL_X | LAYOUT_FILL_COLUMN);
  return new FXTextField(m, columns, target, id,
                         FXuint(TEXTFIELD_NORMAL) | TEXTFIELD_ENTER_ONLY | LAYOUT_FILL_X | LAYOUT_FILL_COLUMN);
}

FXVerticalFrame *tabPage(FXTabBook *book, const char *title) {
  new FXTabItem(book, FF_Tr(title));
  return new FXVerticalFrame(book, FXuint(FRAME_THICK) | FRAME_RAISED | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4,
                             4, 4);
}

const char *orNull(const FXString &text) { return text.empty() ? nullptr : text.text(); }

}  // namespace

FF_EditPartner::FF_EditPartner(FF_App *app, FXWindow *owner, const FXString &title)
    : FF_Dialog(owner, title, DECOR_ALL), app(app) {
  keepSettings(kEditPartnerSettingsName, FF_FallbackSize(kEditPartnerExtraHeight));
  FXVerticalFrame *frame = ffDialogFrame(this);
  auto *top = new FXHorizontalFrame(frame, LAYOUT_FILL_X, 0, 0, 0, 0, 4, 4, 4, 4);
  auto *m = new FXMatrix(top, 2, FXuint(MATRIX_BY_COLUMNS) | LAYOUT_FILL_X);
  titleField = textRow(m, FF_N_("Title"), 16, this, ID_TITLE);
  firstNameField = textRow(m, FF_N_("First Name"), 32, this, ID_FIRST_NAME);
  lastNameField = textRow(m, FF_N_("Last Name"), 32, this, ID_LAST_NAME);
  new FXLabel(m, FF_Tr("Currency"), nullptr, FXuint(LABEL_NORMAL) | JUSTIFY_LEFT | LAYOUT_FILL_X | LAYOUT_FILL_COLUMN);
  currency = new FF_CommodityEdit(m, nullptr, 0, LAYOUT_FILL_X | LAYOUT_FILL_COLUMN);
  auto *side = new FXVerticalFrame(top, LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
  templateButton = new ThemeButton(side, FF_Tr("Edit Invoice Template"), nullptr, this, ID_BUTTON_EDIT_INVOICE_TEMPLATE,
                                   BUTTON_NORMAL | LAYOUT_TOP);
  customerCheck = new FXCheckButton(frame, FF_Tr("Customer"));
  vendorCheck = new FXCheckButton(frame, FF_Tr("Vendor"));

  tabBook = new FXTabBook(frame, this, ID_TABBOOK, FXuint(TABBOOK_NORMAL) | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0,
                          4, 4, 4, 4);
  addressView = new FF_AddressView(tabPage(tabBook, FF_N_("Addresses")), LAYOUT_FILL_X | LAYOUT_FILL_Y);
  bankAccountView = new FF_BankAccountView(tabPage(tabBook, FF_N_("Bank Accounts")), LAYOUT_FILL_X | LAYOUT_FILL_Y);
  groupView = new FF_GroupView(BE_BOOK_TABLE_TYPE_PARTNERGROUP, tabPage(tabBook, FF_N_("Grouping")),
                               LAYOUT_FILL_X | LAYOUT_FILL_Y);
  groupView->setTarget(this);
  groupView->setSelector(ID_GROUP_VIEW);
  ruleView =
      new FF_RuleView(tabPage(tabBook, FF_N_("Matching Rules")), this, ID_RULE_VIEW, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  note =
      new FXText(tabPage(tabBook, FF_N_("Note")), this, ID_NOTE, FXuint(TEXT_WORDWRAP) | LAYOUT_FILL_X | LAYOUT_FILL_Y);
  ffOkCancelRow(frame, this);
}

void FF_EditPartner::init() {
  FF_Dialog::init();
  ffRestoreViewSettings(getApp(), kEditPartnerSettingsName,
                        {ffViewSettings(addressView, "addressView"), ffViewSettings(bankAccountView, "bankAccountView"),
                         ffViewSettings(ruleView, "ruleView"), ffViewSettings(groupView, "groupView")});
}

void FF_EditPartner::fini() {
  ffStoreViewSettings(this, kEditPartnerSettingsName,
                      {ffViewSettings(addressView, "addressView"), ffViewSettings(bankAccountView, "bankAccountView"),
                       ffViewSettings(ruleView, "ruleView"), ffViewSettings(groupView, "groupView")});
}

int FF_EditPartner::toGui(const BE_PARTNER *partner) {
  groupView->reloadGroups();
  currency->reloadList();
  if (const char *t = BE_Partner_GetTitle(partner)) titleField->setText(t);
  if (const char *t = BE_Partner_GetLastName(partner)) lastNameField->setText(t);
  if (const char *t = BE_Partner_GetFirstName(partner)) firstNameField->setText(t);
  if (const char *t = BE_Partner_GetNote(partner)) note->setText(t);
  currency->setCommodityId(BE_Partner_GetCommodityId(partner));
  partnerId = BE_Partner_GetId(partner);
  const uint32_t flags = BE_Partner_GetFlags(partner);
  customerCheck->setCheck((flags & BE_PARTNER_FLAGS_CUSTOMER) != 0);
  vendorCheck->setCheck((flags & BE_PARTNER_FLAGS_VENDOR) != 0);
  if (const BE_ADDRESS_LIST *l = BE_Partner_GetAddressList(partner)) addressView->addAddresses(l);
  if (const BE_BANKACCOUNT_LIST *l = BE_Partner_GetBankAccountList(partner)) bankAccountView->addBankAccounts(l);
  if (const BE_RULE_LIST *l = BE_Partner_GetRules(partner)) ruleView->setRules(l);
  if (const uint32_t gid = BE_Partner_GetGroupId(partner)) {
    groupView->selectGroup(static_cast<int>(gid), TRUE);
    groupView->makeGroupVisible(static_cast<int>(gid));
  }
  if (partnerId)
    templateButton->enable();
  else
    templateButton->disable();
  return 0;
}

int FF_EditPartner::checkInput(bool quiet) {
  if (currency->getCommodityId() != 0) return 0;
  VELK_LOG_DEBUG(FF_LOG_DOMAIN, "No commodity id");
  if (!quiet) FF_ShowInputError(this, currency, "Please select a currency");
  return VELK_ERROR_BAD_DATA;
}

int FF_EditPartner::fromGui(BE_PARTNER *partner) {
  BE_Partner_SetTitle(partner, orNull(ffSimplifiedText(titleField)));
  BE_Partner_SetLastName(partner, orNull(ffSimplifiedText(lastNameField)));
  BE_Partner_SetFirstName(partner, orNull(ffSimplifiedText(firstNameField)));
  BE_Partner_SetNote(partner, orNull(FXString(note->getText()).simplify()));
  BE_Partner_SetCommodityId(partner, currency->getCommodityId());
  uint32_t flags = BE_Partner_GetFlags(partner) & ~(BE_PARTNER_FLAGS_CUSTOMER | BE_PARTNER_FLAGS_VENDOR);
  if (customerCheck->getCheck()) flags |= BE_PARTNER_FLAGS_CUSTOMER;
  if (vendorCheck->getCheck()) flags |= BE_PARTNER_FLAGS_VENDOR;
  BE_Partner_SetFlags(partner, flags);
  BE_ADDRESS_LIST *addresses = BE_Address_List_new();
  addressView->getAddresses(addresses);
  BE_Partner_SetAddressList(partner, addresses);
  BE_BANKACCOUNT_LIST *accounts = BE_BankAccount_List_new();
  bankAccountView->getBankAccounts(accounts);
  BE_Partner_SetBankAccountList(partner, accounts);
  BE_RULE_LIST *rules = BE_Rule_List_new();
  ruleView->getRules(rules);
  BE_Partner_SetRules(partner, rules);
  const BE_GROUP *group = groupView->getFirstSelectedGroup();
  BE_Partner_SetGroupId(partner, group ? BE_Group_GetId(group) : 0);
  return 0;
}

long FF_EditPartner::onCmdEditInvoiceTemplate(FXObject *, FXSelector, void *) {
  br::PrintTableDescrPtr descr(BE_ReadPsInvoiceForPartner(partnerId));
  if (!descr) return 1;
  // Stored at once: a partner dialog cancelled afterwards keeps the template.
  if (ffDialogs().editPrintTableDescr(app, this, kTemplateTitle, descr.get()))
    BE_WritePsInvoiceForPartner(descr.get(), partnerId);
  return 1;
}

bool FF_EditPartner::editPartner(FF_App *app, FXWindow *owner, const FXString &title, BE_PARTNER *partner) {
  return ffRecordGiven(partner, "No partner") && ffEditRecord<FF_EditPartner>(app, owner, title, partner);
}
