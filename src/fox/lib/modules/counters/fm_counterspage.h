#pragma once
// The page of the counters module: the fixed tab "Counters" with the meter groups and
// meters, and one closeable tab of readings per opened meter.
#include <widgora/foxclass.h>

#include <engine/lib/book/be_counter_type.h>
#include <modules/shell/fm_shellpage.h>

class FM_CountersCounterTab;
class FM_CountersValueTab;

class FM_CountersPage : public FM_ShellPage {
  FXX_DECLARE(FM_CountersPage)
public:
  FM_CountersPage(FF_Module *module, FXComposite *parent, FXuint opts = 0);

  // Switches to the readings of ct, opening a tab titled with its name ("unknown" without
  // one) when none is open.
  FM_CountersValueTab *openValueTab(const BE_COUNTER_TYPE *ct);

  FM_CountersCounterTab *getCounterTab() const;
};
