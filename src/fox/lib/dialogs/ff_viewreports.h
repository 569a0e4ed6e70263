#pragma once
// The message map entries of a dialog around an object view that reports its records to the
// dialog with id cls::ID_VIEW: what the user added, changed, opened and deleted in the view
// goes to the dialog's onViewInserted, onViewReplaced, onViewOpened and onViewDeleted.
#include <fx.h>

#define FF_VIEW_REPORT_ENTRIES(cls)                               \
  FXMAPFUNC(SEL_INSERTED, cls::ID_VIEW, cls::onViewInserted),     \
      FXMAPFUNC(SEL_REPLACED, cls::ID_VIEW, cls::onViewReplaced), \
      FXMAPFUNC(SEL_OPENED, cls::ID_VIEW, cls::onViewOpened), FXMAPFUNC(SEL_DELETED, cls::ID_VIEW, cls::onViewDeleted)
