/*
 * Hands ReadScript the conversion it needs to turn a script's faces into this system's ANSI bytes,
 * and leaves the reading and playing to it.
 */
#include "tools/plotscript/ScriptPlayer.h"

#include "platform/CodePage.h"
#include "plotscript/ScriptReader.h"

namespace tarvo::plotscript {
namespace {

// Appends to bytes only once the conversion has succeeded; a failure leaves them as they were.
bool AnsiFace(std::u16string_view units, std::string& bytes) {
  std::u16string terminated(units);
  terminated.push_back(u'\0');
  std::string converted;
  if (!platform::WideToAnsi(terminated.data(), converted)) return false;
  bytes += converted;
  return true;
}

}  // namespace

bool PlayScript(std::string_view script, const std::string& fileName, PlotCalls& calls,
                std::string& error, const ReleaseRead& release) {
  const FaceCodePage faces{AnsiFace, platform::AnsiCodePageName()};
  return ReadScript(script, fileName, faces, calls, error, release);
}

}  // namespace tarvo::plotscript
