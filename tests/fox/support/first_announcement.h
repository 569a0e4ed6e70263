#pragma once
// A hook for tests in which another program acts at a given moment of a store: while it lives
// it is the application's listener, runs its action at the first announcement of a table (a
// record of it was just stored) and passes every announcement on to the listener before it.
#include <functional>
#include <utility>

#include <app/ff_app.h>
#include <app/ff_applistener.h>

#include "foxtest.h"

namespace foxtest {

class OnFirstAnnouncement : public FF_AppListener {
public:
  OnFirstAnnouncement(int tableType, std::function<void()> act)
      : next_(app()->getListener()), tableType_(tableType), act_(std::move(act)) {
    app()->setListener(this);
  }
  ~OnFirstAnnouncement() override { app()->setListener(next_); }
  OnFirstAnnouncement(const OnFirstAnnouncement &) = delete;
  OnFirstAnnouncement &operator=(const OnFirstAnnouncement &) = delete;

  void bookOpened(BE_BOOK *book) override { next_->bookOpened(book); }
  void bookClosing() override { next_->bookClosing(); }
  void bookClosed() override { next_->bookClosed(); }
  void tableChanged(int tableType) override {
    if (tableType == tableType_ && act_) std::exchange(act_, nullptr)();
    next_->tableChanged(tableType);
  }
  void outboxChanged() override { next_->outboxChanged(); }
  void beforeOnlineSession() override { next_->beforeOnlineSession(); }

private:
  FF_AppListener *next_;
  int tableType_;
  std::function<void()> act_;
};

}  // namespace foxtest
