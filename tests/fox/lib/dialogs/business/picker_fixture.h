#pragma once
// The fixture of the picker tests: an open book, a module manager whose recording module
// notes the table changes, and the program's dialog entries kept for the test's stubs.
#include <app/ff_dialogentries.h>

#include "recording_window.h"

namespace pickertest {

class PickerBookTest : public foxtest::RecordingWindowTest {
protected:
  PickerBookTest() : RecordingWindowTest("picker owner", 400, 300) {}

  FF_DialogEntriesScope scope_;
};

}  // namespace pickertest
