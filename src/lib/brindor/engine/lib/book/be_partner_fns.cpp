// First elements, text search, display path and path lookup of partners.
#include <engine/lib/book/be_partner_fns.h>

#include <engine/be_utils.h>
#include <velkano/i18n.h>
#include <velkano/init.h>

#include "engine/lib/book/be_business_fns_p.h"
#include "engine/lib/book/be_partner_p.h"

using namespace be_business_detail;

// Finds partners in two independent ways and reaches the first entries of their lists. The text
// search tests the stored members one by one and leaves its result as a bit in each partner's
// runtime flags. The path lookup renders partners with the function that builds the display text,
// so both share one format.
BE_ADDRESS *BE_Partner_GetFirstAddress(const BE_PARTNER *st) {
  VELK_ASSERT(st);
  VELK_ASSERT(st->_refCount);
  return st->addressList ? BE_Address_List_First(st->addressList) : nullptr;
}

BE_BANKACCOUNT *BE_Partner_GetFirstBankAccount(const BE_PARTNER *st) {
  VELK_ASSERT(st);
  VELK_ASSERT(st->_refCount);
  return st->bankAccountList ? BE_BankAccount_List_First(st->bankAccountList) : nullptr;
}

BE_RULE *BE_Partner_GetFirstRule(const BE_PARTNER *st) {
  VELK_ASSERT(st);
  VELK_ASSERT(st->_refCount);
  return st->rules ? BE_Rule_List_First(st->rules) : nullptr;
}

int BE_Partner_Matches(const BE_PARTNER *st, const char *text) {
  VELK_ASSERT(st);
  if (!hasText(text)) return 1;
  // Each member on its own: a text spanning two members (as the display path joins them)
  // does not match.
  for (const char *member : {st->firstName, st->lastName, st->title, st->note}) {
    if (hasText(member) && BE_Utils_StrCaseStr(member, text)) return 1;
  }
  return 0;
}

void BE_Partner_List_SelectMatching(BE_PARTNER_LIST *st, const char *text) {
  VELK_ASSERT(st);
  // Visits the whole list and writes the bit both ways, so no mark of an earlier search survives;
  // an empty text marks every partner.
  for (BE_PARTNER *partner = BE_Partner_List_First(st); partner;
       partner = BE_Partner_List_Next(partner)) {
    if (BE_Partner_Matches(partner, text))
      partner->runtimeFlags |= BE_PARTNER_RTFLAGS_MATCHES;
    else
      partner->runtimeFlags &= ~static_cast<uint32_t>(BE_PARTNER_RTFLAGS_MATCHES);
  }
}

int BE_Partner_PathToBuffer(const BE_PARTNER *st, VELK_BUFFER *buf) {
  VELK_ASSERT(st);
  VELK_ASSERT(st->_refCount);
  VELK_ASSERT(buf);
  if (hasText(st->title)) VELK_Buffer_AppendArgs(buf, "%s ", st->title);
  if (hasText(st->lastName)) {
    VELK_Buffer_AppendString(buf, st->lastName);
    if (hasText(st->firstName)) VELK_Buffer_AppendArgs(buf, ", %s", st->firstName);
  } else if (hasText(st->firstName)) {
    VELK_Buffer_AppendString(buf, st->firstName);
  } else {
    // Also reached with a title alone: "Dr." gives "Dr. " and then the placeholder. As the
    // placeholder is translated, the path of an unnamed partner depends on the language.
    VELK_Buffer_AppendString(buf, VELK_I18N_Translate(BE_TEXTDOMAIN, "-Unnamed partner-"));
  }
  appendIdSuffix(buf, st->id);
  return 0;
}

BE_PARTNER *BE_Partner_List_GetByPath(const BE_PARTNER_LIST *st, const char *path) {
  VELK_ASSERT(st);
  VELK_ASSERT(path);
  // A change to the format in BE_Partner_PathToBuffer also changes which paths are found here.
  return firstByPath(st, path, &BE_Partner_List_First, &BE_Partner_List_Next,
                     &BE_Partner_PathToBuffer);
}
