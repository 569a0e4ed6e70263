#include "dialogs/ff_wizard.h"

#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/init.h>
#include <velkano/logger.h>
#include <widgora/app.h>
#include <widgora/theme.h>

#include <app/ff_tr.h>

namespace {
constexpr const char *kLogDomain = "brindor";
}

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
    FXMAPFUNC(SEL_COMMAND, FXDialogBox::ID_ACCEPT, FF_Wizard::onCmdAccept),
    FXMAPFUNC(SEL_COMMAND, FXDialogBox::ID_CANCEL, FF_Wizard::onCmdCancel),
};
FXIMPLEMENT(FF_Wizard, FXDialogBox, FF_WizardMap, ARRAYNUMBER(FF_WizardMap))

FF_Wizard::FF_Wizard(FXWindow *owner, const FXString &title, const FXString &cfgName, FXImage *img, FXuint opts,
                     FXint x, FXint y, FXint w, FXint h, FXint pl, FXint pr, FXint pt, FXint pb, FXint hs, FXint vs)
    : FXDialogBox(owner, title, opts, x, y, w, h, pl, pr, pt, pb, hs, vs), configName(cfgName), image(img) {
  auto *vf = new FXVerticalFrame(this, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  if (image) {
    auto *hf = new FXHorizontalFrame(vf, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
    imageFrame = new FXImageFrame(hf, image, FRAME_GROOVE | LAYOUT_SIDE_LEFT | LAYOUT_CENTER_Y, 0, 0, 0, 0, 0, 0, 0, 0);
    switcher = new FXSwitcher(hf, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
  } else {
    switcher = new FXSwitcher(vf, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
  }
  new FXHorizontalSeparator(vf, SEPARATOR_GROOVE | LAYOUT_FILL_X, 0, 0, 0, 0, 1, 1, 0, 0);
  auto *buttons = new FXHorizontalFrame(vf, PACK_UNIFORM_WIDTH | LAYOUT_FILL_X, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  const FXuint navOpts = BUTTON_NORMAL | BUTTON_DEFAULT | BUTTON_INITIAL | LAYOUT_RIGHT;
  nextButton = new ThemeButton(buttons, FF_Tr("Next"), nullptr, this, ID_NEXT, navOpts);
  backButton = new ThemeButton(buttons, FF_Tr("Back"), nullptr, this, ID_BACK, navOpts);
  new ThemeButton(buttons, FF_Tr("Cancel"), nullptr, this, FXDialogBox::ID_CANCEL, BUTTON_NORMAL | LAYOUT_RIGHT);
}

void FF_Wizard::create() {
  FXDialogBox::create();
  if (image) image->create();
}

FF_WizardPage *FF_Wizard::pageAtIndex(int i) const {
  FXWindow *child = i >= 0 ? switcher->childAtIndex(i) : nullptr;
  if (!child) return nullptr;
  auto *wp = dynamic_cast<FF_WizardPage *>(child);
  VELK_ASSERT(wp);
  return wp;
}

FF_WizardPage *FF_Wizard::getCurrentPage() const { return pageAtIndex(switcher->getCurrent()); }

void FF_Wizard::enableNextButton() { nextButton->enable(); }
void FF_Wizard::disableNextButton() { nextButton->disable(); }

void FF_Wizard::showPage(int i) { switcher->setCurrent(i, false); }

void FF_Wizard::labelForward(int current) {
  nextButton->setText(current >= pageCount - 1 ? FF_Tr("Finish") : FF_Tr("Next"));
}

FXuint FF_Wizard::execute(FXuint placement) {
  init();
  showPage(0);
  labelForward(0);
  backButton->disable();
  if (FF_WizardPage *first = pageAtIndex(0)) first->enterForward();
  const FXuint result = FXDialogBox::execute(placement);
  fini();
  return result;
}

long FF_Wizard::onCmdNext(FXObject *, FXSelector, void *) {
  const int c = switcher->getCurrent();
  if (c >= pageCount - 1) {
    getApp()->stopModal(this, 1);
    hide();
    return 1;
  }
  pageAtIndex(c)->leaveForward();
  showPage(c + 1);
  pageAtIndex(c + 1)->enterForward();
  labelForward(c + 1);
  backButton->enable();
  return 1;
}

long FF_Wizard::onCmdBack(FXObject *, FXSelector, void *) {
  const int c = switcher->getCurrent();
  if (c <= 0) {
    VELK_LOG_ERROR(kLogDomain, "No previous page");
    return 1;
  }
  pageAtIndex(c)->leaveBackward();
  showPage(c - 1);
  pageAtIndex(c - 1)->enterBackward();
  if (c - 1 > 0)
    backButton->enable();
  else
    backButton->disable();
  nextButton->setText(FF_Tr("Next"));
  return 1;
}

long FF_Wizard::onCmdAccept(FXObject *, FXSelector, void *) {
  getApp()->stopModal(this, 1);
  hide();
  return 1;
}

long FF_Wizard::onCmdCancel(FXObject *, FXSelector, void *) {
  getApp()->stopModal(this, 0);
  hide();
  return 1;
}

void FF_Wizard::init() {
  auto *app = dynamic_cast<FXXApp *>(getApp());
  velk::DbNodePtr cfg(app ? app->getDialogConfig(configName.text()) : nullptr);
  if (!cfg) cfg.reset(VELK_DB_Group_new("config"));
  const int w = VELK_DB_GetIntValue(cfg.get(), "width", 0, 0);
  const int h = VELK_DB_GetIntValue(cfg.get(), "height", 0, 0);
  if (w < 1 || h < 1)
    resize(getDefaultWidth(), getDefaultHeight());
  else
    resize(w, h);
  for (int i = 0; i < pageCount; i++) {
    FF_WizardPage *page = pageAtIndex(i);
    page->init(VELK_DB_GetGroup(cfg.get(), 0, page->getName().text()));
  }
}

void FF_Wizard::fini() {
  velk::DbNodePtr cfg(VELK_DB_Group_new("config"));
  VELK_DB_SetIntValue(cfg.get(), VELK_DB_FLAGS_OVERWRITE_VARS, "width", getWidth());
  VELK_DB_SetIntValue(cfg.get(), VELK_DB_FLAGS_OVERWRITE_VARS, "height", getHeight());
  for (int i = 0; i < pageCount; i++) {
    FF_WizardPage *page = pageAtIndex(i);
    page->fini(VELK_DB_GetGroup(cfg.get(), VELK_DB_FLAGS_CREATE_GROUP, page->getName().text()));
  }
  auto *app = dynamic_cast<FXXApp *>(getApp());
  const int rv = app ? app->setDialogConfig(configName.text(), cfg.get()) : VELK_ERROR_GENERIC;
  if (rv < 0) VELK_LOG_ERROR(kLogDomain, "here (%d)", rv);
}
