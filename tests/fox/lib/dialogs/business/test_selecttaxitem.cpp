// The tax and item pickers over one table of kinds: a record added in the picker's view is
// stored in its table (taxes, item templates) and announced before it is listed, and is what
// Ok returns; an edit is written; a failed write is shown and the list read again from the
// book, so Ok never returns a record that is not stored; a group item or Cancel returns
// nothing.
#include <dialogs/business/ff_selectitem.h>
#include <dialogs/business/ff_selecttax.h>

#include <string>

#include <gtest/gtest.h>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_group.h>
#include <engine/lib/book/be_item.h>
#include <engine/lib/book/be_tax.h>
#include <velkano/logger.h>

#include <views/ff_grouptree.h>
#include <views/ff_itemview.h>
#include <views/ff_objectview.h>
#include <views/ff_taxview.h>

#include "picker_fixture.h"
#include "../user_steps.h"

namespace {

using brindortest::LogCapture;

// The members of a kind that follow from its record family (BE_<Fam>_..., BE_<REC>, holders
// be::<Fam>Ptr and be::<Fam>ListPtr) and its tables: Record, Ptr, ListPtr; kTable, the table of
// its records, and kGroupTable, that of their groups; name and id of a record; names, the
// names of a list in its order; store, a record of the name in the group stored in the kind's
// table → its id; remove, the stored record of the id deleted; storedNames, the names of a
// table of the book. The kind itself gives setName.
#define PICKER_KIND_RECORDS(Fam, REC, table, groupTable)                                                \
  using Record = BE_##REC;                                                                              \
  static constexpr int kTable = table;                                                                  \
  static constexpr int kGroupTable = groupTable;                                                        \
  using Ptr = be::Fam##Ptr;                                                                             \
  using ListPtr = be::Fam##ListPtr;                                                                     \
  static const char *name(const Record *r) { return BE_##Fam##_GetName(r); }                            \
  static uint32_t id(const Record *r) { return BE_##Fam##_GetId(r); }                                   \
  static std::vector<std::string> names(const BE_##REC##_LIST *list) {                                  \
    std::vector<std::string> names;                                                                     \
    for (Record *r = BE_##Fam##_List_First(list); r; r = BE_##Fam##_List_Next(r)) names.push_back(name(r)); \
    return names;                                                                                       \
  }                                                                                                     \
  static uint32_t store(BE_BOOK *book, const char *name, uint32_t groupId) {                            \
    Ptr r(BE_##Fam##_new());                                                                            \
    setName(r.get(), name);                                                                             \
    BE_##Fam##_SetGroupId(r.get(), groupId);                                                            \
    EXPECT_EQ(0, BE_Book_Add##Fam(book, kTable, r.get(), 1));                                           \
    return BE_##Fam##_GetId(r.get());                                                                   \
  }                                                                                                     \
  static void remove(BE_BOOK *book, uint32_t id) {                                                      \
    Record *raw = nullptr;                                                                              \
    ASSERT_EQ(0, BE_Book_Read##Fam(book, kTable, id, &raw));                                            \
    Ptr r(raw);                                                                                         \
    ASSERT_EQ(0, BE_Book_Delete##Fam(book, kTable, r.get(), 1));                                        \
  }                                                                                                     \
  static std::vector<std::string> storedNames(BE_BOOK *book, int table) {                               \
    ListPtr list(BE_##Fam##_List_new());                                                                \
    BE_Book_Read##Fam##List(book, table, list.get());                                                   \
    return names(list.get());                                                                           \
  }

// What differs between the two pickers.
struct TaxKind {
  PICKER_KIND_RECORDS(Tax, TAX, BE_BOOK_TABLE_TYPE_TAX, BE_BOOK_TABLE_TYPE_TAXGROUP)
  using Picker = FF_SelectTax;
  static constexpr const char *kTitle = "Select a Tax";
  static Record *select(const char *title) {
    return ffDialogs().selectTax(foxtest::app(), nullptr, title, DECOR_TITLE | DECOR_BORDER | DECOR_RESIZE);
  }
  static void stubEdit(std::function<void(Record *)> edit) {
    ffDialogs().editTax = [edit](FF_App *, FXWindow *, const FXString &, BE_TAX *t) {
      edit(t);
      return true;
    };
  }
  static void setName(Record *r, const char *name) { BE_Tax_SetName(r, name); }
  static FXFoldingItem *item(Picker *p, uint32_t id) {
    return p->getTaxView()->getTaxTree()->findTaxItemById(static_cast<int>(id));
  }
  static std::vector<std::string> listed(Picker *p) {
    ListPtr list(BE_Tax_List_new());
    p->getTaxView()->getTaxes(list.get());
    return names(list.get());
  }
};

struct ItemKind {
  PICKER_KIND_RECORDS(Item, ITEM, BE_BOOK_TABLE_TYPE_ITEMTEMPLATES, BE_BOOK_TABLE_TYPE_ITEMTEMPLATEGROUP)
  using Picker = FF_SelectItem;
  static constexpr const char *kTitle = "Select an Item";
  static Record *select(const char *title) {
    return ffDialogs().selectItem(foxtest::app(), nullptr, title, DECOR_TITLE | DECOR_BORDER | DECOR_RESIZE);
  }
  static void stubEdit(std::function<void(Record *)> edit) {
    ffDialogs().editItem = [edit](FF_App *, FXWindow *, const FXString &, int table, BE_ITEM *i) {
      EXPECT_EQ(kTable, table);
      edit(i);
      return true;
    };
  }
  static void setName(Record *r, const char *name) {
    BE_Item_SetCode(r, name);
    BE_Item_SetName(r, name);
  }
  static FXFoldingItem *item(Picker *p, uint32_t id) {
    return p->getItemView()->getItemTree()->findEngineItemById(static_cast<int>(id));
  }
  static std::vector<std::string> listed(Picker *p) {
    ListPtr list(BE_Item_List_new());
    p->getItemView()->getEngineItems(list.get());
    return names(list.get());
  }
};

template <class Kind>
class SelectTaxItemTest : public pickertest::PickerBookTest {
protected:
  using Picker = typename Kind::Picker;
  using Record = typename Kind::Record;
  static Picker *modal() { return dynamic_cast<Picker *>(guitest::findModal()); }
  static FF_ObjectView *view(Picker *p) { return p->getView(); }
  // Makes the item of the record with id current, as a click does.
  static void makeCurrent(Picker *p, uint32_t id) {
    FXFoldingItem *item = Kind::item(p, id);
    ASSERT_NE(nullptr, item);
    view(p)->getGroupTree()->setCurrentItem(item, TRUE);
  }
  // The records the picker lists, by name.
  static std::vector<std::string> listed(Picker *p) { return Kind::listed(p); }
};

using Kinds = ::testing::Types<TaxKind, ItemKind>;
TYPED_TEST_SUITE(SelectTaxItemTest, Kinds);

TYPED_TEST(SelectTaxItemTest, AnAddedRecordIsStoredAnnouncedAndReturned) {
  using Kind = TypeParam;
  Kind::store(this->book_.get(), "Standard", 0);
  this->signals();
  std::vector<std::string> storedWhileListed;
  BE_BOOK *book = this->book_.get();
  Kind::stubEdit([](typename Kind::Record *r) { Kind::setName(r, "Reduced"); });
  std::vector<std::string> rows;
  guitest::later([&] {
    auto *p = TestFixture::modal();
    ASSERT_NE(nullptr, p);
    usersteps::press(p->getView(), FF_OBJECTVIEW_ID_ADD_OBJECT);
    storedWhileListed = Kind::storedNames(book, Kind::kTable);
    rows = TestFixture::listed(p);
    usersteps::ok(p);
  });
  typename Kind::Ptr chosen(Kind::select(Kind::kTitle));
  ASSERT_NE(nullptr, chosen);
  EXPECT_STREQ("Reduced", Kind::name(chosen.get()));
  EXPECT_NE(0u, Kind::id(chosen.get()));
  EXPECT_EQ((std::vector<std::string>{"Standard", "Reduced"}), storedWhileListed);
  EXPECT_EQ((std::vector<std::string>{"Standard", "Reduced"}), rows);
  EXPECT_EQ((std::vector<std::string>{"tableChanged" + std::to_string(Kind::kTable)}), this->signals());
  if (Kind::kTable == BE_BOOK_TABLE_TYPE_ITEMTEMPLATES) {  // a template, not an item of a job
    EXPECT_TRUE(Kind::storedNames(book, BE_BOOK_TABLE_TYPE_ITEM).empty());
  }
}

TYPED_TEST(SelectTaxItemTest, AnEditIsWrittenAndAFailedWriteIsShownAndUndone) {
  using Kind = TypeParam;
  BE_BOOK *book = this->book_.get();
  const uint32_t kept = Kind::store(book, "Kept", 0);
  const uint32_t gone = Kind::store(book, "Gone", 0);
  this->signals();
  Kind::stubEdit([](typename Kind::Record *r) { Kind::setName(r, std::string(Kind::name(r)).append(" 2").c_str()); });
  std::vector<std::string> afterEdit, afterFailure;
  std::vector<foxtest::MessageBoxes::Box> shown;
  guitest::later([&] {
    auto *p = TestFixture::modal();
    ASSERT_NE(nullptr, p);
    TestFixture::makeCurrent(p, kept);
    usersteps::press(p->getView(), FF_OBJECTVIEW_ID_EDIT_OBJECT);
    afterEdit = Kind::storedNames(book, Kind::kTable);
    // Another window deletes a record the picker still lists; editing it cannot be written.
    Kind::remove(book, gone);
    TestFixture::makeCurrent(p, gone);
    {
      foxtest::MessageBoxes boxes;
      usersteps::press(p->getView(), FF_OBJECTVIEW_ID_EDIT_OBJECT);
      shown = boxes.boxes();
    }
    guitest::flush();  // the list is read again once the view is done
    afterFailure = TestFixture::listed(p);
    usersteps::ok(p);
  });
  typename Kind::Ptr chosen(Kind::select(Kind::kTitle));
  EXPECT_EQ((std::vector<std::string>{"Kept 2", "Gone"}), afterEdit);
  ASSERT_EQ(1u, shown.size());
  EXPECT_EQ("Database Error", shown[0].title);
  EXPECT_NE(std::string::npos, shown[0].text.find("Unable to write")) << shown[0].text;
  EXPECT_EQ((std::vector<std::string>{"Kept 2"}), afterFailure);
  // The list shows the book again: Ok returns a stored record.
  ASSERT_NE(nullptr, chosen);
  EXPECT_EQ(kept, Kind::id(chosen.get()));
  EXPECT_STREQ("Kept 2", Kind::name(chosen.get()));
  EXPECT_EQ((std::vector<std::string>{"tableChanged" + std::to_string(Kind::kTable)}), this->signals());
}

TYPED_TEST(SelectTaxItemTest, AGroupItemOrCancelChoosesNothing) {
  using Kind = TypeParam;
  BE_BOOK *book = this->book_.get();
  be::GroupPtr group(BE_Group_new());
  BE_Group_SetName(group.get(), "Group");
  ASSERT_EQ(0, BE_Book_AddGroup(book, Kind::kGroupTable, group.get(), 1));
  Kind::store(book, "Inside", BE_Group_GetId(group.get()));
  const struct Case {
    FXSelector button;
    bool aborted;  // "User aborted" logged
  } cases[] = {{FXDialogBox::ID_ACCEPT, false}, {FXDialogBox::ID_CANCEL, true}};
  for (const Case &c : cases) {
    LogCapture log;
    guitest::later([&c] {
      auto *p = TestFixture::modal();
      ASSERT_NE(nullptr, p);
      FF_GroupTree *tree = p->getView()->getGroupTree();
      tree->setCurrentItem(tree->getFirstItem(), TRUE);  // the group
      usersteps::press(p, c.button);
    });
    EXPECT_EQ(nullptr, Kind::select(Kind::kTitle));
    EXPECT_EQ(c.aborted, log.contains(VELK_LoggerLevel_Debug, "User aborted"));
  }
}

}  // namespace
