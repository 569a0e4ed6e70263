#include <dialogs/business/ff_objectpicker.h>

#include <app/ff_app.h>
#include <app/ff_bookwatch.h>
#include <app/ff_errorbox.h>
#include <dialogs/business/ff_viewsettings.h>
#include <dialogs/ff_viewreports.h>
#include <views/ff_grouptree.h>
#include <views/ff_objectview.h>

static_assert(FF_ObjectPicker::ID_VIEW == 62 && FF_ObjectPicker::ID_FILTER == 63, "ids of the pickers");

FXDEFMAP(FF_ObjectPicker) FF_ObjectPickerMap[] = {
    FF_VIEW_REPORT_ENTRIES(FF_ObjectPicker),
    FXMAPFUNC(SEL_TIMEOUT, FF_ObjectPicker::ID_RELOAD, FF_ObjectPicker::onReload),
};
FXIMPLEMENT_ABSTRACT(FF_ObjectPicker, FF_Dialog, FF_ObjectPickerMap, ARRAYNUMBER(FF_ObjectPickerMap))

namespace {

// The toolkit's default height plus 100, and 100 more for the list; wide enough for the
// columns of the list on a first run.
constexpr FXint kObjectPickerExtraHeight = 200;
constexpr FXint kFirstWidth = 560;
constexpr const char *kViewGroupDefault = "view";

}  // namespace

FF_ObjectPicker::FF_ObjectPicker(FF_App *app, FXWindow *owner, const FXString &title, FXuint opts,
                                 const char *settingsName, const char *viewGroup)
    : FF_Dialog(owner, title, opts),
      app(app),
      settingsName(settingsName),
      viewGroup(viewGroup ? viewGroup : kViewGroupDefault) {
  frame = ffDialogFrame(this);
}

FF_ObjectPicker::~FF_ObjectPicker() { getApp()->removeTimeout(this, ID_RELOAD); }

int FF_ObjectPicker::announce(int rv, int tableType) const {
  if (rv >= 0) app->signalTableChanged(tableType);
  return rv;
}

void FF_ObjectPicker::setView(FF_ObjectView *v) {
  view = v;
  view->setTarget(this);
  view->setSelector(ID_VIEW);
  FF_GroupTree *tree = view->getGroupTree();
  tree->setListStyle(tree->getListStyle() | FOLDINGLIST_BROWSESELECT);
  // The tree's columns are fitted to their content on a first run; kept, they live in the
  // view's sub-group (init, fini).
  keepSettings(settingsName, FF_FallbackSize(kObjectPickerExtraHeight, kFirstWidth), tree);
  ffOkCancelRow(frame, this);
}

void FF_ObjectPicker::init() {
  FF_Dialog::init();
  ffRestoreViewSettings(getApp(), settingsName, {ffViewSettings(view, viewGroup)});
}

void FF_ObjectPicker::fini() { ffStoreViewSettings(this, settingsName, {ffViewSettings(view, viewGroup)}); }

const void *FF_ObjectPicker::editBase() const { return view ? view->getEditBase() : nullptr; }

void FF_ObjectPicker::reloadLater() { getApp()->addTimeout(this, ID_RELOAD, 0); }

long FF_ObjectPicker::onReload(FXObject *, FXSelector, void *) {
  // A view still inside its own handler (a dialog, a notification) finishes first.
  if (view->isEditing())
    reloadLater();
  else
    reloadList();
  return 1;
}

long FF_ObjectPicker::store(void *record, bool inserted) {
  if (!record || !app || !app->getBook()) return 1;
  ffRefreshIfChangedElsewhere(app);
  const char *step = nullptr;
  const int rv = inserted ? storeInserted(record, &step) : storeReplaced(record, &step);
  const long answer = ffViewStoreAnswer(app, this, step, rv);
  if (answer != FF_VIEW_STORED) reloadLater();
  return answer;
}

long FF_ObjectPicker::onViewInserted(FXObject *, FXSelector, void *ptr) { return store(ptr, true); }

long FF_ObjectPicker::onViewReplaced(FXObject *, FXSelector, void *ptr) { return store(ptr, false); }

long FF_ObjectPicker::onViewDeleted(FXObject *, FXSelector, void *ptr) {
  // NULL: the application deleted records; the list is read again.
  if (ptr == nullptr) reloadLater();
  return 1;
}

long FF_ObjectPicker::onViewOpened(FXObject *, FXSelector, void *ptr) {
  if (ptr && app && app->getBook()) opened(ptr);
  return 1;
}

BE_BOOK *FF_ObjectPicker::openBook() const { return app ? app->getBook() : nullptr; }
