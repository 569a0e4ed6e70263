// Fixture data for the gallery: a statement-like table of 10,000 rows, trees of 1,000
// items, the themed widgets, menus, the date picker, every icon, tool tips and HTML.
#include "gallery_pages.h"

#include <memory>
#include <string>

#include <velkano/date.h>
#include <velkano/holders.h>
#include <velkgui/fox16_html.h>
#include <widgora/action.h>
#include <widgora/app.h>
#include <widgora/basetree.h>
#include <widgora/checktree.h>
#include <widgora/comboedit.h>
#include <widgora/datepicker.h>
#include <widgora/markup.h>
#include <widgora/htmlcontext.h>
#include <widgora/table.h>
#include <widgora/theme.h>
#include <widgora/tooltip.h>

#include "guitest.h"
#include "program_icons.h"

namespace {

// Has as many entries as kMemos, and both are indexed with the same number modulo 8 by the table
// and the HTML page, so payee and memo form fixed pairs. A list of another length needs those
// index expressions changed too.
const char *const kPayees[] = {"Sample Savings Bank", "City Utilities", "Corner Grocery", "Landlord Ltd.",
                               "Fuel Station North", "Book Shop <Main St>", "Insurance Mutual", "Employer GmbH"};
const char *const kMemos[] = {"Rent March", "Electricity & water", "Weekly groceries", "Salary",
                              "Fuel", "Books", "Car insurance", "Transfer to savings"};

// A statement-like table: date, payee and memo (two lines), amount, flags.
class GalleryTable : public FXXTable {
  FXDECLARE(GalleryTable)
protected:
  // FXIMPLEMENT needs a default constructor to make objects by class. It looks up no icons, so the
  // three pointers keep their null initializers.
  GalleryTable() = default;

public:
  // Looks the icons up once, so that the cells of all rows share them instead of asking for them
  // on each call of getColumnInfo.
  GalleryTable(FXComposite *p) : FXXTable(p, nullptr, 0, LAYOUT_FILL_X | LAYOUT_FILL_Y) {
    FXXApp *app = guitest::app();
    booked = app->getIcon("booked_full");
    unbooked = app->getIcon("!booked_full");
    split = app->getIcon("multisplit");
  }
  // Computes a cell from its row and column alone. No row data is stored, which keeps 10,000 rows
  // cheap, and the same cell comes out alike each time. Each call returns a new object to which
  // the table class here keeps no pointer.
  ColumnInfo *getColumnInfo(int row, int col) override {
    FXString s;
    // Spreads the amounts over -60000 to 139999 cents without a random source, so pictures stay
    // comparable between runs. Row 10 gives 79190 - 60000 = 19190, shown as 191.90.
    long cents = ((row * 7919L) % 200000L) - 60000L;
    // Marks rows 5, 42, 79 and so on with one colour and rows 7, 60, 113 and so on with another.
    // Where both tests hold, as in row 1226, the first wins. Zero stands for a row without a mark.
    FXColor bg = row % 37 == 5 ? getMarkColor(1) : row % 53 == 7 ? getMarkColor(3) : 0;
    switch (col) {
      // The day stays within 1 to 28, so it exists in every month, and the month moves on every 28
      // rows: row 30 gives 03.02.2024. The dates start over after 336 rows.
      case 0: s.format("%02d.%02d.2024", row % 28 + 1, row / 28 % 12 + 1); break;
      case 1:
        // Texts from banks go in as text; only the program's own tags are mark-up.
        s.format("<b>%s</b><br>%s", kPayees[row % 8], kMemos[row % 8]);
        break;
      case 2:
        // labs keeps a second minus sign out of the cents. Row 1 has 7919 - 60000 = -52081 cents,
        // which becomes -520 and 81, a red -520.81. The same test opens and closes the font tag,
        // so the two must stay alike.
        s.format("<right>%s%ld.%02ld%s", cents < 0 ? "<font color=red>" : "", cents / 100, labs(cents % 100),
                 cents < 0 ? "</font>" : "");
        break;
      // Returns its own kind of cell instead of going on to the text cell below. Row 5 gets the
      // booked and the split icon, row 15 the unbooked and the split icon.
      case 3: {
        auto *icons = new ColumnInfoIcons(this, row, col, bg);
        icons->addIcon(row % 3 ? booked : unbooked);
        if (row % 5 == 0) icons->addIcon(split);
        return icons;
      }
    }
    // Columns 0 to 2 end here with their text; a column number outside 0 to 3 would give an empty
    // cell.
    return new ColumnInfoText(this, row, col, s, bg);
  }
  FXIcon *booked = nullptr;
  FXIcon *unbooked = nullptr;
  FXIcon *split = nullptr;
};
// The null map with a count of 0 means that the class handles no messages itself and leaves them
// all to FXXTable.
FXIMPLEMENT(GalleryTable, FXXTable, nullptr, 0)

void buildTable(FXComposite *p) {
  // The order in which the columns are added fixes their numbers, which must match the cases in
  // getColumnInfo.
  auto *t = new GalleryTable(p);
  t->addColumn("Date", 90);
  t->addColumn("Payee / Purpose", 320);
  t->addColumn("Amount", 110);
  t->addColumn("Flags", 60);
  t->setNumberOfRows(10000);
  t->setHeaderArrowDir(0, 1);
  t->selectRows(3, 4);
  t->setCurrentItem(3, 1);
}

// Makes 20 groups of 49 accounts, 1,000 items with the groups counted. The tab characters in an
// item's text separate the columns, in the order of the headers.
void buildCheckTree(FXComposite *p) {
  auto *tree = new FXXCheckTree(p, nullptr, 0,
                                FXXCHECKTREE_CHECKBOXES | FOLDINGLIST_SHOWS_LINES | FOLDINGLIST_SHOWS_BOXES |
                                    FOLDINGLIST_ROOT_BOXES | LAYOUT_FILL_X | LAYOUT_FILL_Y);
  tree->appendHeader("Account", nullptr, 300);
  tree->appendHeader("Bank code", nullptr, 120);
  tree->appendHeader("Balance", nullptr, 140);
  FXXApp *app = guitest::app();
  FXIcon *open = app->getIcon("minifolderopen"), *closed = app->getIcon("minifolder"), *acc = app->getIcon("bankaccount");
  for (int g = 0; g < 20; g++) {
    FXString name;
    name.format("Bank group %d", g + 1);
    auto *group = new FXXCheckTreeItem(name, open, closed);
    // Appended before its accounts, because they are added with this group as their parent.
    tree->appendItem(nullptr, group);
    for (int i = 0; i < 49; i++) {
      FXString text;
      // The second account of the first group becomes "Account 1-02", 10020030 and 131.01, the
      // last one aligned right by its tag. The cents are the account's index, at most 48, so two
      // digits suffice.
      text.format("Account %d-%02d\t%08d\t<right>%d.%02d", g + 1, i + 1, 10020030 + g, (g * 997 + i * 131) % 9000, i);
      // Accounts 1, 5, 9 and so on, counted from 0, are shown as closed. The text is cut at its
      // tabs and joined again, so that the bold and red mark-up stays inside the first column and
      // the other two keep their places.
      FXXCheckTreeItem *item = new FXXHtmlTreeItem(i % 4 == 1 ? "<b>" + text.section('\t', 0) +
                                                                    "</b> <font color=red>(closed)</font>\t" +
                                                                    text.section('\t', 1) + "\t" + text.section('\t', 2)
                                                              : text,
                                                   acc, acc);
      item->setChecked(i % 3 == 0);
      // One account in each group shows an item with its own colours. It is also checked, since 6
      // divides by 3, and is not among the closed ones, so no other mark-up mixes in.
      if (i == 6) {
        item->setUseColors(TRUE);
        item->setBackColor(FXRGB(255, 244, 164));
        item->setTextColor(FXRGB(120, 40, 0));
      }
      tree->appendItem(group, item);
    }
    // Leaves the other 18 groups folded, so one picture has both states and both folder icons.
    if (g < 2) tree->expandTree(group);
  }
  tree->setHeaderArrowDir(0, 1);
}

// Makes 10 groups of 99 partners, again 1,000 items. Unlike the check tree, it gives each item
// typed column objects for text, number and date instead of one tabbed string.
void buildBaseTree(FXComposite *p) {
  auto *tree = new FXXBaseTree(p, nullptr, 0,
                               FOLDINGLIST_SHOWS_LINES | FOLDINGLIST_SHOWS_BOXES | FOLDINGLIST_ROOT_BOXES |
                                   LAYOUT_FILL_X | LAYOUT_FILL_Y);
  tree->appendHeader("Partner", nullptr, 280);
  tree->appendHeader("Invoices", nullptr, 100);
  tree->appendHeader("Last contact", nullptr, 140);
  FXXApp *app = guitest::app();
  // Set before the loop, because each group reads the two icons back from the tree.
  tree->setOpenIcon(app->getIcon("minifolderopen"));
  tree->setClosedIcon(app->getIcon("minifolder"));
  FXIcon *partner = app->getIcon("partners");
  for (int g = 0; g < 10; g++) {
    auto *group = new FXXBaseTreeItem(1, g, nullptr, tree->getOpenIcon(), tree->getClosedIcon());
    FXString name;
    name.format("Customers %c", 'A' + g);
    // A group gets just this one column, so its cells under the other two headers have no content.
    group->appendColumn(new FXXTextColumn(name, FXXBASETREECOLUMN_TEXT | FXXBASETREECOLUMN_BOLD));
    tree->appendItem(nullptr, group);
    for (int i = 0; i < 99; i++) {
      // The second argument runs from 0 to 998 and overlaps with the 0 to 9 of the groups; the
      // first argument, 1 or 2, tells the two kinds apart.
      auto *item = new FXXBaseTreeItem(2, g * 100 + i, nullptr, partner, partner);
      FXString n;
      n.format("%c%s Partner %03d", 'A' + g, i % 2 ? "rnold" : "ndrea", i);
      item->appendColumn(new FXXTextColumn(n));
      FXXInt64Column *count;
      // Every ninth partner gets a red count that is zero or below: 0 for partner 0, -2 for
      // partner 9. The others get 0 to 119, such as 370 % 120 = 10 for partner 10. The red ones
      // name the number flag themselves because they pass flags of their own.
      if (i % 9 == 0) {
        count = new FXXInt64Column(-(i % 7), FXXBASETREECOLUMN_NUMBER | FXXBASETREECOLUMN_OWN_COLOR);
        count->setTextColor(FXRGB(200, 0, 0));
      } else {
        count = new FXXInt64Column((i * 37) % 120);
      }
      item->appendColumn(count);
      // Every eleventh partner, from 0 on, has no date, so the column also gets to show a null
      // one. Partner 30 gets 3 July 2024. The date belongs to d, which frees it at the end of each
      // pass.
      velk::DatePtr d(i % 11 ? VELK_Date_fromGregorian(2024, i % 12 + 1, i % 28 + 1) : nullptr);
      item->appendColumn(new FXXDateColumn(d.get(), "DD.MM.YYYY"));
      tree->appendItem(group, item);
    }
  }
  tree->expandTree(tree->getFirstItem());
  // Set before the sort, since the sort call is given no column of its own.
  tree->setHeaderArrowDir(2, 0);
  tree->sortByGuiSettings();
}

// Puts the single widgets into two columns side by side, with a label above each group. Only the
// frame holding the columns stretches across the page.
void buildEditors(FXComposite *p) {
  auto *row = new FXHorizontalFrame(p, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  auto *left = new FXVerticalFrame(row, LAYOUT_FILL_Y);
  new ThemeLabel(left, "Completing combo (typed \"gr\"):");
  auto *combo = new FXXComboEdit(left, 24, nullptr, 0, COMBOBOX_NORMAL | FRAME_SUNKEN | FRAME_THICK);
  for (const char *e : {"Groceries", "Gifts", "Fuel", "Rent", "Insurance", "Salary"}) combo->addEntry(e);
  // Follows the last addEntry, so that the reload finds all six entries.
  combo->reloadList();
  combo->setText("groceries");
  combo->setNumVisible(6);
  new ThemeLabel(left, "Themed combo box:");
  auto *tc = new ThemeComboBox(left, 20, nullptr, 0, COMBOBOX_STATIC | FRAME_SUNKEN | FRAME_THICK);
  for (const char *e : {"Checking", "Savings", "Credit card"}) tc->appendItem(e);
  tc->setNumVisible(3);
  new ThemeLabel(left, "Buttons:");
  auto *buttons = new FXHorizontalFrame(left);
  // The two flags come from different enums, so they are turned into FXuint before they are
  // combined.
  new ThemeButton(buttons, "&OK", nullptr, nullptr, 0, FXuint(BUTTON_DEFAULT) | FXuint(FRAME_RAISED), 0, 0, 0, 0, 14, 14, 3, 3);
  new ThemeButton(buttons, "&Cancel", nullptr, nullptr, 0, FRAME_RAISED, 0, 0, 0, 0, 14, 14, 3, 3);
  new ThemeButton(buttons, "", guitest::app()->getIcon("plus"), nullptr, 0, FRAME_RAISED);
  auto *disabled = new ThemeButton(buttons, "Disabled", nullptr, nullptr, 0, FRAME_RAISED, 0, 0, 0, 0, 14, 14, 3, 3);
  disabled->disable();
  // Built before the menu button, which takes the finished pane as an argument. Being a popup, the
  // pane does not show on the page itself.
  auto *menu = new FXMenuPane(p);
  new FXMenuCommand(menu, "Print...");
  new FXMenuCommand(menu, "Export as PDF...");
  new ThemeMenuButton(left, "Menu button", guitest::app()->getIcon("fileprint"), menu,
                      FXuint(MENUBUTTON_DOWN) | FXuint(FRAME_RAISED) | FXuint(ICON_BEFORE_TEXT));
  new ThemeLabel(left, "Tabs with a close icon:");
  auto *tabs = new FXTabBook(left, nullptr, 0, LAYOUT_FILL_X | LAYOUT_FIX_HEIGHT, 0, 0, 0, 80);
  // Tab item and content must alternate here as well. The text starts from an FXString because two
  // plain character pointers cannot be added.
  for (const char *t : {"Accounts", "Statements", "Partners"}) {
    new ThemeTabItem(tabs, t, guitest::app()->getIcon("closetab"));
    new FXLabel(tabs, FXString("The ") + t + " page", nullptr, FRAME_RAISED);
  }
  auto *right = new FXVerticalFrame(row, LAYOUT_FILL_Y);
  new ThemeLabel(right, "Date picker:");
  auto *picker = new FXXDatePicker(right, nullptr, 0, 0, nullptr);
  // A leap day, which exists because 2024 is a leap year. The fixed date also keeps the picker's
  // month from changing with the day of the run.
  picker->setSelectedDate(FXDate(2024, 2, 29));
}

// Menu containers and actions of the pages; released before their windows go.
std::vector<std::unique_ptr<FXXMenuContainer>> bars;
// Owns the actions that buildMenus creates; they must last as long as the menus that offer them,
// so they cannot be locals of that function.
std::vector<std::unique_ptr<FXXAction>> actions;

// Keeps the bar in bars and works with a plain pointer to it. The pointer stays good if the list
// grows, since only the owning pointers move, not the container.
void buildMenus(FXComposite *p) {
  bars.emplace_back(FXXMenuContainer::createMenuBar(p));
  FXXMenuContainer *bar = bars.back().get();
  FXXMenuContainer *file = FXXMenuContainer::createMenuTitle(bar, "file", "&File");
  FXXMenuContainer::createMenuTitle(bar, "edit", "&Edit");
  FXXMenuContainer::insertSpacer(bar);
  FXXMenuContainer::createMenuTitle(bar, "help", "&Help");
  FXXApp *app = guitest::app();
  // One entry has to spell out std::tuple, because the bare braces of the others give no element
  // type to deduce.
  for (auto [name, label, icon] : {std::tuple{"new", "&New Book...", "new"}, {"open", "&Open Book...", "doc24x24"},
                                   {"print", "&Print...", "fileprint"}}) {
    actions.emplace_back(new FXXAction(name, label, app->getIcon(icon)));
    actions.back()->addToMenu(file, 0, true, true);
  }
  new FXMenuSeparator(file->getMenuPane());
  FXXMenuContainer *recent = FXXMenuContainer::createMenuCascade(file, "recent", "Recently Opened...");
  recent->disable();
  new ThemeLabel(p, "The menu bar of actions; \"Recently Opened...\" is disabled.", nullptr, LAYOUT_FILL_X);
  auto *pane = new FXHorizontalFrame(p, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  auto *shown = new FXVerticalFrame(pane, FRAME_RAISED | FRAME_THICK);
  // A closed menu would not be in a picture, so its commands are copied into a visible frame. This
  // must run after the actions were added. The cast skips children of other kinds, such as the
  // separator.
  for (FXWindow *w = file->getMenuPane()->getFirst(); w; w = w->getNext())
    if (auto *c = dynamic_cast<FXMenuCommand *>(w)) new FXMenuCommand(shown, c->getText(), c->getIcon());
}

void buildIcons(FXComposite *p) {
  // With MATRIX_BY_COLUMNS the 4 is the number of columns, and rows are added as needed: 10 icons
  // would take 3 rows.
  auto *grid = new FXMatrix(p, 4, MATRIX_BY_COLUMNS | LAYOUT_FILL_X);
  for (const char *n : guitest::kProgramIcons)
    new FXLabel(grid, n, guitest::app()->getIcon(n), ICON_BEFORE_TEXT | JUSTIFY_LEFT | LAYOUT_FILL_COLUMN, 0, 0, 0, 0,
                4, 4, 1, 1);
}

// A tool tip as the tip window draws it (HTML tips through the layout context), in a frame
// of the page.
class TipSample : public FXFrame {
  FXDECLARE(TipSample)
protected:
  // Needed by FXIMPLEMENT, as in GalleryTable; html stays null in an object made this way.
  TipSample() = default;

public:
  // Lays the text out first, because the frame's size comes from the result. The added 12 is a
  // margin of 6 on each side, matching the offset in onPaint: a text of 200 by 80 gives a frame of
  // 212 by 92. The two fix flags make the parent's layout keep that size.
  TipSample(FXComposite *p, const char *text)
      : FXFrame(p, FRAME_LINE | LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT),
        html(std::make_unique<widgora::HtmlContext>(getApp(), nullptr)) {
    html->setForegroundColor(getApp()->getTipforeColor());
    html->setText(text);
    html->layout(FXXToolTip::kTipWidth, 0);
    setWidth(html->getWidth() + 12);
    setHeight(html->getHeight() + 12);
    setBackColor(getApp()->getTipbackColor());
  }
  // Paints the whole frame itself, in an order that matters: the background first, as it would
  // cover anything drawn earlier, then the border and the text. Returning 1 tells FOX that the
  // message was handled.
  long onPaint(FXObject *, FXSelector, void *ptr) {
    FXDCWindow dc(this, static_cast<FXEvent *>(ptr));
    dc.setForeground(backColor);
    dc.fillRectangle(0, 0, width, height);
    drawFrame(dc, 0, 0, width, height);
    html->paint(dc, 6, 6);
    return 1;
  }
  std::unique_ptr<widgora::HtmlContext> html;
};
// Without this entry the paint message would go to FXFrame, which knows nothing of html, and the
// text would not appear.
FXDEFMAP(TipSample) TipSampleMap[] = {FXMAPFUNC(SEL_PAINT, 0, TipSample::onPaint)};
FXIMPLEMENT(TipSample, FXFrame, TipSampleMap, ARRAYNUMBER(TipSampleMap))

void buildToolTips(FXComposite *p) {
  new ThemeLabel(p, "Tool tips of tree cells (mark-up), and a hostile bank text shown as text:");
  new TipSample(p, "<html><h2>Sample Savings Bank</h2><table><tr><td><b>Balance</b></td><td>1,234.56 EUR</td></tr>"
                   "<tr><td><b>Booked</b></td><td><font color=\"dark green\">yes</font></td></tr>"
                   "<tr><td><b>Due</b></td><td><font color=red>overdue</font></td></tr></table></html>");
  // Puts an escaped script tag, an image with a local path and an unknown tag into one text, the
  // awkward input a bank could send.
  new TipSample(p, "<html><b>Purpose</b><br>&lt;script&gt;alert(1)&lt;/script&gt; <img src=/etc/passwd> "
                   "<unknown>tag</unknown></html>");
}

// HTML labels as dialogs show them above their fields, and the scrollable HTML text.
void buildHtml(FXComposite *p) {
  auto *label = new FOX16_HtmlLabel(p,
                                    "<h2>Bank Account Setup</h2><p>This wizard will guide you through the "
                                    "setup of a bank account. Please have your <b>user id</b> and your "
                                    "<i>bank code</i> ready.</p><p><font color=\"red\">The PIN is never "
                                    "stored unencrypted.</font> <font size=\"+1\">Larger</font> and "
                                    "<font size=\"8\">smaller</font> text.</p>",
                                    nullptr, 0, FRAME_LINE | LAYOUT_FILL_X | FOX16_HTMLLABEL_WRAP);
  // Goes with the wrap flag above; the table label below has neither.
  label->setWidthHint(200);
  label->setBackColor(FXRGB(255, 255, 240));
  new FOX16_HtmlLabel(p,
                      "<table><tr><th>Account</th><th>Balance</th></tr>"
                      "<tr><td>Checking</td><td align=\"right\">1,234.56</td></tr>"
                      "<tr><td>Savings</td><td align=\"right\"><font color=\"dark green\">10,000.00</font></td></tr>"
                      "<tr><td>Credit card</td><td align=\"right\"><font color=red>-312.40</font></td></tr></table>",
                      nullptr, 0, FRAME_LINE);
  std::string text = "<h1>Statement Import</h1><p>The statements of <b>march.csv</b> were read.</p><ul>";
  // Forty entries make the text long enough to need scrolling. They run from Sample Savings Bank
  // with 10.00 EUR to Employer GmbH with 49.00 EUR, repeating the eight payees five times.
  for (int i = 0; i < 40; i++)
    text += std::string("<li><b>") + kPayees[i % 8] + "</b>: " + kMemos[i % 8] + " <i>" + std::to_string(10 + i) +
            ".00 EUR</i></li>";
  text += "</ul><p>A hostile bank text stays text: &lt;script&gt; <unknown>tag</unknown> a < b</p>";
  new FOX16_HtmlText(p, text.c_str(), FRAME_SUNKEN | LAYOUT_FILL_X | LAYOUT_FILL_Y);
}

}  // namespace

// Clears the menu containers before the actions that were added to them. It is called after every
// page, also those without menus, where both lists are already empty and nothing happens.
void galleryRelease() {
  bars.clear();
  actions.clear();
}

// Each name serves as the tab's label and as the picture's file name, so it must be unique and fit
// for a path. The order here is the order of the tabs.
std::vector<GalleryPage> galleryPages() {
  return {{"table", buildTable},     {"checktree", buildCheckTree}, {"basetree", buildBaseTree},
          {"editors", buildEditors}, {"menus", buildMenus},         {"icons", buildIcons},
          {"tooltips", buildToolTips}, {"html", buildHtml}};
}
