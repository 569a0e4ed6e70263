// Releases the font caches cairo and fontconfig keep for the whole process once every test has
// run, so that the leak check sees only what the tests themselves leave behind.
#include <gtest/gtest.h>

#include <cairo.h>
#include <fontconfig/fontconfig.h>

namespace {

class CairoCleanup : public ::testing::Environment {
public:
  void TearDown() override {
    cairo_debug_reset_static_data();
    FcFini();
  }
};

const ::testing::Environment *const cleanup = ::testing::AddGlobalTestEnvironment(new CairoCleanup);

}  // namespace
