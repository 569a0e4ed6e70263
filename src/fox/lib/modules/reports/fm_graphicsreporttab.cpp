/*
 * Renders one report profile to a PNG and shows it. Control runs from reload through the table
 * type to render, which checks the size, lets the kind's renderer write the PNG, loads it, shrinks
 * it to the view and hands it to the switcher. The shown image and the path of its file change
 * together, and only after the new picture has loaded. A failed run therefore leaves the earlier
 * picture and its file in place, while a run without data drops both and turns the switcher to the
 * label.
 */
#include <modules/reports/fm_graphicsreporttab.h>

#include <unistd.h>

#include <engine/be_engine.h>
#include <engine/lib/book/be_book.h>
#include <velkano/buffer.h>
#include <velkano/directory.h>
#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/logger.h>
#include <velkano/vtime.h>

#include <app/ff_app.h>
#include <app/ff_datetext.h>
#include <app/ff_errorbox.h>
#include <app/ff_tr.h>
#include <dialogs/reports/ff_report2options.h>
#include <modules/reports/fm_reportkinds.h>
#include <modules/reports/fm_reportspage.h>

namespace {

void removeFile(const FXString &path) {
  // An empty path stands for no file, as before the first success, and is skipped. A failed unlink
  // is only logged, so callers carry on.
  if (!path.empty() && unlink(path.text()) != 0)
    VELK_LOG_ERROR(FF_ENGINE_LOG_DOMAIN, "Unable to remove [%s]", path.text());
}

// A new empty file "<folder>/YYYYMMDD-hhmmss-XXXXXX.png" created exclusively (mode 0600),
// so that no two tabs ever share a picture → its path, empty on failure.
FXString newPictureFile(const FXString &folder) {
  velk::TimePtr now(VELK_CurrentTime());
  const FXString stem = ffFileStamp(now.get(), "-");
  if (stem.empty()) return FXString();
  velk::BufferPtr path(VELK_Buffer_new(nullptr, 256, 0, 1));
  const int rv = VELK_Directory_CreateTempFileWithSuffix(folder.text(), (stem + "-").text(), ".png", path.get());
  if (rv < 0) {
    VELK_LOG_ERROR(FF_ENGINE_LOG_DOMAIN, "Unable to create report image file in [%s] (%d)", folder.text(), rv);
    return FXString();
  }
  return FXString(VELK_Buffer_GetStart(path.get()));
}

// The picture scaled down, keeping its proportions, so that all of it fits into room w x h
// (a room not laid out yet, under 16 pixels, leaves it as drawn).
void fitPicture(FXImage *picture, FXint w, FXint h) {
  const FXint pw = picture->getWidth(), ph = picture->getHeight();
  // Keeps zero sizes out of the divisions below and never enlarges a picture that already fits.
  if (w < 16 || h < 16 || pw <= 0 || ph <= 0 || (pw <= w && ph <= h)) return;
  // The tighter side decides: 1600 x 900 in a room of 800 x 600 gives min(0.5, 0.667) = 0.5, so
  // 800 x 450.
  const double scale = FXMIN(static_cast<double>(w) / pw, static_cast<double>(h) / ph);
  // The casts cut fractions off, so a very flat picture could lose a side: 4000 x 3 at scale 0.2
  // would get height 0, which FXMAX lifts to 1.
  picture->scale(FXMAX(1, static_cast<FXint>(pw * scale)), FXMAX(1, static_cast<FXint>(ph * scale)), 1);
}

}  // namespace

FXIMPLEMENT(FM_GraphicsReportTab, FF_ModTabPage, nullptr, 0)

FM_GraphicsReportTab::FM_GraphicsReportTab(int tableType, const BR_REPORT2_SETTINGS *settings, const FXString &name,
                                           FM_ReportsPage *page, FXuint opts)
    : FF_ModTabPage(name, page, opts), tableType(tableType), reportsPage(page) {
  FXASSERT(settings);
  setCloseable(true);
  this->settings.reset(BR_Report2_Settings_dup(settings));
  // The order of the switcher's children is their panel number: the view must come first to match
  // kPicturePanel (0), the label second to match kNoDataPanel (1).
  switcher = new FXSwitcher(this, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
  imageView =
      new FXImageView(switcher, nullptr, nullptr, 0, FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_Y);
  noDataLabel =
      new FXLabel(switcher, FF_Tr("No data for the given report profile."), nullptr,
                  FRAME_SUNKEN | FRAME_THICK | JUSTIFY_CENTER_X | JUSTIFY_CENTER_Y | LAYOUT_FILL_X | LAYOUT_FILL_Y);
}

// The view is a child window that outlives this destructor body and holds only a plain pointer to
// the image, so it is detached before the image is freed.
FM_GraphicsReportTab::~FM_GraphicsReportTab() {
  imageView->setImage(nullptr);
  image.reset();
  removeFile(file);
}

void FM_GraphicsReportTab::reload() {
  switch (tableType) {
  case BE_BOOK_TABLE_TYPE_GRAPHICREPORTSETTINGS: reloadAccountGraph(); break;
  case BE_BOOK_TABLE_TYPE_CATGRAPHICREPORTSETTINGS: reloadCategoryGraph(); break;
  case BE_BOOK_TABLE_TYPE_CNTGRAPHICREPORTSETTINGS: reloadCounterGraph(); break;
  default: break;
  }
}

// Takes the account renderer whatever tableType says; like its two siblings it drops render's
// result, since render itself logs or shows failures.
void FM_GraphicsReportTab::reloadAccountGraph() { render(BE_BOOK_TABLE_TYPE_GRAPHICREPORTSETTINGS); }

void FM_GraphicsReportTab::reloadCategoryGraph() { render(BE_BOOK_TABLE_TYPE_CATGRAPHICREPORTSETTINGS); }

void FM_GraphicsReportTab::reloadCounterGraph() { render(BE_BOOK_TABLE_TYPE_CNTGRAPHICREPORTSETTINGS); }

int FM_GraphicsReportTab::render(int settingsTable) {
  const FM_ReportKind *kind = fmReportKind(settingsTable);
  auto *app = dynamic_cast<FF_App *>(getApp());
  BE_BOOK *book = app ? app->getBook() : nullptr;
  // Without an open book this ends quietly, with no box and no log entry, and the tab keeps what
  // it shows.
  if (kind == nullptr || book == nullptr) return VELK_ERROR_NOT_OPEN;

  // A size from a dump or an older program: refused before any memory is taken for it.
  const int width = BR_Report2_Settings_GetWidth(settings.get());
  const int height = BR_Report2_Settings_GetHeight(settings.get());
  if (!ffReport2PictureSizeValid(width) || !ffReport2PictureSizeValid(height)) {
    VELK_LOG_ERROR(FF_ENGINE_LOG_DOMAIN, "Bad picture size %d x %d", width, height);
    FF_ShowErrorBox(app, this, "Report Error",
                    FXStringFormat(FF_Tr("The picture size %d x %d is outside %d to %d pixels."), width, height,
                                   FF_REPORT2_MIN_PICTURE_SIZE, FF_REPORT2_MAX_PICTURE_SIZE));
    return VELK_ERROR_INVALID;
  }

  const char *userFolder = BE_GetUserDataFolder();
  FXASSERT(userFolder);
  // pictureFolder begins with its own slash, so plain joining gives "<user
  // folder>/tmp/graphreports" for account graphs.
  const FXString folder = FXString(userFolder ? userFolder : "") + kind->pictureFolder;
  if (VELK_Directory_GetPath(folder.text(), VELK_PATH_FLAGS_CREATE) < 0) {
    VELK_LOG_ERROR(FF_ENGINE_LOG_DOMAIN, "Unable to acces/create folder [%s]. ", folder.text());
    return VELK_ERROR_IO;
  }
  // Once this succeeds an empty file exists on disk, so each later exit that shows no new picture
  // has to remove it.
  const FXString path = newPictureFile(folder);
  if (path.empty()) return VELK_ERROR_IO;
  VELK_LOG_DEBUG(FF_ENGINE_LOG_DOMAIN, "Creating report image [%s]", path.text());

  int rv = kind->render(book, settings.get(), path.text());
  if (rv == VELK_ERROR_NO_DATA) {
    // Nothing to draw is an answer, not a failure: the tab says so instead of a picture.
    removeFile(path);
    showNoData();
    return rv;
  }
  if (rv < 0) {
    VELK_LOG_ERROR(FF_ENGINE_LOG_DOMAIN, "Error creating report (%d)", rv);
    removeFile(path);
    FF_ShowErrorBox(app, this, "Report Error", ffStepErrorText("Could not create report (error: %d)", rv));
    return rv;
  }

  VELK_LOG_DEBUG(FF_ENGINE_LOG_DOMAIN, "Loading report image [%s]", path.text());
  FXIconSource source(app);
  std::unique_ptr<FXImage> loaded(source.loadImageFile(path, FXString::null));
  if (!loaded) {
    removeFile(path);
    FF_ShowErrorBox(app, this, "Report Error", FF_Tr("The report picture could not be loaded."));
    return VELK_ERROR_BAD_DATA;
  }

  VELK_LOG_DEBUG(FF_ENGINE_LOG_DOMAIN, "Setting report image [%s]", path.text());
  // The whole graph is seen at once: a picture larger than the tab is shown smaller.
  if (reportsPage) reportsPage->layout();
  // The page is laid out before the tab, so that the view has its real size when fitPicture
  // measures it.
  layout();
  fitPicture(loaded.get(), imageView->getWidth(), imageView->getHeight());
  // Scaling comes before create(), which may release the client-side pixels that scale works on. A
  // tab without an id has no window yet, so the image is not created either.
  if (id()) loaded->create();
  // The view gets the new image before the assignment below frees the old one, so it never points
  // to a deleted image.
  imageView->setImage(loaded.get());
  image = std::move(loaded);
  // Here file still names the previous picture, so it is removed before the new path overwrites
  // it.
  removeFile(file);
  file = path;
  switcher->setCurrent(kPicturePanel);
  return 0;
}

void FM_GraphicsReportTab::showNoData() {
  imageView->setImage(nullptr);
  image.reset();
  removeFile(file);
  // Cleared so that the next render or the destructor does not try to unlink the same file again.
  file = FXString();
  switcher->setCurrent(kNoDataPanel);
}
