// FXXTable driven like a user drives it: descriptors on demand and released, header arrows,
// selection by clicks and keys, the in-place editor's accept and cancel sequences, the
// visible-rows notification and the forwarded right button.
#include <gtest/gtest.h>

#include <fxkeys.h>

#include <algorithm>
#include <string>
#include <vector>

#include <widgora/app.h>
#include <widgora/table.h>

#include "guitest.h"
#include "icon_spans.h"

namespace {

// Records the messages a table sends its target.
class TableReceiver : public FXObject {
public:
  std::vector<FXuint> types;
  std::vector<std::string> *log = nullptr;
  long handle(FXObject *, FXSelector sel, void *ptr) override {
    types.push_back(FXSELTYPE(sel));
    if (FXSELTYPE(sel) == SEL_REPLACED && log) {
      auto *info = static_cast<FXXTable::ColumnInfo *>(ptr);
      log->push_back("replaced " + std::to_string(info->getRow()) + "," + std::to_string(info->getColumn()));
    }
    return 0;
  }
  int count(FXuint type) const { return static_cast<int>(std::count(types.begin(), types.end(), type)); }
};

int liveInfos = 0;

class CountedText : public FXXTable::ColumnInfoText {
public:
  CountedText(FXXTable *t, int r, int c, const FXString &s) : ColumnInfoText(t, r, c, s, 0) { liveInfos++; }
  ~CountedText() override { liveInfos--; }
};

// A table of numbered rows; column 1 can be edited with a text field whose keys the table
// maps to its editor keys, and with editableMarks column 2 with one whose keys it leaves.
class LogTable : public FXXTable {
  FXDECLARE(LogTable)
protected:
  LogTable() = default;

public:
  enum { ID_EDITOR = FXXTable::ID_LAST, ID_PLAIN_EDITOR, ID_LAST };
  std::vector<std::string> log;
  std::vector<std::string> releases;
  std::vector<FXString> values;
  std::vector<FXString> marks;
  bool editableMarks = false;
  int made = 0;
  FXString multiLine;

  LogTable(FXComposite *p, FXObject *tgt) : FXXTable(p, tgt, 1, LAYOUT_FILL_X | LAYOUT_FILL_Y) {}
  ~LogTable() override { releaseAllRowInfos(); }

  // The table's editor key releases, noted with what became of each.
  long onEditorRelease(FXObject *sender, FXSelector sel, void *ptr) {
    const long taken = onEditorKeyRelease(sender, sel, ptr);
    releases.push_back("release " + std::to_string(static_cast<FXEvent *>(ptr)->code) + (taken ? " taken" : " passed"));
    return taken;
  }
  long onEditorAccept(FXObject *, FXSelector, void *) {
    acceptInput(true);
    return 1;
  }

  void fill(int rows) {
    values.resize(rows);
    marks.assign(rows, "mark");
    for (int r = 0; r < rows; r++) values[r].format("value %d", r);
    setNumberOfRows(rows);
  }
  ColumnInfo *getColumnInfo(int row, int col) override {
    made++;
    FXString text;
    if (col == 0)
      text.format("%d", row);
    else if (col == 1)
      text = values[row];
    else if (editableMarks)
      text = marks[row];
    else
      text = multiLine.empty() ? FXString("<b>x</b>") : multiLine;
    return new CountedText(this, row, col, text);
  }
  FXWindow *getEditor(int row, int col) override {
    log.push_back("getEditor " + std::to_string(row) + "," + std::to_string(col));
    if (col == 0 || (col == 2 && !editableMarks)) return nullptr;
    auto *field = new FXTextField(this, 10, this, col == 1 ? ID_EDITOR : ID_PLAIN_EDITOR);
    field->setText(col == 1 ? values[row] : marks[row]);
    field->selectAll();
    return field;
  }
  void setFromEditor(ColumnInfo *info, FXWindow *editor) override {
    log.push_back("setFromEditor " + std::to_string(info->getRow()) + "," + std::to_string(info->getColumn()));
    (info->getColumn() == 1 ? values : marks)[info->getRow()] = static_cast<FXTextField *>(editor)->getText();
    modifiedRowInfo(info->getRow());
    updateRow(info->getRow());
  }
  void releaseEditor(int row, int col, FXWindow *editor) override {
    log.push_back("releaseEditor " + std::to_string(row) + "," + std::to_string(col));
    FXXTable::releaseEditor(row, col, editor);
  }
  void sortByColumn(int col, bool up) override {
    log.push_back("sort " + std::to_string(col) + (up ? " up" : " down"));
  }
};

FXDEFMAP(LogTable) LogTableMap[] = {
    FXMAPFUNC(SEL_COMMAND, LogTable::ID_EDITOR, LogTable::onEditorAccept),
    FXMAPFUNC(SEL_KEYPRESS, LogTable::ID_EDITOR, FXXTable::onEditorKeyPress),
    FXMAPFUNC(SEL_KEYRELEASE, LogTable::ID_EDITOR, LogTable::onEditorRelease),
    FXMAPFUNC(SEL_COMMAND, LogTable::ID_PLAIN_EDITOR, LogTable::onEditorAccept),
};
FXIMPLEMENT(LogTable, FXXTable, LogTableMap, ARRAYNUMBER(LogTableMap))

class TableTest : public ::testing::Test {
protected:
  void SetUp() override {
    guitest::app();
    window = guitest::newWindow("table", 420, 300);
    table = new LogTable(window, &receiver);
    receiver.log = &table->log;
    table->addColumn("No", 60);
    table->addColumn("Value", 120);
    table->addColumn("Mark", 80);
    table->fill(10000);
    table->create();
    guitest::showWindow(window);
  }
  void TearDown() override {
    delete window;
    guitest::flush();
    EXPECT_EQ(liveInfos, 0);
  }
  // Window coordinates of the middle of a cell.
  FXint cellX(int col) const { return table->getHeader()->getItemOffset(col) + table->getHeaderSize(col) / 2; }
  FXint cellY(int row) const { return table->rowY(row) + table->rowHeight(row) / 2; }

  TableReceiver receiver;
  FXMainWindow *window = nullptr;
  LogTable *table = nullptr;
};

TEST_F(TableTest, AsksOnlyForVisibleRowsAndReleasesThem) {
  int visible = table->getLastVisibleRow() - table->getFirstVisibleRow() + 1;
  ASSERT_GT(visible, 3);
  EXPECT_LT(visible, 40);
  EXPECT_LE(table->made, (visible + 1) * 3);
  EXPECT_EQ(liveInfos, table->getNumCachedRows() * 3);
  // Scrolling through the whole table keeps only rows near the view.
  for (int step = 0; step < 50; step++) {
    table->setPosition(0, -step * 20000 / 50 * table->rowHeight(0) / 10);
    guitest::flush();
  }
  table->makeRowVisible(9999);
  guitest::flush();
  EXPECT_EQ(table->getLastVisibleRow(), 9999);
  EXPECT_LT(table->getNumCachedRows(), 400);
  table->releaseAllRowInfos();
  EXPECT_EQ(liveInfos, 0);
  EXPECT_EQ(table->getNumCachedRows(), 0);
}

TEST_F(TableTest, HeaderClicksCycleTheArrowAndSort) {
  FXHeader *header = table->getHeader();
  auto clickHeader = [&](int col) {
    guitest::user::click(header, header->getItemOffset(col) + header->getItemSize(col) / 2, header->getHeight() / 2);
  };
  for (int c = 0; c < 3; c++) EXPECT_EQ(table->getHeaderArrowDir(c), 2);
  clickHeader(1);
  EXPECT_EQ(table->getHeaderArrowDir(1), 1);
  clickHeader(1);
  EXPECT_EQ(table->getHeaderArrowDir(1), 0);
  clickHeader(1);
  EXPECT_EQ(table->getHeaderArrowDir(1), 1);
  clickHeader(0);
  EXPECT_EQ(table->getHeaderArrowDir(0), 1);
  EXPECT_EQ(table->getHeaderArrowDir(1), 2);
  table->sort();
  EXPECT_EQ(table->log, (std::vector<std::string>{"sort 1 up", "sort 1 down", "sort 1 up", "sort 0 up", "sort 0 up"}));
}

TEST_F(TableTest, AcceptSetsReleasesThenNotifies) {
  // A double click on a cell opens its editor.
  guitest::user::doubleClick(table, cellX(1), cellY(2));
  ASSERT_TRUE(table->isEditing());
  auto *field = dynamic_cast<FXTextField *>(table->getCurrentEditor());
  ASSERT_NE(field, nullptr);
  ASSERT_TRUE(guitest::user::waitForFocus(field));
  guitest::user::type("edited");  // replaces the selected old text
  guitest::user::key(KEY_Return);
  EXPECT_FALSE(table->isEditing());
  EXPECT_EQ(table->values[2], "edited");
  EXPECT_EQ(table->log,
            (std::vector<std::string>{"getEditor 2,1", "setFromEditor 2,1", "releaseEditor 2,1", "replaced 2,1"}));
  guitest::flush();  // the released editor goes with the next idle moment
  EXPECT_EQ(guitest::findChild<FXTextField>(table), nullptr);
}

// Return on a cell opens its editor, which has the focus when the key comes up: that release
// is the table's, and reaches neither the editor nor the table's target. The release of a
// letter typed into the editor goes on.
TEST_F(TableTest, TheReleaseOfTheKeyThatOpenedTheEditorStaysWithTheTable) {
  guitest::user::click(table, cellX(1), cellY(5));
  receiver.types.clear();
  guitest::user::key(KEY_Return);
  ASSERT_TRUE(table->isEditing());
  ASSERT_TRUE(guitest::user::waitForFocus(table->getCurrentEditor()));
  EXPECT_EQ((std::vector<std::string>{"release " + std::to_string(KEY_Return) + " taken"}), table->releases);
  EXPECT_EQ(0, receiver.count(SEL_KEYRELEASE));
  guitest::user::type("x");
  ASSERT_TRUE(table->isEditing());
  EXPECT_STREQ("x", static_cast<FXTextField *>(table->getCurrentEditor())->getText().text());
  EXPECT_EQ("release " + std::to_string(KEY_x) + " passed", table->releases.back());
  EXPECT_EQ(1, receiver.count(SEL_KEYRELEASE));
}

TEST_F(TableTest, CancelOnlyReleases) {
  guitest::user::activate(window);
  ASSERT_TRUE(table->startInput(3, 1));
  ASSERT_TRUE(guitest::user::waitForFocus(table->getCurrentEditor()));
  guitest::user::type("dropped");
  guitest::user::key(KEY_Escape);
  EXPECT_FALSE(table->isEditing());
  EXPECT_EQ(table->values[3], "value 3");
  EXPECT_EQ(table->log, (std::vector<std::string>{"getEditor 3,1", "releaseEditor 3,1"}));
  EXPECT_EQ(receiver.count(SEL_REPLACED), 0);
  // A read-only cell opens no editor.
  EXPECT_FALSE(table->startInput(3, 0));
}

TEST_F(TableTest, ClicksAndKeysSelect) {
  guitest::user::click(table, cellX(0), cellY(3));
  guitest::user::click(table, cellX(0), cellY(6), 1, SHIFTMASK);
  const auto *range = table->getSelection().getFirstRange();
  ASSERT_NE(range, nullptr);
  EXPECT_EQ(range->getFirstRow(), 3);
  EXPECT_EQ(range->getLastRow(), 6);
  EXPECT_EQ(range->getNext(), nullptr);
  guitest::user::click(table, cellX(0), cellY(9), 1, CONTROLMASK);
  range = table->getSelection().getFirstRange();
  ASSERT_NE(range->getNext(), nullptr);
  EXPECT_EQ(range->getNext()->getFirstRow(), 9);
  EXPECT_EQ(table->getCurrentRow(), 9);
  guitest::user::key(KEY_Down);
  EXPECT_EQ(table->getCurrentRow(), 10);
  EXPECT_TRUE(table->isRowSelected(10));
  EXPECT_FALSE(table->isRowSelected(3));
  guitest::user::key(KEY_End);
  EXPECT_EQ(table->getCurrentRow(), 9999);
  EXPECT_EQ(table->getLastVisibleRow(), 9999);
  EXPECT_GT(receiver.count(SEL_CHANGED), 0);
}

TEST_F(TableTest, NotifiesVisibleRowsAndForwardsRightButton) {
  int before = receiver.count(FXXTable::SEL_VISIBLE_ROWS_CHANGED);
  int first = table->getFirstVisibleRow();
  table->setPosition(0, -50 * table->rowHeight(0));
  guitest::flush();
  EXPECT_GT(receiver.count(FXXTable::SEL_VISIBLE_ROWS_CHANGED), before);
  EXPECT_GT(table->getFirstVisibleRow(), first);
  guitest::user::rightClick(table, cellX(0), cellY(table->getFirstVisibleRow() + 1));
  EXPECT_EQ(receiver.count(SEL_RIGHTBUTTONRELEASE), 1);
  EXPECT_EQ(table->getCurrentRow(), table->getFirstVisibleRow() + 1);
}

TEST_F(TableTest, RowsGrowWithMultiLineCellsUpToTheOption) {
  FXint one = table->rowHeight(0);
  table->multiLine = "<b>first</b><br>second<br>third";
  table->rebuild();
  guitest::flush();
  EXPECT_GT(table->rowHeight(0), one);
  table->setIntOption(1);
  guitest::flush();
  EXPECT_EQ(table->rowHeight(0), one);
  table->setIntOption(2);
  guitest::flush();
  FXint two = table->rowHeight(0);
  table->setIntOption(20);
  guitest::flush();
  EXPECT_GT(table->rowHeight(0), two);
}

// A table filled one row at a time (as the book's tables append their records) keeps the
// heights of the rows already laid out; only the added rows start at one line.
TEST_F(TableTest, GrowingKeepsTheRowsLaidOut) {
  FXint one = table->rowHeight(0);
  table->multiLine = "<b>first</b><br>second";
  table->rebuild();
  guitest::flush();
  FXint two = table->rowHeight(0);
  ASSERT_GT(two, one);
  for (int n = 10001; n <= 10003; n++) table->fill(n);
  EXPECT_EQ(two, table->rowHeight(0));
  EXPECT_EQ(one, table->rowHeight(10002));
  EXPECT_EQ(10002, table->rowAtY(table->rowY(10002)));
  EXPECT_EQ(table->rowY(10001) + one, table->rowY(10002));
}

TEST_F(TableTest, AutoResizeFillsTheWidth) {
  int last = table->getHeaderSize(2);
  EXPECT_GE(table->getHeader()->getTotalSize() + table->verticalScrollBar()->getWidth(), table->getWidth());
  table->setAutoResize(false);
  table->setHeaderSize(2, 80);
  guitest::flush();
  EXPECT_EQ(table->getHeaderSize(2), 80);
  EXPECT_GT(last, 80);
}

// Without kept widths the columns take the width of their caption and their widest
// visible cell, narrower than added too; once the user drags a column they stay.
TEST_F(TableTest, ColumnsFollowTheirContentUntilTheUserSizesOne) {
  FXFont *font = table->getFont();
  const FXint value = font->getTextWidth("value 10");
  EXPECT_GE(table->getHeaderSize(1), value);
  EXPECT_LT(table->getHeaderSize(1), 120);  // added 120 wide
  table->fill(20);
  table->values[3] = "a much longer value than the column had";
  table->rebuild();
  guitest::flush();
  EXPECT_GE(table->getHeaderSize(1), font->getTextWidth("a much longer value than the column had"));

  // A column with nothing in it keeps the width it was given.
  table->editableMarks = true;
  table->marks.assign(20, "");
  table->setHeaderSize(2, 150);
  table->rebuild();
  guitest::flush();
  EXPECT_EQ(150, table->getHeaderSize(2));

  // A drag of the header's divider.
  FXHeader *header = table->getHeader();
  header->setItemSize(1, 70);
  table->handle(header, FXSEL(SEL_CHANGED, FXXTable::ID_HEADER), reinterpret_cast<void *>(1));
  EXPECT_TRUE(table->getColumnsKept());
  table->fill(30);
  guitest::flush();
  EXPECT_EQ(70, table->getHeaderSize(1));
}

// Paged right by its scroll bar, the table finds each cell under its header.
TEST_F(TableTest, ScrolledRightCellsStayUnderTheirHeaders) {
  table->setHeaderSize(1, 400);
  table->setHeaderSize(2, 500);
  guitest::flush();
  FXScrollBar *bar = table->horizontalScrollBar();
  ASSERT_TRUE(bar->shown());
  guitest::user::click(bar, bar->getWidth() - bar->getHeight() - 4, bar->getHeight() / 2);
  ASSERT_LT(table->getXPosition(), 0);
  FXHeader *header = table->getHeader();
  for (int col = 1; col <= 2; col++) {
    SCOPED_TRACE(col);
    const FXint inside = std::max<FXint>(header->getItemOffset(col), 0) + 5;
    if (inside < table->getViewportWidth()) EXPECT_EQ(col, table->colAtX(inside));
  }
}

// An icon cell narrower than its icons draws those that fit whole: the toolkit draws an icon
// through its shape, past the cell's clip, over the next cell (a date).
TEST_F(TableTest, IconsOfANarrowCellStayInsideIt) {
  FXIcon icon(guitest::app(), nullptr, 0, IMAGE_OWNED, 16, 16);
  icon.create();
  FXXTable::ColumnInfoIcons cell(table, 0, 0, 0);
  cell.addIcon(&icon);
  cell.addIcon(&icon);
  EXPECT_EQ(36, cell.getWidth());
  const struct {
    FXint width;
    size_t drawn;
  } cases[] = {{36, 2}, {34, 2}, {33, 1}, {16, 1}, {15, 0}};
  for (const auto &c : cases) {
    guitest::IconSpans dc;
    cell.draw(dc, 10, 0, c.width, 18, 0);
    EXPECT_EQ(c.drawn, dc.ends.size()) << c.width;
    for (FXint end : dc.ends) EXPECT_LE(end, 10 + c.width) << c.width;
  }
}

TEST_F(TableTest, ShrinkingClipsSelectionAndCurrentRow) {
  table->setCurrentItem(500, 0);
  table->selectRows(400, 600);
  table->fill(450);
  EXPECT_EQ(table->getNumberOfRows(), 450);
  EXPECT_EQ(table->getCurrentRow(), 449);
  EXPECT_EQ(table->getSelection().getFirstRange()->getLastRow(), 449);
  table->clearItems();
  EXPECT_EQ(table->getNumberOfRows(), 0);
  EXPECT_EQ(table->getNumHeaders(), 0);
  EXPECT_EQ(table->getCurrentRow(), -1);
}

// ---- edits as a user makes them: keys and clicks through the X server ----

// How a test opens a cell's editor.
enum class Opening { DoubleClick, F2 };

struct EditCase {
  Opening opening;
  int col;
  const char *name;
};
void PrintTo(const EditCase &c, std::ostream *os) { *os << c.name; }

class TableEditTest : public TableTest, public ::testing::WithParamInterface<EditCase> {
protected:
  void SetUp() override {
    TableTest::SetUp();
    table->editableMarks = true;
  }
  // Opens the editor of the cell the way the case says.
  void openCell(Opening opening, int row, int col) {
    if (opening == Opening::DoubleClick) {
      guitest::user::doubleClick(table, cellX(col), cellY(row));
    } else {
      guitest::user::click(table, cellX(col), cellY(row));
      guitest::user::key(KEY_F2);
    }
  }
  std::string stored(int row, int col) { return (col == 1 ? table->values[row] : table->marks[row]).text(); }
  int editorsMade() const {
    return static_cast<int>(std::count_if(table->log.begin(), table->log.end(),
                                          [](const std::string &l) { return l.rfind("getEditor", 0) == 0; }));
  }
};

TEST_P(TableEditTest, TypedTextReplacesTheCellOnReturn) {
  const EditCase &c = GetParam();
  openCell(c.opening, 2, c.col);
  ASSERT_TRUE(table->isEditing());
  ASSERT_TRUE(guitest::user::waitForFocus(table->getCurrentEditor()));
  guitest::user::type("Gehalt");  // replaces the selected old text
  guitest::user::key(KEY_Return);
  EXPECT_FALSE(table->isEditing()) << "Return reopened the editor";
  EXPECT_EQ(stored(2, c.col), "Gehalt");
  EXPECT_EQ(1, editorsMade());
  EXPECT_TRUE(table->hasFocus());
}

TEST_P(TableEditTest, EscapeDropsWhatWasTyped) {
  const EditCase &c = GetParam();
  std::string before = stored(4, c.col);
  openCell(c.opening, 4, c.col);
  ASSERT_TRUE(table->isEditing());
  guitest::user::type("dropped");
  guitest::user::key(KEY_Escape);
  EXPECT_FALSE(table->isEditing());
  EXPECT_EQ(stored(4, c.col), before);
  EXPECT_EQ(receiver.count(SEL_REPLACED), 0);
}

INSTANTIATE_TEST_SUITE_P(Cells, TableEditTest,
                         ::testing::Values(EditCase{Opening::DoubleClick, 1, "DoubleClickMappedKeys"},
                                           EditCase{Opening::F2, 1, "F2MappedKeys"},
                                           EditCase{Opening::DoubleClick, 2, "DoubleClickPlainEditor"},
                                           EditCase{Opening::F2, 2, "F2PlainEditor"}),
                         [](const ::testing::TestParamInfo<EditCase> &info) { return info.param.name; });

// Escape in a cell editor of a dialog's table closes the editor only; the next one closes the
// dialog.
TEST(TableInDialogTest, EscapeInTheEditorLeavesTheDialogOpen) {
  guitest::app();
  FXMainWindow *window = guitest::newWindow("owner", 300, 200);
  guitest::showWindow(window);
  auto *dialog = new FXDialogBox(window, "table", DECOR_ALL, 0, 0, 420, 300);
  auto *table = new LogTable(dialog, nullptr);
  table->addColumn("No", 60);
  table->addColumn("Value", 120);
  table->fill(20);
  bool openAfterEscape = false;
  FXString typedAtEscape;
  FXuint result = guitest::runModal(dialog, [&](FXDialogBox *d) {
    guitest::user::doubleClick(table, table->getHeader()->getItemOffset(1) + 20, table->rowY(1) + 3);
    ASSERT_TRUE(table->isEditing());
    guitest::user::type("half done");
    typedAtEscape = static_cast<FXTextField *>(table->getCurrentEditor())->getText();
    guitest::user::key(KEY_Escape);
    openAfterEscape = guitest::findModal() == d && d->shown();
    EXPECT_FALSE(table->isEditing());
    guitest::user::key(KEY_Escape);
  });
  EXPECT_STREQ(typedAtEscape.text(), "half done");
  EXPECT_TRUE(openAfterEscape);
  EXPECT_EQ(0u, result);
  EXPECT_STREQ(table->values[1].text(), "value 1");
  delete dialog;
  delete window;
  guitest::flush();
}

// A field beside the table whose every change reloads the rows, as a filter field does.
class Reloader : public FXObject {
public:
  LogTable *table = nullptr;
  long handle(FXObject *, FXSelector sel, void *) override {
    if (FXSELTYPE(sel) != SEL_CHANGED) return 0;
    table->fill(table->getNumberOfRows());
    return 1;
  }
};

TEST(TableBesideAFieldTest, AFieldThatReloadsTheTableKeepsTheFocus) {
  guitest::app();
  FXMainWindow *window = guitest::newWindow("filter", 420, 300);
  auto *box = new FXVerticalFrame(window, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  Reloader reloader;
  auto *filter = new FXTextField(box, 20, &reloader, 1);
  auto *table = new LogTable(box, nullptr);
  reloader.table = table;
  table->addColumn("No", 60);
  table->addColumn("Value", 120);
  table->fill(20);
  guitest::showWindow(window);
  guitest::user::doubleClick(table, table->getHeader()->getItemOffset(1) + 20, table->rowY(1) + 3);
  ASSERT_TRUE(table->isEditing());
  guitest::user::click(filter);
  guitest::user::type("Gehalt");
  EXPECT_STREQ(filter->getText().text(), "Gehalt");
  EXPECT_TRUE(filter->hasFocus());
  EXPECT_FALSE(table->isEditing());
  delete window;
  guitest::flush();
}

}  // namespace
