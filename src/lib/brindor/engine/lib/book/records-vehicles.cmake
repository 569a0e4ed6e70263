brindor_records(
  be_vehicle.rec
  be_refueling.rec
  be_counter_type.rec
  be_counter_value.rec
)
