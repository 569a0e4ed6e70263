// Password and TAN requests of the program's GUI: the method families and optical
// sub-methods reach the right dialog or are refused without a window, a TAN's length
// bounds, the picture types, and print-outs into the run's private folder.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <fx.h>
#include <FXPNGImage.h>

#include <dialogs/tan/ff_flickerdialog.h>
#include <dialogs/tan/ff_tanimagedialog.h>
#include <flows/ff_gui.h>
#include <velkano/dbnode.h>
#include <velkano/error.h>
#include <velkano/gui.h>
#include <velkano/holders.h>
#include <velkgui/fox16_dialogs.h>

#include "window_fixture.h"
#include "user_actions.h"

namespace {

// While it lives, answers the modal dialog that opens with answer (typed and accepted;
// cancelled when the dialog refuses it) and records what it saw.
class Answerer {
public:
  struct State {
    bool active = true;
    std::string answer;
    std::string window;       // class of the modal window, "" for none
    bool stayedOpen = false;  // the dialog refused the typed answer
  };
  explicit Answerer(const std::string &answer) : state_(std::make_shared<State>()) {
    state_->answer = answer;
    poll(state_);
  }
  ~Answerer() { state_->active = false; }
  const State &state() const { return *state_; }

private:
  static void poll(std::shared_ptr<State> s) {
    if (!s->active)
      return;
    FXWindow *modal = guitest::findModal();
    if (modal == nullptr) {
      guitest::later([s] { poll(s); }, 20);
      return;
    }
    s->window = modal->getClassName();
    FXTextField *field = nullptr;
    if (auto *tan = dynamic_cast<FF_TanDialog *>(modal))
      field = tan->getTanField();
    else if (auto *pin = dynamic_cast<FOX16_PasswordDialog *>(modal))
      field = pin->getField();
    if (field)
      usersteps::retype(field, s->answer);
    useractions::clickOk(modal);
    // An accepted dialog has left its modal loop by the time this runs.
    guitest::later([s, modal] {
      if (s->active && guitest::findModal() == modal) {
        s->stayedOpen = true;
        useractions::clickCancel(modal);
      }
    }, 40);
  }
  std::shared_ptr<State> state_;
};

// A small PNG picture as bytes (empty when it could not be written).
std::vector<uint8_t> pngBytes() {
  std::vector<FXColor> pixels(16 * 16, FXRGB(20, 120, 200));
  FXPNGImage image(guitest::app(), nullptr, 0, 16, 16);
  image.setData(pixels.data(), 0, 16, 16);
  FXMemoryStream stream;
  stream.open(FXStreamSave, nullptr);
  const bool saved = image.savePixels(stream);
  image.setData(nullptr, 0, 0, 0);
  FXuchar *data = nullptr;
  FXuval size = 0;
  stream.takeBuffer(data, size);
  stream.close();
  std::vector<uint8_t> bytes;
  if (saved)
    bytes.assign(data, data + size);
  FXFREE(&data);
  return bytes;
}

class FFGuiPasswordTest : public foxtest::OwnerWindowTest<foxtest::FoxTest> {
protected:
  FFGuiPasswordTest() : OwnerWindowTest("requests", 300, 200) {}
  void SetUp() override {
    OwnerWindowTest::SetUp();
    gui_ = std::make_unique<FF_Gui>(foxtest::app(), home_.path().c_str());
  }
  void TearDown() override {
    gui_.reset();
    OwnerWindowTest::TearDown();
  }
  int ask(uint32_t method, VELK_DB_NODE *params, int minLen = 6, int maxLen = 8) {
    memset(buffer_, 'x', sizeof(buffer_));
    return gui_->getPassword(VELK_GUI_INPUT_FLAGS_NOCACHE, "TAN_1", "TAN", "Enter the TAN", buffer_, minLen, maxLen,
                             method, params, 0);
  }
  velk::DbNodePtr optical(int tanMethodId) {
    velk::DbNodePtr params(VELK_DB_Group_new("tanParams"));
    if (tanMethodId >= 0)
      VELK_DB_SetIntValue(params.get(), VELK_DB_FLAGS_OVERWRITE_VARS, "tanMethodId", tanMethodId);
    VELK_DB_SetCharValue(params.get(), VELK_DB_FLAGS_OVERWRITE_VARS, "challenge", "0A1B");
    const std::vector<uint8_t> png = pngBytes();
    EXPECT_FALSE(png.empty());
    VELK_DB_SetBinValue(params.get(), VELK_DB_FLAGS_OVERWRITE_VARS, "imageData", png.data(), (uint32_t)png.size());
    VELK_DB_SetCharValue(params.get(), VELK_DB_FLAGS_OVERWRITE_VARS, "mimeType", "IMAGE/PNG");
    return params;
  }

  std::unique_ptr<FF_Gui> gui_;
  char buffer_[16];
};

TEST_F(FFGuiPasswordTest, MethodsReachTheirDialogOrAreRefusedWithoutAWindow) {
  const struct {
    uint32_t method;
    int tanMethodId;  // -1: none in the parameters
    int result;
    const char *window;
  } cases[] = {
      {0x00000000u, 3, VELK_ERROR_INVALID, ""},                         // no family
      {0xffff0000u, 3, VELK_ERROR_INVALID, ""},                         // the mask
      {0x00030000u, 3, VELK_ERROR_INVALID, ""},                         // a family nobody handles
      {VELK_Gui_PasswordMethod_Text, 3, 0, "FOX16_PasswordDialog"},     // text
      {VELK_Gui_PasswordMethod_OpticalHHD, 3, 0, "FF_FlickerDialog"},   // flicker code
      {VELK_Gui_PasswordMethod_OpticalHHD, 4, VELK_ERROR_INVALID, ""},  // refused sub-method
      {VELK_Gui_PasswordMethod_OpticalHHD, 5, 0, "FF_TanImageDialog"},  // picture
      {VELK_Gui_PasswordMethod_OpticalHHD, 6, 0, "FF_TanImageDialog"},
      {VELK_Gui_PasswordMethod_OpticalHHD, 7, 0, "FOX16_PasswordDialog"},   // others: plain dialog
      {VELK_Gui_PasswordMethod_OpticalHHD, -1, 0, "FOX16_PasswordDialog"},  // no sub-method
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.method << std::dec << " / " << c.tanMethodId);
    Answerer answerer("123456");
    velk::DbNodePtr params = optical(c.tanMethodId);
    EXPECT_EQ(c.result, ask(c.method | 1u, params.get()));
    EXPECT_EQ(c.window, answerer.state().window);
    EXPECT_FALSE(answerer.state().stayedOpen);
    if (c.result == 0) {
      EXPECT_EQ("123456", std::string(buffer_, strnlen(buffer_, sizeof(buffer_))));
    }
  }
}

// The buffer holds maxLen bytes: a TAN of minLen to maxLen - 1 characters is taken, the
// dialogs refuse shorter and longer ones.
TEST_F(FFGuiPasswordTest, TanLengthBounds) {
  const struct {
    const char *tan;
    int result;
    bool stayedOpen;
  } cases[] = {
      {"12345", VELK_ERROR_USER_ABORTED, true},  // minLen - 1
      {"123456", 0, false},                      // minLen
      {"1234567", 0, false},                     // maxLen - 1
      {"12345678", VELK_ERROR_USER_ABORTED, true},
  };
  for (const int sub : {3, 5}) {
    for (const auto &c : cases) {
      SCOPED_TRACE(testing::Message() << "sub-method " << sub << ", TAN " << c.tan);
      Answerer answerer(c.tan);
      velk::DbNodePtr params = optical(sub);
      EXPECT_EQ(c.result, ask(VELK_Gui_PasswordMethod_OpticalHHD, params.get(), 6, 8));
      EXPECT_EQ(c.stayedOpen, answerer.state().stayedOpen);
      if (c.result == 0) {  // NUL-terminated inside the buffer
        EXPECT_EQ(c.tan, std::string(buffer_, strnlen(buffer_, 8)));
      }
    }
  }
}

TEST_F(FFGuiPasswordTest, BadOpticalDataIsRefusedWithoutAWindow) {
  const struct {
    int tanMethodId;
    const char *field;       // removed from the parameters, or NULL
    const char *mimeType;    // replaces the mime type, or NULL
    std::string_view image;  // replaces the picture's bytes unless empty
    int result;
  } cases[] = {
      {3, "challenge", nullptr, {}, VELK_ERROR_NO_DATA},
      {5, "imageData", nullptr, {}, VELK_ERROR_NO_DATA},
      {5, "mimeType", nullptr, {}, VELK_ERROR_INVALID},
      {5, nullptr, "image/jpeg", {}, VELK_ERROR_NOT_SUPPORTED},
      {5, nullptr, nullptr, "no picture", VELK_ERROR_BAD_DATA},
      {5, nullptr, nullptr, "\x89PNG\r\n\x1a\n", VELK_ERROR_BAD_DATA},  // the signature alone
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.tanMethodId << " " << (c.field ? c.field : c.mimeType ? c.mimeType : c.image));
    velk::DbNodePtr params = optical(c.tanMethodId);
    if (c.field)
      VELK_DB_DeleteVar(params.get(), c.field);
    if (c.mimeType)
      VELK_DB_SetCharValue(params.get(), VELK_DB_FLAGS_OVERWRITE_VARS, "mimeType", c.mimeType);
    if (!c.image.empty())
      VELK_DB_SetBinValue(params.get(), VELK_DB_FLAGS_OVERWRITE_VARS, "imageData", c.image.data(),
                          (uint32_t)c.image.size());
    Answerer answerer("123456");
    EXPECT_EQ(c.result, ask(VELK_Gui_PasswordMethod_OpticalHHD, params.get()));
    EXPECT_EQ("", answerer.state().window);
  }
}

TEST_F(FFGuiPasswordTest, PrintOutsAreOwnerOnlyFilesOfAPrivateFolderRemovedAtExit) {
  std::string folder;
  std::vector<std::string> files;
  {
    FF_Gui gui(foxtest::app(), home_.path().c_str());
    foxtest::MessageBoxes boxes;
    // No PDF viewer is configured: the print-out is made, showing it fails.
    for (int i = 0; i < 2; i++)
      EXPECT_LT(gui.print("Letter", "letter", "", "<html><p>Dear customer</p></html>", 0), 0);
    folder = gui.getPrintFolder().text();
    ASSERT_FALSE(folder.empty());
    struct stat st;
    ASSERT_EQ(0, stat(folder.c_str(), &st));
    EXPECT_EQ(0700u, st.st_mode & 0777);
    files = testsupport::listFolder(folder);
    ASSERT_EQ(2u, files.size());  // two prints within one second: two files
    for (const std::string &f : files) {
      ASSERT_EQ(0, stat((folder + "/" + f).c_str(), &st));
      EXPECT_EQ(0600u, st.st_mode & 0777);
      EXPECT_GT(st.st_size, 0);
    }
  }
  EXPECT_NE(0, access(folder.c_str(), F_OK));
}

}  // namespace
