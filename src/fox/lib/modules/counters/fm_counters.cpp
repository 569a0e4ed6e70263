#include <modules/counters/fm_counters.h>

#include <app/ff_tr.h>
#include <modules/counters/fm_counterspage.h>

FM_Counters::FM_Counters(FF_ModuleManager *manager)
    : FM_ShellModule(manager, FF_MODULE_ID_COUNTERS, FF_N_("Counters"), "counters", "counters") {}

FF_ModTabBook *FM_Counters::makePage(FXComposite *parent) {
  return new FM_CountersPage(this, parent, LAYOUT_FILL_X | LAYOUT_FILL_Y);
}
