#pragma once
// What the application object tells the windows above it when the book or the outbox
// changes. The module manager is the program's listener: the application object knows it
// only through this, so that it lies below every window.
typedef struct BE_BOOK BE_BOOK;

class FF_AppListener {
public:
  virtual ~FF_AppListener() = default;
  virtual void bookOpened(BE_BOOK *book) = 0;
  virtual void bookClosing() = 0;
  virtual void bookClosed() = 0;
  // A BE_BOOK_TABLE_TYPE number, 0 for every table.
  virtual void tableChanged(int tableType) = 0;
  virtual void outboxChanged() = 0;
  virtual void beforeOnlineSession() = 0;
};
