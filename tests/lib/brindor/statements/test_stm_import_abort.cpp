// A user abort in the import's progress displays discards the whole context.
#include <velkano/error.h>
#include <velkano/gui.h>
#include <velkano/holders.h>

#include "stm_test_support.h"

namespace stmtest {
namespace {

// A GUI whose progress displays answer "aborted" to the advance numbered abortAt.
class AbortingGui {
public:
  explicit AbortingGui(int abortAt) : gui_(VELK_Gui_new()) {
    abortAt_ = abortAt;
    advances_ = started_ = ended_ = 0;
    VELK_Gui_SetProgressStartFn(gui_.get(), [](VELK_GUI *, uint32_t, const char *, const char *, uint64_t,
                                               uint32_t) -> uint32_t { return ++started_; });
    VELK_Gui_SetProgressAdvanceFn(gui_.get(), [](VELK_GUI *, uint32_t, uint64_t) {
      return ++advances_ == abortAt_ ? VELK_ERROR_USER_ABORTED : 0;
    });
    VELK_Gui_SetProgressEndFn(gui_.get(), [](VELK_GUI *, uint32_t) {
      ++ended_;
      return 0;
    });
    VELK_Gui_SetGui(gui_.get());
  }
  ~AbortingGui() { VELK_Gui_SetGui(nullptr); }
  static int started() { return started_; }
  static int ended() { return ended_; }

private:
  velk::GuiPtr gui_;
  static inline int abortAt_, advances_, started_, ended_;
};

class ImportAbort : public StmTest, public ::testing::WithParamInterface<int> {};

TEST_P(ImportAbort, LeavesTheBookAsBefore) {
  ContextBuilder ctx;
  ctx.statements(kSecondBank, {{"20260301", "-1"}})
      .statements(kFirstBank, {{"20260301", "-2"}, {"20260302", "-3"}, {"20260303", "-4"}});
  AbortingGui gui(GetParam());
  StatementList added(BE_Statement_List_new());
  EXPECT_EQ(VELK_ERROR_USER_ABORTED, importContext(ctx.get(), added.get()));
  EXPECT_EQ(0, count(BE_BOOK_TABLE_TYPE_BANKSTATEMENT));
  EXPECT_EQ(0u, BE_Statement_List_GetCount(added.get()));
  EXPECT_EQ(AbortingGui::started(), AbortingGui::ended());
}

// Advances: 1 and 2 convert and store the first account info; 3-5 convert the second's
// statements, 6-8 store its days.
INSTANTIATE_TEST_SUITE_P(Cases, ImportAbort, ::testing::Values(2, 4, 6));

}  // namespace
}  // namespace stmtest
