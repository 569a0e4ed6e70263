/*
 * Builds a question whose wording depends on the import and turns the button pressed into a
 * choice. The constructor puts the text together from the counts. The choice starts as adding the
 * currencies, so the Ok button needs no handler of its own; onCmdBookOthers() changes it and then
 * accepts in the same way. askUnknownCurrencies() reads the choice only if the dialog was
 * accepted.
 */
#include <dialogs/currency/ff_unknowncurrencies.h>

#include <velkano/logger.h>

#include <app/ff_tr.h>
#include <views/ff_treecells.h>

FXDEFMAP(FF_UnknownCurrencies) FF_UnknownCurrenciesMap[] = {
    FXMAPFUNC(SEL_COMMAND, FF_UnknownCurrencies::ID_BOOK_OTHERS, FF_UnknownCurrencies::onCmdBookOthers),
};

FXIMPLEMENT(FF_UnknownCurrencies, FF_Dialog, FF_UnknownCurrenciesMap, ARRAYNUMBER(FF_UnknownCurrenciesMap))

FF_UnknownCurrencies::FF_UnknownCurrencies(FXWindow *owner, const FXString &title, const FXString &currencies,
                                           int count, int unbookable, int others, bool stored)
    : FF_Dialog(owner, title, DECOR_TITLE | DECOR_BORDER | DECOR_CLOSE) {
  // No extra height is asked for, but the width is set to 520 pixels for the paragraphs of text.
  setFallbackSize(FF_FallbackSize(0, 520));
  FXVerticalFrame *frame = ffDialogFrame(this);
  // The codes are escaped because they are placed inside markup, where a character such as "<"
  // would be taken for a tag.
  const FXString codes = "<b>" + ffMarkupEscape(currencies.text()) + "</b>";
  // count selects the singular or plural sentence and unbookable is the number shown. For "DEM,
  // PLN" with count 2 and unbookable 5, the plural text names both codes and 5 statements.
  FXString html = FXStringFormat(count == 1 ? FF_Tr("<p>The book has no currency %s. %d of the new statements are "
                                                    "in it and cannot be booked without it.</p>")
                                            : FF_Tr("<p>The book has none of the currencies %s. %d of the new "
                                                    "statements are in them and cannot be booked without them.</p>"),
                                 codes.text(), unbookable);
  html += FF_Tr(
      "<p><b>Add Currencies</b> opens the currency dialog of Edit &gt; Currencies for each of them, "
      "then every statement is booked.</p>");
  // With no other statements the paragraph is left out, matching the disabled button below.
  if (others > 0)
    html += FXStringFormat(FF_Tr("<p><b>Book Others</b> books the other %d statements now. Those in %s stay in the "
                                 "book without booking: once the currency is added, book them with \"Book "
                                 "Statements\" on the bank account's statement page.</p>"),
                           others, codes.text());
  // Cancelling has different results for statements already in the book and for a new import, so
  // the text has to tell them apart.
  html += stored ? FF_Tr("<p><b>Cancel</b> books nothing: the statements stay in the book without booking.</p>")
                 : FF_Tr(
                       "<p><b>Cancel</b> discards the import: no statement is kept, so the same file offers "
                       "them again. Bank accounts you made for this import are kept.</p>");
  ffExplanation(frame, html);
  // The row's Ok button is given the label for adding currencies; pressing it leaves the choice at
  // its initial value.
  FF_ButtonRow buttons = ffButtonRow(frame, this, FF_N_("Add Currencies"));
  addButton = buttons.ok;
  othersButton = new ThemeButton(buttons.row, FF_Tr("Book Others"), nullptr, this, ID_BOOK_OTHERS,
                                 FXuint(BUTTON_NORMAL) | LAYOUT_RIGHT);
  if (others <= 0) othersButton->disable();
}

FF_UnknownCurrencies::~FF_UnknownCurrencies() = default;

// The choice is set before the accept command is sent, because it is read once the dialog has
// ended.
long FF_UnknownCurrencies::onCmdBookOthers(FXObject *, FXSelector, void *) {
  choice = FF_UNKNOWN_CURRENCY_BOOK_OTHERS;
  return handle(this, FXSEL(SEL_COMMAND, ID_ACCEPT), nullptr);
}

int FF_UnknownCurrencies::askUnknownCurrencies(FF_App *, FXWindow *owner, const FXString &currencies, int count,
                                               int unbookable, int others, bool stored) {
  FF_UnknownCurrencies dialog(ffDialogOwner(owner), FF_Tr("Unknown Currency"), currencies, count, unbookable, others,
                              stored);
  // A cancelled dialog still holds the initial choice of adding currencies, so this case must be
  // answered without asking getChoice().
  if (!ffRunDialog(dialog, nullptr, nullptr)) return FF_UNKNOWN_CURRENCY_CANCEL;
  return dialog.getChoice();
}
