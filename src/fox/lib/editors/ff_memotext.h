#pragma once
// Texts that may hold several lines (memos, purposes, notes). Where they are edited on
// their own they get a field of a few lines that keeps the line breaks; where one line is
// all there is (a table cell's editor), each line break is shown as a pilcrow, a sign every
// font has, and read back as a line break. Either way a text the user did not touch is
// written back exactly as it was.
#include <fx.h>

// The sign that stands for a line break in a one-line field.
inline constexpr const char *kFF_LineBreakSign = "\xc2\xb6";  // U+00B6

// text (NULL: empty) for a one-line field: "\r\n", "\n" and "\r" each become the sign.
FXString ffOneLineText(const char *text);
// What the user left in a one-line field that showed original: original itself when the
// field still shows ffOneLineText(original), else the field's text with the signs turned
// back into line breaks.
FXString ffTextFromOneLine(const FXString &fieldText, const char *original);

// A memo field of a few lines under p, columns wide, that keeps line breaks, reporting to
// tgt with id.
FXText *ffMemoField(FXComposite *p, FXObject *tgt, FXSelector id, FXint columns = 64);
// Shows text (NULL: empty) in the memo field.
void ffShowMemo(FXText *field, const char *text);
// The text to store from a memo field that showed original: original itself when the
// field still holds it, else the field's text without blanks and line breaks at its ends.
FXString ffMemoFromField(const FXText *field, const char *original);
