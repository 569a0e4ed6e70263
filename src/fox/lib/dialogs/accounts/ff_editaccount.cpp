/*
 * Shows an account in a dialog, checks what the user typed and writes it back into the caller's
 * record. toGui must run first: it remembers the account's id and whether the parent tree could be
 * read, and fromGui relies on both. checkInput refuses with a message to the user, while fromGui
 * repeats most of its tests without one before it changes the record. Matching rules are compared
 * with those stored in the book, so that removed ones can be handed back marked as deleted.
 */
#include <dialogs/accounts/ff_editaccount.h>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_book_ownerreads.h>
#include <engine/lib/book/be_rule.h>
#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/logger.h>
#include <widgora/theme.h>

#include <app/ff_app.h>
#include <app/ff_errorbox.h>
#include <app/ff_tr.h>
#include <dialogs/accounts/ff_accountrules.h>
#include <dialogs/bookkeeping/ff_entryfields.h>
#include <dialogs/ff_editrecord.h>
#include <editors/ff_commodityedit.h>
#include <views/ff_accounttree.h>
#include <views/ff_ruleview.h>

// The ids follow from the order of the enum: ID_TYPE is ID_PARENTTREE plus 4, so 66. An entry put
// in between shifts them and stops the build here.
static_assert(FF_EditAccount::ID_PARENTTREE == 62 && FF_EditAccount::ID_TYPE == 66 && FF_EditAccount::ID_RULEVIEW == 68,
              "ids of the account editor");

FXDEFMAP(FF_EditAccount) FF_EditAccountMap[] = {
    FXMAPFUNC(SEL_INSERTED, FF_EditAccount::ID_RULEVIEW, FF_EditAccount::onRuleInserted),
    FXMAPFUNC(SEL_REPLACED, FF_EditAccount::ID_RULEVIEW, FF_EditAccount::onRuleReplaced),
};

FXIMPLEMENT(FF_EditAccount, FF_Dialog, FF_EditAccountMap, ARRAYNUMBER(FF_EditAccountMap))

namespace {

constexpr const char *kSettingsName = "FF_EditAccount";
constexpr const char *kRuleViewGroup = "ruleView";

FXTextField *textField(FXComposite *p, int columns, FXObject *tgt, FXSelector id) {
  // With TEXTFIELD_ENTER_ONLY the field sends its command on Enter and not when it loses the
  // focus.
  return new FXTextField(p, columns, tgt, id, FXuint(TEXTFIELD_NORMAL) | TEXTFIELD_ENTER_ONLY);
}

}  // namespace

FF_EditAccount::FF_EditAccount(FF_App *app, FXWindow *owner, const FXString &title, FXuint opts)
    : FF_Dialog(owner, title, opts), app(app) {
  FXVerticalFrame *frame = ffDialogFrame(this);
  auto *fields = new FXMatrix(frame, 2, FXuint(MATRIX_BY_COLUMNS) | LAYOUT_FILL_X, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  ffFieldLabel(fields, FF_N_("Name"));
  nameField = textField(fields, 32, this, ID_NAME);
  ffFieldLabel(fields, FF_N_("Code"));
  codeField = textField(fields, 32, this, ID_CODE);
  ffFieldLabel(fields, FF_N_("Description"));
  descriptionField = textField(fields, 64, this, ID_DESCRIPTION);
  ffFieldLabel(fields, FF_N_("Type"));
  typeCombo = new ThemeComboBox(fields, 20, this, ID_TYPE, FXuint(COMBOBOX_STATIC) | FRAME_SUNKEN | FRAME_THICK);
  // The prompt must come first: it takes entry 0, which ffAccountTypeOfEntry refuses, and moves
  // the table's rows to entries 1 to 15.
  typeCombo->appendItem(FF_Tr("(choose a type)"));
  for (int i = 0; i < kFF_AccountTypeCount; i++) typeCombo->appendItem(FF_Tr(ffAccountTypes()[i].label));
  typeCombo->setNumVisible(typeCombo->getNumItems());
  const FXuint fill = LAYOUT_FILL_X | LAYOUT_FILL_COLUMN;
  ffFieldLabel(fields, FF_N_("Primary Currency"));
  primaryCurrency = new FF_CommodityEdit(fields, nullptr, 0, fill);
  ffFieldLabel(fields, FF_N_("Secondary Currency"));
  secondaryCurrency = new FF_CommodityEdit(fields, nullptr, 0, fill);

  placeholderCheck = new FXCheckButton(frame, FF_Tr("Account is a placeholder"));

  tabBook = new FXTabBook(frame, this, ID_TABBOOK, FXuint(TABBOOK_NORMAL) | LAYOUT_FILL_X | LAYOUT_FILL_Y);
  new FXTabItem(tabBook, FF_Tr("Parent Account"));
  auto *parentPage = new FXVerticalFrame(tabBook, FRAME_RAISED | LAYOUT_FILL_X | LAYOUT_FILL_Y);
  // Single selection, because the selected account is taken as the parent; none selected means a
  // top-level account.
  parentTree = new FF_AccountTree(parentPage, this, ID_PARENTTREE,
                                  FXuint(FOLDINGLIST_SINGLESELECT) | FOLDINGLIST_SHOWS_LINES | FOLDINGLIST_SHOWS_BOXES |
                                      FOLDINGLIST_ROOT_BOXES | LAYOUT_FILL_X | LAYOUT_FILL_Y);
  new FXTabItem(tabBook, FF_Tr("Matching Rules"));
  auto *rulePage = new FXVerticalFrame(tabBook, FRAME_RAISED | LAYOUT_FILL_X | LAYOUT_FILL_Y);
  ruleView = new FF_RuleView(rulePage, this, ID_RULEVIEW, LAYOUT_FILL_X | LAYOUT_FILL_Y);

  ffOkCancelRow(frame, this);
  keepSettings(kSettingsName, FF_FallbackSize(100), parentTree);
}

FF_EditAccount::~FF_EditAccount() = default;

// Nothing is stored at this point: fromGui collects the rules from the view.
long FF_EditAccount::onRuleInserted(FXObject *, FXSelector, void *) {
  VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Rule inserted");
  return 1;
}

long FF_EditAccount::onRuleReplaced(FXObject *, FXSelector, void *) {
  VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Rule replaced");
  return 1;
}

void FF_EditAccount::init() {
  FF_Dialog::init();
  velk::DbNodePtr group = ffReadDialogConfig(getApp(), kSettingsName);
  VELK_DB_NODE *ruleGroup = VELK_DB_GetGroup(group.get(), VELK_DB_FLAGS_PATHMUSTEXIST, kRuleViewGroup);
  ruleView->readConfig(ruleGroup);
}

void FF_EditAccount::fini() {
  // The size, the tree's headers and the rule view's settings are gathered in one node, which is
  // written once at the end.
  velk::DbNodePtr group = ffSizeConfig(this);
  ffStoreHeaders(parentTree, group.get(), kFF_HeaderConfigKeys);
  ruleView->writeConfig(VELK_DB_GetGroup(group.get(), VELK_DB_FLAGS_OVERWRITE_GROUPS, kRuleViewGroup));
  ffWriteDialogConfig(getApp(), kSettingsName, group.get());
}

// Uses the id kept by toGui and hands the book on untested, so both callers make sure first that a
// book is open.
int FF_EditAccount::readStoredRules(BE_RULE_LIST *list) const {
  return BE_Book_ReadAccountRules(app->getBook(), accountId, list);
}

int FF_EditAccount::toGui(const BE_ACCOUNT *a) {
  // Kept before the test for a book, since readStoredRules needs it again in fromGui.
  accountId = BE_Account_GetId(a);
  primaryCurrency->reloadList();
  secondaryCurrency->reloadList();
  BE_BOOK *book = app->getBook();
  // Leaving here keeps parentsRead false, so a later fromGui does not touch the account's parent.
  if (!book) return 0;
  ffShowFieldText(nameField, BE_Account_GetName(a));
  ffShowFieldText(codeField, BE_Account_GetCode(a));
  ffShowFieldText(descriptionField, BE_Account_GetDescription(a));
  typeCombo->setCurrentItem(ffAccountTypeEntry(static_cast<uint32_t>(BE_Account_GetType(a))));
  primaryCurrency->setCommodityId(BE_Account_GetPrimaryCommodityId(a));
  secondaryCurrency->setCommodityId(BE_Account_GetSecondaryCommodityId(a));

  be::AccountTreePtr accounts(BE_Account_Tree_new());
  // A failed read is logged and the dialog still opens. The tree is then empty, and parentsRead
  // keeps fromGui from taking the missing selection for a wish to have no parent.
  if (int rv = BE_Book_ReadAccountTree(book, BE_BOOK_TABLE_TYPE_ACCOUNT, accounts.get()); rv < 0) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to read the account tree (%d)", rv);
  } else {
    parentsRead = true;
    parentTree->addAccountTree(accounts.get(), static_cast<int>(accountId));
    parentTree->expandAll();
    // Parent id 0 stands for a top-level account and selects nothing; fromGui turns an empty
    // selection back into 0.
    if (const uint32_t parentId = BE_Account_GetParentId(a)) {
      parentTree->selectAccount(static_cast<int>(parentId), TRUE);
      parentTree->makeAccountVisible(static_cast<int>(parentId));
    }
  }
  placeholderCheck->setCheck((BE_Account_GetFlags(a) & BE_ACCOUNT_FLAGS_PLACEHOLDER) != 0);

  be::RuleListPtr rules(BE_Rule_List_new());
  if (int rv = readStoredRules(rules.get()); rv < 0)
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to read the stored rules of the account (%d)", rv);
  ruleView->setRules(rules.get());
  return 0;
}

// The first test that fails decides the answer, in the order type, parent, name, currency. A test
// added here for a value that must not reach the record also belongs in fromGui, which does not
// call this method.
int FF_EditAccount::checkInput(bool quiet) {
  uint32_t type = 0;
  if (!ffAccountTypeOfEntry(typeCombo->getCurrentItem(), &type))
    return FF_RefuseInput(quiet, this, typeCombo, FF_N_("Please select the account type"), VELK_ERROR_BAD_DATA);
  // A liability below an asset account is refused unless one of the two is a placeholder. With no
  // parent selected the type passes.
  if (!ffAccountTypeFitsParent(static_cast<int>(type), placeholderCheck->getCheck(),
                               parentTree->getFirstSelectedAccount()))
    return FF_RefuseInput(quiet, this, typeCombo,
                          FF_N_("Account type must be the same as in parent account or placeholder"),
                          VELK_ERROR_BAD_DATA);
  const FXString name = ffSimplifiedText(nameField);
  if (name.empty()) return FF_RefuseInput(quiet, this, nameField, FF_N_("Missing account name"), VELK_ERROR_NO_DATA);
  if (!ffAccountNameIsValid(name.text()))
    return FF_RefuseInput(quiet, this, nameField, FF_N_("An account name cannot contain \"/\""), VELK_ERROR_BAD_DATA);
  if (primaryCurrency->getCommodityId() == 0 && secondaryCurrency->getCommodityId() == 0)
    return FF_RefuseInput(quiet, this, primaryCurrency, FF_N_("Please select the primary currency"),
                          VELK_ERROR_NO_DATA);
  return 0;
}

// All refusals come before the first setter, so that a is left as it was when an error code is
// returned. New tests belong above the setters too.
int FF_EditAccount::fromGui(BE_ACCOUNT *a) {
  uint32_t type = 0;
  if (!ffAccountTypeOfEntry(typeCombo->getCurrentItem(), &type)) return VELK_ERROR_BAD_DATA;
  const FXString name = ffSimplifiedText(nameField);
  if (name.empty()) return VELK_ERROR_NO_DATA;
  if (!ffAccountNameIsValid(name.text())) return VELK_ERROR_BAD_DATA;
  uint32_t primary = primaryCurrency->getCommodityId(), secondary = secondaryCurrency->getCommodityId();
  if (primary == 0 && secondary == 0) return VELK_ERROR_NO_DATA;
  // A single currency becomes the primary one, whichever field it was chosen in: primary 0 and
  // secondary 7 turn into primary 7 and secondary 0. With both set, they stay as chosen.
  if (primary == 0 || secondary == 0) {
    primary = primary ? primary : secondary;
    secondary = 0;
  }

  BE_Account_SetType(a, static_cast<int>(type));
  BE_Account_SetName(a, name.text());
  // The cleaned-up text is a temporary that ends with the statement. To use its pointer any later,
  // keep the string in a variable first.
  BE_Account_SetCode(a, ffTextOrNull(ffSimplifiedText(codeField)));
  BE_Account_SetDescription(a, ffTextOrNull(ffSimplifiedText(descriptionField)));
  BE_Account_SetPrimaryCommodityId(a, primary);
  BE_Account_SetSecondaryCommodityId(a, secondary);
  // A parent tree that could not be read offers no choice: the account keeps its parent.
  if (parentsRead) {
    const BE_ACCOUNT *parent = parentTree->getFirstSelectedAccount();
    const uint32_t parentId = parent ? BE_Account_GetId(parent) : 0;
    VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Got parent id %08x", parentId);
    BE_Account_SetParentId(a, parentId);
  }

  // A list the account already has is emptied and filled again; a new one is handed to the account
  // and not freed here.
  BE_RULE_LIST *rules = BE_Account_GetRules(a);
  if (rules) {
    BE_Rule_List_Clear(rules);
  } else {
    rules = BE_Rule_List_new();
    BE_Account_SetRules(a, rules);
  }
  ruleView->getRules(rules);
  // The stored rules are read afresh and those no longer shown are added to the list. With 3, 5
  // and 8 stored and 3 and 8 shown, rule 5 joins them marked as deleted.
  if (app->getBook()) {
    be::RuleListPtr stored(BE_Rule_List_new());
    if (int rv = readStoredRules(stored.get()); rv < 0)
      VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to read the stored rules of the account (%d)", rv);
    // Each round takes the first rule off the list, which is what ends the loop.
    while (BE_RULE *r = BE_Rule_List_First(stored.get())) {
      BE_Rule_List_Del(r);
      // Off the list, the rule needs an owner: the holder frees it when the continue below skips
      // it, and release() gives it up when the account's list takes it.
      be::RulePtr rule(r);
      if (BE_Rule_List_GetById(rules, BE_Rule_GetId(rule.get()))) continue;
      BE_Rule_AddRuntimeFlags(rule.get(), BE_RULE_RTFLAGS_DELETED);
      BE_Rule_List_Add(rule.release(), rules);
    }
  }
  // The mark is changed by itself, through add and subtract, so that the account's other flags are
  // kept.
  if (placeholderCheck->getCheck())
    BE_Account_AddFlags(a, BE_ACCOUNT_FLAGS_PLACEHOLDER);
  else
    BE_Account_SubFlags(a, BE_ACCOUNT_FLAGS_PLACEHOLDER);
  return 0;
}

// The record is tested first, and the dialog is opened only when that test succeeds.
bool FF_EditAccount::editAccount(FF_App *app, FXWindow *owner, const FXString &title, BE_ACCOUNT *a) {
  return ffRecordGiven(a, "No account") && ffEditRecord<FF_EditAccount>(app, owner, title, a);
}
