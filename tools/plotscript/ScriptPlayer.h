#pragma once
// Plot scripts played with the faces in this system's ANSI code page, as the
// driver reads them. The syntax is plotscript/ScriptReader.h's.
#include <string>
#include <string_view>

#include "host/PlotCalls.h"
#include "plotscript/ScriptReader.h"

namespace tarvo::plotscript {

/// ReadScript with the platform's ANSI code page for the faces.
bool PlayScript(std::string_view script, const std::string& fileName, PlotCalls& calls,
                std::string& error, const ReleaseRead& release = {});

}  // namespace tarvo::plotscript
