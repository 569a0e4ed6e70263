// The trees of one record per row with text columns (partners, taxes, items, addresses and
// report profiles), run as one table: escaped row texts, the compare of every column, the
// line for a record without group, copies taken from constant records and rebuilt rows.
#include <functional>
#include <string>
#include <vector>

#include <views/ff_addresstree.h>
#include <views/ff_itemtree.h>
#include <views/ff_partnertree.h>
#include <views/ff_report2settingstree.h>
#include <views/ff_taxtree.h>

#include "foxbook.h"

namespace {

using brindortest::LogCapture;
using Texts = std::vector<const char *>;

// One tree as the table sees it: the texts of its columns set on a new record, the record
// added (or a copy of it, as the const overloads do) and its row rebuilt after a change.
struct TextTreeCase {
  const char *name;
  std::vector<std::string> headers;
  std::function<FF_GroupTree *(FXComposite *)> make;
  // Adds a record with id, group id and column texts; returns the row.
  std::function<FF_GroupTreeItem *(FF_GroupTree *, int id, uint32_t gid, const Texts &)> add;
  // Adds a copy of a record with the texts through the const overload (none: the tree has none);
  // the caller's record keeps its texts.
  std::function<bool(FF_GroupTree *, const Texts &)> addCopy;
  // Sets the first column's text of the row's record and rebuilds the row.
  std::function<void(FF_GroupTreeItem *, const char *)> rename;
  const char *noGroupLine;  // logged for group id 0 (NULL: nothing)
  int noGroupLevel;
};

const char *at(const Texts &t, size_t i) { return i < t.size() ? t[i] : nullptr; }

// A case from the tree's class, its record's functions and how the tree adds and shows one.
template <class Tree, class Item, class Record>
struct Recipe {
  Record *(*newRecord)();
  void (*freeRecord)(Record *);
  void (*setId)(Record *, uint32_t);
  void (*setGroup)(Record *, uint32_t);  // NULL: the tree takes the group id as an argument
  std::vector<void (*)(Record *, const char *)> setters;
  void (*add)(Tree *, Record *, uint32_t gid);
  void (*addCopy)(Tree *, const Record *);  // NULL: no const overload
  Record *(*recordOf)(const Item *);
  Item *(*findByPtr)(const Tree *, const Record *);
};

template <class Tree, class Item, class Record>
TextTreeCase textCase(const char *name, std::vector<std::string> headers, Recipe<Tree, Item, Record> r,
                      const char *noGroupLine, int noGroupLevel) {
  auto make = [r](int id, uint32_t gid, const Texts &texts) {
    Record *rec = r.newRecord();
    r.setId(rec, id);
    if (r.setGroup) r.setGroup(rec, gid);
    for (size_t i = 0; i < r.setters.size(); i++) r.setters[i](rec, at(texts, i));
    return rec;
  };
  TextTreeCase c;
  c.name = name;
  c.headers = headers;
  c.make = [](FXComposite *p) { return new Tree(p); };
  c.add = [make, r](FF_GroupTree *t, int id, uint32_t gid, const Texts &texts) -> FF_GroupTreeItem * {
    Record *rec = make(id, gid, texts);
    r.add(static_cast<Tree *>(t), rec, gid);
    return r.findByPtr(static_cast<Tree *>(t), rec);
  };
  if (r.addCopy)
    c.addCopy = [make, r](FF_GroupTree *t, const Texts &texts) {
      Record *rec = make(1, 0, texts);
      r.addCopy(static_cast<Tree *>(t), rec);
      const bool copied = r.findByPtr(static_cast<Tree *>(t), rec) == nullptr;
      r.freeRecord(rec);  // still the caller's
      return copied;
    };
  c.rename = [r](FF_GroupTreeItem *item, const char *text) {
    auto *row = static_cast<Item *>(item);
    r.setters[0](r.recordOf(row), text);
    row->updateText();
  };
  c.noGroupLine = noGroupLine;
  c.noGroupLevel = noGroupLevel;
  return c;
}

TextTreeCase partnerCase() {
  return textCase<FF_PartnerTree, FF_PartnerTreeItem, BE_PARTNER>(
      "partners", {"Last Name", "First Name"},
      {BE_Partner_new,
       BE_Partner_free,
       BE_Partner_SetId,
       BE_Partner_SetGroupId,
       {BE_Partner_SetLastName, BE_Partner_SetFirstName},
       [](FF_PartnerTree *t, BE_PARTNER *p, uint32_t) { t->addPartner(p); },
       [](FF_PartnerTree *t, const BE_PARTNER *p) { t->addPartner(p); },
       [](const FF_PartnerTreeItem *i) { return i->getPartner(); },
       [](const FF_PartnerTree *t, const BE_PARTNER *p) { return t->findPartnerItemByPtr(p); }},
      "Partner has no gid", VELK_LoggerLevel_Debug);
}

TextTreeCase taxCase() {
  return textCase<FF_TaxTree, FF_TaxTreeItem, BE_TAX>(
      "taxes", {"Code", "Name"},
      {BE_Tax_new,
       BE_Tax_free,
       BE_Tax_SetId,
       BE_Tax_SetGroupId,
       {BE_Tax_SetCode, BE_Tax_SetName},
       [](FF_TaxTree *t, BE_TAX *x, uint32_t) { t->addTax(x); },
       [](FF_TaxTree *t, const BE_TAX *x) { t->addTax(x); },
       [](const FF_TaxTreeItem *i) { return i->getTax(); },
       [](const FF_TaxTree *t, const BE_TAX *x) { return t->findTaxItemByPtr(x); }},
      "Tax has no gid", VELK_LoggerLevel_Debug);
}

TextTreeCase itemCase() {
  return textCase<FF_ItemTree, FF_ItemTreeItem, BE_ITEM>(
      "items", {"Code", "Name", "Memo"},
      {BE_Item_new,
       BE_Item_free,
       BE_Item_SetId,
       BE_Item_SetGroupId,
       {BE_Item_SetCode, BE_Item_SetName, BE_Item_SetMemo},
       [](FF_ItemTree *t, BE_ITEM *x, uint32_t) { t->addEngineItem(x); },
       [](FF_ItemTree *t, const BE_ITEM *x) { t->addEngineItem(x); },
       [](const FF_ItemTreeItem *i) { return i->getEngineItem(); },
       [](const FF_ItemTree *t, const BE_ITEM *x) { return t->findEngineItemByPtr(x); }},
      "Item has no gid", VELK_LoggerLevel_Debug);
}

TextTreeCase addressCase() {
  return textCase<FF_AddressTree, FF_AddressTreeItem, BE_ADDRESS>(
      "addresses", {"Name", "Street", "City", "Country"},
      {BE_Address_new,
       BE_Address_free,
       BE_Address_SetId,
       nullptr,
       {BE_Address_SetName, BE_Address_SetStreetNum, BE_Address_SetCity, BE_Address_SetCountry},
       [](FF_AddressTree *t, BE_ADDRESS *x, uint32_t gid) { t->addAddress(x, (int)gid); },
       nullptr,
       [](const FF_AddressTreeItem *i) { return i->getAddress(); },
       [](const FF_AddressTree *t, const BE_ADDRESS *x) { return t->findAddressItemByPtr(x); }},
      nullptr, 0);
}

TextTreeCase settingsCase() {
  return textCase<FF_Report2SettingsTree, FF_Report2SettingsTreeItem, BR_REPORT2_SETTINGS>(
      "report_profiles", {"Name", "Description"},
      {BR_Report2_Settings_new,
       BR_Report2_Settings_free,
       BR_Report2_Settings_SetId,
       BR_Report2_Settings_SetGroupId,
       {BR_Report2_Settings_SetName, BR_Report2_Settings_SetDescription},
       [](FF_Report2SettingsTree *t, BR_REPORT2_SETTINGS *x, uint32_t) { t->addSettings(x); },
       [](FF_Report2SettingsTree *t, const BR_REPORT2_SETTINGS *x) { t->addSettings(x); },
       [](const FF_Report2SettingsTreeItem *i) { return i->getSettings(); },
       [](const FF_Report2SettingsTree *t, const BR_REPORT2_SETTINGS *x) { return t->findSettingsItemByPtr(x); }},
      "Settings has no gid", VELK_LoggerLevel_Debug);
}

void PrintTo(const TextTreeCase &c, std::ostream *os) { *os << c.name; }

class RecordTreeTest : public foxtest::BookTest, public ::testing::WithParamInterface<TextTreeCase> {
protected:
  void SetUp() override {
    BookTest::SetUp();
    win_ = guitest::newWindow("records", 600, 300);
    tree_ = GetParam().make(win_);
    tree_->create();
  }
  void TearDown() override {
    delete win_;
    BookTest::TearDown();
  }
  int columns() const { return (int)GetParam().headers.size(); }
  // The ids of the top-level items in order; 0 for the folder.
  std::vector<int> order() const {
    std::vector<int> ids;
    for (FXFoldingItem *i = tree_->getFirstItem(); i; i = i->getNext())
      ids.push_back(static_cast<FF_GroupTreeItem *>(i)->isObjectItem() ? (int)(FXival)i->getData() : 0);
    return ids;
  }
  FXMainWindow *win_ = nullptr;
  FF_GroupTree *tree_ = nullptr;
};

TEST_P(RecordTreeTest, HeadersAndRowsShowTheValuesAsTyped) {
  const TextTreeCase &c = GetParam();
  ASSERT_EQ(columns(), tree_->getNumHeaders());
  for (int i = 0; i < columns(); i++) EXPECT_EQ(c.headers[i], tree_->getHeaderText(i).text()) << i;
  const Texts values = {"Smith & Sons", "</td><tr>", "one\ttwo", "\"q\""};
  const char *escaped[] = {"Smith &amp; Sons", "&lt;/td&gt;&lt;tr&gt;", "one two", "&quot;q&quot;"};
  FF_GroupTreeItem *row = c.add(tree_, 1, 0, Texts(values.begin(), values.begin() + columns()));
  ASSERT_NE(nullptr, row);
  std::string expected;
  for (int i = 0; i < columns(); i++) expected += std::string(escaped[i]) + "\t";
  EXPECT_EQ(expected, row->getText().text());
  // A missing value gives an empty cell; the row follows a change once rebuilt.
  FF_GroupTreeItem *empty = c.add(tree_, 2, 0, {});
  EXPECT_EQ(std::string(columns(), '\t'), empty->getText().text());
  c.rename(empty, "A<B");
  EXPECT_EQ("A&lt;B" + std::string(columns(), '\t'), empty->getText().text());
}

// Per column: a missing text before the empty one, before present ones compared without regard
// to case; descending the reverse with the folder first.
TEST_P(RecordTreeTest, EveryColumnSortsMissingFirstAndIgnoresCase) {
  const TextTreeCase &c = GetParam();
  BE_GROUP *g = BE_Group_new();
  BE_Group_SetId(g, 3);
  BE_Group_SetName(g, "Folder");
  const char *values[] = {"b", nullptr, "A", ""};
  for (int col = 0; col < columns(); col++) {
    SCOPED_TRACE(col);
    tree_->clearItems();
    tree_->addGroup(BE_Group_dup(g));
    for (int id = 1; id <= 4; id++) {
      Texts texts(columns(), "same");
      texts[col] = values[id - 1];
      c.add(tree_, id, 0, texts)->setData((void *)(FXival)id);
    }
    tree_->sortByColumn(col, TRUE);
    EXPECT_EQ((std::vector<int>{2, 4, 3, 1, 0}), order());
    tree_->sortByColumn(col, FALSE);
    EXPECT_EQ((std::vector<int>{0, 1, 3, 4, 2}), order());
  }
  BE_Group_free(g);
}

TEST_P(RecordTreeTest, ARecordWithoutGroupGoesToTheRootWithTheTreesLine) {
  const TextTreeCase &c = GetParam();
  LogCapture log;
  FF_GroupTreeItem *row = c.add(tree_, 1, 0, {"x"});
  EXPECT_EQ(nullptr, row->getParent());
  if (c.noGroupLine) {
    EXPECT_EQ(1, log.count(c.noGroupLevel, c.noGroupLine));
    EXPECT_EQ(1u, log.size());
  } else {
    EXPECT_TRUE(log.empty());
  }
}

TEST_P(RecordTreeTest, ConstantRecordsGoInAsCopies) {
  const TextTreeCase &c = GetParam();
  if (!c.addCopy) GTEST_SKIP() << "the tree takes its records over only";
  EXPECT_TRUE(c.addCopy(tree_, {"copied"}));
  ASSERT_NE(nullptr, tree_->getFirstItem());
  EXPECT_EQ("copied\t", std::string(tree_->getFirstItem()->getText().text()).substr(0, 7));
}

INSTANTIATE_TEST_SUITE_P(Trees, RecordTreeTest,
                         ::testing::Values(partnerCase(), taxCase(), itemCase(), addressCase(), settingsCase()),
                         [](const ::testing::TestParamInfo<TextTreeCase> &info) {
                           return std::string(info.param.name);
                         });

// Report profiles are chosen by name: the first in depth-first order for any case of it.
class ReportProfilesTest : public foxtest::BookTest {};

TEST_F(ReportProfilesTest, FoundSelectedAndShownByName) {
  FXMainWindow *win = guitest::newWindow("profiles", 400, 300);
  auto *tree = new FF_Report2SettingsTree(win);
  tree->create();
  BE_GROUP *g = BE_Group_new();
  BE_Group_SetId(g, 2);
  tree->addGroup(g);
  const struct {
    uint32_t id, gid;
    const char *name;
  } rows[] = {{1, 2, "Spending"}, {2, 0, "SPENDING"}, {3, 0, nullptr}};
  for (const auto &r : rows) {
    BR_REPORT2_SETTINGS *s = BR_Report2_Settings_new();
    BR_Report2_Settings_SetId(s, r.id);
    BR_Report2_Settings_SetGroupId(s, r.gid);
    BR_Report2_Settings_SetName(s, r.name);
    tree->addSettings(s);
  }
  for (const char *name : {"spending", "SPENDING"})
    EXPECT_EQ(tree->findSettingsItemById(1), tree->findSettingsItemByName(name));
  EXPECT_EQ(nullptr, tree->findSettingsItemByName(nullptr));
  EXPECT_EQ(nullptr, tree->findSettingsItemByName("Spend"));
  tree->selectSettingsByName("sPending", TRUE);
  EXPECT_EQ(1u, BR_Report2_Settings_GetId(tree->getFirstSelectedSettings()));
  tree->makeSettingsVisibleByName("Spending");
  EXPECT_TRUE(tree->findGroupItemById(2)->isExpanded());
  delete win;
}

}  // namespace
