// The print table description editor on real widgets over template files in the user data
// folder: the column list read and written back (empty names skipped, unknown names and
// names in other cases kept, only the rows the user changes rewritten), the templates listed
// from every sub-folder with a broken file left out, the template chosen by name, the checks
// of Ok with the tab they switch to, the texts as typed, and Cancel.
#include <dialogs/print/ff_edit_printtabledescr.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <engine/be_engine.h>
#include <engine/be_utils.h>
#include <print/br_print_doc.h>
#include <print/br_print_table_descr.h>
#include <velkano/dbnode.h>
#include <velkano/error.h>
#include <velkano/holders.h>
#include <widgora/theme.h>

#include <app/ff_dialogconfig.h>
#include <app/ff_dialogentries.h>
#include <views/ff_printdocview.h>

#include "../form_user_steps.h"
#include "../user_steps.h"
#include "foxtest.h"

namespace fs = std::filesystem;

namespace {

// Runs the print table description editor over template files written for each test and checks
// what it leaves in the description. The fixture fills the template folder, run() queues an action
// and opens the editor through the program's entry, and the action works on the widgets until it
// closes them with Ok or Cancel. Only then does run() return, so the description is examined after
// it, while anything read from widgets is saved to locals inside the action. Unset texts are
// turned into "(unset)", so that they compare as strings and differ from empty ones.
std::string str(const char *s) { return s ? s : "(unset)"; }

std::string templateFolder() { return std::string(BE_GetUserDataFolder()) + "/templates/printdocs"; }

// Goes from document to database node to file. The path may name sub-folders, which are created as
// needed, and the category is independent of the folder. It returns void because the ASSERT macros
// need that.
void writeTemplate(const std::string &relPath, const char *category, const char *name) {
  const fs::path path = fs::path(templateFolder()) / relPath;
  fs::create_directories(path.parent_path());
  br::PrintDocPtr doc(BR_PrintDoc_new());
  BR_PrintDoc_SetCategory(doc.get(), category);
  BR_PrintDoc_SetName(doc.get(), name);
  velk::DbNodePtr group(VELK_DB_Group_new("doc"));
  ASSERT_EQ(0, BR_PrintDoc_toDb(doc.get(), group.get()));
  ASSERT_EQ(0, VELK_DB_WriteFile(group.get(), path.c_str(), VELK_DB_FLAGS_DEFAULT));
}

// The entry of a field's label in every column choice; "(select)" is entry 0.
int entryOf(const std::string &fieldName) {
  const BE_UTILS_FIELDDESCRIPTION *f = BE_Utils_GetItemFieldDescriptions();
  // The table ends at an entry without a name. A field at index 2 gives entry 3, because
  // "(select)" takes entry 0; a name that matches no field, "" among them, gives 0 and so
  // "(select)".
  for (int i = 0; f[i].name; i++)
    if (fieldName == f[i].name) return i + 1;
  return 0;
}

// Reads live widgets, so call it before the dialog is closed.
std::vector<std::string> shownColumns(const FF_EditPrintTableDescr *d) {
  std::vector<std::string> out;
  for (int i = 0; i < d->getColumnCount(); i++) {
    ThemeComboBox *c = d->getColumnChoice(i);
    out.emplace_back(c->getItemText(c->getCurrentItem()).text());
  }
  return out;
}

// Clicks the row of the template named name (in category), as a user chooses it.
void chooseTemplate(FF_EditPrintTableDescr *d, const char *category, const char *name) {
  FF_PrintDocTree *tree = d->getDocView()->getPrintDocTree();
  // Needs the category as well, since two templates are named "Offer".
  FF_PrintDocTreeItem *item = tree->findDocItem(category, name);
  ASSERT_NE(nullptr, item);
  EXPECT_TRUE(usersteps::clickRow(tree, item)) << name;
}

// Chooses the field's label ("(select)" for "") in the column choice of row from its list.
void chooseColumn(FF_EditPrintTableDescr *d, int row, const std::string &fieldName) {
  ThemeComboBox *choice = d->getColumnChoice(row);
  // A choice further down may be out of view, and the pick is made with clicks on the widget.
  usersteps::bringOnScreen(choice);
  // The label is taken from the widget by entry number. This holds in the row of an unknown name
  // too only as long as its additional entry does not shift the fields.
  EXPECT_TRUE(usersteps::pick(choice, choice->getItemText(entryOf(fieldName)).text())) << row << " " << fieldName;
}

// Ok as the user presses it; a dialog that refuses it is cancelled, so that the run ends.
void accept(FF_EditPrintTableDescr *d) {
  usersteps::ok(d);
  // With a refused Ok, run() returns false and the caller's check fails, instead of the test
  // waiting in an open dialog.
  if (d->shown()) usersteps::cancel(d);
}

std::string currentTemplate(const FF_EditPrintTableDescr *d) {
  const BR_PRINT_DOC *doc = d->getDocView()->getPrintDocTree()->getCurrentDoc();
  // No current row gives "(none)", which cannot be mistaken for a template without category or
  // name.
  return doc ? str(BR_PrintDoc_GetCategory(doc)) + "/" + str(BR_PrintDoc_GetName(doc)) : "(none)";
}

class EditPrintTableDescrTest : public foxtest::FoxTest {
protected:
  void SetUp() override {
    FoxTest::SetUp();
    writeTemplate("letter.db", "Letters", "Standard Letter");
    writeTemplate("business/invoice.db", "Invoices", "Invoice A4");
    // The folder and the category differ on purpose: both files named offer.db hold an "Offer",
    // one in Letters and one in Invoices, which the tests on choosing by name depend on.
    writeTemplate("business/older/offer.db", "Letters", "Offer");
    writeTemplate("business/offer.db", "Invoices", "Offer");
    // Carries the suffix of the templates but cannot be read as one; the text file below has
    // another suffix. Neither may appear in the list.
    std::ofstream(templateFolder() + "/broken.db") << "name=\"Broken\ncategory {{ \"";
    std::ofstream(templateFolder() + "/notes.txt") << "not a template";
  }

  // Null if another kind of window is modal, or none; run() checks for that.
  static FF_EditPrintTableDescr *modal() { return dynamic_cast<FF_EditPrintTableDescr *>(guitest::findModal()); }
  // Runs the program's entry on descr while action works on the shown dialog.
  static bool run(BR_PRINT_TABLEDESCR *descr, const std::function<void(FF_EditPrintTableDescr *)> &action) {
    // The function object is copied into the queued step, but what its lambda captured by
    // reference is not. That works because the dialog is closed before run() returns to the
    // caller.
    guitest::later([action] {
      FF_EditPrintTableDescr *d = modal();
      ASSERT_NE(nullptr, d);
      action(d);
    });
    return ffDialogs().editPrintTableDescr(foxtest::app(), nullptr, "Template for Invoices", descr);
  }
  // Either argument may be null, which the tests use for a description without a template or
  // without columns.
  static br::PrintTableDescrPtr describe(const char *templateName, const char *columns) {
    br::PrintTableDescrPtr d(BR_PrintTableDescr_new());
    BR_PrintTableDescr_SetDocTemplateName(d.get(), templateName);
    BR_PrintTableDescr_SetColumnList(d.get(), columns);
    return d;
  }
};

TEST_F(EditPrintTableDescrTest, ColumnListsRoundTrip) {
  struct Case {
    const char *name;
    const char *columns;
    std::vector<std::pair<int, std::string>> picks;  // row (from 0), field name ("" for "(select)")
    std::vector<std::string> shown;                  // the first rows; the others show "(select)"
    // Null stands for fourteenStored, which is put together after the table.
    const char *stored;
  };
  // Thirteen names for thirteen rows, so the list fills the editor completely and sellUnitPrice
  // lands in the last row.
  const std::string all13 =
      "orderNumber\teanCode\tcode\tname\tmemo\tvalue\tbuyPriceValue\tbuyTaxSumValue\tbuyTaxName\tsellPriceValue\t"
      "sellTaxSumValue\tsellTaxName\tsellUnitPrice";
  // The fourteenth name has no row of its own. It must outlive cases, which keeps a pointer to its
  // characters.
  const std::string fourteen = all13 + "\tvalue_units";
  const Case cases[] = {
      {"three known names", "code\tname\tvalue", {}, {"Item Code", "Item Name", "Item Quantity"}, "code\tname\tvalue"},
      {"an empty piece is skipped", "code\t\tname", {}, {"Item Code", "Item Name"}, "code\tname"},
      {"TABs at both ends", "\tcode\t\t\tname\t", {}, {"Item Code", "Item Name"}, "code\tname"},
      {"an unknown name between two known ones",
       "code\tvalue_units\tmemo",
       {},
       {"Item Code", "value_units", "Item Memo"},
       "code\tvalue_units\tmemo"},
      {"the unknown name's row changed",
       "code\tvalue_units\tmemo",
       {{1, "name"}},
       {"Item Code", "Item Name", "Item Memo"},
       "code\tname\tmemo"},
      {"choices only in rows 2 and 5",
       nullptr,
       {{1, "name"}, {4, "sellPriceValue"}},
       {"(select)", "Item Name", "(select)", "(select)", "Sell: Net Sum"},
       "name\tsellPriceValue"},
      {"names in capitals kept", "Code\tNAME", {}, {"Item Code", "Item Name"}, "Code\tNAME"},
      {"a row set back to (select)", "Code\tname", {{0, ""}}, {"(select)", "Item Name"}, "name"},
      {"a row changed to its own field again", "Code", {{0, "code"}}, {"Item Code"}, "Code"},
      {"the unit price picked",
       "value\tname",
       {{2, "sellUnitPrice"}},
       {"Item Quantity", "Item Name", "Sell: Unit Price"},
       "value\tname\tsellUnitPrice"},
      {"names beyond the last row kept",
       fourteen.c_str(),
       {{12, "memo"}},
       {"Item Order Number", "Item EAN Code", "Item Code", "Item Name", "Item Memo", "Item Quantity", "Buy: Net Sum",
        "Buy: Tax Sum", "Buy: Tax Name", "Sell: Net Sum", "Sell: Tax Sum", "Sell: Tax Name", "Item Memo"},
       nullptr},
  };
  // Cutting at the last TAB drops sellUnitPrice, whose row 12 is changed to memo; value_units,
  // which was never shown, has to follow unchanged. The list then holds memo twice, as a field may
  // be chosen in more than one row.
  const std::string fourteenStored = all13.substr(0, all13.rfind('\t')) + "\tmemo\tvalue_units";
  for (const Case &c : cases) {
    br::PrintTableDescrPtr descr = describe("Standard Letter", c.columns);
    std::vector<std::string> shown;
    foxtest::MessageBoxes boxes;
    EXPECT_TRUE(run(descr.get(), [&](FF_EditPrintTableDescr *d) {
      for (const auto &[row, field] : c.picks) chooseColumn(d, row, field);
      // Taken after the picks and before Ok, since the choices belong to the dialog.
      shown = shownColumns(d);
      accept(d);
    })) << c.name;
    EXPECT_TRUE(boxes.boxes().empty()) << c.name;
    std::vector<std::string> expected = c.shown;
    // Pads to the thirteen rows: a case that lists two labels expects eleven times "(select)"
    // after them.
    expected.resize(13, "(select)");
    EXPECT_EQ(expected, shown) << c.name;
    // Compared as one string, so spelling and order count as well: "Code" must come back as
    // "Code", even after its row was set to the same field again.
    EXPECT_EQ(c.stored ? c.stored : fourteenStored, str(BR_PrintTableDescr_GetColumnList(descr.get()))) << c.name;
  }
}

TEST_F(EditPrintTableDescrTest, TabsAndColumnRowsAreLaidOutAsDescribed) {
  // The second name is no known field, which gives row 1 (from 0) its additional entry.
  br::PrintTableDescrPtr descr = describe("Standard Letter", "code\tvalue_units");
  std::vector<std::string> tabs, labels;
  std::vector<int> entries, visible;
  run(descr.get(), [&](FF_EditPrintTableDescr *d) {
    tabs = foxtest::tabTitles(d->getTabBook());
    for (int i = 0; i < d->getColumnCount(); i++) {
      // The label is expected as the sibling just before its choice; anything else there gives an
      // empty text and fails below.
      auto *label = dynamic_cast<FXLabel *>(d->getColumnChoice(i)->getPrev());
      labels.emplace_back(label ? label->getText().text() : "");
      entries.push_back(d->getColumnChoice(i)->getNumItems());
      visible.push_back(d->getColumnChoice(i)->getNumVisible());
    }
    usersteps::cancel(d);
  });
  EXPECT_EQ((std::vector<std::string>{"Template", "Prologue", "Data Table Columns", "Epilogue", "Email"}), tabs);
  ASSERT_EQ(13u, labels.size());
  EXPECT_EQ("Column 1", labels[0]);
  EXPECT_EQ("Column 13", labels[12]);
  // Every row offers "(select)" and the thirteen fields; the row of the unknown name offers it too.
  std::vector<int> expected(13, 14);
  // "(select)" and thirteen fields make 14, and the unknown name makes 15.
  expected[1] = 15;
  EXPECT_EQ(expected, entries);
  // As many visible lines as entries, so the opened list needs no scrolling.
  EXPECT_EQ(expected, visible);
}

TEST_F(EditPrintTableDescrTest, TemplatesOfEverySubFolderAreListedAndABrokenFileIsLeftOut) {
  // Spelled in other cases than the template, which must still be found.
  br::PrintTableDescrPtr descr = describe("standard LETTER", "code");
  foxtest::MessageBoxes boxes;
  std::vector<std::string> rows;
  std::string current;
  ASSERT_TRUE(run(descr.get(), [&](FF_EditPrintTableDescr *d) {
    rows = foxtest::treeRows(d->getDocView()->getPrintDocTree());
    current = currentTemplate(d);
    accept(d);
  }));
  // Makes the comparison independent of the order in the tree. The rows of templates begin with
  // two spaces, which sort before letters, so they come ahead of the categories.
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(
      (std::vector<std::string>{"  Invoice A4", "  Offer", "  Offer", "  Standard Letter", "Invoices", "Letters"}),
      rows);
  // Ok then stores the spelling of the template, not the one the description came with.
  EXPECT_EQ("Letters/Standard Letter", current);
  // The template's own name is stored, neither category nor file.
  EXPECT_EQ("Standard Letter", str(BR_PrintTableDescr_GetDocTemplateName(descr.get())));
}

TEST_F(EditPrintTableDescrTest, ReloadingKeepsTheCurrentTemplateOfItsCategory) {
  br::PrintTableDescrPtr descr = describe("OFFER", "code");
  std::string first, afterChoice, afterReload;
  run(descr.get(), [&](FF_EditPrintTableDescr *d) {
    first = currentTemplate(d);
    // Chooses the "Offer" that a search by name alone would not give. If the reload looked for the
    // name only, it would fall back to Invoices.
    chooseTemplate(d, "Letters", "Offer");
    afterChoice = currentTemplate(d);
    writeTemplate("added.db", "Letters", "Added later");
    d->reloadTemplates();
    afterReload = currentTemplate(d);
    // Shows that the folder was read again; otherwise the kept choice would prove nothing.
    EXPECT_NE(nullptr, d->getDocView()->getPrintDocTree()->findDocItemByName("Added later"));
    usersteps::cancel(d);
  });
  EXPECT_EQ("Invoices/Offer", first);  // the first of that name, in any category
  EXPECT_EQ("Letters/Offer", afterChoice);
  EXPECT_EQ("Letters/Offer", afterReload);
}

TEST_F(EditPrintTableDescrTest, OkIsRefusedOnTheTabThatLacksInput) {
  struct Case {
    const char *templateName;
    const char *columns;
    const char *message;
    int tab;
  } cases[] = {
      {"Gone", "code", "Please select a page template.", FF_EditPrintTableDescr::TAB_TEMPLATE},
      {nullptr, "code", "Please select a page template.", FF_EditPrintTableDescr::TAB_TEMPLATE},
      {"Invoice A4", nullptr, "Please set at least one column.", FF_EditPrintTableDescr::TAB_COLUMNS},
      {"Invoice A4", "\t\t", "Please set at least one column.", FF_EditPrintTableDescr::TAB_COLUMNS},
  };
  // Covers a template that is not in the list, none at all, no columns, and a list of nothing but
  // TABs, which counts as no column.
  for (const Case &c : cases) {
    br::PrintTableDescrPtr descr = describe(c.templateName, c.columns);
    foxtest::MessageBoxes boxes;
    bool stillOpen = false;
    int tab = -1;
    std::string current;
    ASSERT_TRUE(run(descr.get(), [&](FF_EditPrintTableDescr *d) {
      current = currentTemplate(d);
      // Starts from a tab that no case expects, so the tab seen after Ok is one the dialog
      // switched to.
      EXPECT_TRUE(formsteps::clickTab(d->getTabBook(), FF_EditPrintTableDescr::TAB_EMAIL));
      usersteps::ok(d);
      // Noted before the input is mended, because the second Ok closes the dialog.
      stillOpen = d->shown();
      tab = d->getTabBook()->getCurrent();
      // The user mends it and accepts again.
      chooseTemplate(d, "Invoices", "Invoice A4");
      chooseColumn(d, 0, "name");
      accept(d);
    })) << c.message;
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(c.tab, tab) << c.message;
    // Exactly one box also means that the second Ok went through without a message.
    ASSERT_EQ(1u, boxes.boxes().size()) << c.message;
    EXPECT_EQ("Input Error", boxes.boxes()[0].title);
    EXPECT_EQ(c.message, boxes.boxes()[0].text);
    if (c.tab == FF_EditPrintTableDescr::TAB_TEMPLATE) {
      EXPECT_EQ("(none)", current);
    }
    EXPECT_EQ("Invoice A4", str(BR_PrintTableDescr_GetDocTemplateName(descr.get())));
    // Only the first four characters are compared, enough to see that the choice made in the first
    // row was stored.
    EXPECT_EQ("name", str(BR_PrintTableDescr_GetColumnList(descr.get())).substr(0, 4));
  }
}

// A new user folder holds no page template: a document cannot be printed without one, so Ok
// is refused in words that say how to make one, and nothing is written.
TEST_F(EditPrintTableDescrTest, WithoutPageTemplatesOkIsRefusedInWords) {
  // Takes away what SetUp has written, so the editor opens with an empty list.
  fs::remove_all(templateFolder());
  // The cast gives both elements the type const char *; a bare nullptr would keep the compiler
  // from deducing one type for the list.
  for (const char *named : {static_cast<const char *>(nullptr), "Invoice A4"}) {
    br::PrintTableDescrPtr descr = describe(named, "code");
    foxtest::MessageBoxes boxes;
    bool stillOpen = false;
    int tab = -1;
    ASSERT_FALSE(run(descr.get(), [&](FF_EditPrintTableDescr *d) {
      // Leaves the template tab, so that the switch back to it can be seen, and types a text that
      // must not reach the description.
      EXPECT_TRUE(formsteps::clickTab(d->getTabBook(), FF_EditPrintTableDescr::TAB_PROLOGUE));
      formsteps::retype(d->getPrologue(), "Our offer");
      usersteps::ok(d);
      stillOpen = d->shown();
      tab = d->getTabBook()->getCurrent();
      usersteps::cancel(d);
    }));
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(FF_EditPrintTableDescr::TAB_TEMPLATE, tab);
    ASSERT_EQ(1u, boxes.boxes().size());
    EXPECT_EQ("Input Error", boxes.boxes()[0].title);
    EXPECT_NE(std::string::npos, boxes.boxes()[0].text.find("There is no page template yet"));
    EXPECT_NE(std::string::npos, boxes.boxes()[0].text.find("\"Add\""));
    // The prologue was never set, so the text typed before the refused Ok has not been written.
    EXPECT_EQ("(unset)", str(BR_PrintTableDescr_GetPrologue(descr.get())));
    // Without a name both sides read "(unset)"; with one, the name stays although no such template
    // exists.
    EXPECT_EQ(str(named), str(BR_PrintTableDescr_GetDocTemplateName(descr.get())));
  }
}

TEST_F(EditPrintTableDescrTest, TextsAreStoredAsTypedAndAnEmptyEditorUnsetsItsText) {
  br::PrintTableDescrPtr descr = describe("Invoice A4", "code");
  BR_PrintTableDescr_SetName(descr.get(), "kept");
  BR_PrintTableDescr_SetEpilogue(descr.get(), "<p>Old epilogue</p>");
  std::string shownEpilogue;
  // Blank line, indentation, placeholder and final line break are there to be compared character
  // by character, so any trimming or reformatting fails the test.
  const char *prologue = "<p>Dear $(name),</p>\n\n  <p>thank you.</p>\n";
  foxtest::MessageBoxes boxes;
  ASSERT_TRUE(run(descr.get(), [&](FF_EditPrintTableDescr *d) {
    // Read before the editor is emptied, to show that the stored text was loaded into it.
    shownEpilogue = d->getEpilogue()->getText().text();
    formsteps::retype(d->getPrologue(), prologue);
    formsteps::retype(d->getEpilogue(), "");
    formsteps::retype(d->getEmailBody(), "Please find the invoice attached.");
    accept(d);
  }));
  EXPECT_EQ("<p>Old epilogue</p>", shownEpilogue);
  EXPECT_EQ(prologue, str(BR_PrintTableDescr_GetPrologue(descr.get())));
  // Asks for null itself: an emptied editor must unset the text, not store an empty one.
  EXPECT_EQ(nullptr, BR_PrintTableDescr_GetEpilogue(descr.get()));
  EXPECT_EQ("Please find the invoice attached.", str(BR_PrintTableDescr_GetEmailBody(descr.get())));
  // Set before the run and not edited in it, so Ok must write only the fields it shows.
  EXPECT_EQ("kept", str(BR_PrintTableDescr_GetName(descr.get())));
}

TEST_F(EditPrintTableDescrTest, CancelLeavesTheDescriptionAndKeepsTheSettings) {
  // Ok would store this as "code\tvalue_units", without the empty piece. Finding both TABs again
  // shows that Cancel has not rewritten the list even in that way.
  br::PrintTableDescrPtr descr = describe("Invoice A4", "code\t\tvalue_units");
  BR_PrintTableDescr_SetPrologue(descr.get(), "before");
  EXPECT_FALSE(run(descr.get(), [&](FF_EditPrintTableDescr *d) {
    chooseTemplate(d, "Letters", "Standard Letter");
    chooseColumn(d, 0, "");
    formsteps::retype(d->getPrologue(), "changed");
    usersteps::cancel(d);
  }));
  EXPECT_EQ("Invoice A4", str(BR_PrintTableDescr_GetDocTemplateName(descr.get())));
  EXPECT_EQ("code\t\tvalue_units", str(BR_PrintTableDescr_GetColumnList(descr.get())));
  EXPECT_EQ("before", str(BR_PrintTableDescr_GetPrologue(descr.get())));
  // Cancel discards the input, but the dialog's own settings are still saved under its name.
  velk::DbNodePtr kept = ffReadDialogConfig(foxtest::app(), "FF_EditPrintTableDescr");
  // The default is 0, so a width that was not saved fails the check.
  EXPECT_GT(VELK_DB_GetIntValue(kept.get(), "width", 0, 0), 0);
  EXPECT_NE(nullptr, VELK_DB_GetGroup(kept.get(), VELK_DB_FLAGS_PATHMUSTEXIST, "docView"));
}

}  // namespace
