// Enter on the default button, over the program's dialogs reached through the table of
// dialog entries: each dialog opens filled as a user finds it, its default button is the
// one that accepts (Ok, Next) and has the default look, no window in it hands its events
// back to a window it sits in with message 0 (which loops through the focus without end),
// and Enter, pressed as a user presses it, does what the default button does: the entry
// returns with the filled values accepted.
#include <functional>
#include <string>
#include <vector>

#include <fxkeys.h>

#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_group.h>

#include <app/ff_dialog.h>
#include <app/ff_dialogentries.h>
#include <dialogs/ff_wizard.h>

#include "dialog_records.h"
#include "user_steps.h"

namespace {

// Windows below w whose target is a window they sit in, with message 0.
std::vector<std::string> loopingTargets(FXWindow *w) {
  std::vector<std::string> out;
  for (FXWindow *c = w->getFirst(); c; c = c->getNext()) {
    if (c->getTarget() && c->getSelector() == 0)
      for (FXWindow *up = c->getParent(); up; up = up->getParent())
        if (up == c->getTarget()) out.push_back(std::string(c->getClassName()) + " -> " + up->getClassName());
    for (const std::string &deeper : loopingTargets(c)) out.push_back(deeper);
  }
  return out;
}

class EnterDefaultTest : public dialogrecords::DialogEntryTest {};

struct Case {
  const char *entry;
  // Runs the entry on the fixture and tells whether what came back holds the values.
  std::function<bool(FF_App *, FXWindow *, bool *valuesKept)> run;
};

be::GroupPtr namedGroup(const char *name) {
  be::GroupPtr g(BE_Group_new());
  BE_Group_SetName(g.get(), name);
  return g;
}

TEST_F(EnterDefaultTest, EnterDoesWhatTheDefaultButtonDoes) {
  const uint32_t eur = this->eur();
  const Case cases[] = {
      {"selectCurrency",
       [eur](FF_App *app, FXWindow *owner, bool *kept) {
         uint32_t id = eur;
         const bool ok = ffDialogs().selectCurrency(app, owner, "Select a Currency", &id);
         *kept = id == eur;
         return ok;
       }},
      {"editCurrency",
       [](FF_App *app, FXWindow *owner, bool *kept) {
         be::CommodityPtr c(BE_Commodity_new());
         BE_Commodity_SetCode(c.get(), "USD");
         BE_Commodity_SetName(c.get(), "US Dollar");
         BE_Commodity_SetSymbol(c.get(), "$");
         const bool ok = ffDialogs().editCurrency(app, owner, "Edit Currency", c.get());
         *kept = std::string("USD") == BE_Commodity_GetCode(c.get());
         return ok;
       }},
      {"editBankAccountGroup",
       [](FF_App *app, FXWindow *owner, bool *kept) {
         be::GroupPtr g = namedGroup("Banks");
         const bool ok = ffDialogs().editBankAccountGroup(app, owner, "Edit Group", g.get());
         *kept = std::string("Banks") == BE_Group_GetName(g.get());
         return ok;
       }},
      {"editTransferGroup",
       [](FF_App *app, FXWindow *owner, bool *kept) {
         be::GroupPtr g = namedGroup("Rent");
         const bool ok = ffDialogs().editTransferGroup(app, owner, "Edit Group", g.get());
         *kept = std::string("Rent") == BE_Group_GetName(g.get());
         return ok;
       }},
      {"editVehicle",
       [](FF_App *app, FXWindow *owner, bool *kept) {
         be::VehiclePtr v = dialogrecords::van();
         const bool ok = ffDialogs().editVehicle(app, owner, "Edit Vehicle", v.get());
         *kept = std::string("Van") == BE_Vehicle_GetName(v.get());
         return ok;
       }},
      {"editRefueling",
       [](FF_App *app, FXWindow *owner, bool *kept) {
         be::RefuelingPtr r = dialogrecords::refueling();
         const bool ok = ffDialogs().editRefueling(app, owner, "Edit Refueling", r.get());
         *kept = std::string("Ring Road") == BE_Refueling_GetPetrolStation(r.get());
         return ok;
       }},
      {"editJob",
       [eur](FF_App *app, FXWindow *owner, bool *kept) {
         be::JobPtr job = dialogrecords::job(eur);
         const bool ok = ffDialogs().editJob(app, owner, "Edit Job", job.get(), 0);
         *kept = std::string("R-1") == BE_Job_GetCode(job.get());
         return ok;
       }},
      {"pickDate",
       [](FF_App *, FXWindow *owner, bool *kept) {
         FXDate date(2026, 12, 15);
         const bool ok = ffDialogs().pickDate(owner, "Pick a Date", &date);
         *kept = date == FXDate(2026, 12, 15);
         return ok;
       }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.entry);
    std::string defaultSends;
    std::vector<std::string> loops;
    guitest::later([&] {
      auto *d = guitest::user::waitForModal<FF_Dialog>();
      ASSERT_NE(nullptr, d);
      loops = loopingTargets(d);
      FXButton *button = guitest::findChild<FXButton>(d, [](FXButton *b) { return b->isDefault() && b->shown(); });
      if (!button) button = guitest::findChild<FXButton>(d, [](FXButton *b) { return b->isInitial() && b->shown(); });
      const bool wizard = dynamic_cast<FF_Wizard *>(d) != nullptr;
      if (button)
        defaultSends = button->getSelector() == FXDialogBox::ID_ACCEPT         ? "accept"
                       : wizard && button->getSelector() == FF_Wizard::ID_NEXT ? "next"
                                                                               : "other";
      guitest::user::activate(d);
      // Return is typed in the first one-line field a user can type in, when there is one.
      if (FXTextField *field = guitest::findChild<FXTextField>(
              d, [](FXTextField *f) { return f->shown() && f->isEnabled() && f->isEditable() && f->getWidth() > 20; }))
        guitest::user::click(field, 5, field->getHeight() / 2);
      for (int i = 0; i < 8 && d->shown(); i++) guitest::user::key(KEY_Return);
      if (d->shown()) guitest::command(d, FXDialogBox::ID_CANCEL);
    });
    bool kept = false;
    EXPECT_TRUE(c.run(foxtest::app(), owner(), &kept));
    EXPECT_TRUE(kept);
    EXPECT_TRUE(defaultSends == "accept" || defaultSends == "next") << defaultSends;
    EXPECT_EQ(std::vector<std::string>{}, loops);
  }
}

}  // namespace
