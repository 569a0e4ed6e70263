#include <modules/business/fm_businesspage.h>

#include <app/ff_tr.h>
#include <modules/business/fm_bus_taskpage.h>

FXDEFMAP(FM_BusinessPage) FM_BusinessPageMap[] = {
    FXMAPFUNC(SEL_COMMAND, FM_BusinessPage::ID_TABBOOK, FM_BusinessPage::onCmdTabChanged),
};

FXIMPLEMENT(FM_BusinessPage, FXHorizontalFrame, FM_BusinessPageMap, ARRAYNUMBER(FM_BusinessPageMap))

FM_BusinessPage::FM_BusinessPage(FXComposite *parent, FXuint opts, FXint x, FXint y, FXint w, FXint h)
    : FXHorizontalFrame(parent, opts, x, y, w, h, 4, 4, 4, 4, 4, 4) {
  tabBook = new FXTabBook(this, this, ID_TABBOOK, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  new FXTabItem(tabBook, FF_Tr("Buys"));
  buysPage = new FM_BusinessTaskPage(true, tabBook, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  new FXTabItem(tabBook, FF_Tr("Sells"));
  sellsPage = new FM_BusinessTaskPage(false, tabBook, LAYOUT_FILL_X | LAYOUT_FILL_Y);
}

FM_BusinessTaskPage *FM_BusinessPage::pageOfTab(int index) const {
  if (index == 0) return buysPage;
  if (index == 1) return sellsPage;
  return nullptr;
}

void FM_BusinessPage::restoreSettings(VELK_DB_NODE *db) {
  forBoth([db](FM_BusinessTaskPage *p) { p->restoreSettings(db); });
}

void FM_BusinessPage::storeSettings(VELK_DB_NODE *db) {
  forBoth([db](FM_BusinessTaskPage *p) { p->storeSettings(db); });
}

void FM_BusinessPage::bookOpened(BE_BOOK *book) {
  forBoth([book](FM_BusinessTaskPage *p) { p->bookOpened(book); });
}

void FM_BusinessPage::bookClosing() {
  forBoth([](FM_BusinessTaskPage *p) { p->bookClosing(); });
}

void FM_BusinessPage::bookClosed() {
  forBoth([](FM_BusinessTaskPage *p) { p->bookClosed(); });
}

void FM_BusinessPage::tableChanged(int tableType) {
  forBoth([tableType](FM_BusinessTaskPage *p) { p->tableChanged(tableType); });
}

void FM_BusinessPage::spareEvent() {
  forBoth([](FM_BusinessTaskPage *p) { p->spareEvent(); });
}

void FM_BusinessPage::activate() {
  if (FM_BusinessTaskPage *p = pageOfTab(tabBook->getCurrent())) p->activate();
}

void FM_BusinessPage::deactivate() {
  if (FM_BusinessTaskPage *p = pageOfTab(tabBook->getCurrent())) p->deactivate();
}

// The first switch deactivates nothing, so both pages stay active until the next one.
long FM_BusinessPage::onCmdTabChanged(FXObject *, FXSelector, void *ptr) {
  const int index = (int)(FXival)ptr;
  if (FM_BusinessTaskPage *p = pageOfTab(currentTab)) p->deactivate();
  if (FM_BusinessTaskPage *p = pageOfTab(index)) p->activate();
  currentTab = index;
  return 1;
}
