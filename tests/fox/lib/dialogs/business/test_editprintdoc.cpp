// The print-document template editor on real widgets: the template shown and written back
// through its stored form, a drag on the canvas ending in the stored template, the pages
// and boxes it adds (typed category and name kept), the box fields, the checks of Ok, and
// Cancel leaving the caller's template alone.
#include <dialogs/business/ff_editprintdoc.h>

#include <string>

#include <gtest/gtest.h>

#include <print/br_print.h>
#include <print/br_print_box.h>
#include <print/br_print_page.h>
#include <velkano/buffer.h>
#include <velkano/dbnode.h>
#include <velkano/error.h>
#include <velkano/holders.h>

#include <app/ff_dialogentries.h>

#include "foxtest.h"
#include "../user_steps.h"

namespace {

// The template as a file holds it.
std::string storedText(const BR_PRINT_DOC *doc) {
  // Writes the template through its stored form into one string, so two templates can be compared
  // as a whole, including parts that a test does not name.
  velk::DbNodePtr group(VELK_DB_Group_new("doc"));
  BR_PrintDoc_toDb(doc, group.get());
  velk::BufferPtr buf = velk::newBuffer(1024);
  VELK_DB_WriteToBuffer(group.get(), buf.get(), VELK_DB_FLAGS_DEFAULT);
  // Built from start and length, so the text does not depend on a terminating zero in the buffer.
  return std::string(VELK_Buffer_GetStart(buf.get()), VELK_Buffer_GetUsedBytes(buf.get()));
}

br::PrintDocPtr letter() {
  // The file name is added by hand, so a test can check that the dialog carries it through.
  br::PrintDocPtr doc(BR_Print_GenerateTemplate_A4Letter(300));
  BR_PrintDoc_SetFileName(doc.get(), "/templates/printdocs/letter.db");
  return doc;
}

// A template with one first page holding a content box and a logo box.
br::PrintDocPtr smallDoc(int pageW, int pageH) {
  br::PrintDocPtr doc(BR_PrintDoc_new());
  BR_PrintDoc_SetName(doc.get(), "Small");
  BR_PrintDoc_SetCategory(doc.get(), "Tests");
  BR_PRINT_PAGE *page = BR_PrintPage_new();
  BR_PrintPage_SetId(page, 1);
  BR_PrintPage_SetWidth(page, pageW);
  BR_PrintPage_SetHeight(page, pageH);
  // Columns are id, x, y, width and height. The content box thus spans 40 to 240 across and 40 to
  // 144 down, the edges the drag test aims at.
  const int boxes[][5] = {{0, 40, 40, 200, 104}, {5, 400, 400, 40, 40}};
  for (const auto &b : boxes) {
    BR_PRINT_BOX *box = BR_PrintBox_new();
    BR_PrintBox_SetId(box, b[0]);
    BR_PrintBox_SetX(box, b[1]);
    BR_PrintBox_SetY(box, b[2]);
    BR_PrintBox_SetWidth(box, b[3]);
    BR_PrintBox_SetHeight(box, b[4]);
    BR_PrintBox_SetFontSize(box, 48);
    BR_PrintBox_List_Add(box, BR_PrintPage_GetPrintBoxes(page));
  }
  BR_PrintPage_List_Add(page, BR_PrintDoc_GetPrintPages(doc.get()));
  return doc;
}

// Hands a made-up event straight to the widget, so no real pointer is moved. The state describes
// the buttons before the event: none held at the press, the left one held during motion and
// release.
void mouse(FXWindow *w, FXSelector type, int x, int y) {
  FXEvent ev;
  ev.type = type;
  ev.win_x = ev.root_x = x;
  ev.win_y = ev.root_y = y;
  ev.code = LEFTBUTTON;
  ev.state = type == SEL_LEFTBUTTONPRESS ? 0 : LEFTBUTTONMASK;
  w->handle(w, FXSEL(type, 0), &ev);
}

// The way is covered by a single motion event at the end point, and the release comes at the same
// place. Coordinates are canvas pixels, not page units.
void drag(FF_EditPrintDoc *d, int x0, int y0, int x1, int y1) {
  mouse(d->getCanvas(), SEL_LEFTBUTTONPRESS, x0, y0);
  mouse(d->getCanvas(), SEL_MOTION, x1, y1);
  mouse(d->getCanvas(), SEL_LEFTBUTTONRELEASE, x1, y1);
}

// The window passed must be a text field: the result of the cast is used without a check.
std::string text(FXWindow *field) { return dynamic_cast<FXTextField *>(field)->getText().text(); }

// Joins x, y, width, height and font size with blanks. The content box of smallDoc, for instance,
// reads "40 40 200 104 48".
std::string boxFields(FF_EditPrintDoc *d) {
  std::string s;
  for (int i = 0; i < 5; i++) s += (i ? " " : "") + text(d->getBoxField(i));
  return s;
}

class EditPrintDocTest : public foxtest::FoxTest {
protected:
  static FF_EditPrintDoc *modal() { return dynamic_cast<FF_EditPrintDoc *>(guitest::findModal()); }
  // Runs the program's entry on doc while action works on the shown dialog.
  static bool run(BR_PRINT_DOC *doc, const std::function<void(FF_EditPrintDoc *)> &action) {
    // The action is queued first and runs inside the modal call. It has to end with the dialog
    // closed by Ok or Cancel, or editPrintDoc does not return. The result is true after Ok and
    // false after Cancel.
    guitest::later([action] {
      FF_EditPrintDoc *d = modal();
      ASSERT_NE(nullptr, d);
      action(d);
    });
    return ffDialogs().editPrintDoc(foxtest::app(), nullptr, "Edit Template", doc);
  }
};

TEST_F(EditPrintDocTest, OkWithoutChangesKeepsTheTemplateAndItsFileName) {
  br::PrintDocPtr doc = letter();
  // Taken before the dialog runs, because Ok writes into this same document.
  const std::string before = storedText(doc.get());
  std::string category, name, pageType, boxType;
  bool coverOffered = false, firstOffered = true;
  ASSERT_TRUE(run(doc.get(), [&](FF_EditPrintDoc *d) {
    category = text(d->getCategoryField());
    name = text(d->getNameField());
    pageType = d->getPageTypeLabel()->getText().text();
    boxType = d->getBoxTypeLabel()->getText().text();
    // Entries offer page types the template lacks: the cover page can be added, the first page is
    // already there.
    coverOffered = d->getPageEntry(0)->isEnabled();
    firstOffered = d->getPageEntry(1)->isEnabled();
    EXPECT_GT(d->getScaleX(), 0.0);
    usersteps::ok(d);
  }));
  EXPECT_EQ("Letters", category);
  EXPECT_EQ("Standard Letter", name);
  EXPECT_EQ("First Page", pageType);
  EXPECT_EQ("Header Box", boxType);
  EXPECT_TRUE(coverOffered);
  EXPECT_FALSE(firstOffered);
  // Ok wrote the working copy back, so equal texts mean that the way through the dialog and back
  // loses and adds nothing.
  EXPECT_EQ(before, storedText(doc.get()));
  EXPECT_STREQ("/templates/printdocs/letter.db", BR_PrintDoc_GetFileName(doc.get()));
}

TEST_F(EditPrintDocTest, ATemplateWithoutNamesIsStoredWithTheTextsShown) {
  br::PrintDocPtr doc = smallDoc(2490, 3510);
  // A null name and an empty category are treated alike: the dialog shows a default text, and Ok
  // stores it.
  BR_PrintDoc_SetName(doc.get(), nullptr);
  BR_PrintDoc_SetCategory(doc.get(), "");
  ASSERT_TRUE(run(doc.get(), [](FF_EditPrintDoc *d) { usersteps::ok(d); }));
  EXPECT_STREQ("Unnamed Template Category", BR_PrintDoc_GetCategory(doc.get()));
  EXPECT_STREQ("Unnamed Template Document", BR_PrintDoc_GetName(doc.get()));
  // The template had no file name, and the dialog does not make one up.
  EXPECT_EQ(nullptr, BR_PrintDoc_GetFileName(doc.get()));
}

TEST_F(EditPrintDocTest, DragsOnTheCanvasEndInTheStoredTemplate) {
  br::PrintDocPtr doc = smallDoc(2490, 3510);
  // A copy taken before the dialog runs. The test applies the expected changes to it by hand and
  // at the end compares the two as a whole, so an unwanted change to the logo box would show up
  // too.
  br::PrintDocPtr expected(BR_PrintDoc_dup(doc.get()));
  std::string afterResize, afterMove, afterShrink;
  FXCursor *cornerCursor = nullptr, *upDown = nullptr;
  unsigned modeAfterRelease = 99;
  ASSERT_TRUE(run(doc.get(), [&](FF_EditPrintDoc *d) {
    // A page as large as the canvas: one pixel is one unit.
    const int w = d->getCanvas()->getWidth(), h = d->getCanvas()->getHeight();
    ASSERT_GT(w, 300);
    ASSERT_GT(h, 200);
    BR_PRINT_PAGE *page = BR_PrintPage_List_First(BR_PrintDoc_GetPrintPages(expected.get()));
    BR_PrintPage_SetWidth(page, w);
    BR_PrintPage_SetHeight(page, h);
    usersteps::retype(d->getPageWidthField(), FXStringVal(w).text());
    usersteps::retype(d->getPageHeightField(), FXStringVal(h).text());
    // Return makes the typed page size take effect. Page and canvas are then equally large, both
    // scales are 1, and the pixel positions below can be read as page units.
    guitest::user::key(KEY_Return);
    EXPECT_DOUBLE_EQ(1.0, d->getScaleX());
    EXPECT_DOUBLE_EQ(1.0, d->getScaleY());
    // Selects the logo box first, so finding box 0 current after the drag proves that the press
    // picked the content box.
    d->setCurrentBox(1);
    // 6 px right of the content box's right edge still takes it; the edge moves to 301.
    drag(d, 246, 90, 301, 90);
    EXPECT_EQ(0, d->getCurrentBox());
    afterResize = boxFields(d);
    modeAfterRelease = d->getDragMode();
    // Its middle moves the whole box.
    drag(d, 100, 90, 133, 95);
    afterMove = boxFields(d);
    // The top-left corner grabs two edges; dragged past the far corner the box keeps 8 units.
    mouse(d->getCanvas(), SEL_LEFTBUTTONPRESS, 72, 40);
    // Read between press and motion, while the corner is held. It has to equal the cursor for the
    // top edge alone.
    cornerCursor = d->getCanvas()->getDefaultCursor();
    upDown = d->cursorFor(FF_PRINT_DRAG_TOP);
    mouse(d->getCanvas(), SEL_MOTION, 500, 500);
    mouse(d->getCanvas(), SEL_LEFTBUTTONRELEASE, 500, 500);
    afterShrink = boxFields(d);
    usersteps::ok(d);
  }));
  // The results lie on multiples of 8. The right edge dragged to 301 ends at 296, so the width is
  // 296 - 40 = 256.
  EXPECT_EQ("40 40 256 104 48", afterResize);
  EXPECT_EQ(unsigned(FF_PRINT_DRAG_NONE), modeAfterRelease);
  // The box was moved by 33 and 5: 40 + 33 = 73 goes down to 72, and 40 + 5 = 45 goes down to 40.
  // The size stays.
  EXPECT_EQ("72 40 256 104 48", afterMove);
  EXPECT_EQ(upDown, cornerCursor);
  // The far corner stays put at 72 + 256 = 328 and 40 + 104 = 144. With 8 units left each way, the
  // box starts at 320 and 136.
  EXPECT_EQ("320 136 8 8 48", afterShrink);
  BR_PRINT_BOX *content = BR_PrintBox_List_First(
      BR_PrintPage_GetPrintBoxes(BR_PrintPage_List_First(BR_PrintDoc_GetPrintPages(expected.get()))));
  BR_PrintBox_SetX(content, 320);
  BR_PrintBox_SetY(content, 136);
  BR_PrintBox_SetWidth(content, 8);
  BR_PrintBox_SetHeight(content, 8);
  EXPECT_EQ(storedText(expected.get()), storedText(doc.get()));
}

TEST_F(EditPrintDocTest, AddedPagesAndBoxesKeepTheTypedNamesAndCloseTheirEntries) {
  br::PrintDocPtr doc = letter();
  std::string category, name, pageType, boxType, coverBox, footerBox;
  int currentPage = -1;
  bool pageEntries[3] = {}, headerOffered = true, footerOffered = true, contentOffered = false;
  ASSERT_TRUE(run(doc.get(), [&](FF_EditPrintDoc *d) {
    // The blanks are part of the test: adding a page must leave the typed text untouched, and Ok
    // is the step that simplifies it to "Typed category".
    d->getCategoryField()->setText("  Typed   category ");
    d->getNameField()->setText("Typed name");
    EXPECT_TRUE(usersteps::chooseEntry(d, d->getPageEntry(0)));
    category = text(d->getCategoryField());
    name = text(d->getNameField());
    // This is the index in the document, counted from 0. The new page becomes the third and
    // current one, while its id, checked at the end, is 0 for a cover page.
    currentPage = d->getCurrentPage();
    pageType = d->getPageTypeLabel()->getText().text();
    boxType = d->getBoxTypeLabel()->getText().text();
    coverBox = boxFields(d);
    for (int i = 0; i < 3; i++) pageEntries[i] = d->getPageEntry(i)->isEnabled();
    EXPECT_TRUE(usersteps::chooseEntry(d, d->getBoxEntry(2)));  // footer box
    footerBox = boxFields(d) + " " + d->getBoxTypeLabel()->getText().text();
    // The new page came with a header box and the footer was just added, so both entries are
    // closed. A content box may still be added.
    headerOffered = d->getBoxEntry(1)->isEnabled();
    footerOffered = d->getBoxEntry(2)->isEnabled();
    contentOffered = d->getBoxEntry(0)->isEnabled();
    usersteps::ok(d);
  }));
  EXPECT_EQ("  Typed   category ", category);
  EXPECT_EQ("Typed name", name);
  EXPECT_EQ(2, currentPage);
  EXPECT_EQ("Cover Page", pageType);
  EXPECT_EQ("Header Box", boxType);
  EXPECT_EQ("236 236 2007 3035 48", coverBox);
  EXPECT_FALSE(pageEntries[0] || pageEntries[1] || pageEntries[2]);
  EXPECT_EQ("236 3264 2007 236 32 Footer Box", footerBox);
  EXPECT_FALSE(headerOffered);
  EXPECT_FALSE(footerOffered);
  EXPECT_TRUE(contentOffered);
  // The cover page is stored with its two boxes, after the pages the template had.
  EXPECT_STREQ("Typed category", BR_PrintDoc_GetCategory(doc.get()));
  EXPECT_STREQ("Typed name", BR_PrintDoc_GetName(doc.get()));
  // Added pages go to the end of the list, so the cover is found last, although it is a cover.
  BR_PRINT_PAGE *cover = BR_PrintPage_List_Last(BR_PrintDoc_GetPrintPages(doc.get()));
  ASSERT_NE(nullptr, cover);
  EXPECT_EQ(0, BR_PrintPage_GetId(cover));
  EXPECT_EQ(2u, BR_PrintBox_List_GetCount(BR_PrintPage_GetPrintBoxes(cover)));
}

TEST_F(EditPrintDocTest, ATemplateWithoutPagesGetsAnA4PageWhenOneIsAdded) {
  br::PrintDocPtr doc(BR_PrintDoc_new());
  // Built directly and not through ffDialogs, so no modal loop runs and the test can call the
  // dialog step by step.
  FF_EditPrintDoc dialog(foxtest::app(), "Edit Template");
  dialog.create();
  dialog.setDoc(doc.get());
  // Start values that the range cannot have here, so getRange must have written both. Without
  // pages the range shrinks to 0 to 0.
  FXint lo = -1, hi = -1;
  dialog.getPageSelector()->getRange(lo, hi);
  EXPECT_EQ(0, lo);
  EXPECT_EQ(0, hi);
  usersteps::chooseEntry(&dialog, dialog.getBoxEntry(0));  // no page: nothing happens
  EXPECT_TRUE(usersteps::chooseEntry(&dialog, dialog.getPageEntry(2)));
  const BR_PRINT_PAGE *page = dialog.getPage(0);
  ASSERT_NE(nullptr, page);
  EXPECT_EQ(2, BR_PrintPage_GetId(page));
  // 210 mm are 210 / 25.4 * 300 = 2480 units when rounded, and 297 mm are 3508.
  EXPECT_EQ(2480, BR_PrintPage_GetWidth(page));  // A4 at 300 units per inch
  EXPECT_EQ(3508, BR_PrintPage_GetHeight(page));
  // The new box leaves a margin on all four sides: 236 at the left and top, 2480 - 236 - 2007 =
  // 237 at the right and 3508 - 236 - 3035 = 237 at the bottom.
  EXPECT_EQ("236 236 2007 3035 48", boxFields(&dialog));
  EXPECT_EQ("Content Box", std::string(dialog.getBoxTypeLabel()->getText().text()));
  // An index behind the last page gives null, so callers can test for the end.
  EXPECT_EQ(nullptr, dialog.getPage(1));
}

TEST_F(EditPrintDocTest, TheBoxFieldsAreStoredAsIntegersAndSimplifiedText) {
  br::PrintDocPtr doc = smallDoc(2490, 3510);
  FF_EditPrintDoc dialog(foxtest::app(), "Edit Template");
  dialog.create();
  dialog.setDoc(doc.get());
  const struct Case {
    const char *fields[5];
    const char *content;
    int stored[5];
    const char *text;  // nullptr: no text
  } cases[] = {
      {{"12", "-16", "300", "40", "30"}, "  <b>Dear</b>   $(name) ", {12, -16, 300, 40, 30}, "<b>Dear</b> $(name)"},
      {{"x", "7y", " 9", "", "1e3"}, "   ", {0, 7, 9, 0, 1}, nullptr},
  };
  for (const Case &c : cases) {
    for (int i = 0; i < 5; i++) dialog.getBoxField(i)->setText(c.fields[i]);
    dialog.getContentField()->setText(c.content);
    // Setting a field's text from code sends no message in FOX, so the command is sent to take the
    // fields over into the box.
    usersteps::press(&dialog, FF_EditPrintDoc::ID_BOX_ENTER);
    const BR_PRINT_BOX *box = dialog.getBox(0, 0);
    const int stored[5] = {BR_PrintBox_GetX(box), BR_PrintBox_GetY(box), BR_PrintBox_GetWidth(box),
                           BR_PrintBox_GetHeight(box), BR_PrintBox_GetFontSize(box)};
    // Numbers are read up to the first character that does not fit: "7y" gives 7, "1e3" gives 1,
    // and "x" or an empty field gives 0. Typed values are not moved to the grid of the drags: 12
    // and 300 stay as they are.
    for (int i = 0; i < 5; i++) EXPECT_EQ(c.stored[i], stored[i]) << c.fields[i];
    // Text of blanks alone is stored as null, not as an empty string. EXPECT_STREQ tells the two
    // apart, but the null case is checked on the pointer itself.
    if (c.text)
      EXPECT_STREQ(c.text, BR_PrintBox_GetText(box));
    else
      EXPECT_EQ(nullptr, BR_PrintBox_GetText(box));
    EXPECT_EQ("Content Box", std::string(dialog.getBoxTypeLabel()->getText().text()));
  }
  // The working copy only: the caller's template is untouched.
  EXPECT_EQ(40, BR_PrintBox_GetX(BR_PrintBox_List_First(
                    BR_PrintPage_GetPrintBoxes(BR_PrintPage_List_First(BR_PrintDoc_GetPrintPages(doc.get()))))));
}

TEST_F(EditPrintDocTest, OkNeedsACategoryAndAName) {
  br::PrintDocPtr doc = smallDoc(2490, 3510);
  FF_EditPrintDoc dialog(foxtest::app(), "Edit Template");
  dialog.create();
  dialog.setDoc(doc.get());
  const struct Case {
    const char *category, *name;
    const char *message;  // nullptr: accepted
  } cases[] = {
      {" ", "Letter", "Please enter a category name."},
      {"", "", "Please enter a category name."},
      {"Letters", "  ", "Please enter a template name."},
      {" Letters ", " A  letter", nullptr},
  };
  // The category is checked before the name, so with both empty a single box about the category
  // appears.
  for (const Case &c : cases) {
    dialog.getCategoryField()->setText(c.category);
    dialog.getNameField()->setText(c.name);
    foxtest::MessageBoxes boxes;
    const int rv = dialog.checkInput(false);
    // A different small template as the target: it still being called "Small" after a refusal
    // shows that fromGui wrote nothing.
    br::PrintDocPtr target = smallDoc(10, 10);
    EXPECT_EQ(rv, dialog.fromGui(target.get())) << c.name;
    if (c.message) {
      EXPECT_EQ(VELK_ERROR_BAD_DATA, rv);
      // Counted after checkInput and fromGui have both run, so the second refusal must have been
      // silent.
      ASSERT_EQ(1u, boxes.boxes().size());
      EXPECT_EQ("Input Error", boxes.boxes()[0].title);
      EXPECT_EQ(c.message, boxes.boxes()[0].text);
      EXPECT_STREQ("Small", BR_PrintDoc_GetName(target.get()));
    } else {
      EXPECT_EQ(0, rv);
      EXPECT_TRUE(boxes.boxes().empty());
      EXPECT_STREQ("A letter", BR_PrintDoc_GetName(target.get()));
      EXPECT_STREQ("Letters", BR_PrintDoc_GetCategory(target.get()));
    }
  }
  // A refused Ok leaves the dialog open; Cancel then leaves the caller's template as it was.
  const std::string before = storedText(doc.get());
  bool stillOpen = false;
  EXPECT_FALSE(run(doc.get(), [&](FF_EditPrintDoc *d) {
    foxtest::MessageBoxes boxes;
    // Adds a page before the refused Ok, so that Cancel has a real change to throw away.
    EXPECT_TRUE(usersteps::chooseEntry(d, d->getPageEntry(0)));
    d->getNameField()->setText("");
    usersteps::ok(d);
    stillOpen = d->shown() && boxes.any("Input Error");
    usersteps::cancel(d);
  }));
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(before, storedText(doc.get()));
}

TEST_F(EditPrintDocTest, AnotherPageIsShownAtTheScaleOfTheFirst) {
  br::PrintDocPtr doc = letter();
  // Half of the 2480 units of an A4 width, so the two pages differ by a factor that is easy to
  // check. Its stored width also tells the pages apart in the width field.
  BR_PrintPage_SetWidth(BR_PrintPage_List_Last(BR_PrintDoc_GetPrintPages(doc.get())), 1240);
  double before = 0, after = 0;
  std::string pageType, width, box;
  ASSERT_FALSE(run(doc.get(), [&](FF_EditPrintDoc *d) {
    // Chooses a box other than the first, so the index 0 read after the change of page shows that
    // the selection starts over.
    d->setCurrentBox(3);
    before = d->getScaleX();
    // One step of the selector goes from the first page to the next. The scale is read right
    // before and right after it.
    usersteps::spin(d->getPageSelector());
    after = d->getScaleX();
    pageType = d->getPageTypeLabel()->getText().text();
    width = text(d->getPageWidthField());
    box = std::string(d->getBoxTypeLabel()->getText().text()) + " " + std::to_string(d->getCurrentBox());
    usersteps::cancel(d);
  }));
  // The labels the change rewrote lay the dialog out again at once, which scales the page
  // shown (half as wide as the first) to the canvas.
  EXPECT_DOUBLE_EQ(2 * before, after);
  EXPECT_EQ("Following Pages", pageType);
  EXPECT_EQ("1240", width);
  EXPECT_EQ("Content Box 0", box);
}

}  // namespace
