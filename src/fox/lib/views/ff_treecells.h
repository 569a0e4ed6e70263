#pragma once
// Drawing helpers shared by the object trees: texts cut to the room they get, amount cells,
// and record values made safe for mark-up cells.
#include <initializer_list>

#include <fx.h>
#include <velkano/buffer.h>
#include <velkano/holders.h>

typedef struct VELK_DATE VELK_DATE;

class FXXCheckTree;

// text cut from its end (never inside a UTF-8 character, at least one character kept)
// until it plus "..." fits into room pixels; text itself when it fits.
FXString ffFitText(FXFont *font, const FXString &text, FXint room);

// The colour of an amount or label cell: disabled, the shadow of the list's background;
// selected, the selected-text colour; a text beginning with "-" (when redNegative), red;
// else the list's text colour.
FXColor ffCellTextColor(const FXFoldingList *list, const FXFoldingItem *item, const FXString &text, bool redNegative);

// Draws an amount into the cell (x, y, w, h): right-aligned ending 2 pixels left of the
// cell's right edge (or of the list's visible width, left of its vertical scroll bar, when
// that comes first), vertically centred, cut with "..." when wider than the room less 4.
void ffDrawAmountCell(const FXFoldingList *list, const FXFoldingItem *item, FXDC &dc, FXint x, FXint y, FXint w,
                      FXint h, const FXchar *text, FXuint len);

// A record value as cells and tips show it: at most kFF_CellMaxLines lines and
// kFF_CellMaxChars characters (never cut inside a UTF-8 character), "…" where it was cut, so
// that a huge name or memo never makes a cell empty or a row taller than the screen.
inline constexpr int kFF_CellMaxLines = 12;
inline constexpr int kFF_CellMaxChars = 1000;
FXString ffCellText(const char *text);
// A record value as mark-up text: cut as ffCellText, then "&", "<", ">" and '"' become
// entities and a TAB a blank, so a text from a bank or a file is shown as it is and never
// changes how a cell is drawn nor which column it lands in. The one escape of every tree,
// table and label.
FXString ffMarkupEscape(const char *text);

// What write(buffer) appended to a new buffer; empty when it returned a negative code.
template <class Write>
FXString ffBufferText(Write write) {
  velk::BufferPtr buf = velk::newBuffer(32);
  if (write(buf.get()) < 0) return FXString();
  return FXString(VELK_Buffer_GetStart(buf.get()), VELK_Buffer_GetUsedBytes(buf.get()));
}

// A row text: each cell followed by a TAB, so the text ends with one. Cells are mark-up as
// given; record values go in through ffMarkupEscape or ffValueRowText.
FXString ffRowText(std::initializer_list<FXString> cells);
// The row text of record values, each escaped with ffMarkupEscape (a missing value gives an
// empty cell).
FXString ffValueRowText(std::initializer_list<const char *> values);

// Writes to standard error the tree's "<className>: x/y w/h (dw dh)" line, then its header
// and one line per header item (offset, size, text), indented.
void ffDumpTree(const FXFoldingList *tree, const char *className, int indent);
