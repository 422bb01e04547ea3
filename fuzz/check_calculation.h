// The contract of Calculate, checked after every call of a fuzz target.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "calc/calculate.h"
#include "calc/results.h"
#include "fuzz/fuzz_check.h"

namespace kv::fuzz {

// True when every number of the record is 0 and every text empty.
struct TZeroCheck {
    bool Zero = true;
    void operator()(const char*, double x) { Zero = Zero && x == 0; }
    void operator()(const char*, std::int32_t x) { Zero = Zero && x == 0; }
    void operator()(const char*, bool x) { Zero = Zero && !x; }
    void operator()(const char*, const std::string& s) { Zero = Zero && s.empty(); }
    template <class T, std::size_t N> void operator()(const char* name, const std::array<T, N>& items)
    {
        for (const T& item : items) (*this)(name, item);
    }
    template <class R> void operator()(const char*, const R& record) { VisitFields(record, *this); }
};

// The line with every user text (project name, location, layer names) in
// any of its printed forms replaced by a blank: a location "nan" is not a
// printed number.
inline std::string WithoutUserTexts(std::string line, const TInput& in)
{
    std::vector<std::string> texts{in.ProjectName, in.Location};
    for (const TLayerSet& set : in.Layers)
        for (const TLayer& layer : set.Items) texts.push_back(layer.Name);
    // Word by word: the report may trim or re-space a text.
    std::vector<std::string> words;
    for (const std::string& text : texts) {
        std::string word;
        for (const char c : text + ' ') {
            if (static_cast<unsigned char>(c) > 0x20) {
                word += c;
            } else if (!word.empty()) {
                words.push_back(word);
                word.clear();
            }
        }
    }
    // Longest first, so that a short word does not break up a longer one.
    std::sort(words.begin(), words.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
    for (const std::string& text : words) {
        for (const std::string& form : {text, CellText(text), PlainText(CellText(text)), PlainText(text)}) {
            if (form.empty()) continue;
            std::string masked;
            std::size_t from = 0;
            for (std::size_t at; (at = line.find(form, from)) != std::string::npos; from = at + form.size())
                masked.append(line, from, at - from).append(" ");
            line = masked.append(line, from, std::string::npos);
        }
    }
    return line;
}

// True when the line prints a NaN or an infinity outside the user's texts.
inline bool PrintsNonFinite(const std::string& line, const TInput& in)
{
    return HasNonFiniteNumber(line) && HasNonFiniteNumber(WithoutUserTexts(line, in));
}

// Without a report the same input must give the same outcome: the same
// record to the last bit, or the same message.
inline void CheckWithoutReport(const TInput& in, const TResults& withReport, const std::string& message)
{
    TResults r;
    std::string without;
    try {
        Calculate(in, r);
    } catch (const TKvError& e) {
        without = e.what();
    }
    Check(without == message, "without a report the outcome differs", without);
    Check(SameBits(r, withReport), "without a report the record differs");
}

// Runs Calculate. A rejected input must leave an all-zero record and no
// lines and carry a message; an accepted one must give finite numbers only,
// in the record and in every report line, plain-text rendering included.
// Returns the outcome: "" for success, else the message.
inline std::string CalculateChecked(const TInput& in, TResults& r, TReportLines& lines)
{
    try {
        Calculate(in, r, &lines);
    } catch (const TKvError& e) {
        TZeroCheck zero;
        zero("", r);
        Check(zero.Zero && lines.empty(), "a rejected input left results or report lines", e.what());
        const std::string message = e.what();
        Check(!message.empty() && IsUtf8(message), "a rejection without a readable message", message);
        CheckWithoutReport(in, r, message);
        return message;
    }
    CheckWithoutReport(in, r, {});
    Check(r.Valid, "Calculate succeeded without Valid");
    Check(AllFinite(r), "Calculate accepted the input but a result is NaN or infinite");
    Check(!lines.empty(), "Calculate succeeded without report lines");
    for (const std::string& line : lines) {
        Check(!PrintsNonFinite(line, in), "a report line prints NaN or infinity", line);
        Check(IsUtf8(line), "a report line is not UTF-8", line);
    }
    for (const std::string& line : RenderReport(lines, in.ProjectName))
        Check(!PrintsNonFinite(line, in), "the plain-text report prints NaN or infinity", line);
    return {};
}

}  // namespace kv::fuzz
