#pragma once
// A closeable tab of the reports page that shows one graph report as a picture. It keeps its
// own copy of the profile and renders it at its first activation and whenever a book opens
// (at once when shown, else at its next activation), into a new PNG file of a unique name
// below the user data folder. It removes each picture file it made once the file is no
// longer shown, the last one when the tab goes.
#include <memory>

#include <fx.h>
#include <widgora/foxclass.h>

#include <report2/br_report2_settings.h>

#include <modules/ff_modtabpage.h>

class FM_ReportsPage;

class FM_GraphicsReportTab : public FF_ModTabPage {
  FXX_DECLARE(FM_GraphicsReportTab)
public:
  // settings (not NULL) is copied; tableType is the settings table of its kind.
  FM_GraphicsReportTab(int tableType, const BR_REPORT2_SETTINGS *settings, const FXString &name, FM_ReportsPage *page,
                       FXuint opts = 0);
  ~FM_GraphicsReportTab() override;

  // Renders the profile with the kind's renderer and shows the picture.
  void reload() override;
  // Always: a report over many years fills the heap with the records it summed.
  bool holdsManyRecords() const override { return true; }

  void reloadAccountGraph();
  void reloadCategoryGraph();
  void reloadCounterGraph();

  // The picture shown and the file it came from (empty before the first success).
  FXImage *getImage() const { return image.get(); }
  const FXString &getFile() const { return file; }
  FXImageView *getImageView() const { return imageView; }
  // Shown in place of the picture when the profile finds no data.
  FXLabel *getNoDataLabel() const { return noDataLabel; }
  bool showsNoData() const { return switcher->getCurrent() == kNoDataPanel; }
  const BR_REPORT2_SETTINGS *getSettings() const { return settings.get(); }

private:
  // Renders for the kind of settingsTable → 0 when a new picture is shown.
  int render(int settingsTable);
  // Drops the picture shown (and its file) and says that there is no data.
  void showNoData();

  static constexpr FXint kPicturePanel = 0, kNoDataPanel = 1;

  int tableType = 0;
  FM_ReportsPage *reportsPage = nullptr;
  br::Report2SettingsPtr settings;
  FXSwitcher *switcher = nullptr;
  FXImageView *imageView = nullptr;
  FXLabel *noDataLabel = nullptr;
  std::unique_ptr<FXImage> image;
  FXString file;
};
