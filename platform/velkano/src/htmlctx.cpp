// The HTML layout context: a VELK_XML_CONTEXT carrying the layout's data as keyed data,
// its owner's callbacks, the standard properties, media folders and the last layout.
#include <climits>
#include <cstdlib>
#include <string>

#include <velkano/buffer.h>
#include <velkano/directory.h>
#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/html.h>
#include <velkano/init.h>
#include <velkano/stringlist.h>

#include "callback_slot.h"
#include "html_internal.h"

namespace velk_html {

namespace {

// The number is asked for once and cached, so later lookups skip the locked registry. MakeId gives
// the same number for the same name throughout the process, so setting and finding the data agree.
uint32_t dataKey() {
  static const uint32_t key = VELK_Inherit_MakeId("VELK_HTMLCTX");
  return key;
}

// Matches the release function type of the keyed data: the first argument is the base object,
// which is not needed here. The delete runs the destructor below.
void freeData(void *, void *data) { delete static_cast<HtmlCtxData *>(data); }

// The real path of path, empty when it cannot be resolved.
std::string realPath(const char *path) {
  // With a null buffer realpath allocates the result itself, so it is copied and then released
  // with free, not delete.
  char *resolved = realpath(path, nullptr);
  if (!resolved) return std::string();
  std::string out = resolved;
  std::free(resolved);
  return out;
}

}  // namespace

// The laid-out tree goes first, while the images, fonts and properties it may point to still
// exist.
HtmlCtxData::~HtmlCtxData() {
  root.reset();
  for (auto &[key, image] : images) HtmlImage_free(image);
  for (auto &[key, font] : fonts) HtmlFont_free(font);
  HtmlProps_free(standardProps);
  VELK_StringList_free(mediaPaths);
}

// Asserts that the data is attached, so it is meant only for contexts made by HtmlCtx_new. The
// callers below use the result without a check of their own.
HtmlCtxData *ctxData(const VELK_XML_CONTEXT *ctx) {
  VELK_ASSERT(ctx);
  auto *data = static_cast<HtmlCtxData *>(
      VELK_Inherit_FindData(VELK_XML_CONTEXT__INHERIT_GETLIST(ctx), dataKey(), 0));
  VELK_ASSERT(data);
  return data;
}

}  // namespace velk_html

using velk_html::ctxData;

// The layout data is handed to the context together with freeData, so it is released through the
// context's keyed data and needs no free function here.
VELK_XML_CONTEXT *HtmlCtx_new(uint32_t flags) {
  VELK_XML_CONTEXT *ctx = VELK_XmlCtx_new(flags);
  auto *data = new velk_html::HtmlCtxData;
  data->flags = flags;
  VELK_XML_CONTEXT__INHERIT_SETDATA(ctx, "VELK_HTMLCTX", velk_html::dataKey(), data,
                                    velk_html::freeData);
  return ctx;
}

// This setter and the four after it differ only in the member pointer, which picks the slot to
// replace. __func__ passes on the name of the setter called.
HTMLCTX_GET_TEXT_WIDTH_FN HtmlCtx_SetGetTextWidthFn(VELK_XML_CONTEXT *ctx, HTMLCTX_GET_TEXT_WIDTH_FN f) {
  return velk_slot::replace(ctxData(ctx), &velk_html::HtmlCtxData::textWidthFn, f, __func__);
}

HTMLCTX_GET_TEXT_HEIGHT_FN HtmlCtx_SetGetTextHeightFn(VELK_XML_CONTEXT *ctx,
                                                      HTMLCTX_GET_TEXT_HEIGHT_FN f) {
  return velk_slot::replace(ctxData(ctx), &velk_html::HtmlCtxData::textHeightFn, f, __func__);
}

HTMLCTX_GET_COLOR_FROM_NAME_FN HtmlCtx_SetGetColorFromNameFn(VELK_XML_CONTEXT *ctx,
                                                             HTMLCTX_GET_COLOR_FROM_NAME_FN f) {
  return velk_slot::replace(ctxData(ctx), &velk_html::HtmlCtxData::colorFn, f, __func__);
}

HTMLCTX_GET_FONT_FN HtmlCtx_SetGetFontFn(VELK_XML_CONTEXT *ctx, HTMLCTX_GET_FONT_FN f) {
  return velk_slot::replace(ctxData(ctx), &velk_html::HtmlCtxData::fontFn, f, __func__);
}

HTMLCTX_GET_IMAGE_FN HtmlCtx_SetGetImageFn(VELK_XML_CONTEXT *ctx, HTMLCTX_GET_IMAGE_FN f) {
  return velk_slot::replace(ctxData(ctx), &velk_html::HtmlCtxData::imageFn, f, __func__);
}

int HtmlCtx_GetResolutionX(const VELK_XML_CONTEXT *ctx) { return ctxData(ctx)->resolutionX; }

// Zero or a negative value is ignored and the earlier resolution stays.
void HtmlCtx_SetResolutionX(VELK_XML_CONTEXT *ctx, int dpi) {
  if (dpi > 0) ctxData(ctx)->resolutionX = dpi;
}

int HtmlCtx_GetResolutionY(const VELK_XML_CONTEXT *ctx) { return ctxData(ctx)->resolutionY; }

void HtmlCtx_SetResolutionY(VELK_XML_CONTEXT *ctx, int dpi) {
  if (dpi > 0) ctxData(ctx)->resolutionY = dpi;
}

void HtmlCtx_SetStandardProps(VELK_XML_CONTEXT *ctx, HTML_PROPS *props) {
  velk_html::HtmlCtxData *data = ctxData(ctx);
  // The new object is attached before the old one is released, so setting the object already held
  // cannot destroy it in between. Null just clears the field.
  if (props) HtmlProps_Attach(props);
  HtmlProps_free(data->standardProps);
  data->standardProps = props;
}

HTML_PROPS *HtmlCtx_GetStandardProps(const VELK_XML_CONTEXT *ctx) { return ctxData(ctx)->standardProps; }

// Replaces only the parsed document. The root object, width and height still describe the previous
// layout until HtmlCtx_Layout runs.
int HtmlCtx_SetText(VELK_XML_CONTEXT *ctx, const char *html) {
  ctxData(ctx)->document = velk_html::parseHtml(html);
  return 0;
}

int HtmlCtx_Layout(VELK_XML_CONTEXT *ctx, int width, int height) {
  (void)height;
  velk_html::HtmlCtxData *data = ctxData(ctx);
  if (width < 1) {  // nothing laid out: no stale result may be painted
    data->root.reset();
    data->width = 0;
    data->height = 0;
    return VELK_ERROR_INVALID;
  }
  velk_html::layoutDocument(ctx, *data, width);
  return 0;
}

int HtmlCtx_GetWidth(const VELK_XML_CONTEXT *ctx) { return ctxData(ctx)->width; }

int HtmlCtx_GetHeight(const VELK_XML_CONTEXT *ctx) { return ctxData(ctx)->height; }

// The context keeps ownership. A later layout call may destroy the tree, so do not hold the
// pointer across one.
HTML_OBJECT *HtmlCtx_GetRootObject(const VELK_XML_CONTEXT *ctx) { return ctxData(ctx)->root.get(); }

void HtmlCtx_AddMediaPath(VELK_XML_CONTEXT *ctx, const char *folder) {
  velk_html::HtmlCtxData *data = ctxData(ctx);
  if (!folder || !*folder) return;
  if (!data->mediaPaths) data->mediaPaths = VELK_StringList_new();
  VELK_StringList_AppendString(data->mediaPaths, folder, 0, 0);
}

// Null until the first non-empty folder has been added, because the list is created on demand.
const VELK_STRINGLIST *HtmlCtx_GetMediaPaths(const VELK_XML_CONTEXT *ctx) {
  return ctxData(ctx)->mediaPaths;
}

// Folders are tried in the order they were added, and the first acceptable file ends the search.
int HtmlCtx_FindImageFile(const VELK_XML_CONTEXT *ctx, const char *imageName, VELK_BUFFER *path) {
  const velk_html::HtmlCtxData *data = ctxData(ctx);
  if (!imageName || !path) return VELK_ERROR_INVALID;
  const std::string name = imageName;
  // Only a bare file name passes: "logo.png" does, while ".logo.png", "sub/logo.png" and "a..b"
  // are refused before any folder is searched.
  if (name.empty() || name[0] == '.' || name.find('/') != std::string::npos ||
      name.find('\\') != std::string::npos || name.find("..") != std::string::npos)
    return VELK_ERROR_INVALID;
  if (!data->mediaPaths) return VELK_ERROR_NOT_FOUND;
  // Each folder on its own, so that the file found is checked against its own folder.
  for (VELK_STRINGLISTENTRY *e = VELK_StringList_FirstEntry(data->mediaPaths); e;
       e = VELK_StringListEntry_Next(e)) {
    const char *folder = VELK_StringListEntry_Data(e);
    velk::StringListPtr one(VELK_StringList_new());
    VELK_StringList_AppendString(one.get(), folder, 0, 0);
    velk::BufferPtr found = velk::newBuffer(256);
    if (VELK_Directory_FindFileInPaths(one.get(), imageName, found.get()) < 0) continue;
    const std::string candidate = VELK_Buffer_GetStart(found.get());
    const std::string realFolder = velk_html::realPath(folder);
    const std::string realFile = velk_html::realPath(candidate.c_str());
    // The file must lie directly in the folder. For "/media", "/media/a.png" passes: the character
    // at index 6 is a slash and no other follows. "/media2/a.png" has a "2" there, and
    // "/media/x/a.png" has a second slash, so both are skipped.
    if (realFolder.empty() || realFile.size() <= realFolder.size() + 1 ||
        realFile.compare(0, realFolder.size(), realFolder) != 0 || realFile[realFolder.size()] != '/' ||
        realFile.find('/', realFolder.size() + 1) != std::string::npos)
      continue;  // a link that leads out of the folder
    // The path is appended as it was found, not in its resolved form, and anything already in the
    // buffer stays in front of it.
    VELK_Buffer_AppendString(path, candidate.c_str());
    return 0;
  }
  return VELK_ERROR_NOT_FOUND;
}
