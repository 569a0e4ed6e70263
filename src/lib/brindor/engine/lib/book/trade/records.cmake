brindor_records(
  be_storage.rec
  be_lot.rec
  be_trade.rec
  be_trade_item.rec
  be_share.rec
)
