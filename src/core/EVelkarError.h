#pragma once

#include <stdexcept>
#include <string>

namespace velkar {

// Every failure the system reports carries one of its own message texts; callers catch this one type.
class EVelkarError : public std::runtime_error {
public:
    explicit EVelkarError(const std::string& message) : std::runtime_error(message) {}
};

// A malformed number in the settings file or in a palette colour string.
class EConvertError : public EVelkarError {
public:
    explicit EConvertError(const std::string& message) : EVelkarError(message) {}
};

// A file that cannot be read or written (missing, unreadable, no room).
class EFileError : public EVelkarError {
public:
    explicit EFileError(const std::string& message) : EVelkarError(message) {}
};

}  // namespace velkar
