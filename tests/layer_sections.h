// A small project file made whole: a test that writes only the [Input] keys
// it is about gets the layer sections a written project always has (empty
// ones, appended when the text lacks them), so that it is read as a whole
// file rather than refused as one cut short.
#pragma once

#include <algorithm>
#include <cctype>
#include <string>

namespace kv::testing {

inline std::string WithLayerSections(std::string text)
{
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const bool crlf = text.find("\r\n") != std::string::npos;
    const std::string end = crlf ? "\r\n" : "\n";
    if (!text.empty() && text.back() != '\n' && text.back() != '\r') text += end;
    for (const char* section : {"[layers0]", "[layers1]", "[layers2]"})
        if (lower.find(section) == std::string::npos)
            text += std::string("[Layers") + section[7] + "]" + end + "Count=0" + end;
    return text;
}

}  // namespace kv::testing
