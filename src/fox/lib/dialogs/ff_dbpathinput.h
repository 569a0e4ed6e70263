#pragma once
// The back-end and path input shared by the open-database dialog and the setup wizard's
// database page: a "Module" combo, the path label, the path field and its "..." button.
#include <fx.h>

struct FF_DbPathInput {
  FXComboBox *module = nullptr;
  FXLabel *pathLabel = nullptr;
  FXTextField *path = nullptr;
  FXButton *chooser = nullptr;

  // Builds the two rows into a two-column grid; the widgets report to tgt with the ids.
  void build(FXMatrix *grid, FXObject *tgt, FXSelector moduleId, FXSelector pathId, FXSelector chooserId,
             FXuint pathOpts);
  // Shows a preset URL (no notification): 0, 1 when it did not parse and the defaults are
  // shown, -6 for a foreign protocol (nothing changed).
  int show(const FXString &url);
  // The URL of the input → 0 or -6 (logged unless quiet).
  int url(bool quiet, FXString &out) const;
  // Asks for a folder ("Folder") or a file ("File": to open, or with saveFile a new one);
  // a chosen path replaces the field's text (with notification when notify).
  void choosePath(FXWindow *owner, bool saveFile, const FXString &fileTitle, bool notify);
};
