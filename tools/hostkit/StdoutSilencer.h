#pragma once
// Keeps what the driver prints on the process's standard output (the
// triangulator's progress lines) off the terminal while it plots.
namespace tarvo::hostkit {

class StdoutSilencer {
 public:
  /// With `active` false nothing is redirected.
  explicit StdoutSilencer(bool active);
  ~StdoutSilencer();
  StdoutSilencer(const StdoutSilencer&) = delete;
  StdoutSilencer& operator=(const StdoutSilencer&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace tarvo::hostkit
