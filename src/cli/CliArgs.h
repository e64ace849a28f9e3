#pragma once

#include "convert/TConvertOptions.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace velkar::cli {

// A malformed command line: exit status 2, the message and the usage on stderr.
class EUsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file that failed: exit status 1, "velkar-cli: FILE: message" on stderr.
class EFileFailed : public std::runtime_error {
public:
    EFileFailed(std::string file, const std::string& message) : std::runtime_error(message), m_file(std::move(file)) {}
    const std::string& File() const { return m_file; }

private:
    std::string m_file;
};

// The arguments after the command name, read one at a time.
class TArgList {
public:
    explicit TArgList(std::vector<std::string> args) : m_args(std::move(args)) {}
    bool Empty() const { return m_next >= m_args.size(); }
    const std::string& Peek() const { return m_args[m_next]; }
    std::string Next() { return m_args[m_next++]; }
    // The value of an option such as "-o OUT": raises EUsageError when it is missing.
    std::string ValueOf(const std::string& option);
    bool WantsHelp() const;

private:
    std::vector<std::string> m_args;
    std::size_t m_next = 0;
};

int ParsePositiveInt(const std::string& option, const std::string& text);

// The conversion method options that convert, batch and bench share: --method classic|perceptual,
// --dither-method none|bayer4|bayer8|fs|sierra-lite|atkinson, --strength 0..100, --flicker 0..100
// and --fit stretch|keep|crop. False when arg is none of them; EUsageError for a bad value.
bool ParseMethodOption(const std::string& arg, TArgList& args, TConvertOptions& options);
// After parsing: a dithering or flicker choice other than the default belongs to the perceptual
// method (the classic one has its own, --dither).
void CheckMethodOptions(const TConvertOptions& options);

}  // namespace velkar::cli
