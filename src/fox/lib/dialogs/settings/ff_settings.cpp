#include <dialogs/settings/ff_settings.h>

#include <iterator>

#include <engine/be_engine.h>
#include <velkano/dbnode.h>
#include <velkano/holders.h>
#include <velkano/logger.h>
#include <widgora/theme.h>

#include <app/ff_app.h>
#include <app/ff_appspec.h>
#include <app/ff_errorbox.h>
#include <app/ff_tr.h>

namespace {

constexpr const char *kSelect = FF_N_("(select)");
constexpr const char *kMaturities[] = {FF_N_("maturity|stable"), FF_N_("maturity|testing"), FF_N_("maturity|unstable")};

// A two-column matrix in a group box of the settings page.
FXMatrix *newGroup(FXComposite *page, const char *title) {
  auto *box =
      new FXGroupBox(page, FF_Tr(title), FRAME_LINE | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  return new FXMatrix(box, 2, MATRIX_BY_COLUMNS | LAYOUT_FILL_X, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
}

ThemeComboBox *newCombo(FXMatrix *matrix, const char *label, FXObject *target, FXSelector id) {
  new ThemeLabel(matrix, FF_Tr(label), nullptr, LABEL_NORMAL | LAYOUT_FILL_X);
  return new ThemeComboBox(matrix, 16, target, id,
                           COMBOBOX_STATIC | FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_COLUMN);
}

FXSpinner *newSpinner(FXMatrix *matrix, const char *label, FXObject *target, FXSelector id, FXuint opts) {
  new ThemeLabel(matrix, FF_Tr(label), nullptr, JUSTIFY_LEFT | LAYOUT_FILL_X | LAYOUT_FILL_ROW);
  return new FXSpinner(matrix, 10, target, id, SPIN_NORMAL | FRAME_SUNKEN | FRAME_THICK | opts);
}

// "(select)" and the names of the app specs (those with a name), at most ten lines shown.
void fillSpecs(FXComboBox *combo, FF_APPSPEC_LIST *specs) {
  combo->clearItems();
  combo->appendItem(FF_Tr(kSelect));
  for (FF_APPSPEC *s = specs ? FF_AppSpec_List_First(specs) : nullptr; s; s = FF_AppSpec_List_Next(s)) {
    const char *name = FF_AppSpec_GetName(s);
    if (name && *name) combo->appendItem(name);
  }
  combo->setNumVisible(FXMIN(combo->getNumItems(), 10));
}

// The first entry from position 1 whose text equals value, case ignored; else "(select)".
void showSpec(FXComboBox *combo, const FXString &value) {
  combo->setCurrentItem(0);
  if (value.empty()) return;
  for (FXint i = 1; i < combo->getNumItems(); i++) {
    if (comparecase(combo->getItemText(i), value) == 0) {
      combo->setCurrentItem(i);
      return;
    }
  }
}

// The sender data of the business's documents: the engine's variable and the field's label.
const struct {
  const char *key, *label;
} kSenderFields[] = {
    {"name", FF_N_("Business Name")},
    {"street", FF_N_("Street")},
    {"zipCode", FF_N_("ZIP Code")},
    {"city", FF_N_("City")},
    {"phone", FF_N_("Phone")},
    {"email", FF_N_("Email")},
    {"taxNumber", FF_N_("Tax Number")},
    {"vatId", FF_N_("VAT ID")},
    {"bankName", FF_N_("Bank")},
    {"iban", FF_N_("IBAN")},
    {"bic", FF_N_("BIC")},
};
static_assert(std::size(kSenderFields) == FF_SETTINGS_SENDER_FIELDS);

}  // namespace

int ffCacheBytesToMegabytes(int bytes) { return (int)((uint32_t)bytes >> 20); }

int ffCacheMegabytesToBytes(int megabytes) {
  // A signed 32-bit count of bytes: more than 2047 MB would overflow it.
  return FXCLAMP(0, megabytes, FF_SETTINGS_MAX_CACHE_MB) << 20;
}

int ffMaturityEntry(int maturity) { return maturity >= 0 && maturity <= 2 ? maturity + 1 : 0; }

int ffMaturityOfEntry(int entry, int previous) { return entry > 0 ? entry - 1 : previous; }

FXDEFMAP(FF_Settings) FF_SettingsMap[] = {
    FXMAPFUNC(SEL_COMMAND, FF_Settings::ID_EXPERIMENTAL, FF_Settings::onCmdExperimental),
};
FXIMPLEMENT(FF_Settings, FF_Dialog, FF_SettingsMap, ARRAYNUMBER(FF_SettingsMap))

FF_Settings::FF_Settings(FF_App *app, FXWindow *owner, const FXString &title, FXuint opts)
    : FF_Dialog(owner, title, opts), app(app) {
  FXVerticalFrame *frame = ffDialogFrame(this);
  auto *tabs = new FXTabBook(frame, this, ID_TABBOOK, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4, 4, 4);
  new ThemeTabItem(tabs, FF_Tr("General"), nullptr, TAB_TOP_NORMAL);
  auto *page = new FXVerticalFrame(tabs, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);

  FXMatrix *external = newGroup(page, FF_N_("External Applications"));
  pdfViewer = newCombo(external, FF_N_("PDF Viewer"), this, ID_PDF_VIEWER);
  emailClient = newCombo(external, FF_N_("Email Client"), this, ID_EMAIL_CLIENT);

  FXMatrix *cache = newGroup(page, FF_N_("Cache Handling"));
  cacheEntries = newSpinner(cache, FF_N_("Cache Entries"), this, ID_CACHE_ENTRIES, SPIN_NOMAX);
  cacheSize = newSpinner(cache, FF_N_("Cache Size (MB)"), this, ID_CACHE_SIZE, 0);

  showGraphs = new FXCheckButton(page, FF_Tr("Show Bank Account Graphs"), this, ID_SHOW_GRAPHS);
  passwordStore = new FXCheckButton(page, FF_Tr("Use Password Store"), this, ID_PASSWORD_STORE);
  experimental = new FXCheckButton(page, FF_Tr("Enable Experimental Modules (Shares)"), this, ID_EXPERIMENTAL);
  // The module list is made when the program starts: a change shows after a restart. The
  // note's room is kept from the start (empty until it applies), so that it is never cut and
  // nothing moves when it appears.
  restartNote = new FXLabel(page, FF_Tr("Takes effect when the program is started next."), nullptr,
                            LABEL_NORMAL | LAYOUT_LEFT | LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT, 0, 0, 0, 0, 24);
  restartNote->setWidth(restartNote->getDefaultWidth());
  restartNote->setHeight(restartNote->getDefaultHeight());
  restartNote->setText(FXString::null);

  auto *code = new FXMatrix(page, 2, MATRIX_BY_COLUMNS | LAYOUT_FILL_X, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  maturity = newCombo(code, FF_N_("Code Maturity"), this, ID_MATURITY);

  new ThemeTabItem(tabs, FF_Tr("Business"), nullptr, TAB_TOP_NORMAL);
  auto *business = new FXVerticalFrame(tabs, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  ffExplanation(business, FF_Tr("The sender of your business documents (Create PDF): the tax number or VAT ID "
                                "and the bank account stand on every page."));
  auto *sender = new FXMatrix(business, 2, MATRIX_BY_COLUMNS | LAYOUT_FILL_X, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  for (size_t i = 0; i < std::size(kSenderFields); i++) {
    new ThemeLabel(sender, FF_Tr(kSenderFields[i].label), nullptr, JUSTIFY_LEFT | LAYOUT_FILL_X | LAYOUT_FILL_ROW);
    senderFields[i] = new FXTextField(sender, 32, nullptr, 0, TEXTFIELD_NORMAL | LAYOUT_FILL_X | LAYOUT_FILL_COLUMN);
  }

  ffOkCancelRow(frame, this);
  keepSettings("FF_Settings");
}

FF_Settings::~FF_Settings() = default;

int FF_Settings::toGui() {
  fillSpecs(pdfViewer, app->getPdfViewerSpecs());
  fillSpecs(emailClient, app->getEmailClientSpecs());
  maturity->clearItems();
  maturity->appendItem(FF_Tr(kSelect));
  for (const char *m : kMaturities) maturity->appendItem(FF_Tr(m));
  maturity->setNumVisible(4);
  cacheEntries->setRange(0, 2147483647);
  // The setting is a signed 32-bit count of bytes: 2047 MB is the most it can hold.
  cacheSize->setRange(0, FF_SETTINGS_MAX_CACHE_MB);

  showSpec(pdfViewer, app->getPdfViewer());
  showSpec(emailClient, app->getEmailClient());
  cacheEntries->setValue(app->getCacheMaxEntries());
  cacheSize->setValue(ffCacheBytesToMegabytes(app->getCacheMaxSize()));
  showGraphs->setCheck(app->getShowBankAccountGraphs());
  passwordStore->setCheck(app->getUsePasswordStore());
  experimental->setCheck(app->getEnableExperimentalModules());
  onCmdExperimental(nullptr, 0, nullptr);
  maturity->setCurrentItem(ffMaturityEntry(app->getAcceptedMaturity()));
  velk::DbNodePtr sender(BE_ReadSenderSettings());
  for (size_t i = 0; i < std::size(kSenderFields); i++)
    senderFields[i]->setText(sender ? VELK_DB_GetCharValue(sender.get(), kSenderFields[i].key, 0, "") : "");
  return 0;
}

int FF_Settings::fromGui() {
  if (pdfViewer->getCurrentItem() > 0) app->setPdfViewer(pdfViewer->getItemText(pdfViewer->getCurrentItem()));
  if (emailClient->getCurrentItem() > 0) app->setEmailClient(emailClient->getItemText(emailClient->getCurrentItem()));
  app->setCacheMaxEntries(cacheEntries->getValue());
  app->setCacheMaxSize(ffCacheMegabytesToBytes(cacheSize->getValue()));
  app->setShowBankAccountGraphs(showGraphs->getCheck() == TRUE);
  app->setUsePasswordStore(passwordStore->getCheck() == TRUE);
  app->setEnableExperimentalModules(experimental->getCheck() == TRUE);
  app->setAcceptedMaturity(ffMaturityOfEntry(maturity->getCurrentItem(), app->getAcceptedMaturity()));
  velk::DbNodePtr sender(VELK_DB_Group_new("sender"));
  for (size_t i = 0; i < std::size(kSenderFields); i++) {
    const FXString text = senderFields[i]->getText().trim();
    VELK_DB_SetCharValue(sender.get(), VELK_DB_FLAGS_OVERWRITE_VARS, kSenderFields[i].key, text.text());
  }
  if (int rv = BE_WriteSenderSettings(sender.get()); rv < 0) {
    FF_ShowErrorBox(app, this, FF_N_("Settings Error"),
                    FXStringFormat(FF_Tr("The sender data of your business could not be stored (%d)."), rv));
    return rv;
  }
  return 0;
}

long FF_Settings::onCmdExperimental(FXObject *, FXSelector, void *) {
  const bool changed = (experimental->getCheck() == TRUE) != app->getEnableExperimentalModules();
  restartNote->setText(changed ? FXString(FF_Tr("Takes effect when the program is started next.")) : FXString::null);
  return 1;
}

bool FF_Settings::editSettings(FF_App *app, FXWindow *owner, const FXString &title) {
  if (app == nullptr) return false;
  FF_Settings dialog(app, ffDialogOwner(owner), title, DECOR_ALL);
  return ffRunDialog(
      dialog, [&] { return dialog.toGui(); }, [&] { return dialog.fromGui(); });
}
