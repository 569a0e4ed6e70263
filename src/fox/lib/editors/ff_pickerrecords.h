#pragma once
// The records a picker offers: one list of the book, read whole by every reload and kept in
// the book's order, with the display path of each. FF_PickerRecordFns<Record> names the
// generated functions of one record type; FF_PickerRecords is the same for all of them.
#include <cstdint>
#include <vector>

#include <fx.h>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_commodity_fns.h>
#include <engine/lib/book/be_item.h>
#include <engine/lib/book/be_item_fns.h>
#include <engine/lib/book/be_partner.h>
#include <engine/lib/book/be_partner_fns.h>
#include <engine/lib/book/be_tax.h>
#include <engine/lib/book/be_tax_fns.h>
#include <velkano/buffer.h>
#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/logger.h>

#include <app/ff_logdomain.h>

// The engine ends the display path of a stored record in " [id]", which users need not
// read → the path without that suffix (unchanged when it has none).
FXString ffWithoutIdSuffix(const FXString &path, uint32_t id);
// The names a picker shows for records with these paths and ids, in the same order: each
// path without its id; a name an earlier record has already (case ignored) gets " (2)",
// " (3)", ... so that every entry names one record.
std::vector<FXString> ffPickerNames(const std::vector<FXString> &paths, const std::vector<uint32_t> &ids);

template <class Record>
struct FF_PickerRecordFns;

#define FF_PICKER_RECORD_FNS(RECORD, Family, readFn, Holder)     \
  template <>                                                    \
  struct FF_PickerRecordFns<RECORD> {                            \
    using ListPtr = Holder;                                      \
    static constexpr auto newList = &Family##_List_new;          \
    static constexpr auto first = &Family##_List_First;          \
    static constexpr auto next = &Family##_List_Next;            \
    static constexpr auto clear = &Family##_List_Clear;          \
    static constexpr auto getId = &Family##_GetId;               \
    static constexpr auto pathToBuffer = &Family##_PathToBuffer; \
    static constexpr auto readList = &readFn;                    \
  }

FF_PICKER_RECORD_FNS(BE_PARTNER, BE_Partner, BE_Book_ReadPartnerList, be::PartnerListPtr);
FF_PICKER_RECORD_FNS(BE_TAX, BE_Tax, BE_Book_ReadTaxList, be::TaxListPtr);
FF_PICKER_RECORD_FNS(BE_ITEM, BE_Item, BE_Book_ReadItemList, be::ItemListPtr);
FF_PICKER_RECORD_FNS(BE_COMMODITY, BE_Commodity, BE_Book_ReadCommodityList, be::CommodityListPtr);
#undef FF_PICKER_RECORD_FNS

template <class Record>
class FF_PickerRecords {
  using Fns = FF_PickerRecordFns<Record>;

public:
  // The record's display path as the engine makes it (with its id); empty when none can be
  // made.
  static FXString pathOf(const Record *record) {
    velk::BufferPtr buf = velk::newBuffer(64);
    if (Fns::pathToBuffer(record, buf.get()) < 0) return FXString();
    return FXString(VELK_Buffer_GetStart(buf.get()), VELK_Buffer_GetUsedBytes(buf.get()));
  }

  // The name the list shows for a record of the same id (a record the selection dialog
  // handed out); its path without id when the list has none of that id.
  FXString nameOf(const Record *record) const {
    const FXint index = indexOfId(Fns::getId(record));
    return index >= 0 ? names[index] : ffWithoutIdSuffix(pathOf(record), Fns::getId(record));
  }

  // Reads every record of the book's table (tableType) into a new list → the names the
  // picker shows for them (ffPickerNames) in the book's order. Without a book, or when the
  // read fails (logged), the list stays empty.
  std::vector<FXString> reload(BE_BOOK *book, int tableType) {
    list.reset(Fns::newList());
    rows.clear();
    int rv = book ? Fns::readList(book, tableType, list.get()) : VELK_ERROR_INVALID;
    if (rv < 0) {
      if (book) VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to read the records of the picker (%d)", rv);
      Fns::clear(list.get());
    }
    std::vector<FXString> paths;
    std::vector<uint32_t> ids;
    for (Record *r = Fns::first(list.get()); r; r = Fns::next(r)) {
      rows.push_back(r);
      paths.push_back(pathOf(r));
      ids.push_back(Fns::getId(r));
    }
    names = ffPickerNames(paths, ids);
    return names;
  }

  // The position of the first record with that id, -1 when none has it.
  FXint indexOfId(uint32_t id) const {
    for (size_t i = 0; i < rows.size(); i++)
      if (Fns::getId(rows[i]) == id) return static_cast<FXint>(i);
    return -1;
  }
  // The position of that record, -1 for NULL or a record not in the list.
  FXint indexOf(const Record *record) const {
    for (size_t i = 0; i < rows.size(); i++)
      if (rows[i] == record) return static_cast<FXint>(i);
    return -1;
  }
  // The list as read, NULL before the first reload.
  const typename Fns::ListPtr::element_type *records() const { return list.get(); }
  // The record at a position of the book's order, NULL for -1.
  const Record *at(FXint index) const {
    return index >= 0 && static_cast<size_t>(index) < rows.size() ? rows[index] : nullptr;
  }
  // The id of the record at a position, 0 for -1.
  uint32_t idAt(FXint index) const {
    const Record *r = at(index);
    return r ? Fns::getId(r) : 0;
  }

private:
  typename Fns::ListPtr list;
  std::vector<Record *> rows;
  std::vector<FXString> names;
};
