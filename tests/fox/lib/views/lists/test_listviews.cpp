// The object list views: their button columns and button states, the messages to their
// target (order and data, an owner that reloads the view inside a message), the dialogs they
// run (replaced by stubs that accept or cancel), the groups and records they write into a
// temporary book, and their column settings.
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <engine/be_engine.h>
#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_book_tabletypes.h>
#include <modules/ff_modulemanager.h>
#include <velkano/dbnode.h>
#include <widgora/theme.h>

#include <app/ff_dialogentries.h>
#include <views/ff_addressview.h>
#include <views/ff_bankaccountview.h>
#include <views/ff_currencyview.h>
#include <views/ff_groupview.h>
#include <views/ff_itemview.h>
#include <views/ff_partnerview.h>
#include <views/ff_printdocview.h>
#include <views/ff_ruleview.h>
#include <views/ff_taxview.h>
#include <views/ff_transferview.h>

#include "recording_module.h"
#include "user_actions.h"
#include "window_fixture.h"

namespace {

using foxtest::group;
using brindortest::LogCapture;

// One message a view sent its target: type, data, and whether the record was in the tree at
// that moment.
struct Message {
  FXuint type;
  // The pointer as delivered, not owned here. Tests compare it with other pointers or look it up
  // in a tree, and read the record only while the message is running.
  void *data;
  // Taken while the message is being delivered and before onMessage runs, so a reload inside the
  // message cannot change it. It is false when the owner has no inTree function.
  bool inTree;
};

// The target of a view: notes every message; onMessage (when set) runs inside it.
class Owner : public FXObject {
public:
  // In order of arrival, so a test can check sequences such as SEL_OPENED followed by
  // SEL_REPLACED.
  std::vector<Message> messages;
  // Set by the fixtures that care about the order of message and tree update. It looks a record up
  // by pointer, not by id, so a copy in the tree does not count.
  std::function<bool(void *)> inTree;
  std::function<void(FXuint, void *)> onMessage;
  long handle(FXObject *, FXSelector sel, void *ptr) override {
    // Only the view's own notifications (the focus messages every window sends are not).
    const FXuint type = FXSELTYPE(sel);
    // 62 is the selector id that show() and the rule view's constructor give the views, so both
    // checks must match it. Returning 0 tells FOX that the message was not handled.
    if (FXSELID(sel) != 62 ||
        (type != SEL_INSERTED && type != SEL_OPENED && type != SEL_REPLACED && type != SEL_DELETED))
      return 0;
    // Noted before onMessage is called: the callback may reload the view and free the record, and
    // the entry has to show the state at delivery.
    messages.push_back({FXSELTYPE(sel), ptr, inTree ? inTree(ptr) : false});
    if (onMessage) onMessage(FXSELTYPE(sel), ptr);
    return 1;
  }
  std::vector<FXuint> types() const {
    std::vector<FXuint> out;
    for (const Message &m : messages) out.push_back(m.type);
    return out;
  }
};

// What a stub dialog saw and does: the titles it was called with, and whether it accepts
// (after edit changed the record).
template <class Record>
struct Stub {
  // Read at each run, so a callback that fires while a message box is open can turn it off and
  // make a dialog that comes back end as cancelled.
  bool accept = true;
  std::vector<std::string> titles;
  std::function<void(Record *)> edit;
  // Records the title even when the dialog is cancelled, so the number of titles is the number of
  // dialog runs. The edit is applied only on acceptance, which leaves a cancelled record as the
  // view passed it.
  bool run(const FXString &title, Record *r) {
    titles.push_back(title.text());
    if (accept && edit) edit(r);
    return accept;
  }
};

class ListViewTest : public foxtest::OwnerWindowTest<> {
protected:
  ListViewTest() : OwnerWindowTest("views", 700, 400, foxtest::OWNER_WITH_BOOK | foxtest::OWNER_HIDDEN) {}
  void SetUp() override {
    // The base comes first because the manager below is built as a child of window_.
    OwnerWindowTest::SetUp();
    auto *manager = new FF_ModuleManager(foxtest::app(), window_, LAYOUT_FILL_X | LAYOUT_FILL_Y);
    // The module is named "m" and writes into events_, which gives the entries the "m:" prefix
    // that signals() looks for and strips.
    manager->addModule(new foxtest::RecordingModule(manager, 1, "m", &events_));
    // With the manager as listener, the table changes the views signal reach the recording module.
    // Without it signals() would stay empty and the checks for silence would prove nothing.
    foxtest::app()->setListener(manager);
    // The group dialog shared by the views. Views of transfers use editTransferGroup instead, so
    // groupTables_ also shows which of the two dialogs was run.
    dialogs_.editGroup = [this](FF_App *, FXWindow *, const FXString &title, int table, BE_GROUP *g) {
      groupTables_.push_back(table);
      return groupStub_.run(title, g);
    };
  }
  void TearDown() override {
    // The listener is a child of window_, so the application has to let go of it before the base
    // class takes the fixture down.
    foxtest::app()->setListener(nullptr);
    OwnerWindowTest::TearDown();
  }
  // The view shown in the window with the owner as target (id 62).
  template <class View>
  View *show(View *view) {
    // Target and selector are both needed: Owner::handle ignores every id but 62. The view is
    // returned so that it can be built and shown in one expression.
    view->setTarget(&owner_);
    view->setSelector(62);
    guitest::showWindow(window_);
    return view;
  }
  // The table changes signalled since the last call.
  std::vector<std::string> signals() {
    // Keeps the entries that start with "m:tableChanged" and drops the first two characters, so
    // "m:tableChanged24" becomes "tableChanged24". All events are cleared, also those of other
    // kinds, which is why tests call it without using the result to discard what their preparation
    // signalled.
    std::vector<std::string> out;
    for (const std::string &e : events_)
      if (e.rfind("m:tableChanged", 0) == 0) out.push_back(e.substr(2));
    events_.clear();
    return out;
  }
  static bool enabled(FF_ObjectView *v, FF_ObjectViewId id) { return v->getButton(id)->isEnabled(); }
  // The enabled state of edit and delete of objects, then of groups.
  static std::vector<bool> editDeleteStates(FF_ObjectView *v) {
    return {enabled(v, FF_OBJECTVIEW_ID_EDIT_OBJECT), enabled(v, FF_OBJECTVIEW_ID_DELETE_OBJECT),
            enabled(v, FF_OBJECTVIEW_ID_EDIT_GROUP), enabled(v, FF_OBJECTVIEW_ID_DELETE_GROUP)};
  }
  // Answers the next message box whose text holds part with the button id
  // (FXMessageBox::ID_CLICKED_...), noting its title and text.
  static void answerBox(const std::string &part, FXSelector button, std::string *title, std::string *text = nullptr) {
    guitest::laterWithModal(
        [part](FXWindow *w) { return dynamic_cast<FXMessageBox *>(w) && boxText(w).find(part) != std::string::npos; },
        [button, title, text](FXWindow *w) {
          *title = static_cast<FXMessageBox *>(w)->getTitle().text();
          if (text) *text = boxText(w);
          // Pressed last, after title and text have been read, since the button ends the box.
          useractions::press(w, button);
        });
  }
  // Takes the first label with text. FOX shows the icon of a message box as a label too, with an
  // empty text, and that one has to be passed over. A window without such a label gives an empty
  // string.
  static std::string boxText(FXWindow *box) {
    FXLabel *label = guitest::findChild<FXLabel>(box, [](FXLabel *l) { return !l->getText().empty(); });
    return label ? label->getText().text() : "";
  }
  // Answers the next "Are you sure ..." question.
  static void answerQuestion(FXSelector button, std::string *title) { answerBox("Are you sure", button, title); }
  // Makes item the only selected item and the current one as a click does (with notification).
  static void makeCurrent(FF_ObjectView *v, FXFoldingItem *item) {
    FF_GroupTree *tree = v->getGroupTree();
    tree->killSelection(FALSE);
    tree->setCurrentItem(nullptr, FALSE);
    // Selected silently before the item is made current, so that the view finds it selected when
    // the one notification below arrives.
    tree->selectItem(item, FALSE);
    tree->setCurrentItem(item, TRUE);
  }

  FF_DialogEntriesScope scope_;
  // A reference to the entries the views call, so assigning a member here is enough to replace a
  // dialog.
  FF_DialogEntries &dialogs_ = ffDialogs();
  Stub<BE_GROUP> groupStub_;
  // The table passed to each editGroup call, in step with groupStub_.titles as long as no other
  // dialog uses that stub.
  std::vector<int> groupTables_;
  Owner owner_;
  // Written by the recording module through a pointer and emptied by signals().
  std::vector<std::string> events_;
};

// ---------------------------------------------------------------- the frame

TEST_F(ListViewTest, EveryViewHasItsButtonColumnAndMetaclass) {
  struct Case {
    // The views are children of window_, which owns them as FOX parents do, so the test deletes
    // none. They are not shown; the button column exists from construction.
    FF_ObjectView *view;
    const char *metaclass;
    std::vector<std::string> buttons;
    bool deleteObject;
  } cases[] = {
      {new FF_PartnerView(window_),
       "FF_PartnerView",
       {"Add Group", "Edit Group", "Delete Group", "Add Partner", "Edit Partner", "Delete Partner"},
       false},  // offered once a partner is chosen
      {new FF_TaxView(window_),
       "FF_TaxView",
       {"Add Group", "Edit Group", "Delete Group", "Add Tax", "Edit Tax", "Delete Tax"},
       false},  // offered once a tax is chosen
      {new FF_ItemView(BE_BOOK_TABLE_TYPE_ITEMTEMPLATES, window_),
       "FF_ItemView",
       {"Add Group", "Edit Group", "Delete Group", "Add Item", "Edit Item", "Delete Item"},
       false},  // offered once an item is chosen
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.metaclass);
    EXPECT_STREQ(c.metaclass, c.view->getMetaClass()->getClassName());
    // The metaclass is FOX's runtime type record. Checking the base as well shows that the views
    // are registered directly on the frame class.
    EXPECT_STREQ("FXHorizontalFrame", c.view->getMetaClass()->getBaseClass()->getClassName());
    std::vector<std::string> texts;
    // Walks the ids from add to delete, which relies on the three group ids being consecutive, and
    // likewise the three object ids below. The expected texts therefore list groups first and
    // objects second.
    for (FXint id = FF_OBJECTVIEW_ID_ADD_GROUP; id <= FF_OBJECTVIEW_ID_DELETE_GROUP; id++)
      texts.push_back(c.view->getButton(FF_ObjectViewId(id))->getText().text());
    for (FXint id = FF_OBJECTVIEW_ID_ADD_OBJECT; id <= FF_OBJECTVIEW_ID_DELETE_OBJECT; id++)
      texts.push_back(c.view->getButton(FF_ObjectViewId(id))->getText().text());
    EXPECT_EQ(c.buttons, texts);
    EXPECT_EQ(FF_OBJECTVIEW_ID_TREE, (int)c.view->getGroupTree()->getSelector());
    // The tree reports to its own view and not to the owner. That is how a change of the current
    // item reaches the buttons.
    EXPECT_EQ(c.view, c.view->getGroupTree()->getTarget());
    EXPECT_EQ(c.deleteObject, enabled(c.view, FF_OBJECTVIEW_ID_DELETE_OBJECT));
  }
}

TEST_F(ListViewTest, ButtonsFollowTheCurrentItem) {
  auto *view = show(new FF_PartnerView(window_, LAYOUT_FILL_X | LAYOUT_FILL_Y));
  const uint32_t gid = storeGroup(BE_BOOK_TABLE_TYPE_PARTNERGROUP, "Customers");
  // The list owns p and lives to the end of the test, so p can still be asked for its id after the
  // view was loaded.
  be::PartnerListPtr list(BE_Partner_List_new());
  BE_PARTNER *p = BE_Partner_new();
  BE_Partner_SetLastName(p, "Miller");
  BE_Partner_SetGroupId(p, gid);
  BE_Partner_List_Add(p, list.get());
  view->setPartners(list.get());
  // Loading chooses no row: the partner view's edit and delete buttons wait for one.
  EXPECT_EQ((std::vector<bool>{false, false, false, false}), editDeleteStates(view));
  // setPartners leaves the list its records and shows copies, so the row is found by id; a search
  // for the pointer p would fail.
  FF_PartnerTreeItem *item = view->getPartnerTree()->findPartnerItemById(BE_Partner_GetId(p));
  ASSERT_NE(nullptr, item);
  makeCurrent(view, item);
  EXPECT_EQ((std::vector<bool>{true, true, false, false}), editDeleteStates(view));
  makeCurrent(view, view->getPartnerTree()->findGroupItemById(gid));
  EXPECT_EQ((std::vector<bool>{false, false, true, true}), editDeleteStates(view));
  // The tax view offers Delete for taxes and their groups alike.
  auto *taxes = new FF_TaxView(window_);
  auto *tax = BE_Tax_new();
  // The tree takes this very record, with no copy made, so it can be found again by pointer.
  taxes->getTaxTree()->addTax(tax);
  makeCurrent(taxes, taxes->getTaxTree()->findTaxItemByPtr(tax));
  EXPECT_EQ((std::vector<bool>{true, true, false, false}), editDeleteStates(taxes));
}

TEST_F(ListViewTest, ConfigRoundTripAndDefaults) {
  auto *view = show(new FF_PartnerView(window_, LAYOUT_FILL_X | LAYOUT_FILL_Y));
  FF_PartnerTree *tree = view->getPartnerTree();
  tree->setHeaderSize(0, 140);
  tree->setHeaderSize(1, 70);
  // Without arrow only the widths are written.
  velk::DbNodePtr plain(VELK_DB_Group_new("config"));
  view->writeConfig(plain.get());
  // The widths are one variable with one value for each column: index 1 holds the 70 set for the
  // second column.
  EXPECT_EQ(70, VELK_DB_GetIntValue(plain.get(), "columns", 1, 0));
  // The default of -2 is returned only when the variable is missing. A default of -1 would not do,
  // because -1 is itself a stored value that means no sort column.
  EXPECT_EQ(-2, VELK_DB_GetIntValue(plain.get(), "sortByColumn", 0, -2));
  // FALSE is one of FOX's three arrow states, beside TRUE and MAYBE for no arrow. It has to be
  // stored as 0 and must not be mistaken for a missing arrow.
  tree->getHeader()->setArrowDir(1, FALSE);
  velk::DbNodePtr db(VELK_DB_Group_new("config"));
  view->writeConfig(db.get());
  EXPECT_EQ(1, VELK_DB_GetIntValue(db.get(), "sortByColumn", 0, -1));
  EXPECT_EQ(0, VELK_DB_GetIntValue(db.get(), "sortUp", 0, -1));

  auto *other = new FF_PartnerView(window_);
  // Read into a second view that was given no sizes or arrow, so the values checked below can only
  // come from the node.
  other->readConfig(db.get());
  EXPECT_EQ(140, other->getPartnerTree()->getHeaderSize(0));
  EXPECT_EQ(70, other->getPartnerTree()->getHeaderSize(1));
  EXPECT_EQ(FALSE, other->getPartnerTree()->getHeader()->getArrowDir(1));
  // sortByColumn -1 sets no arrow; a NULL node changes nothing.
  VELK_DB_SetIntValue(db.get(), VELK_DB_FLAGS_OVERWRITE_VARS, "sortByColumn", -1);
  other->readConfig(db.get());
  other->readConfig(nullptr);
  EXPECT_EQ(MAYBE, other->getPartnerTree()->getHeader()->getArrowDir(1));
}

// ---------------------------------------------------------------- partners

class PartnerViewTest : public ListViewTest {
protected:
  // Fixed ids, because the view shows copies and an edit may change name and group: the id is what
  // still finds the row afterwards.
  static constexpr uint32_t kMiller = 101, kBaker = 102;
  void SetUp() override {
    ListViewTest::SetUp();
    // The view exists before the groups are stored. They appear only because loadPartners() calls
    // setPartners, which reads the groups from the book.
    view_ = show(new FF_PartnerView(window_, LAYOUT_FILL_X | LAYOUT_FILL_Y));
    owner_.inTree = [this](void *p) {
      return view_->getPartnerTree()->findPartnerItemByPtr(static_cast<BE_PARTNER *>(p)) != nullptr;
    };
    dialogs_.editPartner = [this](FF_App *, FXWindow *, const FXString &title, BE_PARTNER *p) {
      // Noted while the dialog is open. The view has to report that it is editing during the run
      // and to have stopped once the press returns.
      editing_.push_back(view_->isEditing());
      return stub_.run(title, p);
    };
    customers_ = storeGroup(BE_BOOK_TABLE_TYPE_PARTNERGROUP, "Customers");
    suppliers_ = storeGroup(BE_BOOK_TABLE_TYPE_PARTNERGROUP, "Suppliers");
    loadPartners();
  }
  // Miller in "Customers", Baker at the root (ids the book has not handed out).
  void loadPartners() {
    be::PartnerListPtr list(BE_Partner_List_new());
    for (auto [id, name, gid] : {std::tuple{kMiller, "Miller", customers_}, {kBaker, "Baker", 0u}}) {
      BE_PARTNER *p = BE_Partner_new();
      BE_Partner_SetId(p, id);
      BE_Partner_SetLastName(p, name);
      BE_Partner_SetGroupId(p, gid);
      BE_Partner_List_Add(p, list.get());
    }
    // The list is freed when this function returns. The view keeps its own copies.
    view_->setPartners(list.get());
    view_->sort();
    // Drops whatever storing the groups and loading signalled, so each test starts with no
    // signals.
    signals();
  }
  FF_PartnerTree *tree() { return view_->getPartnerTree(); }
  FXFoldingItem *partnerItem(uint32_t id) { return tree()->findPartnerItemById(id); }

  FF_PartnerView *view_ = nullptr;
  Stub<BE_PARTNER> stub_;
  std::vector<bool> editing_;
  uint32_t customers_ = 0, suppliers_ = 0;
};

TEST_F(PartnerViewTest, ReloadShowsGroupsAndCopiesAndHandsOutCopies) {
  // In these rows two leading spaces mark a child of the group above, and tabs separate the
  // columns. "  Miller\t\t" is thus a partner inside Customers with two empty columns after the
  // name.
  EXPECT_EQ((std::vector<std::string>{"Customers", "  Miller\t\t", "Suppliers", "Baker\t\t"}),
            foxtest::treeRows(tree()));
  be::PartnerListPtr out(BE_Partner_List_new());
  view_->getPartners(out.get());
  ASSERT_EQ(2u, BE_Partner_List_GetCount(out.get()));
  BE_PARTNER *first = BE_Partner_List_First(out.get());
  EXPECT_STREQ("Miller", BE_Partner_GetLastName(first));
  // What the view hands out is a separate record, so freeing or changing the list cannot touch the
  // row.
  EXPECT_NE(first, tree()->findPartnerItemById(kMiller)->getPartner());
  // A partner whose group the book lacks lands at the root, logged.
  be::PartnerListPtr lost(BE_Partner_List_new());
  BE_PARTNER *p = BE_Partner_new();
  BE_Partner_SetLastName(p, "Lost");
  BE_Partner_SetGroupId(p, 999);
  BE_Partner_List_Add(p, lost.get());
  {
    LogCapture log;
    view_->setPartners(lost.get());
    EXPECT_TRUE(log.contains(VELK_LoggerLevel_Error, "Group for partner not found, reassigning to root"));
  }
  EXPECT_EQ((std::vector<std::string>{"Customers", "Suppliers", "Lost\t\t"}), foxtest::treeRows(tree()));
  // Without a book the reload leaves the tree empty.
  foxtest::app()->setBook(nullptr);
  // The list still holds two partners, so the empty tree comes from the missing book and not from
  // missing input.
  view_->setPartners(out.get());
  EXPECT_EQ(nullptr, tree()->getFirstItem());
}

TEST_F(PartnerViewTest, TakenPartnersMoveIntoTheViewUncopied) {
  be::PartnerListPtr list(BE_Partner_List_new());
  std::vector<BE_PARTNER *> taken;
  // One partner for each way a group id can resolve: a group of the book, 0 for the root, and 999,
  // which the book lacks and which also ends at the root.
  for (auto [name, gid] : {std::pair{"Smith", suppliers_}, {"Jones", 0u}, {"Lost", 999u}}) {
    BE_PARTNER *p = BE_Partner_new();
    BE_Partner_SetLastName(p, name);
    BE_Partner_SetGroupId(p, gid);
    BE_Partner_List_Add(p, list.get());
    taken.push_back(p);
  }
  // Unlike setPartners this moves the records: the list is left empty and the tree holds the same
  // pointers.
  view_->takePartners(list.get());
  EXPECT_EQ(0u, BE_Partner_List_GetCount(list.get()));
  const std::vector<std::string> rows{"Customers", "Suppliers", "  Smith\t\t", "Jones\t\t", "Lost\t\t"};
  EXPECT_EQ(rows, foxtest::treeRows(tree()));
  for (BE_PARTNER *p : taken) EXPECT_NE(nullptr, tree()->findPartnerItemByPtr(p)) << BE_Partner_GetLastName(p);
  list.reset();  // the view's partners outlive the emptied list
  EXPECT_EQ(rows, foxtest::treeRows(tree()));
}

TEST_F(PartnerViewTest, AddAnnouncesTheNewPartnerBeforeTheTreeTakesIt) {
  // The current partner lies in Customers, which is where the new partner's preselected group
  // comes from.
  makeCurrent(view_, partnerItem(kMiller));
  // With an arrow set, adding a partner sorts the tree by column 0. Right after loading no arrow
  // is set and the groups stand first.
  tree()->getHeader()->setArrowDir(0, TRUE);
  stub_.edit = [](BE_PARTNER *p) { BE_Partner_SetLastName(p, "Abbot"); };
  BE_PARTNER *announced = nullptr;
  // The owner gets the record while it is complete but not yet in the tree, so it can store it
  // before a row shows it.
  owner_.onMessage = [&](FXuint, void *p) {
    announced = static_cast<BE_PARTNER *>(p);
    // The owner stores it: the group preselected from the current item.
    EXPECT_EQ(customers_, BE_Partner_GetGroupId(announced));
    EXPECT_EQ(0, BE_Book_AddPartner(book_.get(), BE_BOOK_TABLE_TYPE_PARTNER, announced, 1));
  };
  useractions::press(view_, FF_OBJECTVIEW_ID_ADD_OBJECT);
  ASSERT_EQ(1u, owner_.messages.size());
  EXPECT_EQ(SEL_INSERTED, owner_.messages[0].type);
  EXPECT_FALSE(owner_.messages[0].inTree);
  EXPECT_EQ((std::vector<std::string>{"Add Partner"}), stub_.titles);
  // The dialog ran once, and the view counted as editing while it was open.
  EXPECT_EQ((std::vector<bool>{true}), editing_);
  FF_PartnerTreeItem *item = tree()->findPartnerItemByPtr(announced);
  ASSERT_NE(nullptr, item);
  // The new partner takes over both the current item and the selection, so that Miller is no
  // longer selected.
  EXPECT_EQ(item, tree()->getCurrentItem());
  EXPECT_TRUE(item->isSelected());
  EXPECT_FALSE(partnerItem(kMiller)->isSelected());
  // Sorted by the arrow's column: partners before groups.
  EXPECT_EQ((std::vector<std::string>{"Baker\t\t", "Customers", "  Abbot\t\t", "  Miller\t\t", "Suppliers"}),
            foxtest::treeRows(tree()));
  // One signal for one added partner: the view sends it, although the owner did the storing.
  EXPECT_EQ((std::vector<std::string>{"tableChanged8"}), signals());
  EXPECT_FALSE(view_->isEditing());

  // Cancelled: no message, no record, no signal; with nothing current the partner starts at
  // the root.
  tree()->setCurrentItem(nullptr, FALSE);
  stub_.accept = false;
  owner_.messages.clear();
  useractions::press(view_, FF_OBJECTVIEW_ID_ADD_OBJECT);
  EXPECT_TRUE(owner_.messages.empty());
  EXPECT_TRUE(signals().empty());
  EXPECT_EQ(5u, foxtest::treeRows(tree()).size());
}

TEST_F(PartnerViewTest, EditOpensReplacesAndMovesToTheNewGroup) {
  makeCurrent(view_, partnerItem(kBaker));
  // Changes name and group in one edit. The text of the row has to follow, and the row has to move
  // from the root to Suppliers.
  stub_.edit = [this](BE_PARTNER *p) {
    BE_Partner_SetLastName(p, "Zimmer");
    BE_Partner_SetGroupId(p, suppliers_);
  };
  useractions::press(view_, FF_OBJECTVIEW_ID_EDIT_OBJECT);
  // SEL_OPENED goes out before the dialog and SEL_REPLACED after it was accepted.
  EXPECT_EQ((std::vector<FXuint>{SEL_OPENED, SEL_REPLACED}), owner_.types());
  // Both messages carry the same record, so an owner can match the end of an edit with its
  // beginning.
  EXPECT_EQ(owner_.messages[0].data, owner_.messages[1].data);
  EXPECT_TRUE(owner_.messages[1].inTree);
  EXPECT_EQ((std::vector<std::string>{"Edit Partner"}), stub_.titles);
  EXPECT_EQ((std::vector<std::string>{"Customers", "  Miller\t\t", "Suppliers", "  Zimmer\t\t"}),
            foxtest::treeRows(tree()));
  // The edit leaves the id alone, so Baker's id finds the row called Zimmer in its new group,
  // still selected.
  EXPECT_TRUE(partnerItem(kBaker)->isSelected());
  EXPECT_EQ((std::vector<std::string>{"tableChanged8"}), signals());

  // Only the name: the row follows in place.
  stub_.edit = [](BE_PARTNER *p) { BE_Partner_SetLastName(p, "Mueller"); };
  makeCurrent(view_, partnerItem(kMiller));
  useractions::press(view_, FF_OBJECTVIEW_ID_EDIT_OBJECT);
  // Index 1 is the row below Customers, the place Miller had before.
  EXPECT_EQ("  Mueller\t\t", foxtest::treeRows(tree())[1]);
  signals();
  // Cancelled: opened only, nothing signalled.
  stub_.accept = false;
  owner_.messages.clear();
  useractions::press(view_, FF_OBJECTVIEW_ID_EDIT_OBJECT);
  EXPECT_EQ((std::vector<FXuint>{SEL_OPENED}), owner_.types());
  EXPECT_TRUE(signals().empty());
}

TEST_F(PartnerViewTest, AnOwnerReloadingInsideAMessageLeavesNoFreedRecordInUse) {
  // Serves both cases below, since setPartners leaves the list as it is.
  be::PartnerListPtr reload(BE_Partner_List_new());
  BE_PARTNER *p = BE_Partner_new();
  BE_Partner_SetId(p, 7);
  BE_Partner_SetLastName(p, "Other");
  BE_Partner_List_Add(p, reload.get());
  // A reload on SEL_OPENED removes the record before the dialog could show it, so the dialog must
  // not run: 0 runs. A reload on SEL_REPLACED comes after the dialog: 1 run.
  struct Case {
    FXuint reloadOn;
    int dialogRuns;
  } cases[] = {{SEL_OPENED, 0}, {SEL_REPLACED, 1}};
  for (const Case &c : cases) {
    // The reload of the previous case removed Miller, so the partners are loaded anew each time.
    loadPartners();
    stub_.titles.clear();
    owner_.onMessage = [&](FXuint type, void *) {
      // Replaces all records of the tree, among them the one this message carries. The view may
      // not touch that record or its item once the message returns.
      if (type == c.reloadOn) view_->setPartners(reload.get());
    };
    makeCurrent(view_, partnerItem(kMiller));
    useractions::press(view_, FF_OBJECTVIEW_ID_EDIT_OBJECT);
    EXPECT_EQ(c.dialogRuns, (int)stub_.titles.size());
    EXPECT_EQ((std::vector<std::string>{"Customers", "Suppliers", "Other\t\t"}), foxtest::treeRows(tree()));
    // The editing state has to end on these early exits too, not just after a completed edit.
    EXPECT_FALSE(view_->isEditing());
  }
}

TEST_F(PartnerViewTest, GroupsAreAddedAndEditedInTheBook) {
  // A partner is current, not a group. The new group goes below the group this partner belongs to.
  makeCurrent(view_, partnerItem(kMiller));
  groupStub_.edit = [](BE_GROUP *g) { BE_Group_SetName(g, "Key accounts"); };
  useractions::press(view_, FF_OBJECTVIEW_ID_ADD_GROUP);
  EXPECT_EQ((std::vector<std::string>{"Add Partner Group"}), groupStub_.titles);
  EXPECT_EQ((std::vector<int>{BE_BOOK_TABLE_TYPE_PARTNERGROUP}), groupTables_);
  // The added group becomes the current item, so the press of Edit Group further down acts on it
  // with no selection in between.
  auto *added = dynamic_cast<FF_GroupTreeItem *>(tree()->getCurrentItem());
  ASSERT_NE(nullptr, added);
  EXPECT_EQ(customers_, BE_Group_GetParentId(added->getGroup()));
  EXPECT_EQ(tree()->findGroupItemById(customers_), added->getParent());
  EXPECT_EQ((std::vector<std::string>{"tableChanged24"}), signals());
  // A non-zero id shows that the book has stored the group. It is kept because the item is
  // replaced by the reload below.
  const uint32_t gid = BE_Group_GetId(added->getGroup());
  ASSERT_NE(0u, gid);

  groupStub_.edit = [](BE_GROUP *g) { BE_Group_SetName(g, "Top customers"); };
  useractions::press(view_, FF_OBJECTVIEW_ID_EDIT_GROUP);
  // The item pointer is still the one from the add: renaming updates the row in place.
  EXPECT_EQ("Top customers", std::string(added->getText().text()));
  EXPECT_EQ((std::vector<std::string>{"tableChanged24"}), signals());
  be::GroupTreePtr groups(BE_Group_Tree_new());
  ASSERT_EQ(0, BE_Book_ReadGroupTree(book_.get(), BE_BOOK_TABLE_TYPE_PARTNERGROUP, groups.get()));
  // Reloads the groups from the book and shows no partners. From here on the old item pointer must
  // not be used, and the group is looked up by id.
  view_->setPartners(nullptr);
  auto *reread = tree()->findGroupItemById(gid);
  ASSERT_NE(nullptr, reread);
  EXPECT_STREQ("Top customers", BE_Group_GetName(reread->getGroup()));
  EXPECT_EQ(customers_, BE_Group_GetParentId(reread->getGroup()));
}

TEST_F(PartnerViewTest, AFailedGroupWriteIsShownAsDatabaseError) {
  // A group the book does not hold cannot be written.
  tree()->addGroup(group(900, "Ghost"));
  makeCurrent(view_, tree()->findGroupItemById(900));
  groupStub_.edit = [](BE_GROUP *g) { BE_Group_SetName(g, "Still ghost"); };
  foxtest::MessageBoxes boxes;
  // The dialog comes back with the input after the box; the user then cancels it.
  boxes.answer("Database Error", FXMessageBox::ID_CLICKED_OK, [this] { groupStub_.accept = false; });
  LogCapture log;
  useractions::press(view_, FF_OBJECTVIEW_ID_EDIT_GROUP);
  // The first run was accepted and failed to be written. The second is the one that was cancelled.
  EXPECT_EQ(2u, groupStub_.titles.size());
  ASSERT_EQ(1u, boxes.boxes().size());
  EXPECT_EQ("Database Error", boxes.boxes()[0].title);
  EXPECT_NE(std::string::npos, boxes.boxes()[0].text.find("Unable to write object to database: "));
  EXPECT_TRUE(log.contains(VELK_LoggerLevel_Error, "Unable to edit group (-"));
  // Cancelled: the group is as it was.
  EXPECT_EQ("Ghost", std::string(tree()->findGroupItemById(900)->getText().text()));
  // Row and record both keep the old name, although the first dialog was accepted with a new one:
  // a failed write leaves nothing of the input in the tree.
  EXPECT_STREQ("Ghost", BE_Group_GetName(tree()->findGroupItemById(900)->getGroup()));
}

TEST_F(PartnerViewTest, DeleteAsksFirst) {
  makeCurrent(view_, partnerItem(kBaker));
  // Started before the press, so that it catches what the view logs on refusal.
  LogCapture log;
  std::string title;
  answerQuestion(FXMessageBox::ID_CLICKED_NO, &title);
  useractions::press(view_, FF_OBJECTVIEW_ID_DELETE_OBJECT);
  EXPECT_EQ("Delete Partner", title);
  EXPECT_TRUE(log.contains(VELK_LoggerLevel_Debug, "Aborted"));
  EXPECT_TRUE(signals().empty());
  EXPECT_NE(nullptr, partnerItem(kBaker));
}

// ---------------------------------------------------------------- taxes and items

TEST_F(ListViewTest, TaxesAndItemsStartAtTheRootAndSignalNothingThemselves) {
  const uint32_t taxGroup = storeGroup(BE_BOOK_TABLE_TYPE_TAXGROUP, "VAT");
  const uint32_t itemGroup = storeGroup(BE_BOOK_TABLE_TYPE_ITEMTEMPLATEGROUP, "Hardware");
  auto *taxes = show(new FF_TaxView(window_));
  auto *items = show(new FF_ItemView(BE_BOOK_TABLE_TYPE_ITEM, window_));
  // A null list still loads the groups from the book, which is all this test needs.
  taxes->setTaxes(nullptr);
  items->setEngineItems(nullptr);
  // A group is made current to show that it is not preselected here: both new records start with
  // group 0, whereas the partner view takes over the current group.
  makeCurrent(taxes, taxes->getTaxTree()->findGroupItemById(taxGroup));
  makeCurrent(items, items->getItemTree()->findGroupItemById(itemGroup));
  std::vector<uint32_t> groups;
  std::vector<int> itemTables;
  // With void as record type one stub serves both dialogs, as a pointer to either record converts
  // to it. The titles then stand in the order of the presses.
  Stub<void> stub;
  dialogs_.editTax = [&](FF_App *, FXWindow *, const FXString &t, BE_TAX *r) {
    groups.push_back(BE_Tax_GetGroupId(r));
    return stub.run(t, r);
  };
  dialogs_.editItem = [&](FF_App *, FXWindow *, const FXString &t, int table, BE_ITEM *r) {
    groups.push_back(BE_Item_GetGroupId(r));
    itemTables.push_back(table);
    return stub.run(t, r);
  };
  signals();
  useractions::press(taxes, FF_OBJECTVIEW_ID_ADD_OBJECT);
  useractions::press(items, FF_OBJECTVIEW_ID_ADD_OBJECT);
  // One entry from the tax dialog and one from the item dialog, both naming the root.
  EXPECT_EQ((std::vector<uint32_t>{0, 0}), groups);
  EXPECT_EQ((std::vector<int>{BE_BOOK_TABLE_TYPE_ITEM}), itemTables);
  EXPECT_EQ((std::vector<std::string>{"Add Tax", "Add Item"}), stub.titles);
  // The owner hears of both records, but no table change is signalled. That is the difference from
  // the partner view, which does both.
  EXPECT_EQ((std::vector<FXuint>{SEL_INSERTED, SEL_INSERTED}), owner_.types());
  EXPECT_TRUE(signals().empty());
  // Their group dialogs name their kind of group and signal their tables.
  useractions::press(taxes, FF_OBJECTVIEW_ID_ADD_GROUP);
  useractions::press(items, FF_OBJECTVIEW_ID_ADD_GROUP);
  EXPECT_EQ((std::vector<std::string>{"Add Tax Group", "Add Item Group"}), groupStub_.titles);
  EXPECT_EQ((std::vector<std::string>{"tableChanged27", "tableChanged29"}), signals());
}

// ---------------------------------------------------------------- groups

class GroupViewTest : public ListViewTest {
protected:
  void SetUp() override {
    ListViewTest::SetUp();
    north_ = storeGroup(BE_BOOK_TABLE_TYPE_PARTNERGROUP, "North");
    south_ = storeGroup(BE_BOOK_TABLE_TYPE_PARTNERGROUP, "South");
    view_ = show(new FF_GroupView(BE_BOOK_TABLE_TYPE_PARTNERGROUP, window_, LAYOUT_FILL_X | LAYOUT_FILL_Y));
    // The arrow is set before reloading so that the groups come out sorted, on which the expected
    // row lists depend.
    view_->getGroupTree()->getHeader()->setArrowDir(0, TRUE);
    view_->reloadGroups();
    signals();
  }
  // Looks the item up anew each time. The view reloads after a write, so an item pointer from
  // before may be stale, while the group id stays.
  FF_GroupTreeItem *item(uint32_t gid) { return view_->getGroupTree()->findGroupItemById(gid); }
  FF_GroupView *view_ = nullptr;
  uint32_t north_ = 0, south_ = 0;
};

TEST_F(GroupViewTest, TitlesNameTheTablesKindOfGroup) {
  struct Case {
    int table;
    const char *add;
    const char *edit;
  } cases[] = {
      {BE_BOOK_TABLE_TYPE_PARTNERGROUP, "Add Partner Group", "Edit Partner Group"},
      {BE_BOOK_TABLE_TYPE_TAXGROUP, "Add Tax Group", "Edit Tax Group"},
      {BE_BOOK_TABLE_TYPE_CATGRAPHICREPORTGRP, "Add Report Group", "Edit Report Group"},
      {BE_BOOK_TABLE_TYPE_VEHICLEGROUP, "Add Group", "Edit Group"},
  };
  // The dialogs only record title and table. Nothing is written, so the cases do not influence
  // each other.
  groupStub_.accept = false;
  view_->hide();  // not a user's step: each case's view takes the window
  for (const Case &c : cases) {
    auto *v = show(new FF_GroupView(c.table, window_));
    const uint32_t gid = storeGroup(c.table, "One");
    // The group was stored after the view was built, so it becomes visible only through this
    // reload.
    v->reloadGroups();
    makeCurrent(v, v->getGroupTree()->findGroupItemById(gid));
    // In a group view the object buttons act on the groups themselves. The group buttons of the
    // other views are not used here.
    useractions::press(v, FF_OBJECTVIEW_ID_ADD_OBJECT);
    useractions::press(v, FF_OBJECTVIEW_ID_EDIT_OBJECT);
    v->hide();
  }
  std::vector<std::string> titles;
  for (const Case &c : cases) titles.insert(titles.end(), {c.add, c.edit});
  EXPECT_EQ(titles, groupStub_.titles);
  // Two entries for each table, one for adding and one for editing, in the order of the cases.
  EXPECT_EQ((std::vector<int>{24, 24, 27, 27, 44, 44, 34, 34}), groupTables_);
}

TEST_F(GroupViewTest, AddKeepsTheCurrentGroupAndEditMovesUnderTheNewParent) {
  makeCurrent(view_, item(south_));
  // With a group current, only editing is offered in this view.
  EXPECT_EQ((std::vector<bool>{true, false}), (std::vector<bool>{enabled(view_, FF_OBJECTVIEW_ID_EDIT_OBJECT),
                                                                 enabled(view_, FF_OBJECTVIEW_ID_DELETE_OBJECT)}));
  groupStub_.edit = [](BE_GROUP *g) { BE_Group_SetName(g, "East"); };
  useractions::press(view_, FF_OBJECTVIEW_ID_ADD_OBJECT);
  EXPECT_EQ((std::vector<std::string>{"East", "North", "South"}), foxtest::treeRows(view_->getGroupTree()));
  // The user's place is kept: South stays current and selected although East was added and sorted
  // in front. The partner view moves to the new group instead.
  EXPECT_EQ(item(south_), view_->getGroupTree()->getCurrentItem());
  EXPECT_EQ(south_, BE_Group_GetId(view_->getFirstSelectedGroup()));
  EXPECT_EQ((std::vector<std::string>{"tableChanged24"}), signals());

  const uint32_t north = north_;
  groupStub_.edit = [north](BE_GROUP *g) {
    BE_Group_SetName(g, "Deep south");
    BE_Group_SetParentId(g, north);
  };
  useractions::press(view_, FF_OBJECTVIEW_ID_EDIT_OBJECT);
  // The edit gave the group another parent, so it now shows indented below North. It is found by
  // the same id and is current again.
  EXPECT_EQ((std::vector<std::string>{"East", "North", "  Deep south"}), foxtest::treeRows(view_->getGroupTree()));
  EXPECT_EQ(item(south_), view_->getGroupTree()->getCurrentItem());
  EXPECT_TRUE(item(south_)->isSelected());
  EXPECT_EQ((std::vector<std::string>{"tableChanged24"}), signals());
  // Nothing selected: no group.
  view_->getGroupTree()->killSelection(FALSE);
  EXPECT_EQ(nullptr, view_->getFirstSelectedGroup());
}

TEST_F(GroupViewTest, AFailedWriteIsShownAndTheReloadShowsTheBook) {
  makeCurrent(view_, item(south_));
  // A copy is needed because the original belongs to the view, which has to keep showing the group
  // after it was deleted from the book.
  be::GroupPtr gone(BE_Group_dup(view_->getCurrentGroup()));
  // Deleted directly in the book, so the view does not know of it and still offers South for
  // editing.
  ASSERT_EQ(0, BE_Book_DeleteGroup(book_.get(), BE_BOOK_TABLE_TYPE_PARTNERGROUP, gone.get(), 1));
  groupStub_.edit = [](BE_GROUP *g) { BE_Group_SetName(g, "Renamed"); };
  foxtest::MessageBoxes boxes;
  LogCapture log;
  useractions::press(view_, FF_OBJECTVIEW_ID_EDIT_OBJECT);
  ASSERT_EQ(1u, boxes.boxes().size());
  EXPECT_EQ("Database Error", boxes.boxes()[0].title);
  EXPECT_NE(std::string::npos, boxes.boxes()[0].text.find("Unable to edit group: "));
  EXPECT_TRUE(log.contains(VELK_LoggerLevel_Debug, "Item not found"));  // the deleted group is gone
  // Neither the old nor the new name is left: after the failure the view shows what the book
  // holds.
  EXPECT_EQ((std::vector<std::string>{"North"}), foxtest::treeRows(view_->getGroupTree()));
  // A failed write changes no table, so none may be signalled.
  EXPECT_TRUE(signals().empty());
}

// ---------------------------------------------------------------- rules

class RuleViewTest : public ListViewTest {
protected:
  void SetUp() override {
    ListViewTest::SetUp();
    // This view gets target and selector through its constructor, so show() is not used. The id
    // must be 62 here as well, or the owner would ignore its messages.
    view_ = new FF_RuleView(window_, &owner_, 62, LAYOUT_FILL_X | LAYOUT_FILL_Y);
    guitest::showWindow(window_);
    owner_.inTree = [this](void *r) {
      // The rules form a flat list, so walking the siblings of the first item reaches them all.
      // The cast relies on each of these items being a rule item.
      for (FXFoldingItem *i = view_->getRuleTree()->getFirstItem(); i; i = i->getNext())
        if (static_cast<FF_RuleTreeItem *>(i)->getRule() == r) return true;
      return false;
    };
    dialogs_.editStatementRule = [this](FF_App *, FXWindow *, const FXString &title, BE_RULE *r,
                                        const VELK_DB_NODE *example) {
      // Opened from this view, the rule dialog gets no example statement to try the rule on.
      EXPECT_EQ(nullptr, example);
      return stub_.run(title, r);
    };
    be::RuleListPtr list(BE_Rule_List_new());
    // An expression is one line of field, operator and value, separated by tabs and ended by a
    // newline.
    for (const char *e : {"purpose\t?contains\trent\n", "remotename\t==\tShop\n"}) {
      BE_RULE *r = BE_Rule_new();
      BE_Rule_SetExpression(r, e);
      BE_Rule_List_Add(r, list.get());
    }
    view_->setRules(list.get());
  }
  // Reads the rules back through getRules, so it shows what a caller would get, in tree order. A
  // set modified flag appears as " modified" behind the expression's newline.
  std::vector<std::string> expressions() {
    be::RuleListPtr out(BE_Rule_List_new());
    view_->getRules(out.get());
    std::vector<std::string> e;
    for (BE_RULE *r = BE_Rule_List_First(out.get()); r; r = BE_Rule_List_Next(r))
      e.push_back(std::string(BE_Rule_GetExpression(r)) +
                  ((BE_Rule_GetRuntimeFlags(r) & BE_RULE_RTFLAGS_MODIFIED) ? " modified" : ""));
    return e;
  }
  FF_RuleView *view_ = nullptr;
  Stub<BE_RULE> stub_;
};

TEST_F(RuleViewTest, AddAnnouncesAMatcherRuleWithoutOwner) {
  // The starting values of ownerType and ownerId differ from the ones expected below, so the test
  // fails if the message never comes.
  int ownerType = 0, typeId = 0;
  uint32_t ownerId = 9;
  owner_.onMessage = [&](FXuint, void *p) {
    auto *r = static_cast<BE_RULE *>(p);
    ownerType = BE_Rule_GetOwnerType(r);
    ownerId = BE_Rule_GetOwnerId(r);
    typeId = BE_Rule_GetTypeId(r);
  };
  stub_.edit = [](BE_RULE *r) { BE_Rule_SetExpression(r, "amount\t<\t0\n"); };
  useractions::press(view_, FF_RuleView::ID_ADD_RULE);
  EXPECT_EQ((std::vector<std::string>{"Create A Matcher Rule"}), stub_.titles);
  EXPECT_EQ((std::vector<FXuint>{SEL_INSERTED}), owner_.types());
  EXPECT_FALSE(owner_.messages[0].inTree);
  EXPECT_EQ(-1, ownerType);
  EXPECT_EQ(0u, ownerId);
  EXPECT_EQ(BE_BOOK_TABLE_TYPE_BANKSTATEMENT, typeId);
  // The new rule is appended last and does not carry the modified mark, which belongs to edited
  // rules.
  EXPECT_EQ((std::vector<std::string>{"purpose\t?contains\trent\n", "remotename\t==\tShop\n", "amount\t<\t0\n"}),
            expressions());
  stub_.accept = false;
  useractions::press(view_, FF_RuleView::ID_ADD_RULE);
  // A cancelled dialog leaves both counts where they were: three rules and one message.
  EXPECT_EQ(3u, expressions().size());
  EXPECT_EQ(1u, owner_.messages.size());
}

TEST_F(RuleViewTest, EditMarksTheRuleModifiedAndDeleteTellsNobody) {
  // A click on the row rather than a silent selection, since the view enables its rule buttons for
  // a rule the user chose.
  ASSERT_TRUE(usersteps::clickRow(view_->getRuleTree(), view_->getRuleTree()->getLastItem()));
  stub_.edit = [](BE_RULE *r) { BE_Rule_SetExpression(r, "remotename\t==\tMarket\n"); };
  useractions::press(view_, FF_RuleView::ID_EDIT_RULE);
  EXPECT_EQ((std::vector<std::string>{"Edit Matcher Rule"}), stub_.titles);
  EXPECT_EQ((std::vector<FXuint>{SEL_OPENED, SEL_REPLACED}), owner_.types());
  EXPECT_TRUE(owner_.messages[1].inTree);
  // Only the edited rule is marked. The other one comes back as it was set.
  EXPECT_EQ((std::vector<std::string>{"purpose\t?contains\trent\n", "remotename\t==\tMarket\n modified"}),
            expressions());
  // Deleting (answered Yes) removes the rule and sends nothing.
  owner_.messages.clear();
  ASSERT_TRUE(usersteps::clickRow(view_->getRuleTree(), view_->getRuleTree()->getFirstItem()));
  std::string title;
  answerQuestion(FXMessageBox::ID_CLICKED_YES, &title);
  useractions::press(view_, FF_RuleView::ID_DELETE_RULE);
  EXPECT_EQ("Delete Rule", title);
  EXPECT_TRUE(owner_.messages.empty());
  EXPECT_EQ((std::vector<std::string>{"remotename\t==\tMarket\n modified"}), expressions());
  // "Test Rules" is never offered and changes nothing.
  EXPECT_FALSE(view_->getButton(FF_RuleView::ID_TEST_RULES)->isEnabled());
  // Pressed in spite of being disabled, to show that nothing happens to the rule left over.
  useractions::press(view_, FF_RuleView::ID_TEST_RULES);
  EXPECT_EQ(1u, expressions().size());
}

// Edit Rule and Delete Rule act on the rule the user chose: disabled while none is selected
// (after the rules were set, after the chosen rule was deleted), enabled by a click on one.
TEST_F(RuleViewTest, EditAndDeleteWaitForAChosenRule) {
  // Edit first, delete second. FOX returns its own boolean type, which the comparison turns into a
  // bool.
  auto states = [this] {
    return std::vector<bool>{view_->getButton(FF_RuleView::ID_EDIT_RULE)->isEnabled() != 0,
                             view_->getButton(FF_RuleView::ID_DELETE_RULE)->isEnabled() != 0};
  };
  EXPECT_EQ((std::vector<bool>{false, false}), states());
  // Without a chosen rule the press must not open the dialog, not even for the first rule of the
  // list.
  useractions::press(view_, FF_RuleView::ID_EDIT_RULE);
  EXPECT_TRUE(stub_.titles.empty());
  ASSERT_TRUE(usersteps::clickRow(view_->getRuleTree(), view_->getRuleTree()->getFirstItem()));
  EXPECT_EQ((std::vector<bool>{true, true}), states());
  std::string title;
  answerQuestion(FXMessageBox::ID_CLICKED_YES, &title);
  useractions::press(view_, FF_RuleView::ID_DELETE_RULE);
  EXPECT_EQ("Delete Rule", title);
  EXPECT_EQ(1u, expressions().size());
  // One rule is left, but it is not chosen in place of the deleted one, so a second press cannot
  // delete it by accident.
  EXPECT_EQ((std::vector<bool>{false, false}), states());
}

TEST_F(RuleViewTest, AnOwnerReloadingOnOpenedStopsTheEdit) {
  be::RuleListPtr other(BE_Rule_List_new());
  BE_RULE *r = BE_Rule_new();
  BE_Rule_SetExpression(r, "amount\t>\t5\n");
  BE_Rule_List_Add(r, other.get());
  // Reloads on whatever message comes. The first one is SEL_OPENED, and the rule it carries is
  // gone when it returns.
  owner_.onMessage = [&](FXuint, void *) { view_->setRules(other.get()); };
  ASSERT_TRUE(usersteps::clickRow(view_->getRuleTree(), view_->getRuleTree()->getFirstItem()));
  useractions::press(view_, FF_RuleView::ID_EDIT_RULE);
  EXPECT_TRUE(stub_.titles.empty());
  // The reloaded rule has no modified mark, so the interrupted edit was not applied to it.
  EXPECT_EQ((std::vector<std::string>{"amount\t>\t5\n"}), expressions());
  EXPECT_FALSE(view_->isEditing());
}

TEST_F(RuleViewTest, ConfigKeepsWidthsOnly) {
  // Column 0 is used below, so there has to be one.
  ASSERT_GT(view_->getRuleTree()->getNumHeaders(), 0);
  view_->getRuleTree()->setHeaderSize(0, 222);
  // An arrow is set on purpose: this view must not save it, whereas the partner view writes
  // sortByColumn in the same situation.
  view_->getRuleTree()->getHeader()->setArrowDir(0, TRUE);
  velk::DbNodePtr db(VELK_DB_Group_new("config"));
  view_->writeConfig(db.get());
  EXPECT_EQ(-2, VELK_DB_GetIntValue(db.get(), "sortByColumn", 0, -2));
  auto *other = new FF_RuleView(window_);
  other->readConfig(db.get());
  EXPECT_EQ(222, other->getRuleTree()->getHeaderSize(0));
}

// ---------------------------------------------------------------- bank accounts and addresses

BE_BANKACCOUNT *bankAccount(const char *name) {
  BE_BANKACCOUNT *ba = BE_BankAccount_new();
  BE_BankAccount_SetAccountName(ba, name);
  return ba;
}

TEST_F(ListViewTest, BankAccountsAreAnnouncedSelectedBesideOthersAndFollowAnEdit) {
  std::vector<FXuint> opts;
  Stub<BE_BANKACCOUNT> stub;
  // Also notes the window options, the one thing in which the two views' calls differ.
  dialogs_.editBankAccount = [&](FF_App *, FXWindow *, const FXString &t, FXuint o, BE_BANKACCOUNT *ba) {
    opts.push_back(o);
    return stub.run(t, ba);
  };
  auto *plain = show(new FF_BankAccountView(window_));
  auto *chooser = show(new FF_BankAccountView(window_, FF_BankAccountView::BANKACCOUNTVIEW_GROUP_CHOOSER));
  be::BankAccountListPtr list(BE_BankAccount_List_new());
  BE_BankAccount_List_Add(bankAccount("Giro"), list.get());
  BE_BankAccount_List_Add(bankAccount("Savings"), list.get());
  plain->addBankAccounts(list.get());
  FF_BankAccountTree *tree = plain->getBankAccountTree();
  FXFoldingItem *giro = tree->getFirstItem();
  makeCurrent(plain, giro);
  // Giro is both current and selected before the add, so it can be seen that the add leaves both
  // as they are.
  giro->setSelected(TRUE);
  stub.edit = [](BE_BANKACCOUNT *ba) { BE_BankAccount_SetAccountName(ba, "Travel"); };
  useractions::press(plain, FF_OBJECTVIEW_ID_ADD_OBJECT);
  useractions::press(chooser, FF_OBJECTVIEW_ID_ADD_OBJECT);
  const FXuint decor = DECOR_TITLE | DECOR_BORDER | DECOR_RESIZE;
  // The chooser passes one more bit than the plain view. The rest of the decoration is the same.
  EXPECT_EQ((std::vector<FXuint>{decor, decor | 0x80000000u}), opts);
  EXPECT_EQ((std::vector<std::string>{"Add Bank Account", "Add Bank Account"}), stub.titles);
  EXPECT_EQ((std::vector<FXuint>{SEL_INSERTED, SEL_INSERTED}), owner_.types());
  FXFoldingItem *travel = tree->getLastItem();
  // The new account is selected in addition to Giro, and Giro stays current. The next edit and
  // delete therefore act on Giro.
  EXPECT_TRUE(travel->isSelected());
  EXPECT_TRUE(giro->isSelected());
  EXPECT_EQ(giro, tree->getCurrentItem());

  // Edit: replaced only, and the row shows the new name.
  owner_.messages.clear();
  stub.edit = [](BE_BANKACCOUNT *ba) { BE_BankAccount_SetAccountName(ba, "Household"); };
  useractions::press(plain, FF_OBJECTVIEW_ID_EDIT_OBJECT);
  EXPECT_EQ((std::vector<FXuint>{SEL_REPLACED}), owner_.types());
  // Counted from 0, section 1 is the second column, where the account name stands.
  EXPECT_EQ("Household", std::string(giro->getText().section('\t', 1).text()));
  EXPECT_EQ(giro, tree->getFirstItem());

  // Delete, answered Yes: the row goes, the target hears nothing.
  owner_.messages.clear();
  std::string title;
  answerQuestion(FXMessageBox::ID_CLICKED_YES, &title);
  useractions::press(plain, FF_OBJECTVIEW_ID_DELETE_OBJECT);
  EXPECT_EQ("Delete Account", title);
  EXPECT_TRUE(owner_.messages.empty());
  be::BankAccountListPtr out(BE_BankAccount_List_new());
  plain->getBankAccounts(out.get());
  std::vector<std::string> names;
  for (BE_BANKACCOUNT *ba = BE_BankAccount_List_First(out.get()); ba; ba = BE_BankAccount_List_Next(ba))
    names.push_back(BE_BankAccount_GetAccountName(ba));
  // Two rows were selected but only the current one, the former Giro, was deleted. Travel, merely
  // selected, stays.
  EXPECT_EQ((std::vector<std::string>{"Savings", "Travel"}), names);
}

TEST_F(ListViewTest, AddressesGoToTheRootAndTellNobody) {
  Stub<BE_ADDRESS> stub;
  dialogs_.editAddress = [&](FF_App *, FXWindow *, const FXString &t, BE_ADDRESS *a) { return stub.run(t, a); };
  auto *view = show(new FF_AddressView(window_));
  FF_AddressTree *tree = view->getAddressTree();
  // Added to the tree directly. The test needs a current group, not one from the book.
  tree->addGroup(group(3, "Old"));
  makeCurrent(view, tree->findGroupItemById(3));
  EXPECT_FALSE(enabled(view, FF_OBJECTVIEW_ID_DELETE_OBJECT));
  stub.edit = [](BE_ADDRESS *a) { BE_Address_SetName(a, "Head office"); };
  useractions::press(view, FF_OBJECTVIEW_ID_ADD_OBJECT);
  // The new address has no leading spaces, so it lies at the root even though the group Old was
  // current. Four tabs mean five columns with only the name filled.
  EXPECT_EQ((std::vector<std::string>{"Old", "Head office\t\t\t\t"}), foxtest::treeRows(tree));
  EXPECT_TRUE(tree->getLastItem()->isSelected());
  makeCurrent(view, tree->getLastItem());
  EXPECT_TRUE(enabled(view, FF_OBJECTVIEW_ID_DELETE_OBJECT));
  stub.edit = [](BE_ADDRESS *a) { BE_Address_SetCity(a, "Lyon"); };
  useractions::press(view, FF_OBJECTVIEW_ID_EDIT_OBJECT);
  // The city appears in the third column of the same row, and the name from the first dialog is
  // kept.
  EXPECT_EQ((std::vector<std::string>{"Old", "Head office\t\tLyon\t\t"}), foxtest::treeRows(tree));
  EXPECT_EQ((std::vector<std::string>{"Add Address", "Edit Address"}), stub.titles);
  // Delete answered No keeps the row.
  std::string title;
  answerQuestion(FXMessageBox::ID_CLICKED_NO, &title);
  useractions::press(view, FF_OBJECTVIEW_ID_DELETE_OBJECT);
  EXPECT_EQ("Delete Address", title);
  EXPECT_EQ(2u, foxtest::treeRows(tree).size());
  EXPECT_TRUE(owner_.messages.empty());
}

// ---------------------------------------------------------------- print templates

std::string fileText(const std::string &path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class PrintDocViewTest : public ListViewTest {
protected:
  void SetUp() override {
    ListViewTest::SetUp();
    folder_ = std::string(BE_GetUserDataFolder()) + "/templates/printdocs";
    view_ = show(new FF_PrintDocView(window_, LAYOUT_FILL_X | LAYOUT_FILL_Y));
    dialogs_.editPrintDoc = [this](FXApp *, FF_PrintDocView *owner, const FXString &t, BR_PRINT_DOC *d) {
      EXPECT_EQ(view_, owner);
      return stub_.run(t, d);
    };
  }
  // Adds a template named name in category as the user does → the file it got.
  std::string add(const char *name, const char *category = "Invoices") {
    stub_.edit = [name, category](BR_PRINT_DOC *d) {
      BR_PrintDoc_SetName(d, name);
      BR_PrintDoc_SetCategory(d, category);
    };
    useractions::press(view_, FF_OBJECTVIEW_ID_ADD_OBJECT);
    BR_PRINT_DOC *doc = view_->getPrintDocTree()->getCurrentDoc();
    return doc && BR_PrintDoc_GetFileName(doc) ? BR_PrintDoc_GetFileName(doc) : "";
  }
  FF_PrintDocView *view_ = nullptr;
  Stub<BR_PRINT_DOC> stub_;
  std::string folder_;
};

TEST_F(PrintDocViewTest, NewTemplatesGetAFileOfTheirOwnThatNoNameLeaves) {
  // The cases build on each other, so their order matters. A taken name gets the next free number:
  // Invoice, Invoice-2, Invoice-3. A leading dot, slashes and control characters are written as %
  // and two hex digits: "../x" becomes "%2E.%2Fx", where the second dot may stay, and the file
  // cannot leave the folder.
  struct Case {
    const char *name;
    const char *file;
  } cases[] = {
      {"Invoice", "Invoice.db"}, {"Invoice", "Invoice-2.db"}, {"Invoice", "Invoice-3.db"},
      {"", "unnamed.db"},        {"", "unnamed-2.db"},        {"../x", "%2E.%2Fx.db"},
      {"a/b", "a%2Fb.db"},       {".x", "%2Ex.db"},           {"\x01tab\t", "%01tab%09.db"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = add(c.name);
    EXPECT_EQ(folder_ + "/" + c.file, path);
    // The file has content and is not merely reserved by its name.
    EXPECT_NE(std::string::npos, fileText(path).find("printPages")) << path;
  }
  // Only the first title is compared, as there is one for each of the nine cases.
  EXPECT_EQ((std::vector<std::string>{"Add a Document Template"}),
            std::vector<std::string>(stub_.titles.begin(), stub_.titles.begin() + 1));
  // The last one is shown under its category, current and alone selected.
  FXFoldingItem *current = view_->getPrintDocTree()->getCurrentItem();
  ASSERT_NE(nullptr, current);
  EXPECT_TRUE(current->isSelected());
  EXPECT_EQ("Invoices", std::string(current->getParent()->getText().text()));
  // Cancelled: nothing written.
  stub_.accept = false;
  useractions::press(view_, FF_OBJECTVIEW_ID_ADD_OBJECT);
  // A cancelled dialog applies no edit, so this template has no name. Two unnamed ones exist
  // already, which would make unnamed-3.db the file to appear if anything were written.
  EXPECT_FALSE(std::ifstream(folder_ + "/unnamed-3.db").good());
}

TEST_F(PrintDocViewTest, EditRewritesItsOwnFile) {
  // Both templates have the same name and category and differ only in their files. That is what an
  // edit could confuse.
  const std::string path = add("Letter");
  const std::string other = add("Letter");
  ASSERT_NE(path, other);
  const std::string otherBefore = fileText(other);
  // Of the two equal names this finds the one added first, whose file is the one in path.
  view_->getPrintDocTree()->setCurrentItem(view_->getPrintDocTree()->findDocItem("Invoices", "Letter"), TRUE);
  stub_.edit = [](BR_PRINT_DOC *d) { BR_PrintDoc_SetName(d, "Letter 2"); };
  useractions::press(view_, FF_OBJECTVIEW_ID_EDIT_OBJECT);
  EXPECT_EQ("Edit Existing Document Template", stub_.titles.back());
  // The file keeps its name although the template got a new one: an edit writes back to the file
  // the template came from.
  EXPECT_NE(std::string::npos, fileText(path).find("Letter 2"));
  EXPECT_EQ(otherBefore, fileText(other));
  EXPECT_NE(nullptr, view_->getPrintDocTree()->findDocItem("Invoices", "Letter 2"));
  // A template without file: logged, nothing written.
  br::PrintDocPtr loose(BR_PrintDoc_new());
  BR_PrintDoc_SetName(loose.get(), "Loose");
  view_->addDoc(loose.get(), FALSE);
  view_->getPrintDocTree()->setCurrentItem(view_->getPrintDocTree()->findDocItemByName("Loose"), TRUE);
  LogCapture log;
  // The dialog is accepted. The missing file name is noticed when the result should be written.
  useractions::press(view_, FF_OBJECTVIEW_ID_EDIT_OBJECT);
  EXPECT_TRUE(log.contains(VELK_LoggerLevel_Error, "No filename"));
  // A category: no edit, never delete.
  makeCurrent(view_, view_->getPrintDocTree()->findDocItem("Invoices", "Letter 2")->getParent());
  EXPECT_FALSE(enabled(view_, FF_OBJECTVIEW_ID_EDIT_OBJECT));
  EXPECT_FALSE(enabled(view_, FF_OBJECTVIEW_ID_DELETE_OBJECT));
  br::PrintDocListPtr docs(BR_PrintDoc_List_new());
  view_->getPrintDocs(docs.get());
  // Two letters and the loose template. Categories are rows of the tree but are not handed out as
  // templates.
  EXPECT_EQ(3u, BR_PrintDoc_List_GetCount(docs.get()));
}

// A template that cannot be written is reported, and the dialog comes back with what was
// typed; once the folder can be made, the same input is written.
TEST_F(PrintDocViewTest, AFolderThatCannotBeMadeIsReportedAndTheInputOfferedAgain) {
  const std::string inTheWay = std::string(BE_GetUserDataFolder()) + "/templates";
  // With an ordinary file at the place of the parent folder, the printdocs folder below it cannot
  // be created. The stream is a temporary and is closed at the end of this statement.
  std::ofstream(inTheWay) << "a file in the way";
  std::vector<std::string> namesShown;
  // Replaces the fixture's entry to note the name each dialog starts with, before the stub edits
  // the record. A new template may have no name, and a std::string must not be built from null.
  dialogs_.editPrintDoc = [&](FXApp *, FF_PrintDocView *, const FXString &t, BR_PRINT_DOC *d) {
    namesShown.push_back(BR_PrintDoc_GetName(d) ? BR_PrintDoc_GetName(d) : "<null>");
    return stub_.run(t, d);
  };
  foxtest::MessageBoxes boxes;
  // After the box the user cancels the dialog that came back.
  boxes.answer("IO Error", FXMessageBox::ID_CLICKED_OK, [this] { stub_.accept = false; });
  EXPECT_EQ("", add("Invoice"));
  ASSERT_EQ(1u, boxes.boxes().size());
  EXPECT_EQ("IO Error", boxes.boxes()[0].title);
  EXPECT_EQ("Error accessing path [" + folder_ + "]", boxes.boxes()[0].text);
  ASSERT_EQ(2u, namesShown.size());
  // The second dialog starts with what was entered in the first, so the input survives the failed
  // write.
  EXPECT_EQ("Invoice", namesShown[1]);
  // Not even the category was added for the template that could not be written.
  EXPECT_EQ(nullptr, view_->getPrintDocTree()->getFirstItem());

  std::remove(inTheWay.c_str());
  // The callback above switched it off. The dialog has to be accepted again for the second add.
  stub_.accept = true;
  EXPECT_EQ(folder_ + "/Invoice.db", add("Invoice"));
}

// ---------------------------------------------------------------- transfers

TEST(TransferDueColors, ByDaysUntilTheDate) {
  // Taken once and used both to build the due dates and to compare them, so a change of day during
  // the test cannot shift the results.
  velk::DatePtr today(VELK_Date_CurrentDate());
  struct Case {
    int days;
    int mode;
  } cases[] = {{-30, 2}, {-1, 2}, {0, 2}, {2, 2}, {3, 1}, {6, 1}, {7, 0}, {400, 0}};
  for (const Case &c : cases) {
    velk::DatePtr due(VELK_Date_AddDays(today.get(), c.days));
    EXPECT_EQ(c.mode, ffTransferDueColorMode(due.get(), today.get())) << c.days;
  }
  // A transfer without a date is treated like one far ahead.
  EXPECT_EQ(0, ffTransferDueColorMode(nullptr, today.get()));
}

class TransferViewTest : public ListViewTest {
protected:
  void SetUp() override {
    ListViewTest::SetUp();
    dialogs_.editTransfer = [this](FF_App *, int mode, FXWindow *, const FXString &t, BE_STATEMENT *st, FXuint opts) {
      // The mode is what tells the shared transfer dialog which kind of transfer it is editing.
      modes_.push_back(mode);
      EXPECT_EQ(FXuint(DECOR_ALL), opts);
      return stub_.run(t, st);
    };
    // This dialog is not told a table, so nothing is added to groupTables_ here.
    dialogs_.editTransferGroup = [this](FF_App *, FXWindow *, const FXString &t, BE_GROUP *g) {
      return groupStub_.run(t, g);
    };
    rent_ = storeGroup(BE_BOOK_TABLE_TYPE_BANKTRANSFERGROUP, "Rent");
  }
  // Builds a new view for the table and loads one transfer that belongs to Rent. The group is
  // stored in SetUp, before the loading, so that it can be found.
  FF_TransferView *load(int table) {
    auto *view = show(new FF_TransferView(window_, table, LAYOUT_FILL_X | LAYOUT_FILL_Y));
    // The rows read in the tests are put together from the tree's columns, so the name column has
    // to be there.
    view->getTransferTree()->addColumn(FF_TransferTree::COLUMN_NAME, 120);
    be::StatementListPtr list(BE_Statement_List_new());
    BE_STATEMENT *st = BE_Statement_new();
    BE_Statement_SetRemoteName(st, "Landlord");
    BE_Statement_SetGroupId(st, rent_);
    BE_Statement_List_Add(st, list.get());
    view->setTransfers(list.get());
    return view;
  }
  Stub<BE_STATEMENT> stub_;
  std::vector<int> modes_;
  uint32_t rent_ = 0;
};

TEST_F(TransferViewTest, TemplatesLieAtTheRootAndDialogsGetTheTablesMode) {
  struct Case {
    int table;
    int mode;
    std::vector<std::string> rows;
  } cases[] = {
      {BE_BOOK_TABLE_TYPE_BANKTRANSFERPLANNED, 1, {"Rent", "  Landlord\t"}},
      {BE_BOOK_TABLE_TYPE_BANKTRANSFERTEMPLATE, 2, {"Rent", "Landlord\t"}},
      {BE_BOOK_TABLE_TYPE_BANKTRANSFER, 0, {"Rent", "  Landlord\t"}},
  };
  stub_.accept = false;
  for (const Case &c : cases) {
    FF_TransferView *view = load(c.table);
    std::vector<std::string> rows;
    // Goes through the whole tree, children included. One level of indentation is enough, as no
    // group here lies inside another.
    for (FXFoldingItem *i = view->getTransferTree()->getFirstItem(); i; i = FF_GroupTree::nextItem(i))
      rows.push_back(
          (i->getParent() ? "  " : "") +
          std::string(dynamic_cast<FF_TransferTreeItem *>(i)
                          ? static_cast<FF_TransferTreeItem *>(i)->getItemText(view->getTransferTree()).text()
                          : i->getText().text()));
    EXPECT_EQ(c.rows, rows) << c.table;
    useractions::press(view, FF_OBJECTVIEW_ID_ADD_OBJECT);
    EXPECT_EQ(c.mode, modes_.back());
    view->hide();  // not a user's step: the next case's view takes the window
  }
  EXPECT_EQ("Add Transfer", stub_.titles.back());
}

TEST_F(TransferViewTest, DeleteRemovesTheRowAndHandsTheTargetALiveTransfer) {
  FF_TransferView *view = load(BE_BOOK_TABLE_TYPE_BANKTRANSFERTEMPLATE);
  FF_TransferTree *tree = view->getTransferTree();
  // For templates the transfer lies at the root after the group, so it is the last top-level item.
  makeCurrent(view, tree->getLastItem());
  std::string name;
  // Starts as true, so that the check fails if the message never arrives.
  bool inTreeDuringMessage = true;
  owner_.onMessage = [&](FXuint type, void *p) {
    if (type != SEL_DELETED) return;
    auto *st = static_cast<BE_STATEMENT *>(p);
    // Reading the name is the point: the row has already been removed, yet the record must stay
    // alive until the message returns.
    name = BE_Statement_GetRemoteName(st);
    inTreeDuringMessage = tree->findTransferItemByPtr(st) != nullptr;
  };
  std::string title;
  answerQuestion(FXMessageBox::ID_CLICKED_YES, &title);
  useractions::press(view, FF_OBJECTVIEW_ID_DELETE_OBJECT);
  EXPECT_EQ("Delete Transfer", title);
  // This view announces a deletion, whereas the rule and bank account views stay silent after
  // theirs.
  EXPECT_EQ((std::vector<FXuint>{SEL_DELETED}), owner_.types());
  EXPECT_EQ("Landlord", name);
  EXPECT_FALSE(inTreeDuringMessage);
  EXPECT_EQ(nullptr, tree->getCurrentTransfer());
  // Delete Group is never offered.
  makeCurrent(view, tree->findGroupItemById(rent_));
  EXPECT_FALSE(enabled(view, FF_OBJECTVIEW_ID_DELETE_GROUP));
  EXPECT_TRUE(enabled(view, FF_OBJECTVIEW_ID_EDIT_GROUP));
}

TEST_F(TransferViewTest, AddedTransfersGoUnderTheCurrentGroupAndGroupsUseTheTransferGroupDialog) {
  FF_TransferView *view = load(BE_BOOK_TABLE_TYPE_BANKTRANSFERTEMPLATE);
  makeCurrent(view, view->getTransferTree()->findGroupItemById(rent_));
  // The stub has no edit here, so the record is accepted exactly as the view prepared it, with the
  // group taken from the current item.
  useractions::press(view, FF_OBJECTVIEW_ID_ADD_OBJECT);
  BE_STATEMENT *added = view->getTransferTree()->getCurrentTransfer();
  ASSERT_NE(nullptr, added);
  EXPECT_EQ(rent_, BE_Statement_GetGroupId(added));
  // An added template is placed inside its group, other than the loaded ones, which lie at the
  // root.
  EXPECT_EQ(view->getTransferTree()->findGroupItemById(rent_),
            view->getTransferTree()->findTransferItemByPtr(added)->getParent());
  EXPECT_EQ((std::vector<FXuint>{SEL_INSERTED}), owner_.types());
  groupStub_.edit = [](BE_GROUP *g) { BE_Group_SetName(g, "Insurance"); };
  signals();
  useractions::press(view, FF_OBJECTVIEW_ID_ADD_GROUP);
  EXPECT_EQ((std::vector<std::string>{"Add Transfer Group"}), groupStub_.titles);
  // The general group dialog was not run. It would have noted its table here.
  EXPECT_TRUE(groupTables_.empty());
  EXPECT_EQ((std::vector<std::string>{"tableChanged20"}), signals());
  be::StatementListPtr out(BE_Statement_List_new());
  view->getTransfers(out.get());
  // The loaded and the added transfer. The groups are not counted.
  EXPECT_EQ(2u, BE_Statement_List_GetCount(out.get()));
}

// ---------------------------------------------------------------- currencies

class CurrencyViewTest : public ListViewTest {
protected:
  void SetUp() override {
    ListViewTest::SetUp();
    // Stored before the view is built, because nothing in this fixture loads the currencies into
    // it afterwards.
    eur_ = addCurrency("EUR");
    usd_ = addCurrency("USD");
    dialogs_.editCurrency = [this](FF_App *, FXWindow *, const FXString &t, BE_COMMODITY *c) {
      return stub_.run(t, c);
    };
    view_ = show(new FF_CurrencyView(window_, LAYOUT_FILL_X | LAYOUT_FILL_Y));
    velk::DbNodePtr db(VELK_DB_Group_new("config"));
    // Sorting is set through the configuration, as when a saved window is opened: by code, with
    // sortUp 0 for descending. That gives USD before EUR.
    VELK_DB_SetIntValue(db.get(), 0, "sortByColumn", FF_CurrencyTree::COLUMN_CODE);
    VELK_DB_SetIntValue(db.get(), 0, "sortUp", 0);
    view_->readConfig(db.get());
    signals();
  }
  // Reads the codes in display order. Currencies have no groups, so the top level is the whole
  // list.
  std::vector<std::string> codes() {
    std::vector<std::string> out;
    for (FXFoldingItem *i = view_->getCurrencyTree()->getFirstItem(); i; i = i->getNext())
      out.push_back(BE_Commodity_GetCode(static_cast<FF_CurrencyTreeItem *>(i)->getCommodity()));
    return out;
  }
  void makeCurrencyCurrent(uint32_t id) { makeCurrent(view_, view_->getCurrencyTree()->findCurrencyItemById(id)); }
  FF_CurrencyView *view_ = nullptr;
  Stub<BE_COMMODITY> stub_;
  uint32_t eur_ = 0, usd_ = 0;
};

TEST_F(CurrencyViewTest, AddAndEditWriteTheBookAndReloadSorted) {
  EXPECT_EQ((std::vector<std::string>{"USD", "EUR"}), codes());
  std::string offeredUnit, offeredSpace;
  stub_.edit = [&](BE_COMMODITY *c) {
    // Read before the code is set, to see what a new currency is offered with.
    offeredUnit = brindortest::text(BE_Commodity_GetSmallestUnit(c));
    offeredSpace = BE_Commodity_GetNameSpace(c);
    BE_Commodity_SetCode(c, "CHF");
  };
  useractions::press(view_, FF_OBJECTVIEW_ID_ADD_OBJECT);
  EXPECT_EQ(brindortest::valueText("0.01"), offeredUnit);
  EXPECT_EQ("iso4217code", offeredSpace);
  // CHF comes last in descending order, although it was added last as well; the renamed XEU
  // further down shows the sorting, as it moves to the front.
  EXPECT_EQ((std::vector<std::string>{"USD", "EUR", "CHF"}), codes());
  EXPECT_EQ((std::vector<std::string>{"tableChanged2"}), signals());

  // Looked up by id, since adding reloaded the list.
  makeCurrencyCurrent(eur_);
  stub_.edit = [](BE_COMMODITY *c) { BE_Commodity_SetCode(c, "XEU"); };
  useractions::press(view_, FF_OBJECTVIEW_ID_EDIT_OBJECT);
  EXPECT_EQ((std::vector<std::string>{"XEU", "USD", "CHF"}), codes());
  EXPECT_EQ((std::vector<std::string>{"Add Currency", "Edit Currency"}), stub_.titles);
  EXPECT_EQ((std::vector<std::string>{"tableChanged2"}), signals());
  // The buttons stay enabled whatever is current.
  EXPECT_TRUE(enabled(view_, FF_OBJECTVIEW_ID_DELETE_OBJECT));
}

TEST_F(CurrencyViewTest, DeleteAsksRefusesACurrencyInUseAndShowsFailures) {
  // "No": kept, "Aborted" logged.
  makeCurrencyCurrent(usd_);
  std::string title;
  LogCapture log;
  answerQuestion(FXMessageBox::ID_CLICKED_NO, &title);
  useractions::press(view_, FF_OBJECTVIEW_ID_DELETE_OBJECT);
  EXPECT_EQ("Delete Currency", title);
  EXPECT_TRUE(log.contains(VELK_LoggerLevel_Debug, "Aborted"));
  EXPECT_EQ(2u, codes().size());
  // An account in USD keeps it.
  be::AccountPtr account(BE_Account_new());
  BE_Account_SetName(account.get(), "Cash");
  // This reference from an account is what makes the currency count as in use.
  BE_Account_SetPrimaryCommodityId(account.get(), usd_);
  ASSERT_EQ(0, BE_Book_AddAccount(book_.get(), BE_BOOK_TABLE_TYPE_ACCOUNT, account.get(), 1));
  std::string usedTitle, usedText;
  // Both answers are prepared before the single press, because the question and the refusal appear
  // one after the other inside it. They are told apart by their texts.
  answerQuestion(FXMessageBox::ID_CLICKED_YES, &title);
  answerBox("accounts", FXMessageBox::ID_CLICKED_OK, &usedTitle, &usedText);
  useractions::press(view_, FF_OBJECTVIEW_ID_DELETE_OBJECT);
  EXPECT_EQ("Delete Currency", usedTitle);
  EXPECT_NE(std::string::npos, usedText.find("accounts")) << usedText;
  EXPECT_EQ(2u, codes().size());
  // Covers both attempts so far: neither the No nor the refusal changed a table.
  EXPECT_TRUE(signals().empty());
  // EUR is unused: deleted.
  makeCurrencyCurrent(eur_);
  answerQuestion(FXMessageBox::ID_CLICKED_YES, &title);
  useractions::press(view_, FF_OBJECTVIEW_ID_DELETE_OBJECT);
  EXPECT_EQ((std::vector<std::string>{"USD"}), codes());
  EXPECT_EQ((std::vector<std::string>{"tableChanged2"}), signals());
  // A currency the book does not hold cannot be written: "Database Error" with the code.
  BE_COMMODITY *ghost = BE_Commodity_new();
  BE_Commodity_SetId(ghost, 900);
  BE_Commodity_SetCode(ghost, "GHO");
  // Only the tree knows this currency. The tree takes the record, so the test does not free it.
  view_->getCurrencyTree()->addCurrency(ghost, 0);
  makeCurrencyCurrent(900);
  foxtest::MessageBoxes boxes;
  // The dialog comes back with the input after the box; the user then cancels it.
  boxes.answer("Database Error", FXMessageBox::ID_CLICKED_OK, [this] { stub_.accept = false; });
  const size_t shownBefore = stub_.titles.size();
  useractions::press(view_, FF_OBJECTVIEW_ID_EDIT_OBJECT);
  // One dialog that was accepted and failed to be written, and one that was cancelled.
  EXPECT_EQ(shownBefore + 2, stub_.titles.size());
  ASSERT_EQ(1u, boxes.boxes().size());
  EXPECT_EQ("Database Error", boxes.boxes()[0].title);
  EXPECT_NE(std::string::npos, boxes.boxes()[0].text.find("Unable to write commodity: "));
  // The ghost is gone from the list too, so after the failure the view shows the book's currencies
  // again.
  EXPECT_EQ((std::vector<std::string>{"USD"}), codes());
}

// A currency another program changes while the question is open is not deleted: refused in words.
TEST_F(CurrencyViewTest, DeleteRefusesACurrencyChangedMeanwhile) {
  BE_COMMODITY *shown = nullptr;
  // A second copy of the currency, independent of the one in the view. It plays the part of the
  // other program.
  ASSERT_EQ(0, BE_Book_ReadCommodity(book_.get(), BE_BOOK_TABLE_TYPE_COMMODITY, eur_, &shown));
  be::CommodityPtr changed(shown);
  makeCurrencyCurrent(eur_);
  // Runs while the question is open, which is after the view picked the currency and before it
  // deletes it. The captured copy has to outlive the press below.
  guitest::laterWithModal<FXMessageBox>([&](FXMessageBox *box) {
    BE_Commodity_SetName(changed.get(), "Euro");
    EXPECT_EQ(0, BE_Book_WriteCommodity(book_.get(), BE_BOOK_TABLE_TYPE_COMMODITY, changed.get(), 1));
    // Confirmed only after the change was stored, so the view goes on with a record that is out of
    // date.
    useractions::press(box, FXMessageBox::ID_CLICKED_YES);
  });
  std::string title, text;
  answerBox("meanwhile", FXMessageBox::ID_CLICKED_OK, &title, &text);
  useractions::press(view_, FF_OBJECTVIEW_ID_DELETE_OBJECT);
  EXPECT_EQ("Database Error", title);
  BE_COMMODITY *raw = nullptr;
  // Read again from the book and not from the view. The currency is still there and has the other
  // program's name, so it was neither deleted nor overwritten.
  ASSERT_EQ(0, BE_Book_ReadCommodity(book_.get(), BE_BOOK_TABLE_TYPE_COMMODITY, eur_, &raw));
  be::CommodityPtr kept(raw);
  EXPECT_STREQ("Euro", BE_Commodity_GetName(kept.get()));
}

}  // namespace
