#pragma once
// The print run's members, shared by the engine and the job print-out.
#include <print/br_print.h>
#include <print/br_print_box.h>
#include <print/br_print_page.h>
#include <velkano/html.h>

#ifndef BE_LOGDOMAIN
#define BE_LOGDOMAIN "be"
#endif
#ifndef BE_TEXTDOMAIN
#define BE_TEXTDOMAIN "brindor"
#endif

// A4 paper, 210 × 297 mm, in inches: 595.28 × 841.89 points.
constexpr double kA4WidthInches = 210 / 25.4, kA4HeightInches = 297 / 25.4;

// A new template page of that id and size in units.
BR_PRINT_PAGE *brNewTemplatePage(int id, int width, int height);
// Adds a box to a template page (what names it in the log) → the box, the page's.
BR_PRINT_BOX *brAddTemplateBox(BR_PRINT_PAGE *page, int id, int x, int y, int width, int height, int fontSize,
                               const char *what);

struct BR_PRINT {
  BR_PRINT_DOC *docTemplate = nullptr;  // the caller's
  BR_PRINT_DOC *currentDoc = nullptr;   // owned: the pages of this run
  VELK_XML_CONTEXT *htmlCtx = nullptr;  // one reference
};
