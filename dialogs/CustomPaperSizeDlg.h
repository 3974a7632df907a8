#pragma once
// The custom paper dialog (template 3002): edits the paper list of the paper
// file. OK saves the named paper (a changed paper that is not one of the
// user's own "Custom" papers is saved as a new one), Delete removes it; every
// change rewrites the whole list through the host library at once.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/Dialog.h"
#include "host/PaperSize.h"

namespace tarvo::dialogs {

class CCustomPaperSizeDlg : public framework::Dialog {
 public:
  CCustomPaperSizeDlg(std::string paperFilePath, framework::Window* parent);

  /// Before the modal run: the paper to select.
  void SetCurrentPaperCode(int32_t code) { currentPaperCode = code; }
  /// After a run that ended with OK: the code of the paper saved, -1 if none.
  int32_t GetSelectedPaperCode() const { return currentPaperCode < 0 ? -1 : currentPaperCode; }

  std::string paperFilePath;
  int32_t currentPaperCode = -1;
  std::vector<PaperSize> paperList;
  double top = 0.0, left = 0.0, right = 0.0, bottom = 0.0;  // millimetres
  double width = 1.0, length = 1.0;                         // printable area, millimetres

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(framework::DataExchange& dx) override;
  void OnOK() override;

 private:
  // The six values in one order: left, right, top, bottom, width, length.
  enum Value { kLeft, kRight, kTop, kBottom, kWidth, kLength, kValueCount };
  double& Member(Value value);
  int EditOf(Value value) const;

  void OnSelChangePaperName();
  void OnDelete();
  bool OnSpin(Value value, int spinId, int delta);
  /// Writes the whole list; false when the host library refused (or the list
  /// was never read, so that writing it would lose the file's papers).
  bool WritePaperList();
  /// Shows the message and puts the focus on the edit with its text selected.
  void RefuseValue(Value value, const std::string& message);

  std::array<double, kValueCount> shown_ = {};
  bool listRead_ = false;
  framework::ComboBox* nameCombo_ = nullptr;
};

/// The lowest paper code of 650 or more that no record uses.
int32_t NextFreePaperCode(const std::vector<PaperSize>& papers);

}  // namespace tarvo::dialogs
