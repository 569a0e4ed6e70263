#pragma once
// The business partner of a statement's counterpart: found by bank code and account number,
// by IBAN or by last name, or made from the remote name in the automatic partner group.
#include <cstdint>

typedef struct BE_BOOK BE_BOOK;
typedef struct BE_COMMODITY_LIST BE_COMMODITY_LIST;
typedef struct BE_GROUP_TREE BE_GROUP_TREE;
typedef struct BE_PARTNER BE_PARTNER;
typedef struct BE_PARTNER_LIST BE_PARTNER_LIST;
typedef struct BE_STATEMENT BE_STATEMENT;
typedef struct BE_STATEMENT_LIST BE_STATEMENT_LIST;
typedef struct ZV_BANKING ZV_BANKING;

// 1 found by bank code and account number, 2 by IBAN, 3 by last name, VELK_ERROR_NOT_FOUND none; the
// partner is a member of partnerList.
int BE_StatementImport_FindPartnerForStatement(const BE_STATEMENT *statement, BE_PARTNER_LIST *partnerList,
                                               BE_PARTNER **partnerOut);
// The search (1, 2, 3) with the partner; or 0 with a new, unstored partner appended to
// partnerList; or 0 without partner when the statement has no remote name; or an error.
// banking may be NULL; lock applies to storing a new automatic group.
int BE_StatementImport_GetPartnerForStatementNoCreate(BE_BOOK *book, ZV_BANKING *banking,
                                                      BE_STATEMENT *statement, BE_COMMODITY_LIST *commodityList,
                                                      BE_GROUP_TREE *groupTree, BE_PARTNER_LIST *partnerList,
                                                      BE_PARTNER **partnerOut, int lock);
// As above, then stores a new or changed partner: 0 with the partner (a member of
// partnerList), VELK_ERROR_NO_DATA when there is none, or an error. When storing fails, a partner made
// here leaves partnerList again; a found one stays in it.
int BE_StatementImport_GetPartnerForStatement(BE_BOOK *book, ZV_BANKING *banking, BE_STATEMENT *statement,
                                              BE_COMMODITY_LIST *commodityList, BE_GROUP_TREE *groupTree,
                                              BE_PARTNER_LIST *partnerList, BE_PARTNER **partnerOut, int lock);
// Gives every statement of the list without partner its partner and, when it has an id, the
// stored statement of tableType too: only its partner is written, on the statement as the
// book holds it inside the edit, and only while it has none (what another program stored since
// the list was read stays). A statement that yields no partner (no counterpart, such as fees)
// is skipped. 0 or the first error.
int BE_StatementImport_AssignPartnersToStatements(BE_BOOK *book, ZV_BANKING *banking, int tableType,
                                                  BE_STATEMENT_LIST *statementList, int lock);
// A partner for one statement, not stored; the caller owns it. 0, VELK_ERROR_NO_DATA when none results,
// or an error.
int BE_StatementImport_GetPartnerForStatementSimple(BE_BOOK *book, ZV_BANKING *banking, int tableType,
                                                    BE_STATEMENT *statement, BE_PARTNER **partnerOut, int lock);
