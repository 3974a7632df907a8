#pragma once
// Plot scripts: one host call a line, played into PlotCalls as they are read.
//
//   settings paper=N orientation=N resolution=N   (any of the three)
//   parent H          caps INDEX        start doc="..." output="..."
//   fillmode N        bracket 0|1       pen RRGGBB WIDTH     brush RRGGBB
//   polyline x y ...  polygon x y ...   curve x y ...
//   beginpath         endpath           fillpath
//   text X Y HEIGHT WIDTH ORIENTATION "FACE" "TEXT"
//   end
//
// Integers are device units; colours RRGGBB (red first), or AARRGGBB with
// the COLORREF's top byte first; strings are UTF-8 in double quotes with the
// escapes \" \\ and \uXXXX (one UTF-16 code unit); the face, document and
// output names are byte strings, which also take \xHH for one byte as it is
// (a face's characters are converted to the ANSI code page); # starts a
// comment.
#include <functional>
#include <string>
#include <string_view>

#include "host/PlotCalls.h"

namespace tarvo::plotscript {

/// The code page in which the driver reads a face name: the script's
/// characters of a face are converted to it.
struct FaceCodePage {
  /// Appends the bytes of the code units; false when one has no character
  /// in the code page.
  bool (*encode)(std::u16string_view units, std::string& bytes);
  /// Its name, for the message when a face cannot be converted.
  std::string name;
};

/// Plays the script line by line. It stops at the first bad line, at a
/// settings change that the calls refuse, at a start-document that answers
/// 0 ("FILE:LINE: start-document failed") and at a call that throws
/// CallFailed; then false and "FILE:LINE: message" in `error`.
///
/// `release`, when given, lets the owner of the text give up what has been
/// read: after the points of a long line are read and before they are
/// played, it gets the text that follows the line (a view of the end of the
/// owner's text) and answers the same bytes, wherever they now stand; the
/// line itself is not looked at again.
using ReleaseRead = std::function<std::string_view(std::string_view rest)>;
bool ReadScript(std::string_view script, const std::string& fileName, const FaceCodePage& faces,
                PlotCalls& calls, std::string& error, const ReleaseRead& release = {});

}  // namespace tarvo::plotscript
