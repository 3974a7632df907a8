#pragma once
// The driver settings dialog (template 101): paper, precision and the paper's
// size and margins. OK writes paper code, orientation, resolution and margins
// into the driver's settings and refreshes the paper geometry; the
// "Customized paper..." button edits the paper list itself.
#include <cstdint>
#include <vector>

#include "driver/DriverSettings.h"
#include "framework/Dialog.h"
#include "host/PaperSize.h"

namespace tarvo {
class PlotDriver;
}

namespace tarvo::dialogs {

/// The precision choices: item text and resolution in dots per inch.
struct Precision {
  const char* text;
  uint32_t resolution;
};
inline constexpr Precision kPrecisions[] = {{"0.1", 254}, {"0.01", 2540}, {"0.001", 25400}};

/// The inch factor of the unit buttons, close to 1/254.
inline constexpr double kInchFactor = 0.003937007932681738;

class CDlgTarvoCustom : public framework::Dialog {
 public:
  enum Units { kMillimetres = 0, kInches = 1, kPixels = 2 };

  explicit CDlgTarvoCustom(framework::Window* owner);

  PlotDriver* driver = nullptr;
  DriverSettings* settings = nullptr;
  std::vector<PaperSize> paperList;
  int32_t selectedPaperCode = 9;
  bool landscape = false;
  uint32_t resolution = 0;
  int units = kMillimetres;
  float width = 0, height = 0;
  uint32_t top = 0, bottom = 0, left = 0, right = 0;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(framework::DataExchange& dx) override;
  void OnOK() override;

 private:
  void LoadPaperList();
  /// The record of the selected paper item, or null.
  const PaperSize* SelectedPaper() const;
  void ShowPaper(const PaperSize& paper);
  void OnSelChangePaper();
  void OnSelChangePrecision();
  void OnUnits(int newUnits);
  void ShowSizeInUnits(const PaperSize& paper);
  bool OnMarginSpin(uint32_t& margin, bool vertical, int delta);
  void OnCustomizedPaper();

  framework::ComboBox* precisionCombo_ = nullptr;
  framework::ComboBox* paperCombo_ = nullptr;
  framework::UpDown* topSpin_ = nullptr;
  framework::UpDown* bottomSpin_ = nullptr;
  framework::UpDown* leftSpin_ = nullptr;
  framework::UpDown* rightSpin_ = nullptr;
  framework::Button* metricButton_ = nullptr;
};

}  // namespace tarvo::dialogs
