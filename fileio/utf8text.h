// UTF-8 text (the calculation's strings) as a QString: the one conversion
// every library above the calculation uses.
#pragma once

#include <QString>

#include <string_view>

namespace kv {

inline QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace kv
