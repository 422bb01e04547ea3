// Small text helpers shared by the project sources (not part of the public API).
#pragma once

#include <QString>

#include <string>
#include <string_view>

#include "fileio/utf8text.h"

namespace kv {

// The text without leading and trailing blanks: spaces and control characters.
QString TrimBlanks(const QString& text);
// The same on bytes: blanks are the bytes up to 0x20.
std::string_view TrimBlanks(std::string_view text);

// The general number format shared by the edits and the project file: at
// most `digits` significant digits, trailing zeros dropped, no grouping, fixed
// notation while the decimal exponent e of 0.d1d2.. x 10^e lies in
// -3 <= e <= maxFixedExponent, otherwise d.ddd "E" [-] exponent, padded with
// zeros to `exponentDigits`. NaN and infinities print as "NAN", "INF", "-INF".
std::string GeneralFormat(double value, int digits, int maxFixedExponent, char separator, int exponentDigits);

// An integer entry of the project file: decimal, or hexadecimal after "0x"
// or "$", with an optional sign. Anything else, and any value outside the
// 32-bit range, reads as the fallback.
int ReadInteger(QStringView value, int fallback);
int ReadInteger(std::string_view value, int fallback);

// The outcome of reading a decimal number.
enum TNumberRead { nrNumber, nrNotANumber, nrTooLarge };
// Reads a number as ParseNumber (binding.h) describes it.
TNumberRead ReadDecimal(const QString& text, double& value);
// The same on bytes: blanks are bytes up to 0x20, and any byte above 0x7F
// makes the text not a number.
TNumberRead ReadDecimal(std::string_view text, double& value);

}  // namespace kv
