// The gallery of the FOX layers' widgets and dialogs.
//   gallery                      shows every page in one window
//   gallery --screenshots DIR    writes DIR/<page>.png for every page and dialog
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <velkano/gui.h>
#include <velkano/logger.h>
#include <velkgui/fox16_dialogs.h>
#include <velkgui/fox16_gui.h>
#include <velkgui/fox16_runner.h>
#include <widgora/app.h>
#include <widgora/theme.h>
#include <widgora/tooltip.h>

#include "ff_flickerdialog.h"
#include "ff_flickerwidget.h"
#include "ff_tanimagedialog.h"
#include "gallery_pages.h"
#include "guitest.h"

namespace {

int failures = 0;

void save(FXWindow *w, const std::string &dir, const std::string &name) {
  std::string path = dir + "/" + name + ".png";
  if (guitest::savePicture(w, path))
    std::printf("%s\n", path.c_str());
  else {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    failures++;
  }
}

// Puts text into a field as typing would: its target hears of the change (the TAN
// dialogs enable Ok by the length of the TAN).
void typeText(FXTextField *field, const char *text) {
  field->setText(text);
  if (FXObject *target = field->getTarget())
    target->handle(field, FXSEL(SEL_CHANGED, field->getSelector()), (void *)field->getText().text());
}

void shootDialogs(const std::string &dir) {
  FXMainWindow *owner = guitest::newWindow("owner", 10, 10);
  {
    FOX16_MessageDialog dlg(owner, VELK_GUI_MSG_FLAGS_TYPE_WARN | VELK_GUI_MSG_FLAGS_CONFIRM_B1, "Delete Transaction",
                            "Do you really want to delete the transaction\n\"Rent March\" of 750.00 EUR?", "Delete",
                            "Keep", nullptr);
    guitest::showWindow(&dlg);
    save(&dlg, dir, "dialog-message");
  }
  {
    FOX16_PasswordDialog dlg(owner, "Enter PIN", "Please enter the PIN for user 4711 at Sample Savings Bank.", true,
                             false, true, 4, 16);
    dlg.getField()->setText("12345");
    guitest::showWindow(&dlg);
    save(&dlg, dir, "dialog-password");
  }
  {
    FOX16_PasswordDialog dlg(owner, "Password Store", "Please choose a master password for the password store.",
                             true, true, false, 4, 64);
    guitest::showWindow(&dlg);
    save(&dlg, dir, "dialog-password-new");
  }
  {
    FOX16_ProgressDialog dlg(owner,
                             VELK_GUI_PROGRESS_SHOW_LOG | VELK_GUI_PROGRESS_SHOW_PROGRESS | VELK_GUI_PROGRESS_ALLOW_ABORT,
                             "Importing Statements", "Reading march.csv", 120);
    dlg.setProgress(45);
    dlg.addLog(VELK_LoggerLevel_Notice, "45 statements read");
    dlg.addLog(VELK_LoggerLevel_Warning, "Statement 12: no account matches IBAN DE00 0000 0000");
    dlg.addLog(VELK_LoggerLevel_Error, "Line 46: amount \"12,5,0\" is not a number");
    guitest::showWindow(&dlg);
    save(&dlg, dir, "dialog-progress");
  }
  {
    VELK_DIALOG *d = VELK_Dialog_new("setup");
    VELK_Dialog_SetFlags(d, VELK_DIALOG_FLAGS_WIZARD);
    VELK_Dialog_SetWidgetText(d, "", "Bank Account Setup");
    VELK_Dialog_AddWidget(d, nullptr, VELK_DialogWidget_Page, "p1", "Your Bank", 0);
    VELK_Dialog_AddWidget(d, "p1", VELK_DialogWidget_Label, "l1", "Bank code:", 0);
    VELK_Dialog_AddWidget(d, "p1", VELK_DialogWidget_TextField, "code", "10020030", 0);
    VELK_Dialog_AddWidget(d, "p1", VELK_DialogWidget_Label, "l2", "User id:", 0);
    VELK_Dialog_AddWidget(d, "p1", VELK_DialogWidget_TextField, "user", "4711", 0);
    VELK_Dialog_AddWidget(d, "p1", VELK_DialogWidget_CheckBox, "save", "Keep the PIN in the password store", 0);
    VELK_Dialog_AddWidget(d, nullptr, VELK_DialogWidget_Page, "p2", "Confirmation", 0);
    FOX16_DialogRunner dlg(owner, d);
    dlg.toWidgets();
    guitest::showWindow(&dlg);
    save(&dlg, dir, "dialog-runner");
    dlg.hide();
    VELK_Dialog_free(d);
  }
  {
    FF_FlickerDialog dlg(guitest::app(), owner, "Transfer: TAN Required");
    dlg.create();
    dlg.setTanBounds(6, 7);
    dlg.setText("<p>Please hold your <b>TAN generator</b> in front of the flickering code and enter the TAN "
                "it shows for the transfer of <b>750.00 EUR</b> to Landlord Ltd.</p>");
    dlg.prepare("11048714955205123456789F14302C303107");
    FF_FlickerWidget *code = dlg.getFlickerWidget();
    code->stop();
    for (int i = 0; i < 9; i++) code->handle(nullptr, FXSEL(SEL_TIMEOUT, FF_FlickerWidget::ID_TIMER), nullptr);
    code->stop();
    typeText(dlg.getTanField(), "48");
    dlg.move(20, 20);  // placed over the small owner it would reach past the screen's edge
    guitest::flush();
    save(&dlg, dir, "dialog-tan-flicker");
    dlg.hide();
  }
  {
    // A challenge picture: a pattern of dark squares, as banks send them.
    const int side = 150, cell = 10;
    std::vector<FXColor> pixels(side * side);
    for (int y = 0; y < side; y++)
      for (int x = 0; x < side; x++)
        pixels[y * side + x] = ((x / cell * 7 + y / cell * 13 + (x / cell) * (y / cell)) % 3 == 0 ||
                                (x < 3 * cell && y < 3 * cell))
                                   ? FXRGB(20, 20, 20)
                                   : FXRGB(255, 255, 255);
    FXImage picture(guitest::app(), pixels.data(), IMAGE_KEEP, side, side);
    FF_TanImageDialog dlg(guitest::app(), owner, "Transfer: TAN Required");
    dlg.create();
    dlg.setTanBounds(6, 7);
    dlg.setText("<p>Please scan the picture with your banking app and enter the TAN it shows.</p>");
    dlg.prepare(&picture);
    typeText(dlg.getTanField(), "915372");
    dlg.move(20, 20);
    guitest::flush();
    save(&dlg, dir, "dialog-tan-image");
    dlg.hide();
    dlg.finish();
  }
  delete owner;
}

}  // namespace

int main(int argc, char **argv) {
  std::string dir;
  if (argc == 3 && std::strcmp(argv[1], "--screenshots") == 0) dir = argv[2];
  FXApp *app = guitest::app();
  if (!dir.empty()) {
    for (const auto &page : galleryPages()) {
      FXMainWindow *win = guitest::newWindow(page.name.c_str(), 820, 520);
      auto *frame = new FXVerticalFrame(win, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 6, 6, 6, 6);
      page.build(frame);
      guitest::showWindow(win);
      save(win, dir, page.name);
      galleryRelease();
      delete win;
    }
    shootDialogs(dir);
    return failures ? 1 : 0;
  }
  auto *win = new FXMainWindow(app, "Brindor widget gallery", nullptr, nullptr, DECOR_ALL, 0, 0, 900, 600);
  auto *book = new FXTabBook(win, nullptr, 0, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  for (const auto &page : galleryPages()) {
    new ThemeTabItem(book, page.name.c_str());
    auto *frame = new FXVerticalFrame(book, FRAME_RAISED | LAYOUT_FILL_X | LAYOUT_FILL_Y);
    page.build(frame);
  }
  win->create();
  win->show(PLACEMENT_SCREEN);
  int rv = app->run();
  galleryRelease();
  return rv;
}
