// The errors of the program's libraries. Each message is the exact Croatian
// text shown to the engineer.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace kv {

class TKvError : public std::runtime_error {
public:
    explicit TKvError(const std::string& message) : std::runtime_error(message) {}
};

// An error about one input field, named by its key (the TInput member name,
// e.g. "hs"): a failed input check of the calculation, or a number field of
// the pages that does not hold a number. The window shows and focuses that
// field.
class TFieldError : public TKvError {
public:
    TFieldError(std::string key, const std::string& message) : TKvError(message), Key(std::move(key)) {}
    const std::string& Field() const { return Key; }

private:
    std::string Key;
};

}  // namespace kv
