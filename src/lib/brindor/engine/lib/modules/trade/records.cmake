brindor_records(
  be_share_info.rec
)
