/*
 * Joins the meter list and the readings tabs in one shell page: the base gets a factory for the
 * fixed first tab, and openValueTab passes it another for a meter's tab, along with the counter
 * type's id.
 */
#include <modules/counters/fm_counterspage.h>

#include <app/ff_tr.h>
#include <modules/counters/fm_counterscountertab.h>
#include <modules/counters/fm_countersvaluetab.h>

FXIMPLEMENT(FM_CountersPage, FM_ShellPage, nullptr, 0)

FM_CountersPage::FM_CountersPage(FF_Module *module, FXComposite *parent, FXuint opts)
    : FM_ShellPage(module, parent, opts, FF_N_("Counters"),
                   [](FM_ShellPage *book) { return new FM_CountersCounterTab("countersPage", book); }) {}

FM_CountersCounterTab *FM_CountersPage::getCounterTab() const {
  return static_cast<FM_CountersCounterTab *>(getFirstTab());
}

FM_CountersValueTab *FM_CountersPage::openValueTab(const BE_COUNTER_TYPE *ct) {
  const char *name = BE_CounterType_GetName(ct);
  const FXString title = name && *name ? FXString(name) : FXString(FF_Tr("FM_CountersPage|unknown"));
  // The lambda captures by reference, so openDetailTab must run it before returning, not keep it.
  return static_cast<FM_CountersValueTab *>(openDetailTab(
      BE_CounterType_GetId(ct), title, [&](const FXString &page) { return new FM_CountersValueTab(ct, page, this); }));
}
