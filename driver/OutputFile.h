#pragma once
// Where a document's drawing goes. A file is never truncated: the drawing is
// written into a new temporary file beside it, and only a complete drawing,
// flushed to the disk, is renamed over the old one. Whatever fails, and
// wherever the process stops, the target holds the old drawing or the new
// one. A device or pipe (anything but a regular file, a link or a free name)
// is written directly.
#include <string>

#include "framework/File.h"
#include "platform/Files.h"

namespace tarvo {

class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile() { Abandon(); }
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  /// Opens the file that receives the drawing of `target`; false and Error()
  /// when it cannot be made (the target untouched).
  bool Open(const std::string& target);
  /// The file the drawing is written into.
  framework::File& File() { return file_; }
  /// Everything is written: flushes it to the disk and puts it in place.
  /// False and Error() when any write, the flush, the close or the rename
  /// failed; the temporary file is then gone and the target untouched.
  bool Commit();
  /// Gives the document up: closes and removes the temporary file.
  void Abandon() noexcept;

  bool IsOpen() const { return file_.IsOpen(); }
  platform::SystemError Error() const { return error_ != 0 ? error_ : file_.Error(); }
  const std::string& Target() const { return target_; }
  /// The temporary file's path; empty when the target is written directly.
  const std::string& TemporaryPath() const { return temporary_; }

 private:
  framework::File file_;
  std::string target_;
  std::string temporary_;
  platform::SystemError error_ = 0;
};

/// The marker in the names of temporary drawings: "plan.jww" is written as
/// "plan.jww.tarvo-PID-N.tmp" until it is complete.
inline constexpr char kTemporaryMarker[] = ".tarvo-";
inline constexpr char kTemporarySuffix[] = ".tmp";

}  // namespace tarvo
