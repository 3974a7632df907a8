/*
 * Lets filters be stacked in front of a real receiver of drawing calls. A call enters at the
 * outermost object and moves inward through next_ until one answers without passing it on; the
 * result returns the same way, unchanged by this class.
 */
#pragma once
// A PlotCalls that passes every call on to another; filters derive from it
// and override what they change.
#include "host/PlotCalls.h"

namespace tarvo::hostkit {

// A derived filter overrides only the calls it alters and inherits plain forwarding for the
// others.
class ForwardingCalls : public PlotCalls {
 public:
  explicit ForwardingCalls(PlotCalls& next) : next_(next) {}

  // The error string is passed by reference, so a reason written further along reaches the first
  // caller.
  int32_t ApplySettings(const SettingsChange& change, std::string& error) override {
    return next_.ApplySettings(change, error);
  }
  int32_t ParentWindow(WindowHandle window) override { return next_.ParentWindow(window); }
  int32_t DeviceCaps(int32_t index) override { return next_.DeviceCaps(index); }
  int32_t StartDocument(const std::string& documentName, const std::string& outputName) override {
    return next_.StartDocument(documentName, outputName);
  }
  int32_t EndDocument() override { return next_.EndDocument(); }
  int32_t FillMode(int32_t mode) override { return next_.FillMode(mode); }
  int32_t SelectionBracket(int32_t open) override { return next_.SelectionBracket(open); }
  int32_t SelectPen(const PenDescription& pen) override { return next_.SelectPen(pen); }
  int32_t SelectBrush(const BrushDescription& brush) override { return next_.SelectBrush(brush); }
  // The points are not copied; the pointer has to stay valid until the call returns.
  int32_t Polyline(const DevicePoint* points, int32_t count) override {
    return next_.Polyline(points, count);
  }
  int32_t Polygon(const DevicePoint* points, int32_t count) override {
    return next_.Polygon(points, count);
  }
  int32_t Curve(const DevicePoint* points, int32_t count) override {
    return next_.Curve(points, count);
  }
  int32_t BeginPath() override { return next_.BeginPath(); }
  int32_t EndPath() override { return next_.EndPath(); }
  int32_t FillPath() override { return next_.FillPath(); }
  int32_t Text(const FontDescription& font, int32_t x, int32_t y,
               const std::u16string& text) override {
    return next_.Text(font, x, y, text);
  }

 protected:
  // Overrides use this to send on their altered call.
  PlotCalls& next() { return next_; }

 private:
  // Not owned: the target must outlive this object.
  PlotCalls& next_;
};

}  // namespace tarvo::hostkit
