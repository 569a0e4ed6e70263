#pragma once
// The process-wide engine state; not part of the engine's interface.
#include <string>

typedef struct VELK_CONFIGMGR VELK_CONFIGMGR;
typedef struct BR_PRINT_TABLEDESCR BR_PRINT_TABLEDESCR;

#ifndef BE_LOGDOMAIN
#define BE_LOGDOMAIN "be"
#endif

// Kinds of job documents with an engine-side print template, in slot order.
enum BeDocKind {
  BeDocKind_Invoice,
  BeDocKind_Request,
  BeDocKind_Offer,
  BeDocKind_Confirmation,
  BeDocKind_Delivery,
  BeDocKind_Release,
  BeDocKind_Reminder,
  BeDocKind_BuyOrder,
  BeDocKind_SellOrder,
  BeDocKind_Payment,
  BeDocKind_Cancellation,
  // A document the business received (a supplier's offer, delivery, invoice ...) or a payment
  // it made: printed as a record of it, never as the business's own demand.
  BeDocKind_Received,
  BeDocKind_Count
};

// A new copy of the ready template of a kind (German), printed while the user has stored
// none of his own; the caller frees it.
BR_PRINT_TABLEDESCR *BE_Engine_DefaultPs(BeDocKind kind);

struct BeEngineState {
  BeEngineState() = default;
  ~BeEngineState();
  BeEngineState(const BeEngineState &) = delete;
  BeEngineState &operator=(const BeEngineState &) = delete;

  VELK_CONFIGMGR *configMgr = nullptr;
  std::string userDataFolder;
  // The template each getter last handed out; owned.
  BR_PRINT_TABLEDESCR *templates[BeDocKind_Count] = {};
};

// The current engine state, or nullptr before BE_Init and after BE_Fini.
BeEngineState *BE_Engine_GetState(void);
