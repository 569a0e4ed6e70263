#include "foxfints.h"

#include <velkgui/fox16_runner.h>

#include "guitest.h"

namespace foxfints {

const char *const kGiroIban = "DE45120300001234567890";
const char *const kSavingsIban = "DE18120300001234567891";

void press(FOX16_DialogRunner *runner, const char *button) {
  FXWindow *w = runner->widget(button);
  if (w != nullptr && w->getTarget() != nullptr)
    w->getTarget()->handle(w, FXSEL(SEL_COMMAND, w->getSelector()), nullptr);
}

std::string textOf(FOX16_DialogRunner *runner, const char *name) {
  FXWindow *w = runner->widget(name);
  if (auto *label = dynamic_cast<FXLabel *>(w))
    return label->getText().text();
  if (auto *field = dynamic_cast<FXTextField *>(w))
    return field->getText().text();
  return "";
}

namespace {

// Chooses the entry with that text in the combo box, as a user's choice does.
bool choose(FOX16_DialogRunner *runner, const char *name, const char *entry) {
  auto *combo = dynamic_cast<FXComboBox *>(runner->widget(name));
  const FXint at = combo ? combo->findItem(entry) : -1;
  if (at < 0)
    return false;
  combo->setCurrentItem(at, true);
  return true;
}

bool enter(FOX16_DialogRunner *runner, const char *name, const std::string &text) {
  auto *field = dynamic_cast<FXTextField *>(runner->widget(name));
  if (field == nullptr)
    return false;
  field->setText("");
  guitest::type(field, text);
  return true;
}

}  // namespace

std::string enterUser(FOX16_DialogRunner *runner, const std::string &url, const std::string &caFile) {
  if (!choose(runner, "user", "New User"))
    return "no choice \"New User\"";
  if (!choose(runner, "provider", "fints"))
    return "no provider \"fints\"";
  const struct {
    const char *widget;
    std::string text;
  } fields[] = {{"userName", "Erika Mustermann"}, {"userId", "erika"},   {"customerId", "erika"},
                {"bankCode", "12030000"},         {"serverUrl", url},    {"tanMethod", "921"},
                {"caFile", caFile}};
  for (const auto &f : fields)
    if (!enter(runner, f.widget, f.text))
      return std::string("no field ") + f.widget;
  press(runner, "saveUser");
  const std::string status = textOf(runner, "status");
  return status.rfind("Stored user", 0) == 0 ? "" : status;
}

}  // namespace foxfints
