// Where `--render-pdf` writes its PDF. A named file is written under a temporary name beside it
// and put in its place only once the PDF is whole, so a run that fails leaves the file as it
// was; every write, the flush and the close are checked.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace cardoro {

class PdfOutput {
 public:
  // "" or "-" is standard output. A file that is not a plain file (a FIFO, /dev/null) is
  // written into as it is; anything else through a temporary file. Throws std::runtime_error,
  // naming the file and the condition, when it cannot be opened.
  explicit PdfOutput(const std::string& name);
  // A PDF not committed is taken away again: its temporary file is removed.
  ~PdfOutput();
  PdfOutput(const PdfOutput&) = delete;
  PdfOutput& operator=(const PdfOutput&) = delete;

  // Whether the PDF would go onto a terminal, where its bytes are of no use to anyone.
  bool onto_terminal() const;

  // The module's write function: `closure` is the PdfOutput. Returns 0 once the bytes are taken.
  static int write(void* closure, const unsigned char* data, std::size_t length);

  // Writes what is left, syncs and closes the file and puts it in its place. Throws
  // std::runtime_error naming the file and the condition.
  void commit();

  // The first failed write's message ("" when none failed): what a drawing that stopped because
  // its write was refused has to say.
  const std::string& failure() const { return failure_; }

 private:
  bool flush();
  [[noreturn]] void fail(int error);

  std::string name_;       // as shown in messages
  std::string final_;      // the file put in place by commit; "" when written directly
  std::string temporary_;  // the file being written; "" when none
  int fd_ = -1;
  bool standard_output_ = false;
  std::vector<unsigned char> buffer_;
  std::string failure_;
};

}  // namespace cardoro
