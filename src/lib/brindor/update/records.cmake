brindor_records(
  br_update_release.rec
)
