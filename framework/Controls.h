#pragma once
// Models of the controls of a dialog: the state a real control keeps (text,
// enabled, visible, check, items, selection, range), changed by the dialog's
// code and by the front end on behalf of the user.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Resources.h"

namespace tarvo::framework {

class Control {
 public:
  explicit Control(const platform::ControlTemplate& source);
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  int Id() const { return source_.id; }
  platform::ControlKind Kind() const { return source_.kind; }
  const platform::ControlTemplate& Template() const { return source_; }
  bool HasStyle(uint32_t style) const { return (source_.style & style) != 0; }

  virtual std::string Text() const { return text_; }
  virtual void SetText(const std::string& text) { text_ = text; }
  bool IsEnabled() const { return enabled_; }
  void Enable(bool enable) { enabled_ = enable; }
  bool IsVisible() const { return visible_; }
  void Show(bool show) { visible_ = show; }

 private:
  const platform::ControlTemplate& source_;
  std::string text_;
  bool enabled_;
  bool visible_;
};

/// Push buttons, radio buttons, group boxes and statics.
class Button : public Control {
 public:
  using Control::Control;
  bool GetCheck() const { return checked_; }
  void SetCheck(bool checked) { checked_ = checked; }

 private:
  bool checked_ = false;
};

class Edit : public Control {
 public:
  using Control::Control;
  void SetText(const std::string& text) override;
  /// Selects [start, end); an end of -1 means the end of the text.
  void SetSel(int start, int end);
  void GetSel(int& start, int& end) const;

 private:
  int selStart_ = 0;
  int selEnd_ = 0;
};

/// Drop-down lists and drop-down combo boxes. Items carry a data word.
class ComboBox : public Control {
 public:
  static constexpr int kError = -1;  // CB_ERR

  using Control::Control;
  bool IsEditable() const { return Kind() == platform::ControlKind::kDropDownCombo; }
  /// The edit field of an editable combo box, else the selected item's text.
  std::string Text() const override;
  void SetText(const std::string& text) override;

  /// Appends the item, or inserts it in order when the box is sorted; the
  /// item's position.
  int AddString(const std::string& text);
  /// Removes the item; the number of items left, or kError.
  int DeleteString(int item);
  void ResetContent();
  int GetCount() const { return static_cast<int>(items_.size()); }
  int GetCurSel() const { return selection_; }
  /// Selects the item (-1 for none); an editable box shows its text. kError
  /// (and no selection) for an item out of range.
  int SetCurSel(int item);
  uintptr_t GetItemData(int item) const;
  int SetItemData(int item, uintptr_t data);
  std::string GetLBText(int item) const;
  /// First item after `after` (-1 for the start) whose text equals `text`
  /// regardless of letter case; the search wraps around. kError if none.
  int FindStringExact(int after, const std::string& text) const;

 private:
  struct Item {
    std::string text;
    uintptr_t data = 0;
  };
  std::vector<Item> items_;
  int selection_ = -1;
  std::string editText_;
};

class UpDown : public Control {
 public:
  using Control::Control;
  void SetRange32(int lower, int upper);
  void GetRange32(int& lower, int& upper) const;
  int GetPos32() const { return position_; }
  void SetPos32(int position);
  /// Moves the position by delta within the range.
  void Step(int delta);

 private:
  int lower_ = 0;
  int upper_ = 100;  // the platform's default range
  int position_ = 0;
};

/// Case-insensitive comparison of ANSI texts, as the platform's list boxes do.
bool EqualsIgnoringCase(const std::string& a, const std::string& b);

}  // namespace tarvo::framework
