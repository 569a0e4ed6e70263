#pragma once
// The outbox module: its page lists the queued online-banking jobs of the application
// object, grouped by online session, and sends them (all new jobs or the selected ones) or
// aborts the selected ones.
#include <cstdint>
#include <vector>

#include <fx.h>
#include <widgora/foxclass.h>

#include <velkano/dbnode.h>
#include <velkano/holders.h>

#include <modules/ff_messages.h>
#include <modules/ff_module.h>

typedef struct ZV_TRANSACTION ZV_TRANSACTION;
class FF_BankingJobTree;
class FM_Outbox;

class FM_OutboxPage : public FXHorizontalFrame {
  FXX_DECLARE(FM_OutboxPage)
public:
  enum { ID_JOBLIST = FXHorizontalFrame::ID_LAST, ID_SEND_ALL, ID_SEND_SELECTED, ID_ABORT_SELECTED, ID_LAST };

  // The messages handled and their handlers (type, id, handler; modules/ff_messages.h).
  // clang-format off
#define FM_OUTBOXPAGE_MESSAGES(on, also, range, call)    \
  call(SEL_COMMAND, ID_SEND_ALL, sendAll)                \
  call(SEL_COMMAND, ID_SEND_SELECTED, sendSelected)      \
  on(SEL_COMMAND, ID_ABORT_SELECTED, onCmdAbortSelected)
  // clang-format on
  FF_DECLARE_MESSAGES(FM_OutboxPage, FM_OUTBOXPAGE_MESSAGES);

  FM_OutboxPage(FM_Outbox *module, FXComposite *parent, FXuint opts = 0);
  ~FM_OutboxPage() override;

  // Sends every new job of the outbox in one session (what "Send All" does).
  void sendAll();
  // Sends the selected new jobs in one session ("Send Selected").
  void sendSelected();
  // One folder per online session ("Session-01", ...) holding a row per job of the outbox
  // (Job Id, Job Type, Details, Bank, Account, Status); a job without session gets the
  // coming one. The current job (or group) stays current.
  void rebuildJobTree();
  // Aborts the jobs not yet at the bank and empties the outbox.
  void bookClosing();
  // Column widths, in the sub-group "jobPage".
  void restoreSettings(VELK_DB_NODE *db);
  void storeSettings(VELK_DB_NODE *db);
  FF_BankingJobTree *getJobTree() const { return jobTree; }
  // The number of the coming online session.
  uint32_t getSessionCounter() const { return sessionCounter; }

private:
  // Sends the new jobs among jobs (status 0), setting each to 1 first, in one session.
  void sendNewJobs(const std::vector<ZV_TRANSACTION *> &jobs);
  std::vector<ZV_TRANSACTION *> selectedJobs() const;

  FM_Outbox *module = nullptr;
  FF_BankingJobTree *jobTree = nullptr;
  uint32_t sessionCounter = 1;
};

class FM_Outbox : public FF_Module {
public:
  explicit FM_Outbox(FF_ModuleManager *manager);
  ~FM_Outbox() override;

  void init(FXComposite *parent) override;
  void fini() override;
  void bookOpened(BE_BOOK *book) override;
  void bookClosing() override;
  void outboxChanged() override;

  FM_OutboxPage *getPage() const { return page; }

private:
  FM_OutboxPage *page = nullptr;
  velk::DbNodePtr moduleSettings;
};
