#pragma once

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

}  // namespace velkar::cli
