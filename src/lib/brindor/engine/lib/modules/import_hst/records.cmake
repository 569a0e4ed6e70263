brindor_records(
  hst_category.rec
)
