/*
 * Lays out HTML text through the velkano HTML context and paints the result on a FOX device
 * context. The library calls back for text sizes, colours, fonts and pictures; the callbacks find
 * their HtmlContext through a pointer attached to the library's context. Fonts are cached as pairs
 * of a library record and an FXFont, so that layout measures with the same font that painting
 * draws with. Text is set first, then laid out for a width, then painted by a walk down the object
 * tree.
 */
#include <widgora/htmlcontext.h>

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include <FXMemoryStream.h>
#include <FXPNGImage.h>

#include <velkano/buffer.h>
#include <velkano/holders.h>
#include <velkano/html.h>
#include <velkano/logger.h>
#include <velkano/regular_file.h>

namespace widgora {

struct HtmlContext::CachedFont {
  HTML_FONT *record;  // held by the context's font list
  std::unique_ptr<FXFont> font;
};

namespace {

// The id is made once and kept, since storing and finding the pointer must use the same key.
uint32_t ownerKey() {
  static const uint32_t key = VELK_Inherit_MakeId("FOX16_HTMLCTX");
  return key;
}

uint32_t imageKey() {
  static const uint32_t key = VELK_Inherit_MakeId("FXImage");
  return key;
}

// The callbacks use the result unchecked, which holds because the constructor attaches the pointer
// before it installs them.
HtmlContext *owner(VELK_XML_CONTEXT *ctx) {
  return static_cast<HtmlContext *>(VELK_Inherit_FindData(VELK_XML_CONTEXT__INHERIT_GETLIST(ctx), ownerKey(), 0));
}

// Does nothing on purpose: the attached data is the HtmlContext, which itself owns the library's
// context and must not be deleted by it.
void forgetOwner(void *, void *) {}

void freeImage(void *, void *data) { delete static_cast<FXImage *>(data); }

int textWidth(VELK_XML_CONTEXT *ctx, HTML_FONT *font, const char *text) {
  FXFont *f = owner(ctx)->fxFont(font);
  return f && text ? f->getTextWidth(text, static_cast<FXuint>(std::strlen(text))) : 0;
}

int textHeight(VELK_XML_CONTEXT *ctx, HTML_FONT *font, const char *) {
  FXFont *f = owner(ctx)->fxFont(font);
  return f ? f->getFontHeight() : 0;
}

// The library's colours are 0xRRGGBB: 0xFF8000 is red 255, green 128, blue 0. The two helpers
// translate by channel because FXColor has its own byte order. toRgb drops the alpha, so its
// result is never negative and cannot be mistaken for the -1 that paintObject reads as no colour.
FXColor fromRgb(int32_t rgb) { return FXRGB((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff); }
int32_t toRgb(FXColor c) { return (FXREDVAL(c) << 16) | (FXGREENVAL(c) << 8) | FXBLUEVAL(c); }

// Colour names are the toolkit's ("red", "dark green", "#rrggbb"); unknown names give black.
uint32_t colorFromName(VELK_XML_CONTEXT *, const char *name) {
  return static_cast<uint32_t>(toRgb(fxcolorfromname(name ? name : "")));
}

HTML_FONT *fontCallback(VELK_XML_CONTEXT *ctx, const char *family, int size, uint32_t flags) {
  return owner(ctx)->fontFor(family, size, flags);
}

// A picture file larger than this is not read: a PNG of 4096 x 4096 pixels with an alpha
// channel, stored without any compression, stays below it.
constexpr size_t kMaxPictureFileBytes = size_t{80} << 20;

// The bytes of a picture file, read from the one descriptor opened here: a name that is no
// regular file (a pipe would block the program for ever) or a file too large stops here →
// false.
bool readPictureFile(const char *path, std::vector<unsigned char> &bytes) {
  velk::FilePtr file(VELK_RegularFile_OpenForReading(path));
  if (!file) return false;
  unsigned char chunk[65536];
  for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, file.get())) > 0;) {
    // Checked before the chunk is added, so the vector never grows past the limit.
    if (bytes.size() + n > kMaxPictureFileBytes) return false;
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  // fread returns 0 at the end of the file and on an error alike; only the first counts as
  // success.
  return !std::ferror(file.get());
}

// Width and height from a PNG file's header, so that an oversized picture is refused
// before its pixels are decoded.
bool pngSize(const std::vector<unsigned char> &head, int &w, int &h) {
  static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // The signature takes 8 bytes and the chunk length 4, so the name IHDR stands at 12, the width
  // at 16 and the height at 20. That makes 24 bytes the least that can be read here.
  if (head.size() < 24 || std::memcmp(head.data(), signature, 8) != 0 || std::memcmp(head.data() + 12, "IHDR", 4) != 0)
    return false;
  // PNG stores numbers with the high byte first: 00 00 01 00 is 256.
  auto be32 = [&](int at) {
    return (uint32_t(head[at]) << 24) | (uint32_t(head[at + 1]) << 16) | (uint32_t(head[at + 2]) << 8) | head[at + 3];
  };
  const uint32_t uw = be32(16), uh = be32(20);
  // Compared while unsigned, so a value above the range of int is refused and does not turn
  // negative in the casts below.
  if (uw == 0 || uh == 0 || uw > uint32_t(kHtmlMaxImageSide) || uh > uint32_t(kHtmlMaxImageSide)) return false;
  w = static_cast<int>(uw);
  h = static_cast<int>(uh);
  return true;
}

HTML_IMAGE *imageCallback(VELK_XML_CONTEXT *ctx, const char *name) {
  if (!HtmlCtx_GetMediaPaths(ctx)) return nullptr;
  velk::BufferPtr path = velk::newBuffer(256);
  if (HtmlCtx_FindImageFile(ctx, name, path.get()) < 0) {
    VELK_LOG_INFO(VELK_LOGDOMAIN, "Image [%s] not found", name);
    return nullptr;
  }
  const char *file = VELK_Buffer_GetStart(path.get());
  std::vector<unsigned char> bytes;
  int w = 0, h = 0;
  // The size check and the decoding below use the same bytes in memory, so a file that changes in
  // between cannot get a different picture past the check.
  if (!readPictureFile(file, bytes) || !pngSize(bytes, w, h)) {
    VELK_LOG_WARN(VELK_LOGDOMAIN, "Image [%s] is not a PNG picture of an accepted size", file);
    return nullptr;
  }
  auto picture = std::make_unique<FXPNGImage>(owner(ctx)->getApp(), nullptr, IMAGE_KEEP | IMAGE_SHMI | IMAGE_SHMP);
  FXMemoryStream stream;
  if (!stream.open(FXStreamLoad, static_cast<FXuval>(bytes.size()), bytes.data()) || !picture->loadPixels(stream)) {
    VELK_LOG_WARN(VELK_LOGDOMAIN, "Could not load image [%s]", file);
    return nullptr;
  }
  HTML_IMAGE *image = HtmlImage_new();
  HtmlImage_SetImageName(image, file);
  HtmlImage_SetWidth(image, picture->getWidth());
  HtmlImage_SetHeight(image, picture->getHeight());
  // From here the HTML_IMAGE owns the picture and deletes it through freeImage. Until this point
  // the unique_ptr frees it on an early return.
  HTML_IMAGE__INHERIT_SETDATA(image, "FXImage", imageKey(), picture.release(), freeImage);
  return image;
}

struct Clip {
  int x, y, w, h;
};

// Edges that merely touch do not count: with a clip from 0 to 100, an object at x 100 is out and
// one at 99 is in.
bool intersects(int x, int y, int w, int h, const Clip &clip) {
  return x < clip.x + clip.w && x + w > clip.x && y < clip.y + clip.h && y + h > clip.y;
}

// Positions are relative to the parent, so x and y add up on the way down: a word at 5 in a line
// at 10 is drawn at 15. A container outside the clip is skipped with its whole subtree, so a child
// reaching out of its parent's box is not drawn then.
void paintObject(const HtmlContext &owner, FXDC &dc, const HTML_OBJECT *o, int x, int y, const Clip &clip) {
  x += HtmlObject_GetX(o);
  y += HtmlObject_GetY(o);
  const int w = HtmlObject_GetWidth(o), h = HtmlObject_GetHeight(o);
  const int type = HtmlObject_GetObjectType(o);
  if (type == HtmlObjectType_Word) {
    if (!intersects(x, y, w, h, clip)) return;
    const HTML_PROPS *props = HtmlObject_GetProperties(o);
    FXFont *font = props ? owner.fxFont(HtmlProps_GetFont(props)) : nullptr;
    const char *text = HtmlObject_GetText(o);
    if (!font || !text) return;
    // props is not null here, since without it font would be null too.
    const int32_t color = HtmlProps_GetForegroundColor(props);
    dc.setForeground(color == -1 ? owner.getForegroundColor() : fromRgb(color));
    dc.setFont(font);
    // Words sit on the bottom of their line box; the text's base line is one descent up.
    const int base = y + h - (font->getFontHeight() - font->getFontAscent());
    // With y 100, h 20, a font height of 16 and an ascent of 12, the base line is at 116.
    dc.drawText(x, base, text, static_cast<FXuint>(std::strlen(text)));
    return;
  }
  if (type == HtmlObjectType_Image) {
    if (!intersects(x, y, w, h, clip)) return;
    HTML_IMAGE *image = HtmlObject_Image_GetImage(o);
    auto *picture =
        image ? static_cast<FXImage *>(VELK_Inherit_FindData(HTML_IMAGE__INHERIT_GETLIST(image), imageKey(), 0))
              : nullptr;
    if (picture) {
      // The callback only decoded the pixels; drawing needs the server-side image, which is made
      // at the first paint.
      if (!picture->id()) picture->create();
      dc.drawImage(picture, x, y);
    }
    return;
  }
  if (!intersects(x, y, w, h, clip)) return;
  for (const HTML_OBJECT *c = HtmlObject_Tree_GetFirstChild(o); c; c = HtmlObject_Tree_GetNext(c))
    paintObject(owner, dc, c, x, y, clip);
}

}  // namespace

// Cuts text to at most max bytes without splitting a character. The byte at end is the first one
// dropped; while it is a continuation byte, the cut moves back to the character's lead byte. For
// the bytes 61 C3 A9 and max 2, end goes from 2 to 1 and only 61 stays.
FXString cutUtf8(const FXString &text, std::size_t max) {
  if (static_cast<std::size_t>(text.length()) <= max) return text;
  std::size_t end = max;
  while (end > 0 && (static_cast<unsigned char>(text[static_cast<FXint>(end)]) & 0xC0) == 0x80) end--;
  return text.left(static_cast<FXint>(end));
}

HtmlContext::HtmlContext(FXApp *a, FXFont *baseFont, uint32_t flags, int resolutionX, int resolutionY)
    : app(a), base(baseFont ? baseFont : a->getNormalFont()), ctx(HtmlCtx_new(flags)), fontList(HtmlFont_List_new()) {
  // The library keeps this address, so the object must stay where it is for as long as ctx lives.
  VELK_XML_CONTEXT__INHERIT_SETDATA(ctx.get(), "FOX16_HTMLCTX", ownerKey(), this, forgetOwner);
  HtmlCtx_SetResolutionX(ctx.get(), resolutionX);
  HtmlCtx_SetResolutionY(ctx.get(), resolutionY);
  HtmlCtx_SetGetTextWidthFn(ctx.get(), textWidth);
  HtmlCtx_SetGetTextHeightFn(ctx.get(), textHeight);
  HtmlCtx_SetGetColorFromNameFn(ctx.get(), colorFromName);
  HtmlCtx_SetGetFontFn(ctx.get(), fontCallback);
  HtmlCtx_SetGetImageFn(ctx.get(), imageCallback);
  // Runs after the resolution is set, because the standard size is computed from it.
  setStandardProps();
}

HtmlContext::~HtmlContext() {
  // The context goes first: it drops its references to our fonts and images.
  ctx.reset();
  HtmlFont_List_free(fontList);
}

// FOX font sizes are tenths of a point, 720 to the inch: a base size of 90 at 96 dots per inch
// gives a standard size of 90 * 96 / 720 = 12. The font requested here is the first in the cache,
// which fontFor relies on when the cache is full.
void HtmlContext::setStandardProps() {
  if (!base->id()) base->create();
  // The standard size in device units at the context's resolution; other sizes scale the
  // base font by their ratio to it, so the standard size gives the base font itself.
  standardSize =
      std::max(1, static_cast<int>(std::lround(base->getSize() * HtmlCtx_GetResolutionY(ctx.get()) / 720.0)));
  HTML_PROPS *props = HtmlProps_new();
  HtmlProps_SetFont(props, fontFor("", standardSize, 0));
  HtmlProps_SetForegroundColor(props, toRgb(foreground));
  HtmlProps_SetBackgroundColor(props, toRgb(background));
  HtmlCtx_SetStandardProps(ctx.get(), props);
  HtmlProps_free(props);
  laidOutFor = 0;
}

// A colour changes no widths, so this and setForegroundColor leave laidOutFor alone.
void HtmlContext::setBackgroundColor(FXColor color) {
  background = color;
  HtmlProps_SetBackgroundColor(HtmlCtx_GetStandardProps(ctx.get()), toRgb(color));
}

void HtmlContext::setForegroundColor(FXColor color) {
  foreground = color;
  HtmlProps_SetForegroundColor(HtmlCtx_GetStandardProps(ctx.get()), toRgb(color));
}

// Null counts as empty text. Setting laidOutFor to 0 marks the old layout as no longer valid.
void HtmlContext::setText(const char *html) {
  FXString text = cutUtf8(html ? html : "", kHtmlMaxBytes);
  HtmlCtx_SetText(ctx.get(), text.text());
  laidOutFor = 0;
}

void HtmlContext::addMediaPath(const char *folder) { HtmlCtx_AddMediaPath(ctx.get(), folder); }

int HtmlContext::layout(int width, int height) {
  const int rv = HtmlCtx_Layout(ctx.get(), width, height);
  // A failed layout leaves no width on record, so it does not pass for a finished one.
  laidOutFor = rv == 0 ? width : 0;
  return rv;
}

int HtmlContext::getWidth() const { return HtmlCtx_GetWidth(ctx.get()); }
int HtmlContext::getHeight() const { return HtmlCtx_GetHeight(ctx.get()); }

void HtmlContext::paint(FXDC &dc, int x, int y) const { paint(dc, x, y, x, y, 32767, 32767); }

// The clip is in the same coordinates as x and y. It only decides which objects are skipped; one
// that straddles its edge is drawn whole.
void HtmlContext::paint(FXDC &dc, int x, int y, int clipX, int clipY, int clipW, int clipH) const {
  const HTML_OBJECT *root = HtmlCtx_GetRootObject(ctx.get());
  if (root) paintObject(*this, dc, root, x, y, Clip{clipX, clipY, clipW, clipH});
}

// Returns the cached record for this family (case ignored), size and flags, or makes one. The
// records stay valid until the destructor frees the list.
HTML_FONT *HtmlContext::fontFor(const char *family, int size, uint32_t flags) {
  const char *name = family ? family : "";
  for (const auto &f : fonts)
    if (HtmlFont_GetFontSize(f->record) == size && HtmlFont_GetFontFlags(f->record) == flags &&
        strcasecmp(HtmlFont_GetFontName(f->record), name) == 0)
      return f->record;
  // A full cache answers with its first font, the standard one, so a document cannot make fonts
  // without limit.
  if (fonts.size() >= kHtmlMaxFonts) return fonts.front()->record;
  FXFontDesc desc;
  base->getFontDesc(desc);
  // With a base size of 90 and a standard size of 12, size 24 gives 90 * 24 / 12 = 180 tenths of a
  // point.
  const double deci = static_cast<double>(base->getSize()) * size / standardSize;
  desc.size =
      static_cast<FXushort>(std::clamp(static_cast<FXuint>(std::lround(deci)), kHtmlMinDeciPoints, kHtmlMaxDeciPoints));
  // An empty family keeps the face of the base font.
  if (*name) {
    std::strncpy(desc.face, name, sizeof desc.face - 1);
    desc.face[sizeof desc.face - 1] = 0;
  }
  // Weight and slant follow the flags alone, whatever the base font has.
  desc.weight = (flags & HTML_FONT_FLAGS_STRONG) ? FXFont::Bold : FXFont::Normal;
  desc.slant = (flags & HTML_FONT_FLAGS_ITALIC) ? FXFont::Italic : FXFont::Straight;
  auto cached = std::make_unique<CachedFont>();
  cached->font.reset(new FXFont(app, desc));
  // Created at once, because layout measures text with it before anything is painted.
  cached->font->create();
  cached->record = HtmlFont_new();
  HtmlFont_SetFontName(cached->record, name);
  HtmlFont_SetFontSize(cached->record, size);
  HtmlFont_SetFontFlags(cached->record, flags);
  HtmlFont_List_Add(cached->record, fontList);
  fonts.push_back(std::move(cached));
  // cached is empty after the move, so the record is read from the vector.
  return fonts.back()->record;
}

// Records are matched by address; a null or unknown one gives the base font.
FXFont *HtmlContext::fxFont(const HTML_FONT *font) const {
  for (const auto &f : fonts)
    if (f->record == font) return f->font.get();
  return base;
}

}  // namespace widgora
