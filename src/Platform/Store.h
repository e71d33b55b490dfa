#pragma once

#include "common/Variables.h"

namespace briscola {

/// A named set of values that is kept between runs, in a file of the profile directory that only the user can read.
class Store {
public:
    /// A store that is missing or damaged opens empty.
    explicit Store(std::string_view name);

    const Value& operator[](std::string_view key) const { return _values[key]; }
    /// An absent value removes the key.
    void set(std::string key, Value value) { _values.set(std::move(key), std::move(value)); }

    /// Replaces the file as a whole or not at all; false when it could not be written.
    bool flush() const;

private:
    std::string _path;
    Variables _values;
};

} // namespace briscola
