// Dialog descriptions handed to the installed GUI: a name and the texts of named widgets.
#include <map>
#include <string>

#include <velkano/error.h>
#include <velkano/gui.h>
#include <velkano/init.h>

struct VELK_DIALOG {
  std::string name;
  std::map<std::string, std::string> widgetTexts;  // "" is the dialog's title
};

VELK_DIALOG *VELK_Dialog_new(const char *dialogName) {
  auto *dlg = new VELK_DIALOG;
  if (dialogName) dlg->name = dialogName;
  return dlg;
}

void VELK_Dialog_free(VELK_DIALOG *dlg) { delete dlg; }

const char *VELK_Dialog_GetName(const VELK_DIALOG *dlg) {
  VELK_ASSERT(dlg);
  return dlg->name.c_str();
}

int VELK_Dialog_SetWidgetText(VELK_DIALOG *dlg, const char *widgetName, const char *text) {
  if (!dlg || !widgetName) return VELK_ERROR_INVALID;
  if (text)
    dlg->widgetTexts[widgetName] = text;
  else
    dlg->widgetTexts.erase(widgetName);
  return 0;
}

const char *VELK_Dialog_GetWidgetText(const VELK_DIALOG *dlg, const char *widgetName) {
  VELK_ASSERT(dlg);
  if (!widgetName) return nullptr;
  auto it = dlg->widgetTexts.find(widgetName);
  return it == dlg->widgetTexts.end() ? nullptr : it->second.c_str();
}
