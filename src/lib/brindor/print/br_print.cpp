// The print engine: runs on a template copy, fitting checks, pages, painting; the A4 and
// A4 letter templates; finding a stored template by name.
#include <print/br_print.h>

#include <strings.h>

#include <climits>
#include <cmath>
#include <string>

#include <engine/be_engine.h>
#include <print/br_htmlctx_cairo.h>
#include <print/br_print_box.h>
#include <print/br_print_page.h>
#include <velkano/dbnode.h>
#include <velkano/directory.h>
#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/i18n.h>
#include <velkano/init.h>
#include <velkano/logger.h>
#include <velkano/stringlist.h>

#include "br_print_p.h"

namespace {

using ContextFactory = VELK_XML_CONTEXT *(*)(uint32_t, const char *, double, double);

BR_PRINT_PAGE *lastPage(const BR_PRINT *print) {
  return BR_PrintPage_List_Last(BR_PrintDoc_GetPrintPages(print->currentDoc));
}

// The template's page that following pages are made from: its page 2, else its first (NULL
// when it has neither).
const BR_PRINT_PAGE *followingPageModel(const BR_PRINT *print) {
  BR_PRINT_PAGE_LIST *pages = BR_PrintDoc_GetPrintPages(print->docTemplate);
  const BR_PRINT_PAGE *model = BR_PrintPage_List_GetById(pages, 2);
  return model ? model : BR_PrintPage_List_GetById(pages, 1);
}

// The height of the box boxId on the page that follows, 0 when it has none.
int followingBoxHeight(const BR_PRINT *print, int boxId) {
  const BR_PRINT_PAGE *model = followingPageModel(print);
  const BR_PRINT_BOX *box = model ? BR_PrintBox_List_GetById(BR_PrintPage_GetPrintBoxes(model), boxId) : nullptr;
  return box ? BR_PrintBox_GetHeight(box) : 0;
}

// Appends a copy of the template's page pageId to the run, with the id newId.
void appendPageCopy(BR_PRINT *print, const BR_PRINT_PAGE *page, int newId) {
  BR_PRINT_PAGE *copy = BR_PrintPage_dup(page);
  BR_PrintPage_SetId(copy, newId);
  BR_PrintPage_List_Add(copy, BR_PrintDoc_GetPrintPages(print->currentDoc));
}

// Templates made before the resolution was stored are in units of 1/300 inch.
constexpr double kDefaultUnitsPerInch = 300;
// Sane ranges: resolutions, and page sides in points (a PDF page has at most 200 inches).
constexpr double kMinUnitsPerInch = 10, kMaxUnitsPerInch = 10000;
constexpr double kMinPagePoints = 1, kMaxPagePoints = 14400;

double unitsPerInch(const BR_PRINT_DOC *doc) {
  const double res = BR_PrintDoc_GetResolution(doc);
  return res == 0 ? kDefaultUnitsPerInch : res;
}

double toPoints(int units, double res) { return units * 72.0 / res; }

// A page whose sides, converted to points, lie in the sane range → 0, else
// VELK_ERROR_INVALID with the reason logged.
int checkPage(const BR_PRINT_PAGE *page, double res) {
  const double width = toPoints(BR_PrintPage_GetWidth(page), res);
  const double height = toPoints(BR_PrintPage_GetHeight(page), res);
  if (width >= kMinPagePoints && width <= kMaxPagePoints && height >= kMinPagePoints && height <= kMaxPagePoints)
    return 0;
  VELK_LOG_ERROR(
      BE_LOGDOMAIN,
      "Print template page %d is %d x %d units (%.0f x %.0f points); a page side must be %.0f to %.0f points",
      BR_PrintPage_GetId(page), BR_PrintPage_GetWidth(page), BR_PrintPage_GetHeight(page), width, height,
      kMinPagePoints, kMaxPagePoints);
  return VELK_ERROR_INVALID;
}

// The resolution and every page of a template in their sane ranges → 0, else VELK_ERROR_INVALID.
int checkTemplate(const BR_PRINT_DOC *doc) {
  const double res = unitsPerInch(doc);
  if (!(res >= kMinUnitsPerInch && res <= kMaxUnitsPerInch)) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Print template resolution %g units per inch is outside %.0f to %.0f", res,
                   kMinUnitsPerInch, kMaxUnitsPerInch);
    return VELK_ERROR_INVALID;
  }
  for (const BR_PRINT_PAGE *page = BR_PrintPage_List_First(BR_PrintDoc_GetPrintPages(doc)); page;
       page = BR_PrintPage_List_Next(page))
    if (int rv = checkPage(page, res); rv < 0) return rv;
  return 0;
}

// A box lying on its page with a font size from 1 unit to the page's height and to the box's
// height → 0, else VELK_ERROR_INVALID with the reason logged. Bounded so, no sum of its sizes
// overflows.
int checkBox(const BR_PRINT_PAGE *page, const BR_PRINT_BOX *box) {
  const long pageWidth = BR_PrintPage_GetWidth(page), pageHeight = BR_PrintPage_GetHeight(page);
  const long x = BR_PrintBox_GetX(box), y = BR_PrintBox_GetY(box);
  const long width = BR_PrintBox_GetWidth(box), height = BR_PrintBox_GetHeight(box);
  const long fontSize = BR_PrintBox_GetFontSize(box);
  if (!(x >= 0 && y >= 0 && width >= 1 && height >= 1 && x + width <= pageWidth && y + height <= pageHeight &&
        fontSize >= 1 && fontSize <= pageHeight)) {
    VELK_LOG_ERROR(BE_LOGDOMAIN,
                   "Print box %d at (%ld, %ld), %ld x %ld units, font size %ld does not lie on its page of %ld x "
                   "%ld units with a font size from 1 to the page's height",
                   BR_PrintBox_GetId(box), x, y, width, height, fontSize, pageWidth, pageHeight);
    return VELK_ERROR_INVALID;
  }
  if (fontSize > height) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Print box %d has a font of %ld units, larger than the box's height of %ld units",
                   BR_PrintBox_GetId(box), fontSize, height);
    return VELK_ERROR_INVALID;
  }
  return 0;
}

// Whether one line of the box's font fits the box's height → 0, else VELK_ERROR_INVALID
// with the reason logged. Lays out a line of its own.
int checkLineFits(BR_PRINT *print, const BR_PRINT_BOX *box) {
  HtmlCtx_SetText(print->htmlCtx, "X");
  HtmlCtx_Layout(print->htmlCtx, BR_PrintBox_GetWidth(box), BR_PrintBox_GetHeight(box));
  const int line = HtmlCtx_GetHeight(print->htmlCtx);
  if (line <= BR_PrintBox_GetHeight(box)) return 0;
  VELK_LOG_ERROR(BE_LOGDOMAIN, "Print box %d is %d units high, too low for one line of its font (%d units)",
                 BR_PrintBox_GetId(box), BR_PrintBox_GetHeight(box), line);
  return VELK_ERROR_INVALID;
}

// Whether the part of the last layout from top to end fits the box → 0, else
// VELK_ERROR_INVALID with the reason logged: that text cannot be drawn.
int checkPartFits(BR_PRINT *print, const BR_PRINT_BOX *box, int top, int end, int pageNumber) {
  int width = 0, height = 0;
  BR_HtmlCtxCairo_PartExtent(print->htmlCtx, top, end, &width, &height);
  if (width <= BR_PrintBox_GetWidth(box) && height <= BR_PrintBox_GetHeight(box)) return 0;
  VELK_LOG_ERROR(BE_LOGDOMAIN, "Print box %d on page %d: its text needs %d x %d units, the box has %d x %d",
                 BR_PrintBox_GetId(box), pageNumber, width, height, BR_PrintBox_GetWidth(box),
                 BR_PrintBox_GetHeight(box));
  return VELK_ERROR_INVALID;
}

BR_PRINT *newRun(const char *fileName, BR_PRINT_DOC *docTemplate, ContextFactory factory) {
  VELK_ASSERT(docTemplate);
  const BR_PRINT_PAGE *first = BR_PrintPage_List_GetById(BR_PrintDoc_GetPrintPages(docTemplate), 1);
  if (!first) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "No first page in template");
    return nullptr;
  }
  if (checkTemplate(docTemplate) < 0) return nullptr;
  const double res = unitsPerInch(docTemplate);
  velk::XmlContextPtr ctx(
      factory(0, fileName, toPoints(BR_PrintPage_GetWidth(first), res), toPoints(BR_PrintPage_GetHeight(first), res)));
  if (!ctx) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Could not create Cairo context");
    return nullptr;
  }
  // The page is given in points; everything on it is drawn in the template's units.
  BR_HtmlCtxCairo_SetResolution(ctx.get(), res);
  auto *print = new BR_PRINT;
  print->docTemplate = docTemplate;
  VELK_XmlCtx_Attach(ctx.get());
  print->htmlCtx = ctx.get();
  print->currentDoc = BR_PrintDoc_dup(docTemplate);

  const std::string templateFile =
      BR_PrintDoc_GetFileName(print->currentDoc) ? BR_PrintDoc_GetFileName(print->currentDoc) : "";
  const auto slash = templateFile.rfind('/');
  if (slash != std::string::npos) {
    const std::string folder = templateFile.substr(0, slash + 1);
    HtmlCtx_AddMediaPath(print->htmlCtx, folder.c_str());
    for (const char *sub : {"media", "pics"}) {
      const std::string path = folder + sub;
      VELK_LOG_INFO(BE_LOGDOMAIN, "Adding media path [%s]", path.c_str());
      HtmlCtx_AddMediaPath(print->htmlCtx, path.c_str());
    }
  }

  BR_PrintPage_List_Clear(BR_PrintDoc_GetPrintPages(print->currentDoc));
  appendPageCopy(print, first, 0);
  return print;  // ctx drops the constructor's reference; the run keeps its own
}

// Lays text out in the box as its font size asks; the check lays out 2 units smaller.
// → 0, negative for a box too narrow to hold anything, VELK_ERROR_INVALID for a box that
// does not lie on its page or cannot hold one line of its font.
int layoutInBox(BR_PRINT *print, const BR_PRINT_PAGE *page, const BR_PRINT_BOX *box, const char *text, int shrink) {
  if (int rv = checkBox(page, box); rv < 0) return rv;
  BR_HtmlCtxCairo_SetFontSize(print->htmlCtx, BR_PrintBox_GetFontSize(box));
  if (int rv = checkLineFits(print, box); rv < 0) return rv;
  HtmlCtx_SetText(print->htmlCtx, text);
  const int rv =
      HtmlCtx_Layout(print->htmlCtx, BR_PrintBox_GetWidth(box) - shrink, BR_PrintBox_GetHeight(box) - shrink);
  return rv < 0 ? VELK_ERROR_GENERIC : 0;
}

// Paints the boxes of a page, each only inside its box; a box continued over pages shows
// its part of the text. A text that does not fit its box fails the page. → 0 or the first
// failure.
int finishPage(BR_PRINT *print, const BR_PRINT_PAGE *page, int pageNumber) {
  int result = 0;
  for (const BR_PRINT_BOX *box = BR_PrintBox_List_First(BR_PrintPage_GetPrintBoxes(page)); box;
       box = BR_PrintBox_List_Next(box)) {
    const char *text = BR_PrintBox_GetText(box);
    if (!text || !*text) continue;
    int rv = layoutInBox(print, page, box, text, 0);
    if (rv == VELK_ERROR_INVALID) {
      if (result == 0) result = rv;
      continue;
    }
    const int top = BR_PrintBox_GetTextTop(box);
    const int end = BR_PrintBox_GetTextEnd(box) > 0 ? BR_PrintBox_GetTextEnd(box) : INT_MAX;
    rv = checkPartFits(print, box, top, end, pageNumber);
    if (rv < 0 && result == 0) result = rv;
    rv = BR_HtmlCtxCairo_PaintPart(print->htmlCtx, BR_PrintBox_GetX(box), BR_PrintBox_GetY(box),
                                   BR_PrintBox_GetWidth(box), BR_PrintBox_GetHeight(box), top, end);
    if (rv < 0 && result == 0) result = rv;
  }
  BR_HtmlCtxCairo_EndPage(print->htmlCtx);
  return result;
}

int truncated(double v) { return static_cast<int>(std::trunc(v)); }

}  // namespace

BR_PRINT_PAGE *brNewTemplatePage(int id, int width, int height) {
  BR_PRINT_PAGE *page = BR_PrintPage_new();
  BR_PrintPage_SetId(page, id);
  BR_PrintPage_SetWidth(page, width);
  BR_PrintPage_SetHeight(page, height);
  VELK_LOG_DEBUG(nullptr, "Page dims: %d x %d", width, height);
  return page;
}

BR_PRINT_BOX *brAddTemplateBox(BR_PRINT_PAGE *page, int id, int x, int y, int width, int height, int fontSize,
                               const char *what) {
  BR_PRINT_BOX *box = BR_PrintBox_new();
  BR_PrintBox_SetId(box, id);
  BR_PrintBox_SetX(box, x);
  BR_PrintBox_SetY(box, y);
  BR_PrintBox_SetWidth(box, width);
  BR_PrintBox_SetHeight(box, height);
  BR_PrintBox_SetFontSize(box, fontSize);
  BR_PrintBox_List_Add(box, BR_PrintPage_GetPrintBoxes(page));
  VELK_LOG_DEBUG(nullptr, "Added %s box: %d x %d", what, width, height);
  return box;
}

BR_PRINT *BR_Print_newForPdf(const char *fileName, BR_PRINT_DOC *docTemplate) {
  return newRun(fileName, docTemplate, BR_HtmlCtxCairo_Pdf_new);
}

BR_PRINT *BR_Print_newForPs(const char *fileName, BR_PRINT_DOC *docTemplate) {
  return newRun(fileName, docTemplate, BR_HtmlCtxCairo_Ps_new);
}

void BR_Print_free(BR_PRINT *print) {
  if (!print) return;
  BR_PrintDoc_free(print->currentDoc);
  VELK_XmlCtx_free(print->htmlCtx);
  delete print;
}

BR_PRINT_DOC *BR_Print_GetCurrentDoc(const BR_PRINT *print) {
  VELK_ASSERT(print);
  return print->currentDoc;
}

void BR_Print_AddMediaPath(BR_PRINT *print, const char *folder) {
  VELK_ASSERT(print);
  HtmlCtx_AddMediaPath(print->htmlCtx, folder);
}

int BR_Print_CheckText(BR_PRINT *print, int boxId, const char *text) {
  VELK_ASSERT(print);
  const BR_PRINT_BOX *box = BR_PrintBox_List_GetById(BR_PrintPage_GetPrintBoxes(lastPage(print)), boxId);
  if (!box) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Box %d not found (page %d)", boxId,
                   static_cast<int>(BR_PrintPage_List_GetCount(BR_PrintDoc_GetPrintPages(print->currentDoc))));
    return VELK_ERROR_INVALID;
  }
  const int laid = layoutInBox(print, lastPage(print), box, text, 2);
  if (laid == VELK_ERROR_INVALID) return laid;
  int result = laid < 0 ? BR_PRINT_CHECK_TOO_WIDE : 0;
  const int width = HtmlCtx_GetWidth(print->htmlCtx);
  const int height = HtmlCtx_GetHeight(print->htmlCtx);
  if (width > BR_PrintBox_GetWidth(box)) {
    VELK_LOG_DEBUG(nullptr, "Width: %d > %d", width, BR_PrintBox_GetWidth(box));
    result |= BR_PRINT_CHECK_TOO_WIDE;
  }
  if (height > BR_PrintBox_GetHeight(box)) {
    VELK_LOG_DEBUG(nullptr, "Height: %d > %d", height, BR_PrintBox_GetHeight(box));
    result |= BR_PRINT_CHECK_TOO_HIGH;
  }
  return result;
}

int BR_Print_SetText(BR_PRINT *print, int boxId, const char *text) {
  VELK_ASSERT(print);
  BR_PRINT_BOX *box = BR_PrintBox_List_GetById(BR_PrintPage_GetPrintBoxes(lastPage(print)), boxId);
  if (!box) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Box %d not found", boxId);
    return VELK_ERROR_INVALID;
  }
  BR_PrintBox_SetText(box, text);
  return 0;
}

int BR_Print_NextPage(BR_PRINT *print) {
  VELK_ASSERT(print);
  if (!BR_PrintPage_List_GetById(BR_PrintDoc_GetPrintPages(print->docTemplate), 2))
    VELK_LOG_WARN(BE_LOGDOMAIN, "No following page, looking for first page");
  const BR_PRINT_PAGE *model = followingPageModel(print);
  VELK_ASSERT(model);
  appendPageCopy(print, model, 2);
  return 0;
}

int BR_Print_ContinueText(BR_PRINT *print, int boxId) {
  VELK_ASSERT(print);
  BR_PRINT_BOX *box = BR_PrintBox_List_GetById(BR_PrintPage_GetPrintBoxes(lastPage(print)), boxId);
  if (!box) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Box %d not found", boxId);
    return VELK_ERROR_INVALID;
  }
  const std::string text = BR_PrintBox_GetText(box) ? BR_PrintBox_GetText(box) : "";
  if (text.empty()) return 0;
  int top = BR_PrintBox_GetTextTop(box);
  for (;;) {
    // Laid out as Finish paints it, so that the parts meet where they were cut.
    if (int rv = layoutInBox(print, lastPage(print), box, text.c_str(), 0); rv == VELK_ERROR_INVALID) return rv;
    const int height = BR_PrintBox_GetHeight(box);
    const int page = static_cast<int>(BR_PrintPage_List_GetCount(BR_PrintDoc_GetPrintPages(print->currentDoc)));
    if (static_cast<long>(HtmlCtx_GetHeight(print->htmlCtx)) - top <= height)
      return checkPartFits(print, box, top, INT_MAX, page);
    int cut = BR_HtmlCtxCairo_NextCut(print->htmlCtx, top, height);
    if (cut <= top) cut = top + height;
    int partWidth = 0, partHeight = 0;
    BR_HtmlCtxCairo_PartExtent(print->htmlCtx, top, cut, &partWidth, &partHeight);
    if (partHeight > height && followingBoxHeight(print, boxId) > height) {
      // A picture or line higher than this box that the following page's higher box may hold
      // goes there whole; this page's box stays empty.
      BR_PrintBox_SetText(box, nullptr);
      cut = top;
    } else {
      // A picture or line higher or wider than the box cannot be continued.
      if (int rv = checkPartFits(print, box, top, cut, page); rv < 0) return rv;
      BR_PrintBox_SetTextEnd(box, cut);
    }
    if (int rv = BR_Print_NextPage(print); rv < 0) return rv;
    box = BR_PrintBox_List_GetById(BR_PrintPage_GetPrintBoxes(lastPage(print)), boxId);
    if (!box) {
      VELK_LOG_ERROR(BE_LOGDOMAIN, "Box %d not found on the following page", boxId);
      return VELK_ERROR_INVALID;
    }
    BR_PrintBox_SetText(box, text.c_str());
    BR_PrintBox_SetTextTop(box, cut);
    top = cut;
  }
}

int BR_Print_Finish(BR_PRINT *print) {
  VELK_ASSERT(print);
  int result = 0;
  int number = 1;
  for (const BR_PRINT_PAGE *page = BR_PrintPage_List_First(BR_PrintDoc_GetPrintPages(print->currentDoc)); page;
       page = BR_PrintPage_List_Next(page), number++) {
    const int rv = finishPage(print, page, number);
    if (rv < 0 && result == 0) result = rv;
  }
  // A print-out that could not be drawn whole is not finished: the target stays as it was.
  return result < 0 ? result : BR_HtmlCtxCairo_Finish(print->htmlCtx);
}

BR_PRINT_DOC *BR_Print_GenerateTemplate_A4(double dpi) {
  BR_PRINT_DOC *doc = BR_PrintDoc_new();
  BR_PrintDoc_SetResolution(doc, dpi);
  const double margin = 0.787 * dpi;
  const double w = kA4WidthInches * dpi, h = kA4HeightInches * dpi;
  BR_PRINT_PAGE *page = brNewTemplatePage(1, static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h)));
  brAddTemplateBox(page, 0, truncated(margin), truncated(margin), truncated(w - 2 * margin), truncated(h - 2 * margin),
                   truncated(dpi / 6.25), "content");
  BR_PrintPage_List_Add(page, BR_PrintDoc_GetPrintPages(doc));
  return doc;
}

BR_PRINT_DOC *BR_Print_GenerateTemplate_A4Letter(double dpi) {
  const double d = dpi, w = kA4WidthInches * d, h = kA4HeightInches * d, l = 0.787 * d, r = 0.787 * d;
  BR_PRINT_DOC *doc = BR_PrintDoc_new();
  BR_PrintDoc_SetResolution(doc, dpi);
  BR_PrintDoc_SetName(doc, VELK_I18N_Translate(BE_TEXTDOMAIN, "Standard Letter"));
  BR_PrintDoc_SetCategory(doc, VELK_I18N_Translate(BE_TEXTDOMAIN, "Letters"));

  BR_PRINT_PAGE *first = brNewTemplatePage(1, static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h)));
  BR_PrintPage_SetLeftBorder(first, truncated(l));
  BR_PrintPage_SetRightBorder(first, truncated(r));
  BR_PrintPage_SetTopBorder(first, truncated(2 * d));
  BR_PrintPage_SetBottomBorder(first, truncated(2 * d));
  brAddTemplateBox(first, 1, truncated(l), truncated(0.394 * d), truncated(w - l - r - 320), truncated(1.5 * d),
                   truncated(d / 6.5), "Header");
  brAddTemplateBox(first, 5, truncated(w - r - 320), truncated(0.394 * d), 320, 320, truncated(d / 6.5), "Logo");
  // The running top stays a double; it grows by the stored (truncated) box heights.
  double y = 1.969 * d;
  const int senderHeight = truncated(0.394 * d);
  brAddTemplateBox(first, 3, truncated(l), truncated(y), truncated(3.15 * d), senderHeight, truncated(d / 10),
                   "Sender address");
  y += senderHeight;
  const int recipientHeight = truncated(1.181 * d);
  brAddTemplateBox(first, 4, truncated(l), truncated(y), truncated(3.15 * d), recipientHeight, truncated(d / 6.25),
                   "Recipient address");
  y += recipientHeight;
  brAddTemplateBox(first, 0, truncated(l), truncated(y), truncated(w - l - r), truncated(h - 2 * d - y),
                   truncated(d / 6.25), "content");
  BR_PrintPage_List_Add(first, BR_PrintDoc_GetPrintPages(doc));

  BR_PRINT_PAGE *following = brNewTemplatePage(2, static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h)));
  brAddTemplateBox(following, 0, truncated(l), truncated(0.787 * d), truncated(w - l - r), truncated(h - 2 * 0.787 * d),
                   truncated(d / 6.25), "content");
  BR_PrintPage_List_Add(following, BR_PrintDoc_GetPrintPages(doc));
  return doc;
}

int BR_Print_LoadDocTemplate(const char *name, BR_PRINT_DOC **pDoc) {
  VELK_ASSERT(pDoc);
  const char *home = BE_GetUserDataFolder();
  velk::StringListPtr files(VELK_StringList_new());
  if (home) {
    const std::string folder = std::string(home) + "/templates/printdocs";
    VELK_Directory_GetMatchingFilesRecursively(folder.c_str(), files.get(), "*.db");
  }
  if (VELK_StringList_Count(files.get()) == 0) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "No doc templates found");
    return VELK_ERROR_NOT_FOUND;
  }
  for (VELK_STRINGLISTENTRY *e = VELK_StringList_FirstEntry(files.get()); e; e = VELK_StringListEntry_Next(e)) {
    const char *file = VELK_StringListEntry_Data(e);
    if (!file || !*file) continue;
    velk::DbNodePtr group(VELK_DB_Group_new("doc"));
    const int rv = VELK_DB_ReadFile(group.get(), file, VELK_DB_FLAGS_DEFAULT | VELK_DB_FLAGS_CREATE_GROUP);
    if (rv < 0) {
      VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to read the print table description file [%s] (%d)", file, rv);
      continue;
    }
    br::PrintDocPtr doc(BR_PrintDoc_fromDb(group.get()));
    BR_PrintDoc_SetFileName(doc.get(), file);
    const char *docName = BR_PrintDoc_GetName(doc.get());
    if (docName && name && strcasecmp(docName, name) == 0) {
      *pDoc = doc.release();
      return 0;
    }
  }
  return VELK_ERROR_NOT_FOUND;
}
