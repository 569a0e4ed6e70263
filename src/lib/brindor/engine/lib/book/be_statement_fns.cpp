// Search match of statements and their comparison for duplicate detection.
#include <engine/lib/book/be_statement_fns.h>

#include <engine/be_utils.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <strovia/value.h>
#include <velkano/date.h>
#include <velkano/init.h>
#include <velkano/text.h>

#include "engine/lib/book/be_accounting_fns_p.h"
#include "engine/lib/book/be_statement_p.h"

using namespace be_accounting_detail;

int BE_Statement_Matches(const BE_STATEMENT *st, const char *text) {
  VELK_ASSERT(st);
  if (!hasText(text)) return 1;
  for (const char *field : {st->purpose, st->memo, st->remoteName, st->remoteBankCode,
                            st->remoteAccountNumber, st->infoText}) {
    if (hasText(field) && BE_Utils_StrCaseStr(field, text)) return 1;
  }
  return 0;
}

void BE_Statement_List_SelectMatching(BE_STATEMENT_LIST *p_list, const char *text) {
  if (!p_list) return;
  for (BE_STATEMENT *st = BE_Statement_List_First(p_list); st; st = BE_Statement_List_Next(st)) {
    if (BE_Statement_Matches(st, text))
      st->runtimeFlags |= BE_STATEMENT_RTFLAGS_MATCHES;
    else
      st->runtimeFlags &= ~BE_STATEMENT_RTFLAGS_MATCHES;
  }
}

namespace {

// The comparison form of text; condensed for names. Purposes are compared without their
// blanks and line breaks: how a bank's chunks of text were joined (with or without a blank
// or break between them) never makes one booking two.
void appendComparisonForm(const char *text, bool condense, VELK_BUFFER *out) {
  if (!hasText(text)) return;
  velk::BufferPtr buffer = newBuffer(256);
  BE_Utils_NormalizeUtf8Umlauts(text, -1, buffer.get());
  if (condense) {
    VELK_Text_CondenseBuffer(buffer.get());
    VELK_Buffer_AppendBytes(out, VELK_Buffer_GetStart(buffer.get()), VELK_Buffer_GetUsedBytes(buffer.get()));
    return;
  }
  const char *p = VELK_Buffer_GetStart(buffer.get());
  for (uint32_t i = 0, n = VELK_Buffer_GetUsedBytes(buffer.get()); i < n; ++i)
    if (p[i] != ' ' && p[i] != '\t' && p[i] != '\n' && p[i] != '\r') VELK_Buffer_AppendByte(out, p[i]);
}

std::string comparisonForm(const char *text, bool condense) {
  velk::BufferPtr buffer = newBuffer(256);
  appendComparisonForm(text, condense, buffer.get());
  return bufferText(buffer.get());
}

}  // namespace

void BE_Statement_AppendComparedPurpose(const char *purpose, VELK_BUFFER *buf) {
  appendComparisonForm(purpose, false, buf);
}

void BE_Statement_AppendComparedRemoteName(const char *remoteName, VELK_BUFFER *buf) {
  appendComparisonForm(remoteName, true, buf);
}

void BE_Statement_PrepareCompare(BE_STATEMENT *st) {
  VELK_ASSERT(st);
  // Filled once: later changes of purpose or name do not refresh the forms.
  if (!hasText(st->normalizedPurpose) && hasText(st->purpose))
    BE_Statement_SetNormalizedPurpose(st, comparisonForm(st->purpose, false).c_str());
  if (!hasText(st->normalizedRemoteName) && hasText(st->remoteName))
    BE_Statement_SetNormalizedRemoteName(st, comparisonForm(st->remoteName, true).c_str());
}

namespace {

// Texts missing or empty on either side never tell two statements apart.
bool textsDiffer(const char *a, const char *b) {
  return hasText(a) && hasText(b) && !equalNoCase(a, b);
}

// Stored purposes are cut to 128 bytes, and where the cut falls depends on the blanks and
// line breaks before it, which the comparison form leaves out. So a form that is the start of
// the other one is the same purpose once it is long enough to have been cut.
constexpr size_t kCutPurposeForm = 96;

bool purposesDiffer(const char *a, const char *b) {
  if (!hasText(a) || !hasText(b)) return false;
  const size_t shorter = std::min(strlen(a), strlen(b));
  if (shorter < kCutPurposeForm) return !equalNoCase(a, b);
  return !equalNoCase(std::string(a, shorter).c_str(), std::string(b, shorter).c_str());
}

bool codesDiffer(const char *a, const char *b) {
  return textsDiffer(skipLeadingZeros(a), skipLeadingZeros(b));
}

bool datesDiffer(int a, int b) { return a && b && a != b; }

}  // namespace

int BE_Statement_ComparedDate(const VELK_DATE *date) {
  return date ? VELK_Date_GetYear(date) * 10000 + VELK_Date_GetMonth(date) * 100 + VELK_Date_GetDay(date) : 0;
}

BE_STATEMENT_COMPARED BE_Statement_GetCompared(const BE_STATEMENT *st) {
  VELK_ASSERT(st);
  return BE_STATEMENT_COMPARED{st->bankAccountId,
                               BE_Statement_ComparedDate(st->date),
                               BE_Statement_ComparedDate(st->valutaDate),
                               st->value,
                               st->fiId,
                               st->localCountry,
                               st->localBankCode,
                               st->localAccountNumber,
                               st->localIban,
                               st->localBic,
                               st->remoteCountry,
                               st->remoteBankCode,
                               st->remoteAccountNumber,
                               st->remoteIban,
                               st->remoteBic,
                               st->currency,
                               st->normalizedPurpose,
                               st->normalizedRemoteName};
}

int BE_Statement_CompareFields(const BE_STATEMENT_COMPARED *a, const BE_STATEMENT_COMPARED *b) {
  VELK_ASSERT(a);
  VELK_ASSERT(b);
  const bool differ =
      (a->bankAccountId && b->bankAccountId && a->bankAccountId != b->bankAccountId) ||
      textsDiffer(a->fiId, b->fiId) ||
      (a->value && b->value && STV_Value_Compare(a->value, b->value) != 0) ||
      datesDiffer(a->date, b->date) || datesDiffer(a->valutaDate, b->valutaDate) ||
      textsDiffer(a->localCountry, b->localCountry) ||
      codesDiffer(a->localBankCode, b->localBankCode) ||
      codesDiffer(a->localAccountNumber, b->localAccountNumber) ||
      textsDiffer(a->localIban, b->localIban) || textsDiffer(a->localBic, b->localBic) ||
      textsDiffer(a->remoteCountry, b->remoteCountry) ||
      codesDiffer(a->remoteBankCode, b->remoteBankCode) ||
      codesDiffer(a->remoteAccountNumber, b->remoteAccountNumber) ||
      textsDiffer(a->remoteIban, b->remoteIban) || textsDiffer(a->remoteBic, b->remoteBic) ||
      textsDiffer(a->currency, b->currency) || purposesDiffer(a->purpose, b->purpose) ||
      textsDiffer(a->remoteName, b->remoteName);
  return differ ? 0 : 1;
}

int BE_Statement_Compare(const BE_STATEMENT *a, const BE_STATEMENT *b) {
  VELK_ASSERT(a);
  VELK_ASSERT(b);
  const BE_STATEMENT_COMPARED fieldsA = BE_Statement_GetCompared(a), fieldsB = BE_Statement_GetCompared(b);
  return BE_Statement_CompareFields(&fieldsA, &fieldsB);
}
