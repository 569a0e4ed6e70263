// The print-document tree: folders by category ignoring case, the root for templates without
// one, the lookups by category and name, the references the rows hold and the folder sort.
#include <string>
#include <vector>

#include <views/ff_printdoctree.h>

#include "live_records.h"
#include "window_fixture.h"

namespace {

BR_PRINT_DOC *doc(uint32_t id, const char *category, const char *name) {
  BR_PRINT_DOC *d = BR_PrintDoc_new();
  BR_PrintDoc_SetId(d, id);
  BR_PrintDoc_SetCategory(d, category);
  BR_PrintDoc_SetName(d, name);
  return d;
}

class PrintDocTreeTest : public foxtest::WidgetWindowTest<FF_PrintDocTree> {
protected:
  PrintDocTreeTest() : WidgetWindowTest("templates", 400, 300) {}
  // Adds a template as the print-table editor does: the tree takes its own reference, the
  // caller drops its one.
  void add(uint32_t id, const char *category, const char *name) {
    BR_PRINT_DOC *d = doc(id, category, name);
    tree_->addDoc(d, FALSE);
    BR_PrintDoc_free(d);
  }
};

TEST_F(PrintDocTreeTest, TemplatesGoIntoOneFolderPerCategoryIgnoringCase) {
  add(1, "Invoices", "Plain & simple");
  add(2, "INVOICES", "Letter");
  add(3, "", "Empty category");
  add(4, nullptr, "No category");
  add(5, "Offers", "<b>Offer</b>");
  EXPECT_EQ((std::vector<std::string>{"Invoices", "  Plain &amp; simple", "  Letter", "Empty category", "No category",
                                      "Offers", "  &lt;b&gt;Offer&lt;/b&gt;"}),
            foxtest::treeRows(tree_));
  ASSERT_EQ(1, tree_->getNumHeaders());
  EXPECT_STREQ("Name", tree_->getHeaderText(0).text());

  // The name column sorts the folders only; the templates keep the order they came in.
  tree_->clearItems();
  add(1, "Invoices", "Plain");
  add(2, "Invoices", "Letter");
  add(5, "Offers", "Offer");
  tree_->sortByColumn(0, FALSE);
  EXPECT_EQ((std::vector<std::string>{"Offers", "  Offer", "Invoices", "  Plain", "  Letter"}),
            foxtest::treeRows(tree_));
}

TEST_F(PrintDocTreeTest, LookupsByCategoryNameAndId) {
  add(1, "Invoices", "Letter");
  add(3, "", "Plain");
  add(4, nullptr, "Bare");
  struct Case {
    const char *category;
    const char *name;
    int id;  // 0: none
  } cases[] = {
      {"invoices", "LETTER", 1}, {"Invoices", "Plain", 0}, {"", "Plain", 3}, {"", "Bare", 0}, {"x", "Letter", 0},
  };
  for (const Case &c : cases) {
    FF_PrintDocTreeItem *item = tree_->findDocItem(c.category, c.name);
    EXPECT_EQ(c.id, item ? (int)BR_PrintDoc_GetId(item->getDoc()) : 0) << c.category << "/" << c.name;
  }
  EXPECT_EQ(tree_->findDocItemById(4), tree_->findDocItemByName("bare"));
  EXPECT_EQ(nullptr, tree_->findDocItemByName("Bar"));

  tree_->selectDocByName("INVOICES", "letter", TRUE);
  tree_->selectDoc(4, TRUE);
  tree_->selectDocByName("none", "Letter", TRUE);
  BR_PRINT_DOC_LIST2 *list = BR_PrintDoc_List2_new();
  tree_->getSelectedDocs(list);
  EXPECT_EQ(2u, BR_PrintDoc_List2_GetSize(list));
  BR_PrintDoc_List2_free(list);
  EXPECT_EQ(tree_->findDocItemById(1)->getDoc(), tree_->getFirstSelectedDoc());

  tree_->makeDocVisibleByName("Invoices", "Letter");
  EXPECT_TRUE(tree_->findDocItemById(1)->getParent()->isExpanded());
  tree_->setCurrentItem(tree_->findGroupItemByName("invoices"));
  EXPECT_EQ(nullptr, tree_->getCurrentDoc());
}

// The row holds a reference of its own and drops it with the row: the template outlives the
// cleared tree by the caller's reference alone, and the caller's free destroys it.
TEST_F(PrintDocTreeTest, RowsHoldAReferenceOfTheirOwn) {
  foxtest::LiveRecords live(FOXTEST_LIVE_FNS(BR_PrintDoc));
  BR_PRINT_DOC *kept = live.watch(doc(7, "Letters", "Kept"));
  tree_->addDoc(kept, FALSE);
  FF_PrintDocTreeItem *row = tree_->findDocItemById(7);
  row->updateText();
  EXPECT_STREQ("Kept", row->getText().text());
  tree_->clearItems();
  ASSERT_EQ(1u, live.alive());  // the caller's reference: the row's went with the row
  EXPECT_STREQ("Kept", BR_PrintDoc_GetName(kept));
  BR_PrintDoc_free(kept);
  EXPECT_EQ(0u, live.alive());  // no reference left behind
}

}  // namespace
