#pragma once
// The FOX owner of the utility library's HTML layout context (velkano/html.h): fonts are
// FXFonts derived from a base font, texts are measured with them, colour names are the
// toolkit's, images are PNG files from the context's media folders. paint() draws the
// laid-out words and images on a device context. Shared by the HTML tool tips here and
// by the HTML label, text view and context of the GUI bindings.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <fx.h>

#include <velkano/holders.h>

typedef struct VELK_XML_CONTEXT VELK_XML_CONTEXT;
typedef struct HTML_FONT HTML_FONT;
typedef struct HTML_FONT_LIST HTML_FONT_LIST;

namespace widgora {

// Texts longer than this are cut (at a character boundary) before they are laid out.
inline constexpr std::size_t kHtmlMaxBytes = 256 * 1024;
// Fonts are made between these sizes in deci-points, whatever a text asks for.
inline constexpr FXuint kHtmlMinDeciPoints = 40;
inline constexpr FXuint kHtmlMaxDeciPoints = 1440;
// Pictures larger than this (either side, in pixels) are not loaded.
inline constexpr int kHtmlMaxImageSide = 4096;
// At most this many fonts are made per context; further ones fall back to the standard.
inline constexpr std::size_t kHtmlMaxFonts = 64;

class HtmlContext {
public:
  // baseFont (NULL: the application's normal font) is the standard font; it stays the
  // caller's and must outlive the context.
  HtmlContext(FXApp *app, FXFont *baseFont, uint32_t flags = 0, int resolutionX = 75, int resolutionY = 75);
  ~HtmlContext();
  HtmlContext(const HtmlContext &) = delete;
  HtmlContext &operator=(const HtmlContext &) = delete;

  void setBackgroundColor(FXColor color);
  FXColor getBackgroundColor() const { return background; }
  void setForegroundColor(FXColor color);
  FXColor getForegroundColor() const { return foreground; }

  void setText(const char *html);
  void addMediaPath(const char *folder);
  // Lays the text out within width → 0 or negative.
  int layout(int width, int height);
  // Size of the last layout (0 before any).
  int getWidth() const;
  int getHeight() const;
  // The width given to the last successful layout (0 before any).
  int getLayoutWidth() const { return laidOutFor; }
  // Paints the last layout with its origin at (x, y); only what lies inside the clip
  // rectangle (in DC coordinates) is drawn.
  void paint(FXDC &dc, int x, int y) const;
  void paint(FXDC &dc, int x, int y, int clipX, int clipY, int clipW, int clipH) const;

  VELK_XML_CONTEXT *getContext() const { return ctx.get(); }
  FXFont *getFont() const { return base; }

  // Owner callbacks (public for the C callbacks of the layout context).
  HTML_FONT *fontFor(const char *family, int size, uint32_t flags);
  FXFont *fxFont(const HTML_FONT *font) const;
  FXApp *getApp() const { return app; }

private:
  struct CachedFont;
  void setStandardProps();
  FXApp *app;
  FXFont *base;
  velk::XmlContextPtr ctx;
  HTML_FONT_LIST *fontList;
  std::vector<std::unique_ptr<CachedFont>> fonts;
  FXColor background = FXRGB(255, 255, 255);
  FXColor foreground = FXRGB(0, 0, 0);
  int standardSize = 12;
  int laidOutFor = 0;
};

// A text cut to at most max bytes, at a UTF-8 character boundary.
FXString cutUtf8(const FXString &text, std::size_t max);

}  // namespace widgora
