/*
 * Builds and runs one tab dialog for three kinds of graph-report profile; a kind is a constant
 * record with a configuration name, a page count and functions that create its pages. The private
 * editSettings() counts the profile's graph lines, builds the dialog with enough pages, fills them
 * with toGui() and after Ok reads them back with fromGui(). init() and fini() carry the dialog's
 * size and the pages' own settings, which are separate from the profile data.
 */
#include <dialogs/reports/ff_report2settingsdialog.h>

#include <algorithm>

#include <report2/br_report2_settings_graph.h>
#include <velkano/dbnode.h>
#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/logger.h>
#include <widgora/theme.h>

#include <app/ff_dialogconfig.h>
#include <app/ff_tr.h>
#include <dialogs/reports/ff_report2adminpage.h>
#include <dialogs/reports/ff_report2generalpage.h>
#include <dialogs/reports/ff_report2graphpage.h>

namespace {

constexpr FXuint kPageOpts = LAYOUT_FILL_X | LAYOUT_FILL_Y;

// Gives each page class a plain function whose address fits the kind record; the new Page converts
// to its Base on return.
template <class Page, class Base>
Base *make(FXComposite *parent) {
  return new Page(parent, kPageOpts);
}

}  // namespace

const FF_Report2DialogKind kFF_Report2AccountDialog = {
    "FF_Edit_Report2Settings", 4, make<FF_View_Report2Db, FF_Report2AdminPage>,
    make<FF_View_Report2Settings, FF_Report2GeneralPage>, make<FF_View_Report2Graph, FF_Report2GraphPage>};
const FF_Report2DialogKind kFF_Report2CounterDialog = {"FF_Edit_Report2CounterSettings", 4,
                                                       make<FF_View_Report2CounterDb, FF_Report2AdminPage>,
                                                       make<FF_View_Report2CounterSettings, FF_Report2GeneralPage>,
                                                       make<FF_View_Report2CounterGraph, FF_Report2GraphPage>};
const FF_Report2DialogKind kFF_Report2CategoryDialog = {"FF_Edit_Report2CategorySettings", 1,
                                                        make<FF_View_Report2CategoryDb, FF_Report2AdminPage>,
                                                        make<FF_View_Report2CategorySettings, FF_Report2GeneralPage>,
                                                        make<FF_View_Report2CategoryGraph, FF_Report2GraphPage>};

namespace {

// Pages count from 0 but their groups from 1: index 0 gives "graphPage-1". init() and fini() both
// take the name from here, so a page finds the group it wrote.
FXString graphPageConfig(size_t index) { return FXStringFormat("graphPage-%d", (int)index + 1); }

// FXTabBook pairs its children in order, a tab item and then the page it shows, so each call must
// come right before the page is created.
void tab(FXTabBook *book, const FXString &title) {
  new ThemeTabItem(book, title, nullptr, TAB_TOP_NORMAL, 0, 0, 0, 0, 2, 2, 2, 2);
}

}  // namespace

FXIMPLEMENT(FF_Report2SettingsDialog, FF_Dialog, nullptr, 0)

FF_Report2SettingsDialog::FF_Report2SettingsDialog(const FF_Report2DialogKind &kind, FXWindow *owner,
                                                   const FXString &title, size_t lineCount, FXuint opts)
    : FF_Dialog(owner, title, opts), kind(&kind) {
  FXVerticalFrame *frame = ffDialogFrame(this);
  tabBook = new FXTabBook(frame, this, ID_TABBOOK, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  tab(tabBook, FF_Tr("Admin"));
  adminPage = kind.makeAdminPage(tabBook);
  tab(tabBook, FF_Tr("General"));
  generalPage = kind.makeGeneralPage(tabBook);
  // The larger number wins, so no stored line lacks a page: an account profile with 2 lines gets 4
  // pages, one with 6 gets 6, and a category profile with 3 gets 3, titled "Graph 1" to "Graph 3".
  const size_t pages = std::max(static_cast<size_t>(kind.graphPages), lineCount);
  for (size_t i = 0; i < pages; i++) {
    tab(tabBook, pages == 1 ? FXString(FF_Tr("Graph")) : FXStringFormat(FF_Tr("Graph %d"), static_cast<int>(i) + 1));
    graphPages.push_back(kind.makeGraphPage(tabBook));
  }
  ffOkCancelRow(frame, this);
  keepSettings(kind.configName);
}

void FF_Report2SettingsDialog::init() {
  FF_Dialog::init();
  // A kept size smaller than the pages need would cut them off.
  growToContent();
  velk::DbNodePtr config = ffReadDialogConfig(getApp(), kind->configName);
  auto group = [&](const char *name) { return VELK_DB_GetGroup(config.get(), VELK_DB_FLAGS_DEFAULT, name); };
  adminPage->init(group("dbPage"));
  generalPage->init(group("mainPage"));
  for (size_t i = 0; i < graphPages.size(); i++) graphPages[i]->init(group(graphPageConfig(i).text()));
}

void FF_Report2SettingsDialog::fini() {
  // The pages add their groups to the node that already holds the size, and one write at the end
  // stores both.
  velk::DbNodePtr config = ffSizeConfig(this);
  auto group = [&](const char *name) { return VELK_DB_GetGroup(config.get(), VELK_DB_FLAGS_OVERWRITE_GROUPS, name); };
  adminPage->fini(group("dbPage"));
  generalPage->fini(group("mainPage"));
  for (size_t i = 0; i < graphPages.size(); i++) graphPages[i]->fini(group(graphPageConfig(i).text()));
  ffWriteDialogConfig(getApp(), kind->configName, config.get());
}

void FF_Report2SettingsDialog::toGui(const BR_REPORT2_SETTINGS *s) {
  adminPage->toGui(s);
  generalPage->toGui(s);
  const BR_REPORT2_SETTINGS_GRAPH *line = BR_Report2_Settings_GetGraphList(s)
                                              ? BR_Report2_SettingsGraph_List_First(BR_Report2_Settings_GetGraphList(s))
                                              : nullptr;
  // Stops at whichever ends first, pages or lines. With 2 lines and 4 pages the last two pages
  // keep what they were created with.
  for (size_t i = 0; i < graphPages.size() && line; i++, line = BR_Report2_SettingsGraph_List_Next(line))
    graphPages[i]->toGui(line);
}

// Writes into s page by page, so a refusal midway leaves s partly changed. checkInput() therefore
// runs it on a scratch profile first.
bool FF_Report2SettingsDialog::fromGui(BR_REPORT2_SETTINGS *s) {
  if (!adminPage->fromGui(s) || !generalPage->fromGui(s)) {
    VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Error on page fromGui()");
    return false;
  }
  // A fresh list takes the place of the old one, so saving again does not pile up lines. It gets
  // one line per page: a profile that came with 2 lines leaves a four-page dialog with 4.
  BR_REPORT2_SETTINGS_GRAPH_LIST *lines = BR_Report2_SettingsGraph_List_new();
  BR_Report2_Settings_SetGraphList(s, lines);
  for (FF_Report2GraphPage *page : graphPages) {
    BR_REPORT2_SETTINGS_GRAPH *line = BR_Report2_SettingsGraph_new();
    if (!page->fromGui(line)) {
      // The refused line has not joined the list yet, so it must be freed here.
      BR_Report2_SettingsGraph_free(line);
      VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Error on graph page fromGui()");
      return false;
    }
    BR_Report2_SettingsGraph_List_Add(line, lines);
  }
  VELK_LOG_DEBUG(FF_LOG_DOMAIN, "fromGui(): Ok");
  return true;
}

int FF_Report2SettingsDialog::checkInput(bool) {
  br::Report2SettingsPtr scratch(BR_Report2_Settings_new());
  if (!fromGui(scratch.get())) return VELK_ERROR_INVALID;
  VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Data ok, closing");
  return 0;
}

bool FF_Report2SettingsDialog::editSettings(const FF_Report2DialogKind &kind, FXWindow *owner, const FXString &title,
                                            BR_REPORT2_SETTINGS *s) {
  const BR_REPORT2_SETTINGS_GRAPH_LIST *lines = BR_Report2_Settings_GetGraphList(s);
  // The page count is fixed in the constructor, so the lines are counted before the dialog exists.
  // A profile without a list counts as 0 and gets the kind's own number of pages.
  FF_Report2SettingsDialog dialog(kind, ffDialogOwner(owner), title,
                                  lines ? BR_Report2_SettingsGraph_List_GetCount(lines) : 0);
  return ffRunDialog(
      dialog,
      [&] {
        dialog.toGui(s);
        return 0;
      },
      [&] {
        if (dialog.fromGui(s)) return 0;
        VELK_LOG_ERROR(FF_LOG_DOMAIN, "Error on fromGui()");
        return VELK_ERROR_INVALID;
      });
}

bool FF_Edit_Report2Settings::editSettings(FXWindow *owner, const FXString &title, BR_REPORT2_SETTINGS *s) {
  return FF_Report2SettingsDialog::editSettings(kFF_Report2AccountDialog, owner, title, s);
}

bool FF_Edit_Report2CounterSettings::editSettings(FXWindow *owner, const FXString &title, BR_REPORT2_SETTINGS *s) {
  return FF_Report2SettingsDialog::editSettings(kFF_Report2CounterDialog, owner, title, s);
}

bool FF_Edit_Report2CategorySettings::editSettings(FXWindow *owner, const FXString &title, BR_REPORT2_SETTINGS *s) {
  return FF_Report2SettingsDialog::editSettings(kFF_Report2CategoryDialog, owner, title, s);
}
