#pragma once
// A file's text read piece by piece, converted to UTF-8 on the way, so that the importers
// never hold a file whole: a file of any length costs the same memory.
#include <cstddef>
#include <string>
#include <string_view>

namespace zv {

// Gives a text in pieces.
class TextSource {
public:
  virtual ~TextSource() = default;
  // Appends the next piece of the text to *out → false once the text has ended (a source that
  // failed ends early: its owner tells).
  virtual bool more(std::string *out) = 0;
};

// A text held whole, given in pieces of pieceBytes.
class WholeText : public TextSource {
public:
  explicit WholeText(std::string_view text, size_t pieceBytes = 65536) : text_(text), pieceBytes_(pieceBytes) {}
  bool more(std::string *out) override;

private:
  std::string_view text_;
  size_t pieceBytes_;
};

// The lines of a text source one at a time (LF, CRLF or CR end a line), numbered from 1.
class TextLines {
public:
  explicit TextLines(TextSource &source) : source_(source) {}
  // The next line without its end into *line (valid until the next call), its number into
  // *number → false at the text's end.
  bool next(std::string_view *line, int *number);

private:
  TextSource &source_;
  std::string text_;
  size_t pos_ = 0;
  bool ended_ = false;
  int number_ = 0;
};

// Every piece of the source appended to *text.
void readWhole(TextSource &source, std::string *text);

// The largest input file the importers read.
constexpr size_t kMaxInputBytes = 64u * 1024u * 1024u;

// A file (or standard input) as UTF-8 text. A file read in pieces may fail after the first
// pieces were given: whoever read it checks error() before trusting what it made of them.
class FileText : public TextSource {
public:
  FileText() = default;
  ~FileText() override;
  FileText(const FileText &) = delete;
  FileText &operator=(const FileText &) = delete;

  // Opens path (NULL: standard input) written in charset, or taken as it is when charset is
  // NULL (an XML document names its own encoding); profileName names the profile in messages.
  // A file that begins with a UTF-16 byte order mark is UTF-16 whatever the profile says; a
  // UTF-8 file that is no valid UTF-8 is read as Windows-1252 whole; control characters other
  // than TAB and line ends become blanks → 0 or negative (logged, and said in reason).
  // Standard input and other files that cannot be read twice are read whole here.
  int open(const char *path, const std::string *charset, const std::string &profileName, std::string *reason);
  bool more(std::string *out) override;
  // 0, or the code of the fault that ended the text early (logged, and said in reason).
  int error() const { return error_; }

private:
  // How the file's bytes become text.
  enum class Mode { Bytes, Utf8, Convert };
  int fail(int code, const std::string &why);
  int notInCharset();
  int readPiece(std::string *bytes);
  int checkUtf8(bool *valid);
  int chooseMode(bool valid);
  int convertPiece(std::string_view bytes, bool last, std::string *out);

  std::string name_;
  std::string charset_;
  std::string profileName_;
  std::string *reason_ = nullptr;
  int fd_ = -1;
  bool ownsFd_ = false;
  Mode mode_ = Mode::Bytes;
  void *converter_ = nullptr;  // iconv's descriptor in Mode::Convert
  bool blankUnconvertible_ = false;
  std::string carry_;           // the start of a character cut by a piece's end
  bool held_ = false;           // a file read once: its text is heldText_
  std::string heldText_;
  size_t heldGiven_ = 0;
  size_t bytesRead_ = 0;
  int error_ = 0;
};

}  // namespace zv
