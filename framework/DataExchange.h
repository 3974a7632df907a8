#pragma once
// Data exchange between a dialog's controls and its members (DDX). One
// exchange runs in one direction: showing the members in the controls, or
// reading the controls back into the members. A control whose text cannot be
// read as the member's type stops the exchange: the user is told, the control
// gets the focus with its text selected, and the members read so far keep
// their new values while the rest stay unchanged.
#include <cstdint>
#include <string>

#include "framework/Controls.h"

namespace tarvo::framework {

class Dialog;

class DataExchange {
 public:
  DataExchange(Dialog& dialog, bool saveAndValidate)
      : dialog_(dialog), saveAndValidate_(saveAndValidate) {}

  Dialog& dialog() { return dialog_; }
  /// True when reading controls into members.
  bool SaveAndValidate() const { return saveAndValidate_; }
  bool Failed() const { return failed_; }
  /// Reports the faulty control and stops the exchange.
  void Fail(Control& control, const std::string& message);

 private:
  Dialog& dialog_;
  bool saveAndValidate_;
  bool failed_ = false;
};

/// Binds a member pointer to the control of that id.
void DdxControl(DataExchange& dx, int id, ComboBox*& member);
void DdxControl(DataExchange& dx, int id, UpDown*& member);
void DdxControl(DataExchange& dx, int id, Button*& member);
void DdxControl(DataExchange& dx, int id, Edit*& member);

/// Text exchanges; numbers are shown with 6 (float) or 15 (double)
/// significant digits and read independently of the process's locale.
void DdxText(DataExchange& dx, int id, float& value);
void DdxText(DataExchange& dx, int id, double& value);
void DdxText(DataExchange& dx, int id, uint32_t& value);
void DdxText(DataExchange& dx, int id, std::string& value);

/// The framework's own texts for unreadable numbers.
inline constexpr const char* kEnterNumberMessage = "Please enter a number.";
inline constexpr const char* kEnterPositiveIntegerMessage = "Please enter a positive integer.";

/// Parsing and formatting as the exchanges do it (exposed for front ends and
/// tests).
bool ParseReal(const std::string& text, double& value);
bool ParseUnsigned(const std::string& text, uint32_t& value);
std::string FormatReal(double value, int significantDigits);

}  // namespace tarvo::framework
