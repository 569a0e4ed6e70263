/*
 * Turns record values and amounts into what tree cells can show. Values are shortened by
 * ffCellText, escaped by ffMarkupEscape and joined into TAB-separated rows, while ffDrawAmountCell
 * paints straight onto the device context with a text from ffFitText and a colour from
 * ffCellTextColor. Nothing is kept between calls.
 */
#include "views/ff_treecells.h"

#include <cstdio>

#include <velkano/date.h>

#include <app/ff_tr.h>

FXString ffFitText(FXFont *font, const FXString &text, FXint room) {
  if (font->getTextWidth(text) <= room) return text;
  FXString cut = text;
  const FXint dotsWidth = font->getTextWidth("...", 3);
  while (cut.length() > 1) {
    FXint len = cut.length() - 1;
    // Step back over UTF-8 continuation bytes to the start of the last character.
    while (len > 0 && (static_cast<unsigned char>(cut[len]) & 0xC0) == 0x80) len--;
    // The first character stays even when it does not fit, so the result can be wider than room.
    // "abü" has 4 bytes: len starts at 3, steps back to 2 and leaves "ab"; "ü" alone steps back to
    // 0 and ends the loop uncut.
    if (len < 1) break;
    cut.trunc(len);
    if (font->getTextWidth(cut) + dotsWidth <= room) break;
  }
  return cut + "...";
}

FXColor ffCellTextColor(const FXFoldingList *list, const FXFoldingItem *item, const FXString &text, bool redNegative) {
  if (!item->isEnabled()) return makeShadowColor(list->getBackColor());
  if (item->isSelected()) return list->getSelTextColor();
  // Reached only for enabled, unselected items, so a selected negative amount keeps the
  // selection's text colour.
  if (redNegative && text.length() > 0 && text[0] == '-') return FXRGB(255, 0, 0);
  return list->getTextColor();
}

void ffDrawAmountCell(const FXFoldingList *list, const FXFoldingItem *item, FXDC &dc, FXint x, FXint y, FXint w,
                      FXint h, const FXchar *text, FXuint len) {
  if (len == 0) return;
  // A cell reaching past the visible part of the list (under the vertical scroll bar or
  // beyond the window) aligns its amount to the visible edge, so the unit stays in sight.
  const FXScrollBar *bar = list->verticalScrollBar();
  // In a list 300 wide with a bar of 15 the edge is 285, so a cell at x 200 with w 100 shrinks to
  // 85.
  const FXint visibleRight = list->getWidth() - (bar->shown() ? bar->getWidth() : 0);
  if (x + w > visibleRight) w = visibleRight - x;
  if (w <= 0) return;
  // The cell's padding is outside x and w already: the amount fills the rest.
  FXFont *font = list->getFont();
  const FXString full(text, len);
  const FXString shown = ffFitText(font, full, w);
  dc.setFont(font);
  dc.setForeground(ffCellTextColor(list, item, full, true));
  const FXint tw = font->getTextWidth(shown);
  // A text that could not be cut far enough starts left of x; the clip keeps it out of the
  // neighbouring cell.
  dc.setClipRectangle(FXRectangle(x, y, w, h));
  dc.drawText(x + w - tw, y + (h - font->getFontHeight()) / 2 + font->getFontAscent(), shown.text(), shown.length());
  dc.clearClipRectangle();
}

FXString ffCellText(const char *text) {
  FXString out;
  if (!text) return out;
  int lines = 1;
  int chars = 0;
  for (const char *p = text; *p; p++) {
    const bool startsCharacter = (static_cast<unsigned char>(*p) & 0xC0) != 0x80;
    // Tested before the character is added and only at its first byte, so exactly 1000 characters
    // pass uncut and the last one keeps its continuation bytes. The newline that would open a 13th
    // line gives way to the ellipsis.
    if (startsCharacter && (chars == kFF_CellMaxChars || (*p == '\n' && lines == kFF_CellMaxLines))) {
      out += "\xe2\x80\xa6";  // "…"
      break;
    }
    if (startsCharacter) chars++;
    if (*p == '\n') lines++;
    out += *p;
  }
  return out;
}

FXString ffMarkupEscape(const char *text) {
  FXString out;
  if (!text) return out;
  // Cutting before escaping makes the limits count the value's own characters and never splits an
  // entity.
  const FXString cut = ffCellText(text);
  for (const char *p = cut.text(); *p; p++) {
    switch (*p) {
    case '&': out += "&amp;"; break;
    case '<': out += "&lt;"; break;
    case '>': out += "&gt;"; break;
    case '"': out += "&quot;"; break;
    case '\t': out += ' '; break;  // a TAB would start the next column
    default: out += *p;
    }
  }
  return out;
}

FXString ffRowText(std::initializer_list<FXString> cells) {
  FXString row;
  for (const FXString &cell : cells) row.append(cell).append('\t');
  return row;
}

FXString ffValueRowText(std::initializer_list<const char *> values) {
  FXString row;
  // An empty cell still gets its TAB, which keeps later cells in their columns: "A&B", null, "C"
  // gives "A&amp;B", TAB, TAB, "C", TAB.
  for (const char *value : values) row.append(ffMarkupEscape(value)).append('\t');
  return row;
}

void ffDumpTree(const FXFoldingList *constTree, const char *className, int indent) {
  auto *tree = const_cast<FXFoldingList *>(constTree);  // the toolkit's size queries are not const
  std::fprintf(stderr, "%*s%s: %d/%d %d/%d (%d %d)\n", indent, "", className, tree->getX(), tree->getY(),
               tree->getWidth(), tree->getHeight(), tree->getDefaultWidth(), tree->getDefaultHeight());
  FXHeader *hd = tree->getHeader();
  if (!hd) return;
  std::fprintf(stderr, "%*sHeader: %d/%d %d/%d (%d %d)\n", indent + 2, "", hd->getX(), hd->getY(), hd->getWidth(),
               hd->getHeight(), hd->getDefaultWidth(), hd->getDefaultHeight());
  for (FXint i = 0; i < hd->getNumItems(); i++)
    std::fprintf(stderr, "%*s%d %d: %s\n", indent + 4, "", hd->getItemOffset(i), hd->getItemSize(i),
                 hd->getItemText(i).text());
}
