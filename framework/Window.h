#pragma once
// Windows as the framework sees them: a handle, and a temporary wrapper for a
// handle that belongs to someone else (CWnd::FromHandle).
#include "host/Types.h"

namespace tarvo::framework {

class Window {
 public:
  explicit Window(WindowHandle handle = nullptr) : handle_(handle) {}
  virtual ~Window() = default;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  WindowHandle Handle() const { return handle_; }

 protected:
  void Attach(WindowHandle handle) { handle_ = handle; }

 private:
  WindowHandle handle_;
};

/// Wraps a foreign handle while a call lasts and lets go of it afterwards,
/// never destroying the window itself. A null handle gives no owner.
class TemporaryWindow {
 public:
  explicit TemporaryWindow(WindowHandle handle) : window_(handle) {}
  Window* get() { return window_.Handle() != nullptr ? &window_ : nullptr; }

 private:
  Window window_;
};

}  // namespace tarvo::framework
