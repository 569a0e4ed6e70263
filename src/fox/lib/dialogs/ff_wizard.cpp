/*
 * Leads the user through pages stacked in one switcher, which shows one at a time. A page adds
 * itself when it is constructed, so the pages are made after the wizard and before it runs, in the
 * order they are to appear. init() hands out the stored settings and enters the first page,
 * onCmdNext and onCmdBack move by one page and call the hooks, and fini() collects the settings
 * again. The switcher's current child is the one record of where the user stands.
 */
#include "dialogs/ff_wizard.h"

#include <velkano/holders.h>
#include <velkano/init.h>
#include <velkano/logger.h>
#include <widgora/enterkey.h>

#include <app/ff_tr.h>

// A page's index is the page count before it was added: the first gets 0, the second 1, and
// pageCount is then 2. This matches its position among the switcher's children as long as nothing
// but pages is put in there.
FXIMPLEMENT(FF_WizardPage, FXVerticalFrame, nullptr, 0)

FF_WizardPage::FF_WizardPage(FF_Wizard *wiz, const FXString &pageName, FXuint opts, FXint x, FXint y, FXint w, FXint h,
                             FXint pl, FXint pr, FXint pt, FXint pb, FXint hs, FXint vs)
    : FXVerticalFrame(wiz->switcher, opts, x, y, w, h, pl, pr, pt, pb, hs, vs),
      wizard(wiz),
      name(pageName),
      index(wiz->pageCount++) {}

FXDEFMAP(FF_Wizard) FF_WizardMap[] = {
    FXMAPFUNC(SEL_COMMAND, FF_Wizard::ID_NEXT, FF_Wizard::onCmdNext),
    FXMAPFUNC(SEL_COMMAND, FF_Wizard::ID_BACK, FF_Wizard::onCmdBack),
};
FXIMPLEMENT(FF_Wizard, FF_Dialog, FF_WizardMap, ARRAYNUMBER(FF_WizardMap))

FF_Wizard::FF_Wizard(FXWindow *owner, const FXString &title, const FXString &cfgName, FXImage *img, FXuint opts,
                     FXint x, FXint y, FXint w, FXint h, FXint pl, FXint pr, FXint pt, FXint pb, FXint hs, FXint vs)
    : FF_Dialog(owner, title, opts, x, y, w, h, pl, pr, pt, pb, hs, vs), configName(cfgName), image(img) {
  FXVerticalFrame *vf = ffDialogFrame(this);
  if (image) {
    auto *hf = new FXHorizontalFrame(vf, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
    imageFrame =
        new FXImageFrame(hf, image, FXuint(FRAME_GROOVE) | LAYOUT_SIDE_LEFT | LAYOUT_CENTER_Y, 0, 0, 0, 0, 0, 0, 0, 0);
    switcher = new FXSwitcher(hf, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
  } else {
    switcher = new FXSwitcher(vf, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
  }
  const FF_ButtonRow buttons = ffButtonRow(vf, this, FF_N_("Next"), ID_NEXT);
  nextButton = buttons.ok;
  // The three buttons stand left to right in a group at the row's right edge, made in that
  // order, so that Tab walks them as they are seen: Back, Next, Cancel.
  auto *group = new FXHorizontalFrame(buttons.row, FXuint(PACK_UNIFORM_WIDTH) | LAYOUT_RIGHT, 0, 0, 0, 0, 0, 0, 0, 0,
                                      buttons.row->getHSpacing(), 0);
  backButton = new ThemeButton(group, FF_Tr("Back"), nullptr, this, ID_BACK, FXuint(BUTTON_NORMAL));
  // Reparenting appends each button behind Back. The right-hand hint has to go, because a
  // horizontal frame packs such children from its right edge inwards, which would put Next to the
  // right of Cancel.
  for (ThemeButton *b : {nextButton, buttons.cancel}) {
    b->reparent(group);
    b->setLayoutHints(b->getLayoutHints() & ~FXuint(LAYOUT_RIGHT));
  }
}

void FF_Wizard::create() {
  FF_Dialog::create();
  if (image) image->create();
}

// Gives NULL for a negative index or one past the last child, so a wizard without pages can be
// asked too.
FF_WizardPage *FF_Wizard::pageAtIndex(int i) const {
  FXWindow *child = i >= 0 ? switcher->childAtIndex(i) : nullptr;
  if (!child) return nullptr;
  auto *wp = dynamic_cast<FF_WizardPage *>(child);
  VELK_ASSERT(wp);
  return wp;
}

FF_WizardPage *FF_Wizard::getCurrentPage() const { return pageAtIndex(switcher->getCurrent()); }

// Moving between pages leaves this state as it is, so a page that needs the button otherwise sets
// it in its enter hooks.
void FF_Wizard::enableNextButton() { nextButton->enable(); }
void FF_Wizard::disableNextButton() { nextButton->disable(); }

void FF_Wizard::showPage(int i) { switcher->setCurrent(i, false); }

// With three pages, 0 and 1 show "Next" and 2 shows "Finish"; a single page shows "Finish" from
// the start.
void FF_Wizard::labelForward(int current) {
  nextButton->setText(current >= pageCount - 1 ? FF_Tr("Finish") : FF_Tr("Next"));
}

bool FF_Wizard::run(const std::function<int()> &fromGui) { return ffRunDialog(*this, nullptr, fromGui); }

// A refusal by acceptForward changes nothing. Otherwise the old page's hook runs while that page
// is still current and the new page's hook once it is shown, so getCurrentPage() in either hook
// gives the page itself. The label is set after enterForward and replaces any text set there.
long FF_Wizard::onCmdNext(FXObject *, FXSelector, void *) {
  const int c = switcher->getCurrent();
  if (!pageAtIndex(c)->acceptForward()) return 1;
  if (c >= pageCount - 1) {
    // Finishing ends the modal loop with 1. The last page gets acceptForward but no leaveForward
    // on this path.
    getApp()->stopModal(this, 1);
    hide();
    return 1;
  }
  pageAtIndex(c)->leaveForward();
  showPage(c + 1);
  pageAtIndex(c + 1)->enterForward();
  labelForward(c + 1);
  backButton->enable();
  focusPage(c + 1);
  return 1;
}

long FF_Wizard::onCmdBack(FXObject *, FXSelector, void *) {
  const int c = switcher->getCurrent();
  if (c <= 0) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "No previous page");
    return 1;
  }
  // Going back does not ask acceptForward, so incomplete input cannot hold the user on a page.
  pageAtIndex(c)->leaveBackward();
  showPage(c - 1);
  pageAtIndex(c - 1)->enterBackward();
  if (c - 1 > 0)
    backButton->enable();
  else
    backButton->disable();
  nextButton->setText(FF_Tr("Next"));
  focusPage(c - 1);
  return 1;
}

void FF_Wizard::focusPage(int i) {
  // The page's first field takes what the user types next; a page without one leaves the
  // focus on a button, the forward one while it can be pressed.
  layout();
  if (widgora::focusFirstInput(pageAtIndex(i))) return;
  // enterForward or enterBackward has run by now, so a page that disabled the forward button there
  // sends the focus to Back.
  if (nextButton->isEnabled())
    nextButton->setFocus();
  else
    backButton->setFocus();
}

void FF_Wizard::init() {
  velk::DbNodePtr cfg = ffReadDialogConfig(getApp(), configName.text());
  ffApplyDialogSize(this, cfg.get(), FF_FallbackSize());
  // Every page gets its settings before the first one is entered, so enterForward can rely on
  // restored values.
  for (int i = 0; i < pageCount; i++) {
    FF_WizardPage *page = pageAtIndex(i);
    // Flags 0: the stored sub-group, or a new empty one.
    page->init(VELK_DB_GetGroup(cfg.get(), 0, page->getName().text()));
  }
  // The size stays as restored whatever the first page shows.
  noteSizeKept();
  showPage(0);
  labelForward(0);
  backButton->disable();
  if (FF_WizardPage *first = pageAtIndex(0)) {
    first->enterForward();
    focusPage(0);
  }
}

// The page names are the keys of the sub-groups: they must differ within a wizard and stay the
// same between runs for init() to find what is stored here.
void FF_Wizard::fini() {
  velk::DbNodePtr cfg = ffSizeConfig(this);
  for (int i = 0; i < pageCount; i++) {
    FF_WizardPage *page = pageAtIndex(i);
    page->fini(VELK_DB_GetGroup(cfg.get(), VELK_DB_FLAGS_CREATE_GROUP, page->getName().text()));
  }
  ffWriteDialogConfig(getApp(), configName.text(), cfg.get());
}
