/*
 * Finds the installed account plans, lists them with check boxes and keeps the wizard's account
 * tree equal to the accounts of the ticked ones. init reads each plan file and moves its
 * "accounts" element under planRoot, and the list item carries a bare pointer to that element. A
 * click on a box or the space key goes through togglePlan to updateAccountTree, which rebuilds
 * both the wizard's tree and the view from nothing. The list items must therefore never outlive
 * planRoot.
 */
#include "dialogs/wizards/setup/ff_setupwiz_accounts.h"

#include <cstdio>
#include <string>
#include <vector>

#include <engine/lib/book/be_book.h>
#include <fxkeys.h>

#include <velkano/directory.h>
#include <velkano/holders.h>
#include <velkano/i18n.h>
#include <velkano/logger.h>

#include <app/ff_tr.h>

#include <velkgui/fox16_html.h>
#include "app/ff_dialog.h"
#include "app/ff_dialogconfig.h"
#include "views/ff_accounttree.h"
#include "views/ff_grouptree.h"

namespace {

constexpr const char *kMarkerFile = "00-basic_accounts.xml";
constexpr uint32_t kPlanReadFlags =
    VELK_XML_FLAGS_HANDLE_HEADERS | VELK_XML_FLAGS_HANDLE_COMMENTS | VELK_XML_FLAGS_UTF8;
// Both header layouts are stored in the same settings group, so the two sets of keys have to
// differ.
constexpr FF_HeaderConfigKeys kFileKeys = {"fileColumns", "fileSortByColumn", "fileSortUp"};
constexpr FF_HeaderConfigKeys kAccountKeys = {"accountColumns", "accountSortByColumn", "accountSortUp"};

// The locale names to look plans up under: the current ones, then "c" for plans written
// for every locale.
std::vector<std::string> localeNames() {
  std::vector<std::string> names;
  velk::StringListPtr list(VELK_I18N_GetCurrentLocaleList());
  if (list)
    for (VELK_STRINGLISTENTRY *e = VELK_StringList_FirstEntry(list.get()); e; e = VELK_StringListEntry_Next(e))
      names.emplace_back(VELK_StringListEntry_Data(e));
  // "c" is added only when the list lacks it, so no folder is tried twice: "de_DE", "de" becomes
  // "de_DE", "de", "c". Without a locale list, "c" is the only name.
  bool hasC = false;
  for (const auto &n : names) hasC = hasC || n == "c";
  if (!hasC) names.emplace_back("c");
  return names;
}

}  // namespace

// The caller owns the returned account. Its own id is left as the plan gives it, because
// updateAccountTree uses it to recognise duplicates.
BE_ACCOUNT *ffAccountFromPlan(VELK_XMLNODE *element) {
  BE_ACCOUNT *a = BE_Account_fromXml(element);
  if (!a) return nullptr;
  // Ids of other records mean nothing in a new book: they would dangle there.
  BE_Account_SetSecondaryCommodityId(a, 0);
  BE_Account_SetBankAccountId(a, 0);
  BE_Account_SetTaxId(a, 0);
  BE_Account_SetPartnerId(a, 0);
  return a;
}

FXDEFMAP(FF_SetupWiz_Accounts) FF_SetupWiz_AccountsMap[] = {
    FXMAPFUNC(SEL_LEFTBUTTONPRESS, FF_SetupWiz_Accounts::ID_PLANLIST, FF_SetupWiz_Accounts::onLeftBtnPress),
    FXMAPFUNC(SEL_KEYPRESS, FF_SetupWiz_Accounts::ID_PLANLIST, FF_SetupWiz_Accounts::onPlanKeyPress),
};
FXIMPLEMENT(FF_SetupWiz_Accounts, FF_SetupWizPage, FF_SetupWiz_AccountsMap, ARRAYNUMBER(FF_SetupWiz_AccountsMap))

FF_SetupWiz_Accounts::FF_SetupWiz_Accounts(FF_SetupWiz *wiz) : FF_SetupWizPage(wiz, "accounts") {
  textLabel = ffExplanation(this, FF_Tr("Select the accounts to be used."), LAYOUT_FILL_X);
  auto *split = new FXSplitter(this, FXuint(SPLITTER_HORIZONTAL) | LAYOUT_FILL_X | LAYOUT_FILL_Y);
  auto *left = new FXGroupBox(split, FF_Tr("Account Selections"), FXuint(FRAME_LINE) | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0,
                              0, 0, 0, 4, 4, 4, 4, 4, 4);
  planList = new FXXCheckTree(left, this, ID_PLANLIST,
                              LAYOUT_FILL_X | LAYOUT_FILL_Y | FOLDINGLIST_BROWSESELECT | FXXCHECKTREE_CHECKBOXES);
  planList->appendHeader(FF_Tr("Group"), nullptr, 1);
  planList->setHeaderSize(0, 200);
  auto *right = new FXGroupBox(split, FF_Tr("Accounts"), FXuint(FRAME_LINE) | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0,
                               4, 4, 4, 4, 4, 4);
  accountView =
      new FF_AccountTree(right, this, ID_ACCOUNTVIEW,
                         FOLDINGLIST_SHOWS_LINES | FOLDINGLIST_SHOWS_BOXES | FOLDINGLIST_ROOT_BOXES |
                             FOLDINGLIST_BROWSESELECT | FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_Y);
  // Owns the elements of all loaded plans; init hangs them here and the list items point to them.
  planRoot.reset(VELK_XMLNode_new(VELK_XMLNodeTypeTag, "root"));
}

FF_SetupWiz_Accounts::~FF_SetupWiz_Accounts() {
  // The items point into planRoot: drop them first.
  planList->clearItems();
}

FXString FF_SetupWiz_Accounts::getAccountPlanFolder() {
  velk::StringListPtr dataDirs(VELK_PathManager_GetPaths("brindor", "datadir"));
  if (!dataDirs) return FXString();
  const std::vector<std::string> locales = localeNames();
  for (VELK_STRINGLISTENTRY *d = VELK_StringList_FirstEntry(dataDirs.get()); d; d = VELK_StringListEntry_Next(d)) {
    // The locales are the inner loop, so an earlier data folder wins over a better locale in a
    // later one. With folders A and B and locales "de" and "c" the order is A/de, A/c, B/de, B/c.
    for (const std::string &locale : locales) {
      const std::string candidate = std::string(VELK_StringListEntry_Data(d)) + "/accounts/" + locale;
      const std::string marker = candidate + "/" + kMarkerFile;
      VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Trying [%s]", marker.c_str());
      // Opened only to learn whether the marker file is there and readable; nothing is read from
      // it.
      if (FILE *f = std::fopen(marker.c_str(), "r")) {
        std::fclose(f);
        VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Found [%s]", marker.c_str());
        return FXString(candidate.c_str());
      }
    }
  }
  return FXString();
}

void FF_SetupWiz_Accounts::init(VELK_DB_NODE *group) {
  // The column layout is restored even when no plan folder is found. The keys must be the ones
  // fini stores under.
  ffRestoreHeaders(planList, group, kFileKeys);
  ffRestoreHeaders(accountView, group, kAccountKeys);
  planList->clearItems();
  const FXString folder = getAccountPlanFolder();
  if (folder.empty()) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Folder not found");
  } else {
    velk::StringListPtr names(VELK_StringList_new());
    if (VELK_Directory_GetFileEntries(folder.text(), names.get(), "*.xml") < 0) {
      VELK_LOG_ERROR(FF_ENGINE_LOG_DOMAIN, "No accounts found");
      return;
    }
    // Sorting by bytes fixes the order of the list whatever order the directory gives; names that
    // begin with digits come before those that begin with letters. The order also counts later:
    // when two ticked plans hold the same account id, the plan higher in the list supplies the
    // account.
    VELK_StringList_Sort(names.get(), 0, VELK_StringList_SortModeBytes);
    for (VELK_STRINGLISTENTRY *e = VELK_StringList_FirstEntry(names.get()); e; e = VELK_StringListEntry_Next(e)) {
      const FXString path = folder + "/" + VELK_StringListEntry_Data(e);
      velk::XmlNodePtr doc(VELK_XMLNode_new(VELK_XMLNodeTypeTag, "root"));
      // A file that cannot be read, has no "accounts" element or has no name is skipped, and the
      // remaining files are still loaded.
      if (VELK_XML_ReadFile(doc.get(), path.text(), kPlanReadFlags) < 0) continue;
      VELK_XMLNODE *plan = VELK_XMLNode_FindFirstTag(doc.get(), "accounts", nullptr, nullptr);
      if (!plan) {
        VELK_LOG_ERROR(FF_ENGINE_LOG_DOMAIN, "No accounts in file [%s]", path.text());
        continue;
      }
      const char *name = VELK_XMLNode_GetProperty(plan, "name", nullptr);
      if (!name) {
        VELK_LOG_ERROR(FF_ENGINE_LOG_DOMAIN, "Missing \"name\" property in file [%s]", path.text());
        continue;
      }
      const FXString planName(name);
      // doc is freed at the end of this pass with everything still below it. The plan has to be
      // unlinked first and given to planRoot, or the item made next would point to freed memory.
      VELK_XMLNode_UnlinkChild(doc.get(), plan);
      VELK_XMLNode_AddChild(planRoot.get(), plan);
      planList->appendItem(nullptr, new FXXCheckTreeItem(planName, nullptr, nullptr, plan));
    }
  }
  layout();
  update();
}

void FF_SetupWiz_Accounts::fini(VELK_DB_NODE *group) {
  ffStoreHeaders(planList, group, kFileKeys);
  ffStoreHeaders(accountView, group, kAccountKeys);
}

void FF_SetupWiz_Accounts::updateAccountTree() {
  // The view is emptied before the wizard's tree is cleared further down, so no item is left
  // showing an account of the old tree.
  accountView->clearItems();
  be::AccountListPtr list(BE_Account_List_new());
  for (FXFoldingItem *i = planList->getFirstItem(); i; i = FF_GroupTree::nextItem(i)) {
    auto *item = dynamic_cast<FXXCheckTreeItem *>(i);
    auto *plan = static_cast<VELK_XMLNODE *>(i->getData());
    if (!item || !item->isChecked() || !plan) continue;
    for (VELK_XMLNODE *el = VELK_XMLNode_FindFirstTag(plan, "account", nullptr, nullptr); el;
         el = VELK_XMLNode_FindNextTag(el, "account", nullptr, nullptr)) {
      // The holder frees an account whose id is already in the list, so the first plan to bring an
      // id wins. Otherwise release passes the account to the list, which owns it from then on.
      be::AccountPtr account(ffAccountFromPlan(el));
      if (account && !BE_Account_List_GetById(list.get(), BE_Account_GetId(account.get())))
        BE_Account_List_Add(account.release(), list.get());
    }
  }
  BE_ACCOUNT_TREE *tree = getSetupWiz()->getAccountTree();
  // Cleared even when no plan is ticked, so unticking the last one leaves the wizard with no
  // accounts rather than the previous selection.
  BE_Account_Tree_Clear(tree);
  if (BE_Account_List_GetCount(list.get()) > 0) {
    const int rv = BE_Book_SortAccountsIntoTree(tree, nullptr, list.get());
    if (rv < 0) {
      VELK_LOG_ERROR(FF_ENGINE_LOG_DOMAIN, "Unable to sort the accounts of the plan into a tree (%d)", rv);
    } else {
      accountView->addAccountTree(tree, 0);
      accountView->expandAll();
      accountView->growColumnsToContents();
    }
  }
  // The user may go on with no plan ticked at all: Next is enabled whatever the rebuild gave.
  getWizard()->enableNextButton();
  // Accounts whose parent is not among the selected ones are still in the list and go
  // with it.
}

long FF_SetupWiz_Accounts::onLeftBtnPress(FXObject *, FXSelector, void *ptr) {
  auto *event = static_cast<FXEvent *>(ptr);
  FXFoldingItem *item = planList->getItemAt(event->win_x, event->win_y);
  if (!item) return 0;
  // Only a press on the check box itself is handled. Returning 0 leaves any other press to the
  // list, which then moves its selection as usual.
  if (planList->hitItem(item, event->win_x, event->win_y) != FXXCheckTreeItem::HIT_CHECKBOX) return 0;
  return togglePlan(item) ? 1 : 0;
}

long FF_SetupWiz_Accounts::onPlanKeyPress(FXObject *, FXSelector, void *ptr) {
  const auto *event = static_cast<const FXEvent *>(ptr);
  // Only these four modifiers block the key; Caps Lock and Num Lock are also part of the event's
  // state and must not stop the space key from working.
  constexpr FXuint kModifiers = SHIFTMASK | CONTROLMASK | ALTMASK | METAMASK;
  if (event->code != KEY_space || (event->state & kModifiers)) return 0;
  return togglePlan(planList->getCurrentItem()) ? 1 : 0;
}

bool FF_SetupWiz_Accounts::togglePlan(FXFoldingItem *item) {
  // Also covers a null item, which getCurrentItem gives for a list without a current one: the cast
  // yields null and the key press stays unhandled.
  auto *checkItem = dynamic_cast<FXXCheckTreeItem *>(item);
  if (!checkItem) return false;
  checkItem->setChecked(!checkItem->isChecked());
  // Repaints the changed box; the rebuild that follows works only on the account side.
  planList->updateItem(item);
  updateAccountTree();
  return true;
}

// Rebuilding on entry brings the wizard's tree in line with the ticks even if the user touches
// nothing on this page.
void FF_SetupWiz_Accounts::enterForward() {
  layout();
  updateAccountTree();
}

// Coming back rebuilds nothing; the ticks and the view stand as they were left, and only the Next
// button has to be enabled.
void FF_SetupWiz_Accounts::enterBackward() { getWizard()->enableNextButton(); }
