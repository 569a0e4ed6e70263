// Account helpers of the application object: accounts stored with their opening balance,
// the standard cash, receivable and payable accounts found or created on demand, and the
// checks a transaction must pass before it is stored.
#include <app/ff_app.h>
#include <app/ff_text.h>

#include <string>

#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_account_fns.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_partner.h>
#include <engine/lib/book/be_split.h>
#include <engine/lib/book/be_transaction.h>
#include <engine/lib/book/be_transaction_fns.h>
#include <engine/lib/statements/be_stm_book.h>
#include <strovia/holders.h>
#include <strovia/value.h>
#include <velkano/error.h>
#include <velkano/logger.h>

#include <app/ff_errorbox.h>
#include <app/ff_tr.h>

namespace {

// Commodities beyond this many (in split order) are not tested for balance.
constexpr int kMaxCheckedCommodities = 16;
// Counted in UTF-8 characters by cutChars, not in bytes, and applied to the finished name with its
// translated "Cash-" part, so a long currency name loses its tail.
constexpr size_t kMaxCashNameChars = 62;

// The first maxChars UTF-8 characters of text.
std::string cutChars(const std::string &text, size_t maxChars) {
  // Bytes of the form 10xxxxxx continue a character and are not counted; the others start one. The
  // cut falls just before the start of the character after the last allowed one, so a multi-byte
  // character is not split. With maxChars 1, "äb" (three bytes) counts the ä at byte 0, skips byte
  // 1 and stops at byte 2, giving "ä".
  size_t chars = 0;
  for (size_t i = 0; i < text.size(); i++) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && chars++ == maxChars) return text.substr(0, i);
  }
  return text;
}

// The first account of the tree (depth-first) that passes the test.
template <class Test>
BE_ACCOUNT *findAccount(BE_ACCOUNT_TREE *tree, Test test) {
  // GetBelow also descends into children, so accounts at any depth are tested. firstTopLevel and
  // firstChild step with GetNext instead and stay on one level.
  for (BE_ACCOUNT *a = BE_Account_Tree_GetFirst(tree); a; a = BE_Account_Tree_GetBelow(a))
    if (test(a)) return a;
  return nullptr;
}

// An account of this type deeper in the tree does not count; getOrCreateTopAccount then makes a
// new one at the top. The result still belongs to the tree.
BE_ACCOUNT *firstTopLevel(BE_ACCOUNT_TREE *tree, uint32_t type) {
  for (BE_ACCOUNT *a = BE_Account_Tree_GetFirst(tree); a; a = BE_Account_Tree_GetNext(a))
    if (uint32_t(BE_Account_GetType(a)) == type) return a;
  return nullptr;
}

// Direct children only, so a folder moved one level further down is not found here.
BE_ACCOUNT *firstChild(BE_ACCOUNT *parent, uint32_t type) {
  for (BE_ACCOUNT *a = BE_Account_Tree_GetFirstChild(parent); a; a = BE_Account_Tree_GetNext(a))
    if (uint32_t(BE_Account_GetType(a)) == type) return a;
  return nullptr;
}

// Builds the account in memory only; the caller stores it and hangs it into the tree. Until the
// caller releases the holder, an early return frees the account.
be::AccountPtr newAccount(uint32_t type, const char *name, const char *description, BE_ACCOUNT *parent,
                          uint32_t commodityId) {
  be::AccountPtr account(BE_Account_new());
  BE_Account_SetType(account.get(), int(type));
  BE_Account_SetName(account.get(), name);
  BE_Account_SetDescription(account.get(), description);
  // The parent's id is copied now, so the parent must be stored and have its id before a child is
  // built. That is why the callers work from the top level downwards.
  if (parent) BE_Account_SetParentId(account.get(), BE_Account_GetId(parent));
  BE_Account_SetPrimaryCommodityId(account.get(), commodityId);
  return account;
}

// The currency of the accounts made above others: the book's main currency, or the currency of
// the account they are made for in a book whose accounts have none yet. A branch balance sums
// only children of its own currency.
uint32_t groupCommodityId(const BE_ACCOUNT_TREE *tree, uint32_t forCommodityId) {
  // In a book kept mainly in EUR, a new USD cash account gets a parent in EUR; only when the book
  // has no main currency yet (id 0) does the parent take USD.
  const uint32_t mainId = BE_Account_Tree_GetMainCommodityId(tree);
  return mainId != 0 ? mainId : forCommodityId;
}

// Names and types of the accounts that hold the receivable or payable accounts of partners.
struct PartnerAccountKind {
  // Decides which top-level account is used; the name and description beside it matter only when
  // that account has to be made.
  uint32_t topType;
  const char *topName;
  const char *topDescription;
  // Shared by the folder and the partner accounts inside it. Only the latter are given a partner
  // id, and that tells them apart.
  uint32_t folderType;
  const char *folderName;
  const char *folderDescription;
  const char *accountDescription;
};

// The texts stay untranslated here and pass through FF_Tr when an account is made. Existing
// accounts are found by type, not by name, so a later change of language does not lead to a second
// set.
const PartnerAccountKind kReceivable = {BE_AccountType_Asset,
                                        "Asset",
                                        "Asset Accounts",
                                        BE_AccountType_Receivable,
                                        "Account|Receivable",
                                        "Account|Accounts/Receivable",
                                        "Account|Account/Receivable for Customer"};
const PartnerAccountKind kPayable = {
    BE_AccountType_Liability, "Account|Liability",        "Account|Liability Accounts",       BE_AccountType_Payable,
    "Account|Payable",        "Account|Accounts/Payable", "Account|Account/Payable to Vendor"};

}  // namespace

// Reads the whole tree from the book on each call, so the answer follows every stored change but
// is too costly for an inner loop.
uint32_t FF_App::getMainCommodityId() const {
  if (book == nullptr) return 0;
  be::AccountTreePtr tree(BE_Account_Tree_new());
  if (int rv = BE_Book_ReadAccountTree(book, BE_BOOK_TABLE_TYPE_ACCOUNT, tree.get()); rv < 0) {
    VELK_LOG_ERROR(FF_ENGINE_LOG_DOMAIN, "Unable to read the account tree (%d)", rv);
    return 0;
  }
  return BE_Account_Tree_GetMainCommodityId(tree.get());
}

int FF_App::addAccountWithOpeningBalance(FXWindow *, BE_ACCOUNT_TREE *tree, int tableType, BE_ACCOUNT *account,
                                         bool lock) {
  if (book == nullptr) {
    VELK_LOG_ERROR(FF_ENGINE_LOG_DOMAIN, "No book");
    return VELK_ERROR_NOT_OPEN;
  }
  return BE_Statement2Transaction_AddAccountWithOpeningBalance(book, tree, tableType, account, lock ? 1 : 0);
}

// The first top-level account of a type, created (without opening balance) and added to
// the tree's top level when missing; NULL when it cannot be stored.
BE_ACCOUNT *FF_App::getOrCreateTopAccount(BE_ACCOUNT_TREE *tree, uint32_t type, const char *name,
                                          const char *description, uint32_t commodityId, bool lock) {
  // The type alone decides: an existing account is taken whatever its name or currency, and the
  // remaining parameters serve only a new one.
  if (BE_ACCOUNT *found = firstTopLevel(tree, type)) return found;
  be::AccountPtr account =
      newAccount(type, FF_Tr(name), FF_Tr(description), nullptr, groupCommodityId(tree, commodityId));
  // Stored before it enters the tree, so a failure leaves the tree as it was. A missing book takes
  // the same error path.
  int rv =
      book ? BE_Book_AddAccount(book, BE_BOOK_TABLE_TYPE_ACCOUNT, account.get(), lock ? 1 : 0) : VELK_ERROR_NOT_OPEN;
  if (rv < 0) {
    VELK_LOG_ERROR(FF_ENGINE_LOG_DOMAIN, "Error adding account (%d)", rv);
    return nullptr;
  }
  // The tree takes the account over, and release() below drops the holder's claim to it; otherwise
  // it would be freed twice. No broadcast is sent here, since the callers send one when their own
  // account is stored.
  BE_Account_Tree_Add(tree, account.get());
  return account.release();
}

BE_ACCOUNT *FF_App::getOrCreateCashAccount(FXWindow *owner, BE_ACCOUNT_TREE *tree, const BE_COMMODITY *commodity,
                                           bool lock) {
  const uint32_t commodityId = BE_Commodity_GetId(commodity);
  // Searches at every depth, so a cash account the user moved away from the asset account is still
  // found. Type and currency must both match; the name is not looked at.
  if (BE_ACCOUNT *found = findAccount(tree, [commodityId](const BE_ACCOUNT *a) {
        return uint32_t(BE_Account_GetType(a)) == BE_AccountType_Cash &&
               BE_Account_GetPrimaryCommodityId(a) == commodityId;
      }))
    return found;
  BE_ACCOUNT *asset =
      getOrCreateTopAccount(tree, BE_AccountType_Asset, FF_N_("Asset"), FF_N_("Asset Accounts"), commodityId, lock);
  if (asset == nullptr) return nullptr;

  // The first of code, name and symbol that has text wins: code "EUR" gives "Cash-EUR", while a
  // currency with only a symbol is labelled by that. Later texts do not replace a label already
  // found.
  const char *label = nullptr;
  for (const char *text :
       {BE_Commodity_GetCode(commodity), BE_Commodity_GetName(commodity), BE_Commodity_GetSymbol(commodity)})
    if (label == nullptr && ffHasText(text)) label = text;
  if (label == nullptr) {
    VELK_LOG_ERROR(FF_ENGINE_LOG_DOMAIN, "Commodity %08x has no code/name/symbol", commodityId);
    label = FF_Tr("unknown");
  }
  // Formatted first and cut last, so the limit holds for the whole name however long the
  // translated pattern is.
  const std::string name = cutChars(FXStringFormat(FF_Tr("Cash-%s"), label).text(), kMaxCashNameChars);
  be::AccountPtr account = newAccount(BE_AccountType_Cash, name.c_str(), FF_Tr("Cash Account"), asset, commodityId);
  if (addAccountWithOpeningBalance(owner, tree, BE_BOOK_TABLE_TYPE_ACCOUNT, account.get(), lock) < 0) return nullptr;
  BE_Account_Tree_AddChild(asset, account.get());
  // One broadcast for the whole table also covers an asset account made on the way.
  signalTableChanged(BE_BOOK_TABLE_TYPE_ACCOUNT);
  return account.release();
}

// Works down three levels: the top account, the folder in it, and the partner's own account in the
// folder. Each is looked up first and made only when missing.
BE_ACCOUNT *FF_App::getOrCreatePartnerAccount(FXWindow *owner, BE_ACCOUNT_TREE *tree, const BE_PARTNER *partner,
                                              bool payable, bool lock) {
  const PartnerAccountKind &kind = payable ? kPayable : kReceivable;
  const uint32_t partnerId = BE_Partner_GetId(partner);
  const uint32_t commodityId = BE_Partner_GetCommodityId(partner);
  // All three must match, so a partner whose currency was changed gets a further account in the
  // new currency, while a renamed partner keeps the old one.
  if (BE_ACCOUNT *found = findAccount(tree, [&](const BE_ACCOUNT *a) {
        return uint32_t(BE_Account_GetType(a)) == kind.folderType &&
               BE_Account_GetPrimaryCommodityId(a) == commodityId && BE_Account_GetPartnerId(a) == partnerId;
      }))
    return found;
  BE_ACCOUNT *top = getOrCreateTopAccount(tree, kind.topType, kind.topName, kind.topDescription, commodityId, lock);
  if (top == nullptr) return nullptr;
  BE_ACCOUNT *folder = firstChild(top, kind.folderType);
  if (folder == nullptr) {
    // Only the partner's own account is kept in the partner's currency; the folder takes the
    // book's main currency where there is one, and no opening balance.
    be::AccountPtr made = newAccount(kind.folderType, FF_Tr(kind.folderName), FF_Tr(kind.folderDescription), top,
                                     groupCommodityId(tree, commodityId));
    int rv = BE_Book_AddAccount(book, BE_BOOK_TABLE_TYPE_ACCOUNT, made.get(), lock ? 1 : 0);
    if (rv < 0) {
      VELK_LOG_ERROR(FF_ENGINE_LOG_DOMAIN, "Error adding account (%d)", rv);
      return nullptr;
    }
    // The pointer is taken before release() empties the holder; from then on the tree owns the
    // folder.
    folder = made.get();
    BE_Account_Tree_AddChild(top, made.release());
  }

  // Parts without text add no blank: title "Dr.", no first name and last name "Example" give "Dr.
  // Example".
  std::string name;
  for (const char *part :
       {BE_Partner_GetTitle(partner), BE_Partner_GetFirstName(partner), BE_Partner_GetLastName(partner)}) {
    if (!ffHasText(part)) continue;
    if (!name.empty()) name += ' ';
    name += part;
  }
  if (name.empty()) name = FF_Tr("-unnamed account-");
  be::AccountPtr account =
      newAccount(kind.folderType, name.c_str(), FF_Tr(kind.accountDescription), folder, commodityId);
  // The search at the start of this method relies on this id; without it the next call would not
  // find the account and would make another.
  BE_Account_SetPartnerId(account.get(), partnerId);
  int rv = addAccountWithOpeningBalance(owner, tree, BE_BOOK_TABLE_TYPE_ACCOUNT, account.get(), lock);
  if (rv < 0) {
    VELK_LOG_ERROR(FF_ENGINE_LOG_DOMAIN, "Error adding account (%d)", rv);
    return nullptr;
  }
  signalTableChanged(BE_BOOK_TABLE_TYPE_ACCOUNT);
  BE_Account_Tree_AddChild(folder, account.get());
  return account.release();
}

BE_ACCOUNT *FF_App::getOrCreateReceivableAccount(FXWindow *owner, BE_ACCOUNT_TREE *tree, const BE_PARTNER *partner,
                                                 bool lock) {
  return getOrCreatePartnerAccount(owner, tree, partner, false, lock);
}

BE_ACCOUNT *FF_App::getOrCreatePayableAccount(FXWindow *owner, BE_ACCOUNT_TREE *tree, const BE_PARTNER *partner,
                                              bool lock) {
  return getOrCreatePartnerAccount(owner, tree, partner, true, lock);
}

// Stops at the first defect, so one call shows at most one box. Either list may be NULL: without
// accounts the currency of the account is not compared, and without commodities the messages fall
// back to plainer wording.
bool FF_App::checkSplits(FXWindow *owner, BE_ACCOUNT_TREE *accounts, BE_COMMODITY_LIST *commodities,
                         const BE_TRANSACTION *t, bool quiet) {
  // The label of a currency in words: its code, else its symbol or name.
  const auto currencyLabel = [commodities](uint32_t id) {
    // A currency that is not in the list, or has no text at all, is shown by its number, such as
    // "#7".
    const BE_COMMODITY *c = commodities ? BE_Commodity_List_GetById(commodities, id) : nullptr;
    for (const char *text : {c ? BE_Commodity_GetCode(c) : nullptr, c ? BE_Commodity_GetSymbol(c) : nullptr,
                             c ? BE_Commodity_GetName(c) : nullptr})
      if (ffHasText(text)) return FXString(text);
    return FXStringFormat("#%u", id);
  };
  for (BE_SPLIT *s = BE_Transaction_GetFirstSplit(t); s; s = BE_Split_List_Next(s)) {
    if (BE_Split_GetAccountId(s) == 0) {
      VELK_LOG_DEBUG(FF_ENGINE_LOG_DOMAIN, "Account id 0");
      if (!quiet) FF_ShowErrorBox(this, owner, "Input Error", FF_Tr("At least one split has no account."));
      return false;
    }
    // The engine books a new split only on an account of the split's currency (a stored one
    // from an older book stays as it is).
    const BE_ACCOUNT *account = accounts ? BE_Account_Tree_GetById(accounts, BE_Split_GetAccountId(s)) : nullptr;
    // 0 stands for unknown, from a missing account or one without a currency, and the comparison
    // below then lets the split pass. A new split in USD on an account kept in EUR is refused.
    const uint32_t kept = account ? BE_Account_GetPrimaryCommodityId(account) : 0;
    const uint32_t booked = BE_Split_GetCommodityId(s);
    if (BE_Split_GetId(s) == 0 && kept != 0 && booked != 0 && kept != booked) {
      VELK_LOG_DEBUG(FF_ENGINE_LOG_DOMAIN, "Split not in the currency of its account");
      if (!quiet)
        FF_ShowErrorBox(
            this, owner, "Input Error",
            FXStringFormat(FF_Tr("The split on the account \"%s\" is in %s, but that account is kept in %s.\nPlease "
                                 "choose an account kept in %s for it."),
                           BE_Account_GetName(account) ? BE_Account_GetName(account) : "", currencyLabel(booked).text(),
                           currencyLabel(kept).text(), currencyLabel(booked).text()));
      return false;
    }
  }
  // The engine refuses to store what this refuses; the check here only finds the words.
  uint32_t unbalanced = 0;
  // Nonzero means some commodity does not sum to zero, and unbalanced then holds its id for the
  // message.
  if (!BE_Transaction_FindUnbalancedCommodity(t, &unbalanced)) return true;
  if (!quiet) {
    uint32_t ids[kMaxCheckedCommodities];
    // The count only chooses the wording. With splits of +10 EUR, -10 EUR and +5 USD it is 2, so
    // the message names the dollar; with one currency, or no label for it, the general sentence is
    // enough.
    const int count = BE_Transaction_SampleCommodities(t, ids, kMaxCheckedCommodities);
    const BE_COMMODITY *c = commodities ? BE_Commodity_List_GetById(commodities, unbalanced) : nullptr;
    const char *label = c ? BE_Commodity_GetSymbol(c) : nullptr;
    if (c && !ffHasText(label)) label = BE_Commodity_GetCode(c);
    if (count <= 1 || !ffHasText(label))
      FF_ShowErrorBox(this, owner, "Input Error", FF_Tr("The sum of all splits does not equal zero"));
    else
      FF_ShowErrorBox(this, owner, "Input Error",
                      FXStringFormat(FF_Tr("The %s sum of all splits does not equal zero"), label));
  }
  return false;
}

// Judges the transaction against accounts and currencies read from the book just now. A caller
// that already holds both can call checkSplits directly.
bool FF_App::checkTransaction(FXWindow *owner, const BE_TRANSACTION *t, bool quiet) {
  if (book == nullptr) {
    VELK_LOG_ERROR(FF_ENGINE_LOG_DOMAIN, "Book not open");
    return false;
  }
  be::AccountTreePtr tree(BE_Account_Tree_new());
  int rv = BE_Book_ReadAccountTree(book, BE_BOOK_TABLE_TYPE_ACCOUNT, tree.get());
  if (rv < 0) {
    FF_ShowDatabaseError(this, owner, FF_N_("Error reading account tree from database (%d)"), rv);
    return false;
  }
  be::CommodityListPtr commodities(BE_Commodity_List_new());
  rv = BE_Book_ReadCommodityList(book, BE_BOOK_TABLE_TYPE_COMMODITY, commodities.get());
  // An empty commodity table is accepted because the list only supplies labels for messages. The
  // account tree gets no such exception, as the splits are compared with it.
  if (rv < 0 && rv != VELK_ERROR_NOT_FOUND) {
    FF_ShowDatabaseError(this, owner, FF_N_("Error reading commodity list from database (%d)"), rv);
    return false;
  }
  return checkSplits(owner, tree.get(), commodities.get(), t, quiet);
}
