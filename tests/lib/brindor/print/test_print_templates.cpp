// Page templates: the standard A4 and A4 letter geometry, stored template files found by
// name, box and page ids, and print table descriptions.
#include <filesystem>

#include <print/br_print_table_descr.h>
#include <velkano/dbnode.h>
#include <velkano/text.h>

#include "print_test_support.h"

namespace {

using namespace printtest;
using brindortest::EngineTest;

// The expected values of one box. Rows are written as bare brace lists, so the order of the
// members is the meaning of the numbers: {0, 56, 56, 481, 728, 11} is box 0 at 56, 56, sized 481
// by 728, with font size 11. Reordering the members would silently change the expectations.
struct BoxRow {
  int id, x, y, width, height, fontSize;
};

// The expected page with its boxes in list order, which need not be the order of their ids.
struct PageRow {
  int id, width, height;
  std::vector<BoxRow> boxes;
};

// Walks the expected rows and the document's lists side by side, so the order of pages and boxes
// is checked along with their values. A failed ASSERT leaves only this helper, and the calling
// test goes on with its next template; what tells the templates apart in the output.
void expectTemplate(const BR_PRINT_DOC *doc, const std::vector<PageRow> &pages, const char *what) {
  BR_PRINT_PAGE *page = BR_PrintPage_List_First(BR_PrintDoc_GetPrintPages(doc));
  for (const PageRow &want : pages) {
    ASSERT_NE(nullptr, page) << what;
    EXPECT_EQ(want.id, BR_PrintPage_GetId(page)) << what;
    EXPECT_EQ(want.width, BR_PrintPage_GetWidth(page)) << what;
    EXPECT_EQ(want.height, BR_PrintPage_GetHeight(page)) << what;
    BR_PRINT_BOX *box = BR_PrintBox_List_First(BR_PrintPage_GetPrintBoxes(page));
    for (const BoxRow &b : want.boxes) {
      ASSERT_NE(nullptr, box) << what;
      EXPECT_EQ(b.id, BR_PrintBox_GetId(box)) << what;
      // Comparing the five numbers as one vector makes a failure show them all together.
      EXPECT_EQ((std::vector<int>{b.x, b.y, b.width, b.height, b.fontSize}),
                (std::vector<int>{BR_PrintBox_GetX(box), BR_PrintBox_GetY(box), BR_PrintBox_GetWidth(box),
                                  BR_PrintBox_GetHeight(box), BR_PrintBox_GetFontSize(box)}))
          << what << " box " << b.id;
      box = BR_PrintBox_List_Next(box);
    }
    // A box left over after the expected ones fails here, as a surplus page does after the outer
    // loop.
    EXPECT_EQ(nullptr, box) << what;
    page = BR_PrintPage_List_Next(page);
  }
  EXPECT_EQ(nullptr, page) << what;
}

// A4 is 210 × 297 mm: 595.28 × 841.89 points, 2480.3 × 3507.9 units at 300 per inch.
TEST(PrintTemplates, StandardGeometry) {
  Doc a4at72(BR_Print_GenerateTemplate_A4(72));
  // The page size is rounded to the nearest unit, 841.89 to 842. The box is not simply the page
  // less two margins: 595 − 2 × 56 would be 483, but the width is 481.
  expectTemplate(a4at72.get(), {{1, 595, 842, {{0, 56, 56, 481, 728, 11}}}}, "A4 at 72");
  Doc a4at300(BR_Print_GenerateTemplate_A4(300));
  expectTemplate(a4at300.get(), {{1, 2480, 3508, {{0, 236, 236, 2008, 3035, 48}}}}, "A4 at 300");

  Doc letter300(BR_Print_GenerateTemplate_A4Letter(300));
  // The boxes fit together: header and logo fill the content width, 1688 + 320 = 2008, and each
  // lower box starts where the one above ends, 590 + 118 = 708 and 708 + 354 = 1062. The second
  // page has the same content box as the plain A4 template.
  expectTemplate(letter300.get(),
                 {{1, 2480, 3508,
                   {{1, 236, 118, 1688, 450, 46},
                    {5, 1924, 118, 320, 320, 46},
                    {3, 236, 590, 945, 118, 30},
                    {4, 236, 708, 945, 354, 48},
                    {0, 236, 1062, 2008, 1845, 48}}},
                  {2, 2480, 3508, {{0, 236, 236, 2008, 3035, 48}}}},
                 "letter at 300");
  EXPECT_STREQ("Standard Letter", BR_PrintDoc_GetName(letter300.get()));
  EXPECT_STREQ("Letters", BR_PrintDoc_GetCategory(letter300.get()));
  const BR_PRINT_PAGE *first = BR_PrintPage_List_First(BR_PrintDoc_GetPrintPages(letter300.get()));
  // The order is left, right, top, bottom. The content box ends at 1062 + 1845 = 2907, about the
  // bottom border of 600 above the page end at 3508.
  EXPECT_EQ((std::vector<int>{236, 236, 600, 600}),
            (std::vector<int>{BR_PrintPage_GetLeftBorder(first), BR_PrintPage_GetRightBorder(first),
                              BR_PrintPage_GetTopBorder(first), BR_PrintPage_GetBottomBorder(first)}));

  // At 72 the logo keeps its 320 units and the header gives them up.
  Doc letter72(BR_Print_GenerateTemplate_A4Letter(72));
  // The header width is what the logo leaves of the content width: 481 − 320 = 161, against 2008 −
  // 320 = 1688 at 300.
  expectTemplate(letter72.get(),
                 {{1, 595, 842,
                   {{1, 56, 28, 161, 108, 11},
                    {5, 218, 28, 320, 320, 11},
                    {3, 56, 141, 226, 28, 7},
                    {4, 56, 169, 226, 85, 11},
                    {0, 56, 254, 481, 443, 11}}},
                  {2, 595, 842, {{0, 56, 56, 481, 728, 11}}}},
                 "letter at 72");
}

TEST(PrintTemplates, IdsAndLookups) {
  const struct {
    const char *text;
    // Case does not matter, and an unknown or empty name gives -1. Zero cannot signal failure,
    // because it is the id of the content box.
    int id;
  } boxes[] = {{"contentBox", 0}, {"CONTENTBOX", 0}, {"logoBox", 5}, {"userBox", 1000}, {"", -1}, {"other", -1}};
  for (const auto &b : boxes) EXPECT_EQ(b.id, BR_PrintBox_Id_fromString(b.text)) << b.text;
  EXPECT_EQ(-1, BR_PrintBox_Id_fromString(nullptr));
  // Only listed ids have a name: 1001 gives "unknown" although 1000 is the user box.
  EXPECT_STREQ("unknown", BR_PrintBox_Id_toString(1001));
  EXPECT_STREQ("followingPages", BR_PrintPage_Id_toString(2));

  // Two pages with id 1: the first counts.
  Doc doc(BR_Print_GenerateTemplate_A4(72));
  BR_PRINT_PAGE *second = BR_PrintPage_new();
  BR_PrintPage_SetId(second, 1);
  // The odd width tells the added page from the template's own page 1, which is 595 wide.
  BR_PrintPage_SetWidth(second, 5);
  BR_PrintPage_List_Add(second, BR_PrintDoc_GetPrintPages(doc.get()));
  EXPECT_EQ(595, BR_PrintPage_GetWidth(BR_PrintPage_List_GetById(BR_PrintDoc_GetPrintPages(doc.get()), 1)));
}

// Stores real template files below the home folder of the test and lets the loader look for them
// by document name.
class StoredTemplates : public EngineTest {
protected:
  // This has to be the folder the loader searches; the lookup test compares the found file name
  // with a path built from it.
  std::string folder() const { return home_.file("templates/printdocs"); }

  // Writes doc named name to path below the template folder.
  void store(const char *name, const std::string &relPath, int boxId = 1001) {
    // Every stored file is the A4 template plus one more box. The id of that box marks the file,
    // so a test can tell which of two equally named templates was loaded.
    Doc doc(BR_Print_GenerateTemplate_A4(72));
    BR_PrintDoc_SetName(doc.get(), name);
    BR_PRINT_BOX *box = BR_PrintBox_new();
    BR_PrintBox_SetId(box, boxId);
    // The marker box goes to the end of the first page's list, where the lookup test fetches it as
    // the last box.
    BR_PrintBox_List_Add(box, BR_PrintPage_GetPrintBoxes(BR_PrintPage_List_First(BR_PrintDoc_GetPrintPages(doc.get()))));
    velk::DbNodePtr group(VELK_DB_Group_new("doc"));
    ASSERT_EQ(0, BR_PrintDoc_toDb(doc.get(), group.get()));
    const std::filesystem::path path = std::filesystem::path(folder()) / relPath;
    // Needed for paths such as "sub/deeper/invoice.db", whose folders do not exist yet.
    std::filesystem::create_directories(path.parent_path());
    ASSERT_EQ(0, VELK_DB_WriteFile(group.get(), path.c_str(), VELK_DB_FLAGS_DEFAULT));
  }
};

TEST_F(StoredTemplates, FoundByNameBelowTheTemplateFolder) {
  BR_PRINT_DOC *found = nullptr;
  {
    // The capture lives only in this block, so the messages of the later lookups are not
    // collected. Nothing has been stored at this point.
    brindortest::LogCapture log;
    EXPECT_EQ(VELK_ERROR_NOT_FOUND, BR_Print_LoadDocTemplate("Invoice", &found));
    EXPECT_TRUE(log.contains(VELK_LoggerLevel_Error, "No doc templates found"));
  }
  store("Letter", "a.db");
  store("Invoice", "sub/deeper/invoice.db");
  // A second "Invoice" with marker 7. Finding 1001 below shows that the file in the subfolder was
  // taken and not this one.
  store("Invoice", "z.db", 7);
  // A file that cannot be read as a template must not stop the search for the others.
  testsupport::writeFile(folder() + "/broken.db", "{{{ not a tree");
  // The template was stored as "Invoice", so this also checks that the lookup ignores case.
  ASSERT_EQ(0, BR_Print_LoadDocTemplate("INVOICE", &found));
  Doc doc(found);
  EXPECT_EQ(folder() + "/sub/deeper/invoice.db", BR_PrintDoc_GetFileName(doc.get()));
  const BR_PRINT_PAGE *page = BR_PrintPage_List_First(BR_PrintDoc_GetPrintPages(doc.get()));
  const BR_PRINT_BOX *user = BR_PrintBox_List_Last(BR_PrintPage_GetPrintBoxes(page));
  EXPECT_EQ(1001, BR_PrintBox_GetId(user));
  EXPECT_EQ(nullptr, BR_PrintBox_GetText(user));  // no text written, none read
  // The first box is still the content box of the A4 template at 72, so the stored geometry came
  // back as well.
  EXPECT_EQ(481, BR_PrintBox_GetWidth(BR_PrintBox_List_First(BR_PrintPage_GetPrintBoxes(page))));

  // A duplicate keeps the file name; writing it stores none.
  Doc copy(BR_PrintDoc_dup(doc.get()));
  EXPECT_STREQ(BR_PrintDoc_GetFileName(doc.get()), BR_PrintDoc_GetFileName(copy.get()));
  velk::DbNodePtr group(VELK_DB_Group_new("doc"));
  ASSERT_EQ(0, BR_PrintDoc_toDb(copy.get(), group.get()));
  // The file name tells where a document was loaded from and is no part of its stored content.
  EXPECT_EQ(0, VELK_DB_VariableExists(group.get(), "fileName"));

  // Here templates exist but none has the name, and the result is the same error as for the empty
  // folder. The document found before already belongs to doc, so reusing the pointer loses
  // nothing.
  EXPECT_EQ(VELK_ERROR_NOT_FOUND, BR_Print_LoadDocTemplate("Offer", &found));
}

// A template name may hold any characters, so it is escaped before it can serve as a file name.
// Without a slash it cannot reach another folder, and without a leading dot it can be neither ".."
// nor a hidden file.
TEST(PrintTemplates, FileNamesMadeFromNamesStayInTheFolder) {
  for (const char *name : {"../../x", "/etc/passwd", "..", "a/b", "Standard Letter"}) {
    velk::BufferPtr buf = velk::newBuffer(64);
    ASSERT_EQ(0, VELK_Text_EscapeToBuffer(name, buf.get()));
    const std::string file = VELK_Buffer_GetStart(buf.get());
    EXPECT_EQ(std::string::npos, file.find('/')) << name;
    EXPECT_NE('.', file[0]) << name;
  }
}

TEST(PrintTableDescriptions, StoredFormAndCopies) {
  using Descr = br::PrintTableDescrPtr;
  velk::DbNodePtr empty(VELK_DB_Group_new("jobPrintTemplate"));
  Descr fromEmpty(BR_PrintTableDescr_fromDb(empty.get()));
  // A field missing from the group is read as null and not as an empty string.
  EXPECT_EQ(nullptr, BR_PrintTableDescr_GetColumnList(fromEmpty.get()));
  velk::DbNodePtr written(VELK_DB_Group_new("jobPrintTemplate"));
  ASSERT_EQ(0, BR_PrintTableDescr_toDb(fromEmpty.get(), written.get()));
  // Null fields are left out when writing, so an empty description adds no variable at all.
  EXPECT_EQ(0, VELK_DB_Variables_Count(written.get()));

  Descr descr(BR_PrintTableDescr_new());
  BR_PrintTableDescr_SetDocTemplateName(descr.get(), "Standard Letter");
  // The two tabs in a row must survive the copy unchanged.
  BR_PrintTableDescr_SetColumnList(descr.get(), "code\t\tname");
  BR_PrintTableDescr_SetEpilogue(descr.get(), "<b>Thanks</b>");
  Descr copy(BR_PrintTableDescr_dup(descr.get()));
  EXPECT_STREQ("code\t\tname", BR_PrintTableDescr_GetColumnList(copy.get()));
  // This compares addresses, not text: the copy must have a string of its own, so that changing or
  // freeing one description leaves the other intact.
  EXPECT_NE(BR_PrintTableDescr_GetColumnList(descr.get()), BR_PrintTableDescr_GetColumnList(copy.get()));
  velk::DbNodePtr group(VELK_DB_Group_new("jobPrintTemplate"));
  // Writing the copy instead of the original takes the values through duplicating, writing and
  // reading in one pass.
  ASSERT_EQ(0, BR_PrintTableDescr_toDb(copy.get(), group.get()));
  Descr back(BR_PrintTableDescr_fromDb(group.get()));
  EXPECT_STREQ("<b>Thanks</b>", BR_PrintTableDescr_GetEpilogue(back.get()));
  EXPECT_STREQ("Standard Letter", BR_PrintTableDescr_GetDocTemplateName(back.get()));
  // The prologue was never set, and it has to stay null through all three steps.
  EXPECT_EQ(nullptr, BR_PrintTableDescr_GetPrologue(back.get()));
}

}  // namespace
