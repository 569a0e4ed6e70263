// The pop-up entry that carries an object: it hands the object to its handler and leaves it
// alone when the menu goes.
#include <gtest/gtest.h>

#include <string>

#include <modules/shell/ff_objectmenucommand.h>

#include "foxtest.h"

namespace {

class Receiver : public FXObject {
  FXDECLARE(Receiver)
public:
  enum { ID_PICK = 1 };
  long onPick(FXObject *sender, FXSelector, void *) {
    auto *entry = dynamic_cast<FF_ObjectMenuCommand *>(sender);
    picked = entry ? static_cast<std::string *>(entry->getObject()) : nullptr;
    return 1;
  }
  std::string *picked = nullptr;
};

FXDEFMAP(Receiver) ReceiverMap[] = {FXMAPFUNC(SEL_COMMAND, Receiver::ID_PICK, Receiver::onPick)};
FXIMPLEMENT(Receiver, FXObject, ReceiverMap, ARRAYNUMBER(ReceiverMap))

class ObjectMenuCommandTest : public foxtest::FoxTest {};

TEST_F(ObjectMenuCommandTest, TheHandlerGetsTheEntrysObjectAndTheObjectOutlivesTheMenu) {
  std::string statement = "statement 7";
  Receiver receiver;
  FXMainWindow *window = guitest::newWindow("menu", 200, 100);
  {
    FXMenuPane pane(window);
    auto *entry = new FF_ObjectMenuCommand(&statement, &pane, "Open", nullptr, &receiver, Receiver::ID_PICK);
    auto *empty = new FF_ObjectMenuCommand(nullptr, &pane, "None");
    pane.create();
    EXPECT_EQ(nullptr, empty->getObject());
    EXPECT_EQ(&statement, entry->getObject());
    // The pointer enters the entry and the button is released over it, as a user picks it.
    FXEvent ev{};
    entry->handle(entry, FXSEL(SEL_ENTER, 0), &ev);
    entry->handle(entry, FXSEL(SEL_LEFTBUTTONRELEASE, 0), &ev);
    guitest::flush();
  }
  delete window;
  EXPECT_EQ(&statement, receiver.picked);
  EXPECT_EQ("statement 7", statement);
}

}  // namespace
