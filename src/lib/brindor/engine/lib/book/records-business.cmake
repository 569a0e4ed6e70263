brindor_records(
  be_address.rec
  be_partner.rec
  be_tax.rec
  be_item.rec
  be_job.rec
  be_task.rec
)
