// Message boxes, the save dialog, modal dialogs and the desktop window
// through the real user interface. The sink stays replaceable, so that a test or a program
// can still answer for the user; by default the system's own windows appear.
#include "platform/Ui.h"

#include <windows.h>

#include <commdlg.h>
#undef MessageBox  // the sink's member, not the API's A/W switch

#include <string>
#include <vector>

#include "platform/common/UiSinkDefault.h"
#include "platform/win32/ModalDialog.h"

namespace tarvo::platform {
namespace {

// The framework's filter form "text|pattern|...||" in the API's form: the same
// fields separated and ended by NULs, the list ended by an empty field.
std::string DialogFilter(const std::string& filter) {
  std::string result;
  for (char c : filter) result.push_back(c == '|' ? '\0' : c);
  // Each field ends with a NUL and the list with one more, whatever the
  // caller's string ended with.
  if (result.empty() || result.back() != '\0') result.push_back('\0');
  while (result.size() >= 2 && result[result.size() - 2] == '\0') result.pop_back();
  result.push_back('\0');
  return result;
}

// The API appends lpstrDefExt as written (its first three characters): the
// caller's "*.jww" would give "name.*.j". Pass the bare extension.
std::string BareExtension(const std::string& extension) {
  size_t dot = extension.rfind('.');
  std::string bare = dot == std::string::npos ? extension : extension.substr(dot + 1);
  return bare.find_first_of("*?") == std::string::npos ? bare : std::string();
}

class SystemSink final : public UiSink {
 public:
  int MessageBox(WindowHandle owner, const std::string& text, const std::string& caption) override {
    return ::MessageBoxA(win32::RealWindow(owner), text.c_str(),
                         caption.empty() ? nullptr : caption.c_str(), MB_OK);
  }

  bool SaveFileName(const SaveFileRequest& request, std::string& path) override {
    std::string filter = DialogFilter(request.filter);
    std::string extension = BareExtension(request.defaultExtension);
    // Room for long paths; the proposed name is the initial contents.
    std::vector<char> file(32768, '\0');
    request.proposedName.copy(file.data(), file.size() - 1);

    OPENFILENAMEA dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = win32::RealWindow(request.owner);
    dialog.lpstrFilter = filter[0] != '\0' ? filter.c_str() : nullptr;
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
    dialog.Flags = request.flags;
    if (!::GetSaveFileNameA(&dialog)) return false;
    path = file.data();
    return !path.empty();
  }

  void RunModalDialog(DialogSurface& dialog) override { win32::RunDialogWindow(dialog); }
};

}  // namespace

UiSink& DefaultUiSink() {
  static SystemSink sink;
  return sink;
}

WindowHandle DesktopWindow() { return ::GetDesktopWindow(); }

}  // namespace tarvo::platform
