#pragma once
// The shares module: the securities depot of the book, with share groups, the depot
// overview and the import of trades and prices from files. It exists only when the
// experimental modules are switched on; its page's settings live in "modules"/"shares".
#include <modules/shell/fm_shellmodule.h>

class FM_Shares : public FM_ShellModule {
public:
  explicit FM_Shares(FF_ModuleManager *manager);
};
