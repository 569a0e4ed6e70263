/*
 * Chooses a partner's address by the flags its job type asks for, and joins the parts of a
 * partner's name. The address search falls back rather than failing, so a partner with an address
 * always yields one.
 */
#include <dialogs/business/ff_jobpartnerdata.h>

#include <engine/lib/book/be_address.h>
#include <engine/lib/book/be_job.h>
#include <engine/lib/book/be_partner.h>
#include <engine/lib/book/be_partner_fns.h>

uint32_t ffJobAddressFlags(int jobType) {
  switch (jobType) {
  case BE_Job_Type_Request:
  case BE_Job_Type_Offer:
  case BE_Job_Type_Order:
  case BE_Job_Type_Confirmation:
  case BE_Job_Type_Release:
  case BE_Job_Type_Invoice: return BE_ADDRESS_FLAGS_BILLING;
  case BE_Job_Type_Delivery:
  case BE_Job_Type_Payment:
  case BE_Job_Type_Cancellation:
  case BE_Job_Type_Unknown: return BE_ADDRESS_FLAGS_DELIVERY;
  default: return 0;
  }
}

const BE_ADDRESS *ffJobAddressOf(const BE_PARTNER *partner, int jobType) {
  const BE_ADDRESS *first = BE_Partner_GetFirstAddress(partner);
  const uint32_t wanted = ffJobAddressFlags(jobType);
  // With no flag wanted the test is 0 == 0, so the first address matches at once.
  for (const BE_ADDRESS *a = first; a; a = BE_Address_List_Next(a))
    if ((BE_Address_GetFlags(a) & wanted) == wanted) return a;
  return first;
}

FXString ffPartnerFullName(const BE_PARTNER *partner) {
  FXString name;
  for (const char *part :
       {BE_Partner_GetTitle(partner), BE_Partner_GetFirstName(partner), BE_Partner_GetLastName(partner)}) {
    // Skipping absent and empty parts before the blank is added avoids stray blanks: no title, "A"
    // and "B" give "A B".
    if (!part || !*part) continue;
    if (!name.empty()) name += " ";
    name += part;
  }
  return name;
}
