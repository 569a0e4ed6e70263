#pragma once
// What a user does in the windows a command opens, one window after another: each step waits
// for its window, acts by clicks and keys (guitest::user), then the next step waits for the
// next window.
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <fx.h>
#include <gtest/gtest.h>
#include <widgora/action.h>

#include "guitest.h"

namespace foxtest {

class UserWindows {
public:
  template <class T>
  UserWindows &on(std::function<void(T *)> action) {
    steps_->push_back({[](FXWindow *w) { return dynamic_cast<T *>(w) != nullptr; },
                       [action](FXWindow *w) { action(static_cast<T *>(w)); }});
    return *this;
  }
  // Queues the first step; each step queues the next once it acted.
  void start() { queue(steps_, done_, 0); }
  // The steps that acted so far.
  size_t done() const { return *done_; }

private:
  using Step = std::pair<std::function<bool(FXWindow *)>, std::function<void(FXWindow *)>>;
  using Steps = std::shared_ptr<std::vector<Step>>;
  static void queue(const Steps &steps, const std::shared_ptr<size_t> &done, size_t i) {
    if (i >= steps->size()) return;
    guitest::laterWithModal((*steps)[i].first, [steps, done, i](FXWindow *w) {
      (*steps)[i].second(w);
      ++*done;
      queue(steps, done, i + 1);
    });
  }
  Steps steps_ = std::make_shared<std::vector<Step>>();
  std::shared_ptr<size_t> done_ = std::make_shared<size_t>(0);
};

// The button below w whose label is label, or NULL.
inline FXButton *buttonLabelled(FXWindow *w, const char *label) {
  return guitest::findChild<FXButton>(w, [label](FXButton *b) { return b->getText() == label; });
}

// The longest text of the labels of a message box: its message.
inline std::string boxText(FXMessageBox *box) {
  std::string text;
  guitest::findChild<FXLabel>(box, [&text](FXLabel *l) {
    if (l->getText().length() > static_cast<FXint>(text.size())) text = l->getText().text();
    return false;
  });
  return text;
}

// Chooses an entry of a menu of the menu bar with the mouse, as a user does: a click on the
// title of the menu (by its container name, as "File"), then on each submenu's entry of path
// ("Recently Opened...") as it opens, then on the entry labelled with the last of path.
// Fails the test when any is missing, disabled or a menu does not open.
inline void clickMenuEntry(FXXMenuContainer *bar, const char *menu, std::initializer_list<const char *> path) {
  ASSERT_NE(nullptr, bar);
  ASSERT_NE(0u, path.size());
  FXXMenuContainer *c = bar->findContainer(menu);
  ASSERT_NE(nullptr, c) << menu;
  FXPopup *pane = c->getMenuPane();
  auto *title =
      guitest::findChild<FXMenuTitle>(bar->getMenuBar(), [pane](FXMenuTitle *t) { return t->getMenu() == pane; });
  ASSERT_NE(nullptr, title) << menu;
  ASSERT_TRUE(title->isEnabled()) << menu;
  guitest::user::click(title);
  ASSERT_TRUE(guitest::user::waitUntil([pane] { return pane->shown(); })) << menu;
  for (auto step = path.begin(); step + 1 != path.end(); ++step) {
    const char *label = *step;
    auto *cascade =
        guitest::findChild<FXMenuCascade>(pane, [label](FXMenuCascade *m) { return m->getText() == label; });
    ASSERT_NE(nullptr, cascade) << label;
    ASSERT_TRUE(cascade->isEnabled()) << label;
    guitest::user::click(cascade);
    pane = cascade->getMenu();
    ASSERT_TRUE(guitest::user::waitUntil([pane] { return pane->shown(); })) << label;
  }
  const char *entry = *(path.end() - 1);
  auto *command = guitest::findChild<FXMenuCommand>(pane, [entry](FXMenuCommand *m) { return m->getText() == entry; });
  ASSERT_NE(nullptr, command) << entry;
  ASSERT_TRUE(command->isEnabled()) << entry;
  guitest::user::click(command);
}
inline void clickMenuEntry(FXXMenuContainer *bar, const char *menu, const char *entry) {
  clickMenuEntry(bar, menu, {entry});
}

}  // namespace foxtest
