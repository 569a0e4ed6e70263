#pragma once
// Conditions of the query language evaluated in memory against one statement; used to
// check statements against the account rules.
typedef struct STV_QUERY BE_STATEMENTQUERY;
typedef struct BE_STATEMENT BE_STATEMENT;

// Compiles queryText over the statement fields ("amount" is the value); NULL (logged) when
// the text does not parse or names an unknown field. The caller frees it with STV_Query_free.
BE_STATEMENTQUERY *BE_StatementQuery_new(const char *queryText);
// > 0 when the statement matches, 0 when not, < 0 on an evaluation error.
int BE_StatementQuery_Check(BE_STATEMENTQUERY *query, BE_STATEMENT *statement);
