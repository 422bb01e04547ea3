// The errors of the program's libraries. Each message is the exact Croatian
// text shown to the engineer.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace kv {

class TKvError : public std::runtime_error {
public:
    explicit TKvError(const std::string& message) : std::runtime_error(message) {}
};

// A cell of a layer table named by an error: the build-up (TLayerSetKind),
// the layer's place in its set from 0, and the table's column (0 name, 1 d,
// 2 gamma, 3 g).
struct TLayerCell {
    int Set = 0;
    int Layer = 0;
    int Column = 0;
};

// An error about one input field, named by its key (the TInput member name,
// e.g. "hs"): a failed input check of the calculation, or a field of the
// pages that does not hold a value of its kind. An error about a layer names
// the layer sets ("Layers") and the cell. The window shows and focuses that
// field or cell.
class TFieldError : public TKvError {
public:
    TFieldError(std::string key, const std::string& message) : TKvError(message), Key(std::move(key)) {}
    TFieldError(const TLayerCell& cell, const std::string& message) : TKvError(message), Key("Layers"), Cell(cell) {}
    const std::string& Field() const { return Key; }
    const std::optional<TLayerCell>& Layer() const { return Cell; }

private:
    std::string Key;
    std::optional<TLayerCell> Cell;
};

}  // namespace kv
