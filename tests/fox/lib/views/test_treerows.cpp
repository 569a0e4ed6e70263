// The object-row helpers every tree shares (find by id, current and selected records, select,
// make visible, add under a group with its line for a missing group, sort by a column without
// compare), run as one table over the trees built on them.
#include <functional>
#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

#include <engine/lib/book/be_account.h>
#include <zentavo/holders.h>

#include <views/ff_accounttree.h>
#include <views/ff_addresstree.h>
#include <views/ff_bankaccounttree.h>
#include <views/ff_bankingjobtree.h>
#include <views/ff_countertypetree.h>
#include <views/ff_countervaluetree.h>
#include <views/ff_currencytree.h>
#include <views/ff_grouptree.h>
#include <views/ff_itemtree.h>
#include <views/ff_jobtree.h>
#include <views/ff_partnertree.h>
#include <views/ff_printdoctree.h>
#include <views/ff_refuelingtree.h>
#include <views/ff_report2settingstree.h>
#include <views/ff_taxtree.h>
#include <views/ff_transfertree.h>
#include <views/ff_treecells.h>
#include <views/ff_vehicletree.h>

#include "live_records.h"
#include "window_fixture.h"

namespace {

using brindortest::LogCapture;

// Kept clear of the object ids 1, 2 and 3 and of the unknown id 42. In the groups case the objects
// are groups themselves and share one id space with this folder, so an overlap would make a lookup
// ambiguous.
constexpr int kGroupId = 7;
// No test adds a group with this id, so an object filed under it takes the path for a missing
// group.
constexpr int kMissingGroupId = 99;

// A parent of 0 counts as no parent rather than a missing one. In the groups case fill() adds the
// folder with parent 0 and object 3 with parent 99, yet exactly one "Parent for group not found"
// line is expected.
BE_GROUP *group(uint32_t id, uint32_t parent) {
  BE_GROUP *g = BE_Group_new();
  BE_Group_SetId(g, id);
  BE_Group_SetName(g, "Folder");
  BE_Group_SetParentId(g, parent);
  return g;
}

// One tree as the table sees it: made in a window, filled with objects by id and group id,
// and asked through the methods its Part names.
struct TreeCase {
  // Becomes part of the test's name once blanks are replaced by underscores, so it has to be
  // unique within its instantiation.
  const char *name;
  // Builds the tree as a child of the given window and leaves create() to the fixture, which calls
  // it right after. The window owns the tree, so no case deletes it.
  std::function<FXFoldingList *(FXComposite *)> make;
  // When true, the fixture casts the tree to FF_GroupTree and adds the folder to it, so only a
  // tree derived from that class may set it.
  bool grouped;  // has group folders (the account tree follows its accounts' own parents)
  // Makes a new record on each call and puts it into the tree. A case may ignore groupId when its
  // objects stay at the root.
  std::function<void(FXFoldingList *, int id, int groupId)> add;
  // Must give null for an id that was not added; the tests ask for 42 to check this.
  std::function<FXFoldingItem *(FXFoldingList *, int id)> find;
  std::function<int(FXFoldingList *)> currentId;  // 0: none
  // Follows the order of the rows, not the order of selection, and gives 0 when nothing is
  // selected. Object ids therefore have to be other than 0.
  std::function<int(FXFoldingList *)> firstSelectedId;
  std::function<std::vector<int>(FXFoldingList *)> selectedIds;  // empty function: the tree has none
  std::function<void(FXFoldingList *, int id, FXbool on)> select;
  std::function<void(FXFoldingList *, int id)> makeVisible;
  // Null means that the tree has no such line. The test then checks that no error about
  // reassigning to the root appears.
  const char *missingGroupLine;  // logged by add for a group id without group item
  const char *sourceFile;        // where that line says it comes from
  // True also demands that the rows stay in their order. With false only the absence of the error
  // line is checked, because such a tree may still reorder its rows.
  bool sortLogsMissingCompare;   // a column without compare logs "not implemented"
  // It is kGroupId for the plain group tree, where the folder is a record like the others, and 0
  // where a folder is no record of the tree's kind.
  int currentIdOnGroup;          // what currentId gives with the group folder current
  // Stands last and has a default, so the brace lists below can leave it out and get the error
  // level. Cases that log at info level overwrite it after building the rest.
  int missingGroupLevel = VELK_LoggerLevel_Error;
};

// The ids of a pointer list that a tree filled, in list order, through the list's own iterator.
template <auto First, auto Data, auto Next, auto FreeIterator, class List, class Id>
std::vector<int> idsOf(List *list, Id id) {
  // Data reads the element the iterator stands on, Next moves on and returns the next one, and
  // null ends the walk. A null iterator from First gives an empty result. Only the iterator is
  // freed here; the list stays with the caller.
  std::vector<int> ids;
  auto *it = First(list);
  for (auto *r = it ? Data(it) : nullptr; r; r = Next(it)) ids.push_back(id(r));
  if (it) FreeIterator(it);
  return ids;
}

// Failure messages name the tree.
void PrintTo(const TreeCase &c, std::ostream *os) { *os << c.name; }

// An unchecked downcast, valid only for a tree made by groupCase.
FF_GroupTree *groupTree(FXFoldingList *t) { return static_cast<FF_GroupTree *>(t); }

// The objects of this case are groups too, so the group id passed to add becomes the parent id of
// the new group. Selected ids are left as an empty function, and the selection test skips that
// check.
TreeCase groupCase() {
  // The values are matched to the fields of TreeCase by position alone. Neighbouring fields often
  // have the same function type, so a swap of two of them would still compile and ask the wrong
  // question.
  return {"groups",
          [](FXComposite *p) {
            auto *t = new FF_GroupTree(p);
            t->appendHeader("Group Name", nullptr, 200);
            return t;
          },
          true,
          [](FXFoldingList *t, int id, int gid) { groupTree(t)->addGroup(group(id, gid)); },
          [](FXFoldingList *t, int id) { return groupTree(t)->findGroupItemById(id); },
          [](FXFoldingList *t) {
            // No current group becomes 0, the value TreeCase uses for none; the same mapping is
            // used for the first selected group.
            BE_GROUP *g = groupTree(t)->getCurrentGroup();
            return g ? (int)BE_Group_GetId(g) : 0;
          },
          [](FXFoldingList *t) {
            BE_GROUP *g = groupTree(t)->getFirstSelectedGroup();
            return g ? (int)BE_Group_GetId(g) : 0;
          },
          nullptr,
          [](FXFoldingList *t, int id, FXbool on) { groupTree(t)->selectGroup(id, on); },
          [](FXFoldingList *t, int id) { groupTree(t)->makeGroupVisible(id); },
          "Parent for group not found, reassigning to root",
          "views/ff_grouptree.cpp",
          false,
          kGroupId};
}

TreeCase currencyCase() {
  // Both helpers are captured by copy in the functions below, which outlive this call because the
  // test framework keeps the finished case.
  auto tree = [](FXFoldingList *t) { return static_cast<FF_CurrencyTree *>(t); };
  // The null check belongs here because the getters return null when no row is current or
  // selected.
  auto id = [](const BE_COMMODITY *c) { return c ? (int)BE_Commodity_GetId(c) : 0; };
  return {"currencies",
          [](FXComposite *p) { return new FF_CurrencyTree(p); },
          true,
          [tree](FXFoldingList *t, int i, int gid) {
            // The group id is not stored in the currency but goes to addCurrency as an argument of
            // its own. The case does not free the record after handing it over.
            BE_COMMODITY *c = BE_Commodity_new();
            BE_Commodity_SetId(c, i);
            BE_Commodity_SetCode(c, "EUR");
            tree(t)->addCurrency(c, gid);
          },
          [tree](FXFoldingList *t, int i) { return tree(t)->findCurrencyItemById(i); },
          [tree, id](FXFoldingList *t) { return id(tree(t)->getCurrentCurrency()); },
          [tree, id](FXFoldingList *t) { return id(tree(t)->getFirstSelectedCurrency()); },
          [tree, id](FXFoldingList *t) {
            std::vector<int> ids;
            // The tree fills a list the caller provides. The ids are read out before the list is
            // freed, and freeing it leaves the records alone, since the list only points at them.
            BE_COMMODITY_LIST2 *list = BE_Commodity_List2_new();
            tree(t)->getSelectedCurrencies(list);
            ids = idsOf<BE_Commodity_List2_First, BE_Commodity_List2Iterator_Data, BE_Commodity_List2Iterator_Next,
                        BE_Commodity_List2Iterator_free>(list, id);
            BE_Commodity_List2_free(list);
            return ids;
          },
          [tree](FXFoldingList *t, int i, FXbool on) { tree(t)->selectCurrency(i, on); },
          [tree](FXFoldingList *t, int i) { tree(t)->makeCurrencyVisible(i); },
          "Group for currency not found, reassigning to root",
          "views/ff_currencytree.cpp",
          true,
          0};
}

// Here the group id travels inside the record, and addBankAccount gets no separate one. The tree
// has to read it from the account to find the folder.
TreeCase bankAccountCase() {
  auto tree = [](FXFoldingList *t) { return static_cast<FF_BankAccountTree *>(t); };
  auto id = [](const BE_BANKACCOUNT *ba) { return ba ? (int)BE_BankAccount_GetId(ba) : 0; };
  return {"bank accounts",
          [](FXComposite *p) { return new FF_BankAccountTree(p); },
          true,
          [tree](FXFoldingList *t, int i, int gid) {
            BE_BANKACCOUNT *ba = BE_BankAccount_new();
            BE_BankAccount_SetId(ba, i);
            BE_BankAccount_SetGroupId(ba, gid);
            tree(t)->addBankAccount(ba, nullptr, nullptr);
          },
          [tree](FXFoldingList *t, int i) { return tree(t)->findBankAccountItemById(i); },
          [tree, id](FXFoldingList *t) { return id(tree(t)->getCurrentBankAccount()); },
          [tree, id](FXFoldingList *t) { return id(tree(t)->getFirstSelectedBankAccount()); },
          [tree, id](FXFoldingList *t) {
            std::vector<int> ids;
            BE_BANKACCOUNT_LIST2 *list = BE_BankAccount_List2_new();
            tree(t)->getSelectedBankAccounts(list);
            ids = idsOf<BE_BankAccount_List2_First, BE_BankAccount_List2Iterator_Data,
                        BE_BankAccount_List2Iterator_Next, BE_BankAccount_List2Iterator_free>(list, id);
            BE_BankAccount_List2_free(list);
            return ids;
          },
          [tree](FXFoldingList *t, int i, FXbool on) { tree(t)->selectBankAccount(i, on); },
          [tree](FXFoldingList *t, int i) { tree(t)->makeBankAccountVisible(i); },
          "Group for bank account not found, reassigning to root",
          "views/ff_bankaccounttree.cpp",
          true,
          0};
}

// The line for a missing group has the same text as in bankAccountCase, so the check for the
// source file is what tells these two trees apart in the log.
TreeCase jobCase() {
  auto tree = [](FXFoldingList *t) { return static_cast<FF_BankingJobTree *>(t); };
  auto id = [](const ZV_TRANSACTION *j) { return j ? (int)ZV_Transaction_GetUniqueId(j) : 0; };
  return {"banking jobs",
          [](FXComposite *p) { return new FF_BankingJobTree(p); },
          true,
          [tree](FXFoldingList *t, int i, int gid) {
            // The holder releases the job when this function ends, but the tests look the row up
            // and read its id afterwards. The tree must therefore keep a hold or a copy of its
            // own.
            zv::TransactionPtr job(ZV_Transaction_new());
            ZV_Transaction_SetUniqueId(job.get(), i);
            // The account's id serves as the group id: a job for account 7 goes under folder 7,
            // and one for account 99 has no folder and goes to the root.
            ZV_Transaction_SetUniqueAccountId(job.get(), gid);
            tree(t)->addJob(job.get());
          },
          [tree](FXFoldingList *t, int i) { return tree(t)->findJobItemById(i); },
          [tree, id](FXFoldingList *t) { return id(tree(t)->getCurrentJob()); },
          [tree, id](FXFoldingList *t) { return id(tree(t)->getFirstSelectedJob()); },
          [tree, id](FXFoldingList *t) {
            std::vector<int> ids;
            ZV_TRANSACTION_LIST2 *list = ZV_Transaction_List2_new();
            tree(t)->getSelectedJobs(list);
            ids = idsOf<ZV_Transaction_List2_First, ZV_Transaction_List2Iterator_Data,
                        ZV_Transaction_List2Iterator_Next, ZV_Transaction_List2Iterator_free>(list, id);
            ZV_Transaction_List2_free(list);
            return ids;
          },
          [tree](FXFoldingList *t, int i, FXbool on) { tree(t)->selectJob(i, on); },
          [tree](FXFoldingList *t, int i) { tree(t)->makeJobVisible(i); },
          "Group for bank account not found, reassigning to root",
          "views/ff_bankingjobtree.cpp",
          false,
          0};
}

// Not grouped: the group id is ignored, the accounts get no parent, and the three objects are
// expected at the root without a log line.
TreeCase accountCase() {
  auto tree = [](FXFoldingList *t) { return static_cast<FF_AccountTree *>(t); };
  auto id = [](const BE_ACCOUNT *a) { return a ? (int)BE_Account_GetId(a) : 0; };
  return {"accounts",
          [](FXComposite *p) { return new FF_AccountTree(p); },
          false,
          [tree](FXFoldingList *t, int i, int) {
            // Each call builds an account tree with a single account and releases it at the end.
            // Three calls have to leave three rows, so the test relies on addAccountTree adding to
            // what is there instead of replacing it.
            be::AccountTreePtr accounts(BE_Account_Tree_new());
            BE_ACCOUNT *a = BE_Account_new();
            BE_Account_SetId(a, i);
            BE_Account_SetName(a, "Cash");
            BE_Account_Tree_Add(accounts.get(), a);
            tree(t)->addAccountTree(accounts.get(), 0);
          },
          [tree](FXFoldingList *t, int i) { return tree(t)->findAccountItemById(i); },
          [tree, id](FXFoldingList *t) { return id(tree(t)->getCurrentAccount()); },
          [tree, id](FXFoldingList *t) { return id(tree(t)->getFirstSelectedAccount()); },
          nullptr,
          [tree](FXFoldingList *t, int i, FXbool on) { tree(t)->selectAccount(i, on); },
          [tree](FXFoldingList *t, int i) { tree(t)->makeAccountVisible(i); },
          nullptr,
          nullptr,
          false,
          0};
}

// The cases of the trees whose records carry their group id: Record made by newRecord(id, gid),
// handed to add, and asked back through the tree's methods given as member pointers.
template <class Tree, class Record, class List>
struct RecordTree {
  // Plain function pointers, so a maker, a library function or a lambda without captures fits. A
  // lambda that captures something would not convert.
  Record *(*newRecord)(int id, uint32_t groupId);
  uint32_t (*idOf)(const Record *);
  // Makes the empty list that the tree fills with its selected records; freeList below releases it
  // once the ids have been read.
  List *(*newList)();
  void (*freeList)(List *);
  void (*push)(List *, Record *);
  // Gets the group id a second time for a tree whose record cannot carry one, such as the address
  // tree. The other cases ignore it, as newRecord has already stored it where it is needed.
  void (*add)(Tree *, Record *, int groupId);
  void (*select)(Tree *, int id, FXbool on);
  void (*makeVisible)(Tree *, int id);
};

// The tree's methods and the list functions are template arguments declared auto, because their
// types differ from tree to tree. The record and list types have to match the functions given.
// Sorting is assumed to log a missing compare unless the caller says otherwise, and a current
// folder is assumed to give no record.
template <class Tree, class Record, class List, auto Find, auto Current, auto FirstSelected, auto Selected, auto First,
          auto Data, auto Next, auto FreeIterator>
TreeCase recordCase(const char *name, RecordTree<Tree, Record, List> r, const char *missingGroupLine,
                    const char *sourceFile, bool sortLogs = true) {
  auto tree = [](FXFoldingList *t) { return static_cast<Tree *>(t); };
  // Copied out so that the id helper captures one function pointer instead of the whole table.
  auto idOf = r.idOf;
  auto id = [idOf](const Record *rec) { return rec ? (int)idOf(rec) : 0; };
  return {name,
          [](FXComposite *p) { return new Tree(p); },
          true,
          [tree, r](FXFoldingList *t, int i, int gid) { r.add(tree(t), r.newRecord(i, gid), gid); },
          [tree](FXFoldingList *t, int i) { return (tree(t)->*Find)(i); },
          [tree, id](FXFoldingList *t) { return id((tree(t)->*Current)()); },
          [tree, id](FXFoldingList *t) { return id((tree(t)->*FirstSelected)()); },
          [tree, id, r](FXFoldingList *t) {
            std::vector<int> ids;
            // With null for Selected the call below would not compile, so it has to be dropped at
            // compile time. The function itself still exists and returns no ids, which would fail
            // the check for {1, 3}; transferCase therefore replaces it.
            if constexpr (!std::is_null_pointer_v<decltype(Selected)>) {  // else the caller sets its own
              List *list = r.newList();
              (tree(t)->*Selected)(list);
              // Read before the list is freed on the next line.
              ids = idsOf<First, Data, Next, FreeIterator>(list, id);
              r.freeList(list);
            }
            return ids;
          },
          [tree, r](FXFoldingList *t, int i, FXbool on) { r.select(tree(t), i, on); },
          [tree, r](FXFoldingList *t, int i) { r.makeVisible(tree(t), i); },
          missingGroupLine,
          sourceFile,
          sortLogs,
          0};
}

// This maker and those for taxes, items, report settings, transfers and jobs also serve the list
// mode tests, which pass group id 0 to get rows at the root without a folder.
BE_PARTNER *newPartner(int id, uint32_t gid) {
  BE_PARTNER *p = BE_Partner_new();
  BE_Partner_SetId(p, id);
  BE_Partner_SetGroupId(p, gid);
  return p;
}

BE_TAX *newTax(int id, uint32_t gid) {
  BE_TAX *t = BE_Tax_new();
  BE_Tax_SetId(t, id);
  BE_Tax_SetGroupId(t, gid);
  return t;
}

BE_ITEM *newItem(int id, uint32_t gid) {
  BE_ITEM *i = BE_Item_new();
  BE_Item_SetId(i, id);
  BE_Item_SetGroupId(i, gid);
  return i;
}

// The group id is left unnamed because it is not stored in the address; treerowsAddressCase passes
// it to addAddress instead. The parameter stays so that the function fits RecordTree::newRecord.
BE_ADDRESS *newAddress(int id, uint32_t) {
  BE_ADDRESS *a = BE_Address_new();
  BE_Address_SetId(a, id);
  return a;
}

BR_REPORT2_SETTINGS *newSettings(int id, uint32_t gid) {
  BR_REPORT2_SETTINGS *s = BR_Report2_Settings_new();
  BR_Report2_Settings_SetId(s, id);
  BR_Report2_Settings_SetGroupId(s, gid);
  return s;
}

BE_STATEMENT *newTransfer(int id, uint32_t gid) {
  BE_STATEMENT *st = BE_Statement_new();
  BE_Statement_SetId(st, id);
  BE_Statement_SetGroupId(st, gid);
  return st;
}

// The job tree has no folders: the jobs of the folder go to the root, a job of the missing
// folder names a task without row.
BE_JOB *newJob(int id, uint32_t gid) {
  BE_JOB *j = BE_Job_new();
  BE_Job_SetId(j, id);
  // Folder id 7 becomes task 0, meaning no task, so jobs 1 and 2 go to the root quietly. Id 99 is
  // kept and has no row, which gives the one expected log line. Passing 7 through would name
  // another task without a row and bring the count to 3.
  BE_Job_SetTaskId(j, gid == kGroupId ? 0 : gid);
  return j;
}

// Print documents go into folders by category; a document without one goes to the root.
BR_PRINT_DOC *newDoc(int id, uint32_t) {
  // The new document carries one reference, which printDocCase gives up after adding it. No
  // category is set, so even object 3 reaches the root without counting as an object of a missing
  // folder.
  BR_PRINT_DOC *d = BR_PrintDoc_new();
  BR_PrintDoc_SetId(d, id);
  return d;
}

// addPartner takes only the record, so the folder comes from the group id newPartner stored.
// Sorting keeps the default: a column without compare must log its line and leave the rows alone.
TreeCase treerowsPartnerCase() {
  return recordCase<FF_PartnerTree, BE_PARTNER, BE_PARTNER_LIST2, &FF_PartnerTree::findPartnerItemById,
                    &FF_PartnerTree::getCurrentPartner, &FF_PartnerTree::getFirstSelectedPartner,
                    &FF_PartnerTree::getSelectedPartners, BE_Partner_List2_First, BE_Partner_List2Iterator_Data,
                    BE_Partner_List2Iterator_Next, BE_Partner_List2Iterator_free>(
      "partners",
      {newPartner, BE_Partner_GetId, BE_Partner_List2_new, BE_Partner_List2_free, BE_Partner_List2_PushBack,
       [](FF_PartnerTree *t, BE_PARTNER *p, int) { t->addPartner(p); },
       [](FF_PartnerTree *t, int i, FXbool on) { t->selectPartner(i, on); },
       [](FF_PartnerTree *t, int i) { t->makePartnerVisible(i); }},
      "Group for partner not found, reassigning to root", "views/ff_partnertree.cpp");
}

// Works like the partner case. The template arguments go in the fixed order find, current, first
// selected, selected, then the four list functions.
TreeCase treerowsTaxCase() {
  return recordCase<FF_TaxTree, BE_TAX, BE_TAX_LIST2, &FF_TaxTree::findTaxItemById, &FF_TaxTree::getCurrentTax,
                    &FF_TaxTree::getFirstSelectedTax, &FF_TaxTree::getSelectedTaxes, BE_Tax_List2_First,
                    BE_Tax_List2Iterator_Data, BE_Tax_List2Iterator_Next, BE_Tax_List2Iterator_free>(
      "taxes",
      {newTax, BE_Tax_GetId, BE_Tax_List2_new, BE_Tax_List2_free, BE_Tax_List2_PushBack,
       [](FF_TaxTree *t, BE_TAX *x, int) { t->addTax(x); },
       [](FF_TaxTree *t, int i, FXbool on) { t->selectTax(i, on); },
       [](FF_TaxTree *t, int i) { t->makeTaxVisible(i); }},
      "Group for tax not found, reassigning to root", "views/ff_taxtree.cpp");
}

// The expected line speaks of an item template; it is compared as text, so a change of the wording
// in the tree has to be made here as well.
TreeCase treerowsItemCase() {
  return recordCase<FF_ItemTree, BE_ITEM, BE_ITEM_LIST2, &FF_ItemTree::findEngineItemById,
                    &FF_ItemTree::getCurrentEngineItem, &FF_ItemTree::getFirstSelectedEngineItem,
                    &FF_ItemTree::getSelectedEngineItems, BE_Item_List2_First, BE_Item_List2Iterator_Data,
                    BE_Item_List2Iterator_Next, BE_Item_List2Iterator_free>(
      "items",
      {newItem, BE_Item_GetId, BE_Item_List2_new, BE_Item_List2_free, BE_Item_List2_PushBack,
       [](FF_ItemTree *t, BE_ITEM *x, int) { t->addEngineItem(x); },
       [](FF_ItemTree *t, int i, FXbool on) { t->selectEngineItem(i, on); },
       [](FF_ItemTree *t, int i) { t->makeEngineItemVisible(i); }},
      "Group for item template not found, reassigning to root", "views/ff_itemtree.cpp");
}

// The one case built with recordCase whose add passes the group id on, since newAddress drops it.
TreeCase treerowsAddressCase() {
  return recordCase<FF_AddressTree, BE_ADDRESS, BE_ADDRESS_LIST2, &FF_AddressTree::findAddressItemById,
                    &FF_AddressTree::getCurrentAddress, &FF_AddressTree::getFirstSelectedAddress,
                    &FF_AddressTree::getSelectedAddresses, BE_Address_List2_First, BE_Address_List2Iterator_Data,
                    BE_Address_List2Iterator_Next, BE_Address_List2Iterator_free>(
      "addresses",
      {newAddress, BE_Address_GetId, BE_Address_List2_new, BE_Address_List2_free, BE_Address_List2_PushBack,
       [](FF_AddressTree *t, BE_ADDRESS *x, int gid) { t->addAddress(x, gid); },
       [](FF_AddressTree *t, int i, FXbool on) { t->selectAddress(i, on); },
       [](FF_AddressTree *t, int i) { t->makeAddressVisible(i); }},
      "Group for address not found, reassigning to root", "views/ff_addresstree.cpp");
}

// This tree offers no selecting or showing by id, so both functions below first look up the row
// and then act on its record or on the item.
TreeCase treerowsSettingsCase() {
  return recordCase<FF_Report2SettingsTree, BR_REPORT2_SETTINGS, BR_REPORT2_SETTINGS_LIST2,
                    &FF_Report2SettingsTree::findSettingsItemById, &FF_Report2SettingsTree::getCurrentSettings,
                    &FF_Report2SettingsTree::getFirstSelectedSettings, &FF_Report2SettingsTree::getSelectedSettings,
                    BR_Report2_Settings_List2_First, BR_Report2_Settings_List2Iterator_Data,
                    BR_Report2_Settings_List2Iterator_Next, BR_Report2_Settings_List2Iterator_free>(
      "report_profiles",
      {newSettings, BR_Report2_Settings_GetId, BR_Report2_Settings_List2_new, BR_Report2_Settings_List2_free,
       BR_Report2_Settings_List2_PushBack,
       [](FF_Report2SettingsTree *t, BR_REPORT2_SETTINGS *x, int) { t->addSettings(x); },
       // the tree selects and shows a profile by the record or by its name
       [](FF_Report2SettingsTree *t, int i, FXbool on) {
         // The test also selects the unknown id 42 and expects nothing to happen, so a lookup
         // without result must end here.
         if (FF_Report2SettingsTreeItem *item = t->findSettingsItemById(i))
           t->selectSettingsByPtr(item->getSettings(), on);
       },
       [](FF_Report2SettingsTree *t, int i) {
         // Guards against id 42 in the same way, as the test asks for that row to be shown too.
         if (FF_Report2SettingsTreeItem *item = t->findSettingsItemById(i)) t->makeItemVisible(item);
       }},
      "Group for settings not found, reassigning to root", "views/ff_report2settingstree.cpp");
}

// Two parts of the general case do not fit and are replaced below: the tree needs its columns
// added, and getSelectedTransfers takes a list mode, so it cannot be called with the list alone as
// recordCase does.
TreeCase transferCase() {
  TreeCase c = recordCase<FF_TransferTree, BE_STATEMENT, BE_STATEMENT_LIST2, &FF_TransferTree::findTransferItemById,
                          &FF_TransferTree::getCurrentTransfer, &FF_TransferTree::getFirstSelectedTransfer, nullptr,
                          BE_Statement_List2_First, BE_Statement_List2Iterator_Data, BE_Statement_List2Iterator_Next,
                          BE_Statement_List2Iterator_free>(
      "transfers",
      {newTransfer, BE_Statement_GetId, BE_Statement_List2_new, BE_Statement_List2_free, BE_Statement_List2_PushBack,
       [](FF_TransferTree *t, BE_STATEMENT *x, int) { t->addTransfer(x, FALSE, 0); },
       [](FF_TransferTree *t, int i, FXbool on) { t->selectTransfer(i, on); },
       [](FF_TransferTree *t, int i) { t->makeTransferVisible(i); }},
      "Group for statement not found, reassigning to root", "views/ff_transfertree.cpp",
      false);  // a position past the last column does nothing
  // Replaces the plain constructor call from recordCase. The columns are added before the fixture
  // calls create() on the tree.
  c.make = [](FXComposite *p) {
    auto *t = new FF_TransferTree(p);
    t->addColumn(FF_TransferTree::COLUMN_NAME, 200);
    t->addColumn(FF_TransferTree::COLUMN_AMOUNT, 100);
    return t;
  };
  // Asks for plain pointers, so the records remain the tree's and only the list is freed after the
  // ids are read.
  c.selectedIds = [](FXFoldingList *t) {
    BE_STATEMENT_LIST2 *list = BE_Statement_List2_new();
    static_cast<FF_TransferTree *>(t)->getSelectedTransfers(list, FF_LIST_POINTERS);
    std::vector<int> ids = idsOf<BE_Statement_List2_First, BE_Statement_List2Iterator_Data,
                                 BE_Statement_List2Iterator_Next, BE_Statement_List2Iterator_free>(
        list, [](const BE_STATEMENT *st) { return (int)BE_Statement_GetId(st); });
    BE_Statement_List2_free(list);
    return ids;
  };
  // This tree reports the missing group as information. With the default error level the count
  // would be 0 instead of 1.
  c.missingGroupLevel = VELK_LoggerLevel_Info;
  return c;
}

// The expected line is about a missing task, not a group, yet it goes through the same fields and
// the same checks.
TreeCase jobTreeCase() {
  TreeCase c = recordCase<FF_JobTree, BE_JOB, BE_JOB_LIST2, &FF_JobTree::findJobItemById, &FF_JobTree::getCurrentJob,
                          &FF_JobTree::getFirstSelectedJob, &FF_JobTree::getSelectedJobs, BE_Job_List2_First,
                          BE_Job_List2Iterator_Data, BE_Job_List2Iterator_Next, BE_Job_List2Iterator_free>(
      "jobs",
      {newJob, BE_Job_GetId, BE_Job_List2_new, BE_Job_List2_free, BE_Job_List2_PushBack,
       [](FF_JobTree *t, BE_JOB *x, int) { t->addJob(x, 0); },
       [](FF_JobTree *t, int i, FXbool on) { t->selectJob(i, on); },
       [](FF_JobTree *t, int i) { t->makeJobVisible(i); }},
      "Task not found, reassigning to root", "views/ff_jobtree.cpp");
  // recordCase sets this to true. Left that way, the fixture would add a folder and the test would
  // expect jobs 1 and 2 under it, though newJob sends them to the root. The log line is still
  // checked, as that depends only on missingGroupLine.
  c.grouped = false;
  return c;
}

TreeCase printDocCase() {
  TreeCase c = recordCase<FF_PrintDocTree, BR_PRINT_DOC, BR_PRINT_DOC_LIST2, &FF_PrintDocTree::findDocItemById,
                          &FF_PrintDocTree::getCurrentDoc, &FF_PrintDocTree::getFirstSelectedDoc,
                          &FF_PrintDocTree::getSelectedDocs, BR_PrintDoc_List2_First, BR_PrintDoc_List2Iterator_Data,
                          BR_PrintDoc_List2Iterator_Next, BR_PrintDoc_List2Iterator_free>(
      "print_documents",
      {newDoc, BR_PrintDoc_GetId, BR_PrintDoc_List2_new, BR_PrintDoc_List2_free, BR_PrintDoc_List2_PushBack,
       // the row holds a reference of its own: the caller drops its one
       [](FF_PrintDocTree *t, BR_PRINT_DOC *x, int) {
         // The order matters: the row has to take its reference before the caller gives up the
         // first one, or the document would be destroyed while being added.
         t->addDoc(x, FALSE);
         BR_PrintDoc_free(x);
       },
       [](FF_PrintDocTree *t, int i, FXbool on) { t->selectDoc(i, on); },
       [](FF_PrintDocTree *t, int i) { t->makeDocVisible(i); }},
      nullptr, nullptr, false);  // the base's sort: folders by name, no column compares
  // Without a category the documents have no folder to go under, so the fixture adds none and
  // expects a null parent for all three.
  c.grouped = false;
  return c;
}

// ---- The vehicle, refueling and counter trees -------------------------------------------
// They log a missing group at info level; refuelings and readings always sit at the root. Each is asked through the
// methods of its Part.

// The ids of the records a tree handed out into a pointer list, in list order.
template <class Record, class List, class ForEach, class Id>
std::vector<int> listedIds(List *list, ForEach forEach, Id id) {
  // Does the work of idsOf for lists that are walked with a ForEach function and a callback
  // instead of an iterator.
  std::vector<int> ids;
  // ForEach takes a plain function pointer, which cannot capture. This lambda holds the result
  // vector and the id function, and its address travels through the void pointer to the callback,
  // which casts it back. It stays valid because the walk ends before this function returns.
  auto note = [&](Record *r) { ids.push_back(static_cast<int>(id(r))); };
  forEach(
      list,
      [](Record *r, void *n) -> Record * {
        (*static_cast<decltype(note) *>(n))(r);
        // A result other than null would end the walk at this record and leave the later ids out.
        return nullptr;
      },
      &note);
  return ids;
}

// A case of a tree of the block: Add(tree, id, groupId) fills it, the rest are its methods.
template <class Tree, class Record, class List2>
TreeCase typedTreeCase(const char *name, const char *missingGroupLine, const char *sourceFile,
                       void (*add)(Tree *, int, int), FXFoldingItem *(*find)(Tree *, int), Record *(*current)(Tree *),
                       Record *(*firstSelected)(Tree *), void (*selected)(Tree *, List2 *),
                       void (*select)(Tree *, int, FXbool), void (*makeVisible)(Tree *, int),
                       uint32_t (*getId)(const Record *), List2 *(*newList)(), void (*freeList)(List2 *),
                       Record *(*forEach)(List2 *, Record *(*)(Record *, void *), void *)) {
  // The functions passed in are plain pointers and are captured by copy below, so the finished
  // case does not depend on this call's arguments.
  auto tree = [](FXFoldingList *t) { return static_cast<Tree *>(t); };
  auto id = [getId](const Record *r) { return r ? static_cast<int>(getId(r)) : 0; };
  // Whether the tree has folders is derived from missingGroupLine. With null, as for refuelings
  // and counter values, the fixture adds no folder, the objects are expected at the root, and no
  // error about reassigning may appear. A tree with folders must therefore bring its line.
  TreeCase c = {name,
                [](FXComposite *p) {
                  auto *t = new Tree(p);
                  // Added before the fixture calls create(), so the tree already has a header when
                  // the tests count the columns.
                  t->addColumn(1, 100);
                  return t;
                },
                missingGroupLine != nullptr,
                [tree, add](FXFoldingList *t, int i, int gid) { add(tree(t), i, gid); },
                [tree, find](FXFoldingList *t, int i) { return find(tree(t), i); },
                [tree, id, current](FXFoldingList *t) { return id(current(tree(t))); },
                [tree, id, firstSelected](FXFoldingList *t) { return id(firstSelected(tree(t))); },
                [tree, selected, getId, newList, freeList, forEach](FXFoldingList *t) {
                  List2 *list = newList();
                  selected(tree(t), list);
                  // Only the record type has to be named, since it cannot be deduced from the
                  // arguments. The list holds no null records, so getId can be used without the
                  // null check.
                  std::vector<int> ids = listedIds<Record>(list, forEach, getId);
                  freeList(list);
                  return ids;
                },
                [tree, select](FXFoldingList *t, int i, FXbool on) { select(tree(t), i, on); },
                [tree, makeVisible](FXFoldingList *t, int i) { makeVisible(tree(t), i); },
                missingGroupLine,
                sourceFile,
                false,
                0};
  // Set for the refuelings and counter values too, where it has no effect because they have no
  // line to look for.
  c.missingGroupLevel = VELK_LoggerLevel_Info;
  return c;
}

TreeCase vehicleCase() {
  // The types are spelled out because they cannot be deduced from lambdas. The find function names
  // its return type for a similar reason: it would otherwise return the tree's own item type, and
  // the lambda would not convert to the function pointer expected.
  return typedTreeCase<FF_VehicleTree, BE_VEHICLE, BE_VEHICLE_LIST2>(
      "vehicles", "Group for vehicle not found, reassigning to root", "views/ff_vehicletree.cpp",
      [](FF_VehicleTree *t, int i, int gid) {
        BE_VEHICLE *v = BE_Vehicle_new();
        BE_Vehicle_SetId(v, i);
        // Id 7 leads to the folder and 99 to the root with an info line; addVehicle itself gets no
        // group id from here.
        BE_Vehicle_SetGroupId(v, gid);
        t->addVehicle(v, FALSE, 0);
      },
      [](FF_VehicleTree *t, int i) -> FXFoldingItem * { return t->findVehicleItemById(i); },
      [](FF_VehicleTree *t) { return t->getCurrentVehicle(); },
      [](FF_VehicleTree *t) { return t->getFirstSelectedVehicle(); },
      [](FF_VehicleTree *t, BE_VEHICLE_LIST2 *l) { t->getSelectedVehicles(l, 0); },
      [](FF_VehicleTree *t, int i, FXbool on) { t->selectVehicle(i, on); },
      [](FF_VehicleTree *t, int i) { t->makeVehicleVisible(i); }, BE_Vehicle_GetId, BE_Vehicle_List2_new,
      BE_Vehicle_List2_free, BE_Vehicle_List2_ForEach);
}

TreeCase refuelingCase() {
  // The two nulls stand for the log line and its source file. Together they make this a case
  // without folders.
  return typedTreeCase<FF_RefuelingTree, BE_REFUELING, BE_REFUELING_LIST2>(
      "refuelings", nullptr, nullptr,
      [](FF_RefuelingTree *t, int i, int) {
        // The group id is ignored, so object 3 is nothing special here and lands at the root like
        // the other two.
        BE_REFUELING *r = BE_Refueling_new();
        BE_Refueling_SetId(r, i);
        t->addRefueling(r, 0);
      },
      [](FF_RefuelingTree *t, int i) -> FXFoldingItem * { return t->findRefuelingItemById(i); },
      [](FF_RefuelingTree *t) { return t->getCurrentRefueling(); },
      [](FF_RefuelingTree *t) { return t->getFirstSelectedRefueling(); },
      [](FF_RefuelingTree *t, BE_REFUELING_LIST2 *l) { t->getSelectedRefuelings(l, 0); },
      [](FF_RefuelingTree *t, int i, FXbool on) { t->selectRefueling(i, on); },
      [](FF_RefuelingTree *t, int i) { t->makeRefuelingVisible(i); }, BE_Refueling_GetId, BE_Refueling_List2_new,
      BE_Refueling_List2_free, BE_Refueling_List2_ForEach);
}

TreeCase counterTypeCase() {
  return typedTreeCase<FF_CounterTypeTree, BE_COUNTER_TYPE, BE_COUNTER_TYPE_LIST2>(
      "counter types", "Group for counter type not found, reassigning to root", "views/ff_countertypetree.cpp",
      [](FF_CounterTypeTree *t, int i, int gid) {
        BE_COUNTER_TYPE *ct = BE_CounterType_new();
        BE_CounterType_SetId(ct, i);
        // The counter type carries its group id itself, and the tree reads it from there to find
        // the folder or to log the missing one.
        BE_CounterType_SetGroupId(ct, gid);
        t->addCounterType(ct, FALSE, 0);
      },
      [](FF_CounterTypeTree *t, int i) -> FXFoldingItem * { return t->findCounterTypeItemById(i); },
      [](FF_CounterTypeTree *t) { return t->getCurrentCounterType(); },
      [](FF_CounterTypeTree *t) { return t->getFirstSelectedCounterType(); },
      [](FF_CounterTypeTree *t, BE_COUNTER_TYPE_LIST2 *l) { t->getSelectedCounterTypes(l, 0); },
      [](FF_CounterTypeTree *t, int i, FXbool on) { t->selectCounterType(i, on); },
      [](FF_CounterTypeTree *t, int i) { t->makeCounterTypeVisible(i); }, BE_CounterType_GetId,
      BE_CounterType_List2_new, BE_CounterType_List2_free, BE_CounterType_List2_ForEach);
}

TreeCase counterValueCase() {
  // Built like the refuelings, with null for line and source file, so a reading is expected at the
  // root whatever group id fill() asks for.
  return typedTreeCase<FF_CounterValueTree, BE_COUNTER_VALUE, BE_COUNTER_VALUE_LIST2>(
      "counter values", nullptr, nullptr,
      [](FF_CounterValueTree *t, int i, int) {
        BE_COUNTER_VALUE *cv = BE_CounterValue_new();
        BE_CounterValue_SetId(cv, i);
        t->addCounterValue(cv, 0);
      },
      [](FF_CounterValueTree *t, int i) -> FXFoldingItem * { return t->findCounterValueItemById(i); },
      [](FF_CounterValueTree *t) { return t->getCurrentCounterValue(); },
      [](FF_CounterValueTree *t) { return t->getFirstSelectedCounterValue(); },
      [](FF_CounterValueTree *t, BE_COUNTER_VALUE_LIST2 *l) { t->getSelectedCounterValues(l, 0); },
      [](FF_CounterValueTree *t, int i, FXbool on) { t->selectCounterValue(i, on); },
      [](FF_CounterValueTree *t, int i) { t->makeCounterValueVisible(i); }, BE_CounterValue_GetId,
      BE_CounterValue_List2_new, BE_CounterValue_List2_free, BE_CounterValue_List2_ForEach);
}
// ---- end of the vehicle, refueling and counter trees --------------------------------------

class TreeRowsTest : public foxtest::FoxTest, public ::testing::WithParamInterface<TreeCase> {
protected:
  // The base comes first because a window needs the application set up. Then the window is made,
  // the case builds its tree inside it, and create() gives the tree its window resources before
  // the tests use it.
  void SetUp() override {
    FoxTest::SetUp();
    win_ = guitest::newWindow("rows", 500, 300);
    tree_ = GetParam().make(win_);
    tree_->create();
  }
  void TearDown() override {
    // Destroys the tree along with its parent window. This has to happen before the base takes
    // down what the window still needs.
    delete win_;
    FoxTest::TearDown();
  }
  // Objects 1 and 2 in the folder kGroupId (a grouped tree), 3 in a folder that is missing.
  void fill() {
    const TreeCase &c = GetParam();
    // The folder has to be there before the objects. Added later, it would leave objects 1 and 2
    // at the root with log lines of their own, and the count of exactly one would fail.
    if (c.grouped) static_cast<FF_GroupTree *>(tree_)->addGroup(group(kGroupId, 0));
    c.add(tree_, 1, kGroupId);
    c.add(tree_, 2, kGroupId);
    // Comes last and sits at the root, so a walk through the rows meets it after objects 1 and 2
    // in a grouped tree as well as in a flat one.
    c.add(tree_, 3, kMissingGroupId);
  }
  FXMainWindow *win_ = nullptr;
  // Owned by win_ and kept as the common base type; each case casts it back to its own tree class.
  FXFoldingList *tree_ = nullptr;
};

TEST_P(TreeRowsTest, ObjectsGoUnderTheirFolderAndToTheRootWithTheTreesLineWhenItIsMissing) {
  const TreeCase &c = GetParam();
  // Has to exist before fill(), which produces the lines counted below.
  LogCapture log;
  fill();
  // Null for a tree without folders, and a row at the root has a null parent. One comparison below
  // therefore covers both kinds of tree.
  FXFoldingItem *folder = c.grouped ? static_cast<FF_GroupTree *>(tree_)->findGroupItemById(kGroupId) : nullptr;
  for (int id : {1, 2}) {
    ASSERT_NE(nullptr, c.find(tree_, id)) << id;
    EXPECT_EQ(folder, c.find(tree_, id)->getParent()) << id;
  }
  ASSERT_NE(nullptr, c.find(tree_, 3));
  EXPECT_EQ(nullptr, c.find(tree_, 3)->getParent());
  // An id that was not added must give null, not some neighbouring row.
  EXPECT_EQ(nullptr, c.find(tree_, 42));
  if (c.missingGroupLine) {
    // Exactly one line, for object 3. Objects 1 and 2 must not log, since their folder was found
    // or they have none.
    EXPECT_EQ(1, log.count(c.missingGroupLevel, c.missingGroupLine));
    // The line names the tree that added the object, not the shared helper.
    EXPECT_EQ(1, log.count(c.missingGroupLevel, c.sourceFile));
  } else {
    EXPECT_EQ(0, log.count(VELK_LoggerLevel_Error, "reassigning to root"));
  }
}

TEST_P(TreeRowsTest, CurrentAndSelectedRecordsFollowTheItems) {
  const TreeCase &c = GetParam();
  fill();
  // Starts from a known state, whatever row became current while the tree was being filled.
  tree_->setCurrentItem(nullptr);
  EXPECT_EQ(0, c.currentId(tree_));
  tree_->setCurrentItem(c.find(tree_, 2));
  EXPECT_EQ(2, c.currentId(tree_));
  if (c.grouped) {
    // A folder is a row but usually not a record, so a record tree has to answer 0 here and not
    // read the folder as one of its objects.
    tree_->setCurrentItem(static_cast<FF_GroupTree *>(tree_)->findGroupItemById(kGroupId));
    EXPECT_EQ(c.currentIdOnGroup, c.currentId(tree_));
  }

  // Moving the current item above must not have selected anything.
  EXPECT_EQ(0, c.firstSelectedId(tree_));
  // Object 3 is selected before object 1, against the order of the rows. An answer of 1 below then
  // shows that the tree goes by position and not by time of selection.
  c.select(tree_, 3, TRUE);
  c.select(tree_, 1, TRUE);
  c.select(tree_, 42, TRUE);  // no such object: nothing happens
  EXPECT_TRUE(c.find(tree_, 1)->isSelected());
  EXPECT_EQ(1, c.firstSelectedId(tree_));  // depth first: the folder's objects before the root's
  if (c.selectedIds) {
    EXPECT_EQ((std::vector<int>{1, 3}), c.selectedIds(tree_));
  }
  // With object 1 deselected, the search has to go on past the folder and reach object 3 at the
  // root.
  c.select(tree_, 1, FALSE);
  EXPECT_EQ(3, c.firstSelectedId(tree_));

  // Showing an unknown id must do nothing and must not fail.
  c.makeVisible(tree_, 42);
  c.makeVisible(tree_, 2);
  // Object 2 has to be reachable: either it sits at the root, or its folder has been opened.
  EXPECT_TRUE(c.find(tree_, 2)->getParent() == nullptr || c.find(tree_, 2)->getParent()->isExpanded());
}

TEST_P(TreeRowsTest, SortingByAColumnWithoutCompareKeepsTheOrder) {
  const TreeCase &c = GetParam();
  fill();
  std::vector<FXFoldingItem *> before;
  // nextItem goes down into folders as well, so the list holds the rows of all levels, and the
  // comparison would notice a move inside a folder too.
  for (FXFoldingItem *i = tree_->getFirstItem(); i; i = FF_GroupTree::nextItem(i)) before.push_back(i);
  LogCapture log;
  // Lies past the last column, so no compare can exist for it. A tree with one header is asked for
  // column 6 and must log "Sort by column 6 (up) not implemented".
  const FXint col = tree_->getNumHeaders() + 5;
  // TRUE is the direction that the log line calls "up".
  static_cast<FXXCheckTree *>(tree_)->sortByColumn(col, TRUE);
  std::vector<FXFoldingItem *> after;
  for (FXFoldingItem *i = tree_->getFirstItem(); i; i = FF_GroupTree::nextItem(i)) after.push_back(i);
  if (c.sortLogsMissingCompare) {
    EXPECT_EQ(before, after);
    EXPECT_EQ(1, log.count(VELK_LoggerLevel_Error, "Sort by column " + std::to_string(col) + " (up) not implemented"));
  } else {
    // These trees may sort in some other way or do nothing, so only the absence of the error is
    // checked and not the order of the rows.
    EXPECT_EQ(0, log.count(VELK_LoggerLevel_Error, "not implemented"));
  }
}

INSTANTIATE_TEST_SUITE_P(Trees, TreeRowsTest,
                         ::testing::Values(groupCase(), currencyCase(), bankAccountCase(), jobCase(), accountCase(),
                                           treerowsPartnerCase(), treerowsTaxCase(), treerowsItemCase(),
                                           treerowsAddressCase(), treerowsSettingsCase(), transferCase(), jobTreeCase(),
                                           printDocCase()),
                         [](const ::testing::TestParamInfo<TreeCase> &info) {
                           // Test names may hold only letters, digits and underscores, so "bank
                           // accounts" becomes "bank_accounts". A blank left in would make the
                           // framework refuse the name.
                           std::string name = info.param.name;
                           for (char &ch : name)
                             if (ch == ' ') ch = '_';
                           return name;
                         });

// The vehicle, refueling and counter trees.
INSTANTIATE_TEST_SUITE_P(VehicleAndMeterTrees, TreeRowsTest,
                         ::testing::Values(vehicleCase(), refuelingCase(), counterTypeCase(), counterValueCase()),
                         [](const ::testing::TestParamInfo<TreeCase> &info) {
                           // The same conversion as above, here turning "counter types" into
                           // "counter_types".
                           std::string name = info.param.name;
                           for (char &ch : name)
                             if (ch == ' ') ch = '_';
                           return name;
                         });

// A value from the book or a bank enters a mark-up cell as plain text: entities for the
// mark-up characters, a blank for a TAB, so it can neither add tags nor shift columns.
TEST(MarkupEscape, RecordValuesStayTextInAMarkupCell) {
  struct Case {
    const char *in;
    const char *out;
  };
  // The ampersand of a new entity must not be escaped again: "<" has to end as "&lt;" and not as
  // "&amp;lt;". Bytes of a UTF-8 character pass through unchanged, and empty text stays empty.
  const Case cases[] = {
      {"Smith & Sons", "Smith &amp; Sons"},
      {"</td></tr><tr><td>x", "&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;x"},
      {"say \"hi\"", "say &quot;hi&quot;"},
      {"one\ttwo", "one two"},
      {"Gr\xc3\xbc\xc3\x9f", "Gr\xc3\xbc\xc3\x9f"},
      {"", ""},
  };
  for (const Case &c : cases) EXPECT_STREQ(ffMarkupEscape(c.in).text(), c.out) << c.in;
  // A record may have no value at all; null then gives empty text, so callers need no check of
  // their own.
  EXPECT_STREQ(ffMarkupEscape(nullptr).text(), "");
}

// A huge name or memo is cut for its cell and tip with "…": at most so many characters (never
// inside a UTF-8 character) and so many lines; a text within both is kept whole.
TEST(TreeCells, HugeTextsAreCutWithAnEllipsis) {
  // One character in three UTF-8 bytes. It is added after the cut, so a shortened text is one
  // character longer than the limit.
  const std::string ellipsis = "\xe2\x80\xa6";
  std::string manyLines;
  for (int i = 0; i < 3000; i++) manyLines += "line\n";
  std::string umlauts;
  // Each of these characters takes two bytes and there are five more than allowed. The expected
  // text keeps 2 * kFF_CellMaxChars bytes, which shows that the limit counts characters and not
  // bytes.
  for (int i = 0; i < kFF_CellMaxChars + 5; i++) umlauts += "\xc3\xbc";
  const struct {
    const char *what;
    std::string in;
    std::string out;
  } cases[] = {
      {"100,000 characters", std::string(100000, 'x'), std::string(kFF_CellMaxChars, 'x') + ellipsis},
      {"3,000 lines", manyLines,
       [] {
         std::string kept;
         // The last line kept has no line break, so the ellipsis follows it directly. A limit of 3
         // would give "line", "line" and "line…". The lines are short, so that the limit on lines
         // is reached before the one on characters.
         for (int i = 0; i < kFF_CellMaxLines; i++) kept += i + 1 < kFF_CellMaxLines ? "line\n" : "line";
         return kept;
       }() +
           ellipsis},
      {"two-byte characters", umlauts, umlauts.substr(0, 2 * kFF_CellMaxChars) + ellipsis},
      {"within both", "two\nlines", "two\nlines"},
  };
  // The inputs hold no mark-up characters and no TAB, so the plain and the escaped text must come
  // out the same and one expected value serves both functions.
  for (const auto &c : cases) {
    EXPECT_EQ(c.out, ffCellText(c.in.c_str()).text()) << c.what;
    EXPECT_EQ(c.out, ffMarkupEscape(c.in.c_str()).text()) << c.what;
  }
}

}  // namespace

namespace {

// A tree that hands its records out in the list modes: how to fill it and how to ask.
template <class Tree, class Record, class List>
struct ListModeTree {
  // Called with group id 0, so that the rows need no folder.
  Record *(*newRecord)(int id, uint32_t groupId);
  void (*add)(Tree *, Record *);
  // Fills the list according to the mode. Depending on it, the caller must free the records
  // received or must leave them alone.
  void (*handOut)(Tree *, List *, int mode);
  List *(*newList)();
  void (*freeList)(List *);
  uint32_t (*idOf)(const Record *);
  // Gives up one reference or destroys a copy. It is used only for modes in which the caller owns
  // what it was given.
  void (*freeRecord)(Record *);
  int otherModes;  // what a mode other than 0, 1 and 2 acts as
};

// Checks who owns a record after it has gone into or out of a tree, by counting the watched
// records still alive once the tree is deleted.
class ListModesTest : public foxtest::OwnerWindowTest<foxtest::FoxTest> {
protected:
  ListModesTest() : OwnerWindowTest("modes", 500, 300, foxtest::OWNER_HIDDEN) {}

  // Mode 0 hands out the tree's own records, 1 copies and 2 the same records with a reference;
  // copies and references outlive the tree, and the caller frees exactly what it was given. The
  // watches of the records added and of the copies show which records are destroyed when.
  template <auto First, auto Data, auto Next, auto FreeIterator, class Tree, class Record, class List, class Watched>
  void check(const char *name, const ListModeTree<Tree, Record, List> &t,
             const foxtest::LiveRecordFns<Record, Watched> &fns) {
    // 5 stands for a mode outside the known ones, which each tree maps to a behaviour of its own.
    for (int mode : {0, 1, 2, 5}) {
      SCOPED_TRACE(std::string(name) + " mode " + std::to_string(mode));
      // The expectations below go by this value. Mode 5 acts as FF_LIST_REFERENCES for the
      // partners and as FF_LIST_POINTERS for the transfers.
      const int acts = mode >= 0 && mode <= 2 ? mode : t.otherModes;
      // Fresh watches for each mode, so one round's counts cannot leak into the next.
      foxtest::LiveRecords added(fns), copies(fns);
      auto *tree = new Tree(window_);
      tree->create();
      t.add(tree, added.watch(t.newRecord(1, 0)));
      t.add(tree, added.watch(t.newRecord(2, 0)));
      // Fetched as plain pointers to have the tree's own records for comparison. They may be gone
      // once the tree is deleted, so they are not used after that.
      std::vector<Record *> own = records<First, Data, Next, FreeIterator>(t, tree, 0);
      std::vector<Record *> out = records<First, Data, Next, FreeIterator>(t, tree, mode);
      ASSERT_EQ(2u, own.size());
      ASSERT_EQ(2u, out.size());
      // Copies must differ from the tree's records in both places; the other modes hand out the
      // records themselves.
      EXPECT_EQ(acts == 1, own[0] != out[0] && own[1] != out[1]);
      // Only copies are new records. In the other modes the records are in the first watch already
      // and would be counted twice.
      if (acts == 1)
        for (Record *r : out) copies.watch(r);
      delete tree;
      // The tree destroyed the records it holds unless it handed out references to them.
      ASSERT_EQ(acts == 2 ? 2u : 0u, added.alive());
      // The pointers handed out in this mode now lead to destroyed records, so the id and free
      // steps below must not touch them.
      if (acts == 0) continue;
      // Copies live on independently of the tree. For references the count is 0 because none were
      // put into this watch.
      ASSERT_EQ(acts == 1 ? 2u : 0u, copies.alive());
      std::vector<int> ids;
      for (Record *r : out) {
        // The id is read before the free, which may destroy the record. This also shows that a
        // record is still readable after its tree is gone.
        ids.push_back((int)t.idOf(r));
        t.freeRecord(r);
      }
      EXPECT_EQ((std::vector<int>{1, 2}), ids);
      EXPECT_EQ(0u, added.alive() + copies.alive());  // the caller's free was the last reference
    }
  }

  template <auto First, auto Data, auto Next, auto FreeIterator, class Tree, class Record, class List>
  std::vector<Record *> records(const ListModeTree<Tree, Record, List> &t, Tree *tree, int mode) {
    // The list is only a carrier: it is freed here, while the pointers taken from it are returned
    // and stay valid as long as the mode promises. The caller has to free the records where the
    // mode gives it ownership.
    List *list = t.newList();
    t.handOut(tree, list, mode);
    std::vector<Record *> out;
    auto *it = First(list);
    for (Record *r = it ? Data(it) : nullptr; r; r = Next(it)) out.push_back(r);
    if (it) FreeIterator(it);
    t.freeList(list);
    return out;
  }
};

TEST_F(ListModesTest, TreesHandOutPointersCopiesAndReferences) {
  // Only the four list functions are given as template arguments; the tree, record and list types
  // are deduced. That is why the table names its full type, as a bare brace list would leave
  // nothing to deduce from.
  check<BE_Partner_List2_First, BE_Partner_List2Iterator_Data, BE_Partner_List2Iterator_Next,
        BE_Partner_List2Iterator_free>(
      "partners",
      ListModeTree<FF_PartnerTree, BE_PARTNER, BE_PARTNER_LIST2>{
          newPartner, [](FF_PartnerTree *t, BE_PARTNER *p) { t->addPartner(p); },
          [](FF_PartnerTree *t, BE_PARTNER_LIST2 *l, int mode) { t->getPartners(l, mode); }, BE_Partner_List2_new,
          BE_Partner_List2_free, BE_Partner_GetId, BE_Partner_free, FF_LIST_REFERENCES},
      FOXTEST_LIVE_FNS(BE_Partner));
  // The taxes follow the partners: any mode beyond the known ones is expected to act like the one
  // for references.
  check<BE_Tax_List2_First, BE_Tax_List2Iterator_Data, BE_Tax_List2Iterator_Next, BE_Tax_List2Iterator_free>(
      "taxes",
      ListModeTree<FF_TaxTree, BE_TAX, BE_TAX_LIST2>{
          newTax, [](FF_TaxTree *t, BE_TAX *x) { t->addTax(x); },
          [](FF_TaxTree *t, BE_TAX_LIST2 *l, int mode) { t->getTaxes(l, mode); }, BE_Tax_List2_new, BE_Tax_List2_free,
          BE_Tax_GetId, BE_Tax_free, FF_LIST_REFERENCES},
      FOXTEST_LIVE_FNS(BE_Tax));
  check<BE_Item_List2_First, BE_Item_List2Iterator_Data, BE_Item_List2Iterator_Next, BE_Item_List2Iterator_free>(
      "items",
      ListModeTree<FF_ItemTree, BE_ITEM, BE_ITEM_LIST2>{
          newItem, [](FF_ItemTree *t, BE_ITEM *x) { t->addEngineItem(x); },
          [](FF_ItemTree *t, BE_ITEM_LIST2 *l, int mode) { t->getEngineItems(l, mode); }, BE_Item_List2_new,
          BE_Item_List2_free, BE_Item_GetId, BE_Item_free, FF_LIST_REFERENCES},
      FOXTEST_LIVE_FNS(BE_Item));
  // These records come from the reporting library, but the same rules for pointers, copies and
  // references are expected.
  check<BR_Report2_Settings_List2_First, BR_Report2_Settings_List2Iterator_Data, BR_Report2_Settings_List2Iterator_Next,
        BR_Report2_Settings_List2Iterator_free>(
      "report profiles",
      ListModeTree<FF_Report2SettingsTree, BR_REPORT2_SETTINGS, BR_REPORT2_SETTINGS_LIST2>{
          newSettings, [](FF_Report2SettingsTree *t, BR_REPORT2_SETTINGS *x) { t->addSettings(x); },
          [](FF_Report2SettingsTree *t, BR_REPORT2_SETTINGS_LIST2 *l, int mode) { t->getSettings(l, mode); },
          BR_Report2_Settings_List2_new, BR_Report2_Settings_List2_free, BR_Report2_Settings_GetId,
          BR_Report2_Settings_free, FF_LIST_REFERENCES},
      FOXTEST_LIVE_FNS(BR_Report2_Settings));
  // newJob turns group id 0 into task 0, so both jobs are at the root and are handed out in the
  // order they were added.
  check<BE_Job_List2_First, BE_Job_List2Iterator_Data, BE_Job_List2Iterator_Next, BE_Job_List2Iterator_free>(
      "jobs",
      ListModeTree<FF_JobTree, BE_JOB, BE_JOB_LIST2>{
          newJob, [](FF_JobTree *t, BE_JOB *x) { t->addJob(x, 0); },
          [](FF_JobTree *t, BE_JOB_LIST2 *l, int mode) { t->getJobs(l, mode); }, BE_Job_List2_new, BE_Job_List2_free,
          BE_Job_GetId, BE_Job_free, FF_LIST_REFERENCES},
      FOXTEST_LIVE_FNS(BE_Job));
  // The transfer tree hands out the selected transfers; other modes act as 0.
  check<BE_Statement_List2_First, BE_Statement_List2Iterator_Data, BE_Statement_List2Iterator_Next,
        BE_Statement_List2Iterator_free>(
      "transfers",
      ListModeTree<FF_TransferTree, BE_STATEMENT, BE_STATEMENT_LIST2>{
          newTransfer, [](FF_TransferTree *t, BE_STATEMENT *x) { t->addTransfer(x, TRUE, 0); },
          [](FF_TransferTree *t, BE_STATEMENT_LIST2 *l, int mode) {
            // Only selected transfers are handed out, so without these two calls the list would be
            // empty and the count of 2 would fail. check() comes here twice per round, and
            // selecting a row again changes nothing.
            t->selectTransfer(1, TRUE);
            t->selectTransfer(2, TRUE);
            t->getSelectedTransfers(l, mode);
          },
          BE_Statement_List2_new, BE_Statement_List2_free, BE_Statement_GetId, BE_Statement_free, FF_LIST_POINTERS},
      FOXTEST_LIVE_FNS(BE_Statement));
}

// Handing in: the transfer tree takes copies, references or (any other mode) the records.
TEST_F(ListModesTest, TransfersComeInAsPointersCopiesOrReferences) {
  // 7 stands for any other mode, and is expected to act like 0.
  for (int mode : {0, 1, 2, 7}) {
    SCOPED_TRACE(mode);
    auto *tree = new FF_TransferTree(window_);
    tree->create();
    // The holder frees the list but not the statements in it, so the record may already be gone
    // when the list is released at the end of the round.
    be::StatementList2Ptr list(BE_Statement_List2_new());
    foxtest::LiveRecords live(FOXTEST_LIVE_FNS(BE_Statement));
    // Only the caller's own record is watched. A copy made by the tree in mode 1 does not appear
    // in the counts.
    BE_STATEMENT *st = live.watch(newTransfer(4, 0));
    BE_Statement_List2_PushBack(list.get(), st);
    tree->addTransfers(list.get(), mode, TRUE);
    FF_TransferTreeItem *item = tree->findTransferItemById(4);
    ASSERT_NE(nullptr, item);
    // Only a copy has another address; with a reference or the record itself the row holds the
    // very pointer that was passed in.
    EXPECT_EQ(mode == 1, item->getTransfer() != st);
    delete tree;
    // A copy went in, or a reference of the tree's own: the caller's record outlives the tree.
    ASSERT_EQ(mode == 1 || mode == 2 ? 1u : 0u, live.alive());
    // In the other modes the tree took over the record and destroyed it, so neither reading nor
    // freeing it is allowed here.
    if (mode == 1 || mode == 2) {
      EXPECT_EQ(4u, BE_Statement_GetId(st));
      BE_Statement_free(st);
      // The caller's reference was the last one: the tree gave up its own when it was deleted, or
      // had only held a copy.
      EXPECT_EQ(0u, live.alive());
    }
  }
}

}  // namespace
