// Print templates of job documents in the engine's settings store: one per document kind
// in group "jobPrintTemplates" (the ready one of engine/be_settings_ps_defaults.cpp while
// none is stored), invoice templates per partner in "partnerSettings", and the business's
// own data its documents print ("businessSettings"/"sender").
#include <cstdio>
#include <memory>
#include <string>

#include <velkano/configmgr.h>
#include <velkano/dbnode.h>
#include <velkano/holders.h>
#include <velkano/logger.h>

#include <velkano/error.h>
#include "engine/be_engine.h"
#include "engine/be_engine_p.h"
#include "engine/lib/book/be_job.h"
#include "print/br_print_table_descr.h"

namespace {

// Groups and ids here are storage keys: changing one makes templates already stored under the old
// key unreachable, and the getters would then hand out the ready German ones.
constexpr const char *kKindGroup = "jobPrintTemplates";
constexpr const char *kPartnerGroup = "partnerSettings";
// Root node name of a stored template, the same for kind and partner templates; where it is stored
// is decided by group and id alone.
constexpr const char *kTemplateNodeName = "jobPrintTemplate";

// Ids within "jobPrintTemplates", in slot order.
constexpr const char *kKindIds[BeDocKind_Count] = {"Invoice",   "Request", "Offer",       "Confirmation",
                                                   "Delivery",  "Release", "Reminder",    "BuyOrder",
                                                   "SellOrder", "Payment", "Cancellation", "Received"};
constexpr const char *kBusinessGroup = "businessSettings";
constexpr const char *kSenderId = "sender";

// Returns an empty holder only when the read fails. A group that reads well but holds nothing
// comes back as a node, so callers can tell an error from "nothing stored", which isEmpty then
// decides.
velk::DbNodePtr readGroup(VELK_CONFIGMGR *mgr, const char *group, const char *id) {
  VELK_DB_NODE *node = NULL;
  int rv = VELK_ConfigMgr_GetGroup(mgr, group, id, &node);
  if (rv < 0) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to read a settings group (%d)", rv);
    return velk::DbNodePtr();
  }
  return velk::DbNodePtr(node);
}

// Neither subgroups nor variables means nothing was stored under the id. Callers test this before
// parsing, since an empty node would otherwise be read as a template without content.
bool isEmpty(const VELK_DB_NODE *node) { return VELK_DB_Groups_Count(node) == 0 && VELK_DB_Variables_Count(node) == 0; }

// Stores node as the group of id under the group's lock → 0 or the code.
int storeGroup(VELK_CONFIGMGR *mgr, const char *group, const char *id, VELK_DB_NODE *node) {
  // The lock comes first so that the write happens under it; when it cannot be had, nothing is
  // written and there is nothing to unlock.
  int rv = VELK_ConfigMgr_LockGroup(mgr, group, id);
  if (rv < 0) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to lock a settings group (%d)", rv);
    return rv;
  }
  // Kept apart from rv so that the unlock below runs even after a failed write and its result
  // cannot hide the write's code. A failed unlock is only logged: once the lock is held, the
  // caller learns whether the write worked.
  int setRv = VELK_ConfigMgr_SetGroup(mgr, group, id, node);
  if (setRv < 0) VELK_LOG_ERROR(NULL, "Error getting main configuration group (%d)", setRv);
  rv = VELK_ConfigMgr_UnlockGroup(mgr, group, id);
  if (rv < 0) VELK_LOG_ERROR(NULL, "Error getting main configuration group (%d)", rv);
  return setRv;
}

// Stores the template as the group of id → 0 or the code.
int storeTemplate(VELK_CONFIGMGR *mgr, const char *group, const char *id, const BR_PRINT_TABLEDESCR *ps) {
  // The holder frees the node on return, whether or not the store succeeded; ps itself is only
  // read.
  velk::DbNodePtr node(VELK_DB_Group_new(kTemplateNodeName));
  BR_PrintTableDescr_toDb(ps, node.get());
  return storeGroup(mgr, group, id, node.get());
}

// Reads the store on every call instead of reusing the slot, so the result reflects what is stored
// now. The engine owns the returned template: the next get or set of the same kind frees it, so a
// caller that keeps it longer must duplicate it. kind indexes the ids and slots unchecked and must
// be below BeDocKind_Count.
BR_PRINT_TABLEDESCR *getKind(BeDocKind kind) {
  BeEngineState *state = BE_Engine_GetState();
  if (state == nullptr) return NULL;
  velk::DbNodePtr node = readGroup(state->configMgr, kKindGroup, kKindIds[kind]);
  // On a failed read the slot stays as it was, so a template handed out earlier remains valid.
  if (!node) return NULL;
  // Both branches yield a new template that the slot can own, so the code below need not know
  // where it came from.
  BR_PRINT_TABLEDESCR *ps = isEmpty(node.get()) ? BE_Engine_DefaultPs(kind) : BR_PrintTableDescr_fromDb(node.get());
  BR_PrintTableDescr_free(state->templates[kind]);
  state->templates[kind] = ps;
  return ps;
}

// Writes to the store first and touches the slot only after success, so a failed store leaves the
// previous template in place. The caller keeps ownership of ps, unless it is the engine's own
// template for this kind, which is freed here.
void setKind(BeDocKind kind, const BR_PRINT_TABLEDESCR *ps) {
  BeEngineState *state = BE_Engine_GetState();
  if (state == nullptr) return;
  if (storeTemplate(state->configMgr, kKindGroup, kKindIds[kind], ps) < 0) return;
  // Copied before the old slot is freed: the caller may hand in the engine's own template.
  BR_PRINT_TABLEDESCR *copy = BR_PrintTableDescr_dup(ps);
  BR_PrintTableDescr_free(state->templates[kind]);
  state->templates[kind] = copy;
}

// Eight lower-case hex digits keep the ids at a fixed width: partner 26 gives
// "0000001a-print-invoice". The 22 characters fit well within the buffer.
std::string partnerTemplateId(uint32_t partnerId) {
  char id[128];
  std::snprintf(id, sizeof(id), "%08x-print-invoice", partnerId);
  return id;
}

}  // namespace

// Each getter returns a template owned by the engine, or NULL without an engine state or after a
// failed read. Fetching another kind leaves it valid, as each kind has its own slot.
BR_PRINT_TABLEDESCR *BE_GetPsInvoice(void) { return getKind(BeDocKind_Invoice); }
BR_PRINT_TABLEDESCR *BE_GetPsRequest(void) { return getKind(BeDocKind_Request); }
BR_PRINT_TABLEDESCR *BE_GetPsOffer(void) { return getKind(BeDocKind_Offer); }
BR_PRINT_TABLEDESCR *BE_GetPsConfirmation(void) { return getKind(BeDocKind_Confirmation); }
BR_PRINT_TABLEDESCR *BE_GetPsDelivery(void) { return getKind(BeDocKind_Delivery); }
BR_PRINT_TABLEDESCR *BE_GetPsRelease(void) { return getKind(BeDocKind_Release); }
BR_PRINT_TABLEDESCR *BE_GetPsReminder(void) { return getKind(BeDocKind_Reminder); }
BR_PRINT_TABLEDESCR *BE_GetPsBuyOrder(void) { return getKind(BeDocKind_BuyOrder); }
BR_PRINT_TABLEDESCR *BE_GetPsSellOrder(void) { return getKind(BeDocKind_SellOrder); }
BR_PRINT_TABLEDESCR *BE_GetPsPayment(void) { return getKind(BeDocKind_Payment); }
BR_PRINT_TABLEDESCR *BE_GetPsCancellation(void) { return getKind(BeDocKind_Cancellation); }
BR_PRINT_TABLEDESCR *BE_GetPsReceived(void) { return getKind(BeDocKind_Received); }

// Picks the template by job type and direction: an incoming invoice gives Received, an outgoing
// one Invoice. The result is owned by the engine under the same terms as from the single getters,
// whose slots it shares.
BR_PRINT_TABLEDESCR *BE_GetPsForJob(int jobType, int incoming) {
  // On the buy side only the request and the order are the business's own documents.
  if (incoming && jobType != BE_Job_Type_Request && jobType != BE_Job_Type_Order &&
      jobType >= BE_Job_Type_Offer && jobType <= BE_Job_Type_Cancellation)
    return getKind(BeDocKind_Received);
  // Incoming jobs in the range from Offer to Cancellation have already returned, except requests
  // and orders; of these two only the order still depends on the direction.
  switch (jobType) {
  case BE_Job_Type_Request: return getKind(BeDocKind_Request);
  case BE_Job_Type_Offer: return getKind(BeDocKind_Offer);
  case BE_Job_Type_Order: return getKind(incoming ? BeDocKind_BuyOrder : BeDocKind_SellOrder);
  case BE_Job_Type_Confirmation: return getKind(BeDocKind_Confirmation);
  case BE_Job_Type_Release: return getKind(BeDocKind_Release);
  case BE_Job_Type_Delivery: return getKind(BeDocKind_Delivery);
  case BE_Job_Type_Invoice: return getKind(BeDocKind_Invoice);
  case BE_Job_Type_Payment: return getKind(BeDocKind_Payment);
  case BE_Job_Type_Reminder: return getKind(BeDocKind_Reminder);
  case BE_Job_Type_Cancellation: return getKind(BeDocKind_Cancellation);
  default: return NULL;
  }
}

// The setters report no result: without an engine state or after a failed store they leave
// everything unchanged, and only the store failure reaches the log.
void BE_SetPsInvoice(const BR_PRINT_TABLEDESCR *ps) { setKind(BeDocKind_Invoice, ps); }
void BE_SetPsRequest(const BR_PRINT_TABLEDESCR *ps) { setKind(BeDocKind_Request, ps); }
void BE_SetPsOffer(const BR_PRINT_TABLEDESCR *ps) { setKind(BeDocKind_Offer, ps); }
void BE_SetPsConfirmation(const BR_PRINT_TABLEDESCR *ps) { setKind(BeDocKind_Confirmation, ps); }
void BE_SetPsDelivery(const BR_PRINT_TABLEDESCR *ps) { setKind(BeDocKind_Delivery, ps); }
void BE_SetPsRelease(const BR_PRINT_TABLEDESCR *ps) { setKind(BeDocKind_Release, ps); }
void BE_SetPsReminder(const BR_PRINT_TABLEDESCR *ps) { setKind(BeDocKind_Reminder, ps); }
void BE_SetPsBuyOrder(const BR_PRINT_TABLEDESCR *ps) { setKind(BeDocKind_BuyOrder, ps); }
void BE_SetPsSellOrder(const BR_PRINT_TABLEDESCR *ps) { setKind(BeDocKind_SellOrder, ps); }
void BE_SetPsPayment(const BR_PRINT_TABLEDESCR *ps) { setKind(BeDocKind_Payment, ps); }
void BE_SetPsCancellation(const BR_PRINT_TABLEDESCR *ps) { setKind(BeDocKind_Cancellation, ps); }
void BE_SetPsReceived(const BR_PRINT_TABLEDESCR *ps) { setKind(BeDocKind_Received, ps); }

// Unlike the getters above, this returns a template of the caller's own on both paths, duplicated
// or freshly parsed, which the caller must free.
BR_PRINT_TABLEDESCR *BE_ReadPsInvoiceForPartner(uint32_t partnerId) {
  BeEngineState *state = BE_Engine_GetState();
  if (state == nullptr) return NULL;
  velk::DbNodePtr node = readGroup(state->configMgr, kPartnerGroup, partnerTemplateId(partnerId).c_str());
  if (!node) return NULL;
  if (isEmpty(node.get())) {
    // No template of the partner's own: a copy of the general invoice template.
    BR_PRINT_TABLEDESCR *general = BE_GetPsInvoice();
    // The duplicate keeps the engine's slot out of the caller's hands. Fetching the general
    // template has also renewed the invoice slot, so a pointer obtained earlier from
    // BE_GetPsInvoice is no longer valid.
    if (general != NULL) return BR_PrintTableDescr_dup(general);
    VELK_LOG_ERROR(BE_LOGDOMAIN, "No template, will return empty one");
  }
  return BR_PrintTableDescr_fromDb(node.get());
}

// Partner templates have no slot in the engine state, so only the store changes, and the next read
// for this partner sees the new one.
void BE_WritePsInvoiceForPartner(const BR_PRINT_TABLEDESCR *ps, uint32_t partnerId) {
  BeEngineState *state = BE_Engine_GetState();
  if (state == nullptr) return;
  storeTemplate(state->configMgr, kPartnerGroup, partnerTemplateId(partnerId).c_str(), ps);
}

VELK_DB_NODE *BE_ReadSenderSettings(void) {
  BeEngineState *state = BE_Engine_GetState();
  if (state == nullptr) return NULL;
  velk::DbNodePtr node = readGroup(state->configMgr, kBusinessGroup, kSenderId);
  // A failed read gives a new empty group, so with an engine state the caller can fill in and
  // write back the result without a special case. Ownership passes to the caller either way.
  return node ? node.release() : VELK_DB_Group_new(kSenderId);
}

int BE_WriteSenderSettings(const VELK_DB_NODE *sender) {
  BeEngineState *state = BE_Engine_GetState();
  if (state == nullptr) return VELK_ERROR_NOT_OPEN;
  // storeGroup takes a node it may modify, so it gets a copy and the caller's const group stays
  // untouched.
  velk::DbNodePtr copy(VELK_DB_Group_dup(sender));
  return storeGroup(state->configMgr, kBusinessGroup, kSenderId, copy.get());
}
