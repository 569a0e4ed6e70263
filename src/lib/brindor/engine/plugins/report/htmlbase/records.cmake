brindor_records(
  br_report_cfg_htmlbase.rec
)
