#pragma once
// Queries of the object database's query language (see QUERY.md) evaluated in memory
// against a caller's record. The caller supplies two hooks: one that turns a field name
// of the text into a typed field expression, and one that fills that expression's data
// from the record under test.
#include <cstdint>

typedef struct STV_QUERY STV_QUERY;
typedef struct STV_QUERY_EXPR STV_QUERY_EXPR;
typedef struct STV_VALUE STV_VALUE;
typedef struct VELK_BUFFER VELK_BUFFER;
typedef struct VELK_DATE VELK_DATE;

// Field types of expressions (the column type codes).
#define STV_QUERY_FIELDTYPE_INT 1
#define STV_QUERY_FIELDTYPE_TEXT 2
#define STV_QUERY_FIELDTYPE_DATE 4
#define STV_QUERY_FIELDTYPE_VALUE 6

// Field name as written in the text (without "$") → an expression made with
// STV_Query_Expr_Field_new, or NULL for an unknown name (which fails the compile).
typedef STV_QUERY_EXPR *(*STV_QUERY_MKFIELDEXPR_FN)(const char *fieldName, STV_QUERY *query);
// Fills expr's data from record → 0 or negative. The expression's data is empty on entry.
typedef int (*STV_QUERY_GETFIELDDATA_FN)(void *userData, STV_QUERY_EXPR *expr, void *record);

STV_QUERY *STV_Query_new(void);
// NULL is ignored; frees every expression of the query too.
void STV_Query_free(STV_QUERY *query);
// Install a hook and return the previous one.
STV_QUERY_MKFIELDEXPR_FN STV_Query_SetMkFieldExprFn(STV_QUERY *query, STV_QUERY_MKFIELDEXPR_FN fn);
STV_QUERY_GETFIELDDATA_FN STV_Query_SetGetFieldDataFn(STV_QUERY *query, STV_QUERY_GETFIELDDATA_FN fn);
// Handed to the field-data hook (NULL by default).
void STV_Query_SetUserData(STV_QUERY *query, void *userData);

// Compiles text → 0, or VELK_ERROR_BAD_DATA when it does not parse or names a field the hook does not
// know (logged); VELK_ERROR_INVALID for NULL arguments or a missing field hook. The query then holds no
// condition.
int STV_Query_SetString(STV_QUERY *query, const char *text);
// Evaluates the compiled condition against record → > 0 match, 0 no match, < 0 error
// (no condition compiled, or the field-data hook failed).
int STV_Query_Calculate(STV_QUERY *query, void *record);

// A field expression owned by the query; type is one of STV_QUERY_FIELDTYPE_*. NULL for
// another type.
STV_QUERY_EXPR *STV_Query_Expr_Field_new(STV_QUERY *query, int fieldIndex, int type);
int STV_Query_Expr_GetFieldIndex(const STV_QUERY_EXPR *expr);
// Data slots filled by the field-data hook; each setter replaces (and frees) what was there.
void STV_Query_Expr_SetIntValue(STV_QUERY_EXPR *expr, int64_t value);
// Takes over text (allocated with malloc) holding len bytes; NULL means no text.
void STV_Query_Expr_SetTextValue(STV_QUERY_EXPR *expr, char *text, uint32_t len);
// The text, or NULL when there is none.
const char *STV_Query_Expr_GetTextValue(const STV_QUERY_EXPR *expr);
// Drops the text: none, length 0.
void STV_Query_Expr_FreeTextValue(STV_QUERY_EXPR *expr);
// Take over a copy (NULL means absent).
void STV_Query_Expr_SetDateValue(STV_QUERY_EXPR *expr, VELK_DATE *date);
void STV_Query_Expr_SetValue(STV_QUERY_EXPR *expr, STV_VALUE *value);

// Appends text as a quoted literal of the query language: a double quote, the text with
// every '"' and '\' preceded by '\', a double quote. → 0, or VELK_ERROR_INVALID for NULL arguments.
int STV_Query_QuoteText(const char *text, VELK_BUFFER *buf);
