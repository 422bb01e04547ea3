// ParseNumber on arbitrary text (UTF-8 bytes, malformed ones included).
// Checks that an accepted text is a plain decimal number (digits, one
// separator, exponent, sign, blanks around it), that its value is finite and
// the correctly rounded value of that decimal, and that the edit and
// project-file forms of the value read back to it.
#include <cerrno>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "calc/report.h"
#include "fuzz/fuzz_check.h"
#include "project/binding.h"
#include "project/projectfile.h"
#include "project/text.h"

using namespace kv;
using kv::fuzz::Check;

namespace {

// Reads back a formatted value: it must be a number within the precision of
// the format (significant digits) of the original.
void CheckRoundTrip(const QString& text, double value, double tolerance, const char* what)
{
    const std::optional<double> back = ParseNumber(text);
    Check(back.has_value(), what, text.toStdString());
    Check(std::fabs(*back - value) <= tolerance * std::fabs(value), what, text.toStdString());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 4096) return 0;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // The first byte picks the program's decimal separator, as the system
    // locale does; the rest is the typed text.
    SetDecimalSeparator(!bytes.empty() && (bytes[0] & 1) ? ',' : '.');
    const QString text = QString::fromUtf8(bytes.data() + (bytes.empty() ? 0 : 1),
                                           static_cast<qsizetype>(bytes.empty() ? 0 : bytes.size() - 1));

    const std::optional<double> value = ParseNumber(text);
    Check(ParseNumberOr(text, 12345.5) == (value ? *value : 12345.5), "ParseNumberOr differs from ParseNumber");
    if (!value) return 0;
    Check(std::isfinite(*value), "ParseNumber accepted a non-finite value", text.toStdString());

    // Only blanks around a plain decimal: the C library reads the same text
    // (with "." as separator) to the same correctly rounded double; in the
    // subnormal range ParseNumber may read 0 instead.
    std::string plain;
    qsizetype first = 0, last = text.size();
    while (first < last && text[first].unicode() <= 0x20) ++first;
    while (last > first && text[last - 1].unicode() <= 0x20) --last;
    for (qsizetype i = first; i < last; ++i) {
        const char16_t c = text[i].unicode();
        const bool allowed = (c >= u'0' && c <= u'9') || c == u'.' || c == u',' || c == u'e' || c == u'E' ||
                             c == u'+' || c == u'-';
        Check(allowed, "ParseNumber accepted a character outside a decimal number", text.toStdString());
        plain += c == u',' ? '.' : static_cast<char>(c);
    }
    errno = 0;
    char* end = nullptr;
    const double reference = std::strtod(plain.c_str(), &end);
    Check(end == plain.c_str() + plain.size(), "ParseNumber accepted what strtod does not", plain);
    if (std::fabs(reference) >= DBL_MIN)
        Check(reference == *value, "ParseNumber differs from strtod", plain);
    else
        Check(*value == reference || *value == 0, "ParseNumber: a tiny value is neither strtod's nor 0", plain);

    // 10 significant digits in an edit, 12 in the project file.
    CheckRoundTrip(FormatNumber(*value), *value, 1e-9, "FormatNumber does not read back");
    // The file's "." form is read by the file reader, where "1.234" is no
    // ambiguity: the file always writes ".".
    double back = 0;
    const std::string file = FormatFileNumber(*value).toStdString();
    Check(ReadDecimal(std::string_view(file), back) == nrNumber, "FormatFileNumber does not read back", file);
    Check(std::fabs(back - *value) <= 1e-11 * std::fabs(*value), "FormatFileNumber does not read back", file);
    return 0;
}
