#pragma once
// The storage back ends a book's database can use and the URL rule shared by the
// open-database dialog and the setup wizard: back end index plus path gives "file://" or
// "dir://" followed by the path.
#include <fx.h>

#include <app/ff_tr.h>

struct FF_DbModule {
  const char *entry;   // combo entry
  const char *prefix;  // URL prefix
  const char *label;   // label of the path field
  const char *help;    // help text (HTML)
};

inline constexpr FF_DbModule kFF_DbModules[] = {
    {FF_N_("File"), "file://", FF_N_("File"),
     FF_N_("<p>This plugin uses a file to store the database.</p><p><b>Path</b> must point to that file.</p>")},
    {FF_N_("Folder"), "dir://", FF_N_("Path"),
     FF_N_("<p>This plugin uses a folder to store the database.</p><p><b>Path</b> must point to that folder.</p>")},
};
inline constexpr int kFF_DbModuleCount = 2;

// The URL of back end index and the path text (blanks at both ends removed) → 0, or -6 for
// an unknown back end, an empty path or a URL that does not parse (each logged unless
// quiet).
int ffDbUrlFromInput(int index, const FXString &pathText, bool quiet, FXString &url);

// What a preset URL shows: 0 with the back end index and path text; 1 when the URL does
// not parse (the caller shows the defaults); -6 for a protocol other than file or dir.
int ffDbUrlToInput(const FXString &url, int &index, FXString &pathText);
