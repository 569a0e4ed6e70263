/*
 * Builds the commodity list of the new book from a fixed table and lets the user pick one of its
 * codes as the default. init fills the wizard's shared list first and then the combo from that
 * list, so the codes on offer are those that fromGui can find again. Selection changes and page
 * entry both run check, which sets the forward button by the current index. leaveForward looks the
 * shown text up in the list and stores the code in the wizard.
 */
#include "dialogs/wizards/setup/ff_setupwiz_currency.h"

#include <strings.h>

#include <strovia/holders.h>
#include <strovia/value.h>
#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/logger.h>
#include <widgora/theme.h>

#include <app/ff_tr.h>

#include <velkgui/fox16_html.h>
#include "app/ff_dialog.h"

namespace {

// The code is the key: it is what the combo shows and what toGui and fromGui compare. Name and
// description go through FF_Tr when init uses them, while code and symbol are taken as they stand.
struct BuiltInCurrency {
  const char *code;
  const char *name;
  const char *description;
  const char *symbol;
};

constexpr BuiltInCurrency kBuiltInCurrencies[] = {
    {"EUR", "Euro", "Currency of the European Union", "\u20ac"},
    {"USD", "US Dollar", "Currency of the United States of America", "$"},
};

}  // namespace

FXDEFMAP(FF_SetupWiz_Currency) FF_SetupWiz_CurrencyMap[] = {
    FXMAPFUNC(SEL_COMMAND, FF_SetupWiz_Currency::ID_CURRENCY, FF_SetupWiz_Currency::onCmdCurrency),
};
FXIMPLEMENT(FF_SetupWiz_Currency, FF_SetupWizPage, FF_SetupWiz_CurrencyMap, ARRAYNUMBER(FF_SetupWiz_CurrencyMap))

FF_SetupWiz_Currency::FF_SetupWiz_Currency(FF_SetupWiz *wiz) : FF_SetupWizPage(wiz, "currency") {
  textLabel = ffExplanation(this, FF_Tr("Please select the default currency for the new database."),
                            LAYOUT_FILL_X | LAYOUT_FILL_Y);
  new FXSpring(this, LAYOUT_FILL_Y);
  auto *grid = new FXMatrix(this, 2, FXuint(MATRIX_BY_COLUMNS) | LAYOUT_FILL_X, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  new FXLabel(grid, FF_Tr("Currency"));
  // A static combo takes no typed text, so its text comes from the entries that init appends.
  currencyCombo = new ThemeComboBox(grid, 20, this, ID_CURRENCY, FXuint(COMBOBOX_STATIC) | FRAME_SUNKEN | FRAME_THICK);
}

void FF_SetupWiz_Currency::check() {
  if (checkInput(true) == 0)
    getWizard()->enableNextButton();
  else
    getWizard()->disableNextButton();
}

long FF_SetupWiz_Currency::onCmdCurrency(FXObject *, FXSelector, void *) {
  check();
  return 1;
}

void FF_SetupWiz_Currency::enterForward() {
  layout();
  // init selects its default without a notification, so the button has to be brought in line with
  // the selection here.
  check();
}

void FF_SetupWiz_Currency::enterBackward() { enterForward(); }

void FF_SetupWiz_Currency::leaveForward() {
  FXString code;
  // A failed lookup stores an empty code, so a choice from an earlier pass does not linger in the
  // wizard.
  if (fromGui(code) != 0) code = FXString();
  getSetupWiz()->setCurrencyCode(code);
}

void FF_SetupWiz_Currency::init(VELK_DB_NODE *) {
  currencyCombo->clearItems();
  // This entry stands for "nothing chosen". checkInput relies on it having index 0.
  currencyCombo->appendItem(FF_Tr("(select)"));
  BE_COMMODITY_LIST *list = getSetupWiz()->getCommodityList();
  BE_Commodity_List_Clear(list);
  stv::ValuePtr unit(STV_Value_fromDouble(0.01));  // exactly 1/100
  for (const BuiltInCurrency &c : kBuiltInCurrencies) {
    BE_COMMODITY *com = BE_Commodity_new();
    BE_Commodity_SetCode(com, c.code);
    BE_Commodity_SetName(com, FF_Tr(c.name));
    BE_Commodity_SetDescription(com, FF_Tr(c.description));
    BE_Commodity_SetNameSpace(com, "iso4217code");
    BE_Commodity_SetSymbol(com, c.symbol);
    BE_Commodity_SetSmallestUnit(com, unit.get());
    BE_Commodity_List_Add(com, list);
  }
  for (BE_COMMODITY *c = BE_Commodity_List_First(list); c; c = BE_Commodity_List_Next(c)) {
    const char *code = BE_Commodity_GetCode(c);
    // A commodity without a code gets no entry, since the code is the text by which fromGui finds
    // it.
    if (code && *code) currencyCombo->appendItem(code);
  }
  currencyCombo->setSortFunc(FXList::ascending);
  // The opening parenthesis sorts before letters, so the order becomes "(select)", "EUR", "USD"
  // with indexes 0, 1 and 2, and the placeholder keeps the index that checkInput refuses.
  currencyCombo->sortItems();
  currencyCombo->setNumVisible(FXMIN(static_cast<int>(BE_Commodity_List_GetCount(list)), 10));
  // Must follow the sort, because toGui selects by position; EUR is then at index 1.
  toGui("EUR");
}

int FF_SetupWiz_Currency::toGui(const FXString &code) {
  for (FXint i = 0; i < currencyCombo->getNumItems(); i++) {
    if (strcasecmp(currencyCombo->getItemText(i).text(), code.text()) == 0) {
      currencyCombo->setCurrentItem(i, false);
      return 0;
    }
  }
  // Without a match the selection stays as it was.
  return VELK_ERROR_NOT_FOUND;
}

int FF_SetupWiz_Currency::checkInput(bool) {
  // Refuses both -1, no current entry, and 0, the placeholder. Index 1 is the first real currency.
  if (currencyCombo->getCurrentItem() <= 0) {
    VELK_LOG_DEBUG(FF_LOG_DOMAIN, "No currency selected");
    return VELK_ERROR_BAD_DATA;
  }
  return 0;
}

int FF_SetupWiz_Currency::fromGui(FXString &code) {
  // Works from the text rather than the index, so the placeholder fails here too, as it equals no
  // code in the list. The output is written on success only.
  const FXString text = currencyCombo->getText();
  for (BE_COMMODITY *c = BE_Commodity_List_First(getSetupWiz()->getCommodityList()); c; c = BE_Commodity_List_Next(c)) {
    const char *cc = BE_Commodity_GetCode(c);
    if (cc && strcasecmp(cc, text.text()) == 0) {
      code = text;
      return 0;
    }
  }
  VELK_LOG_ERROR(FF_LOG_DOMAIN, "No currency");
  return VELK_ERROR_BAD_DATA;
}
