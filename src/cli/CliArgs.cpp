#include "cli/CliArgs.h"

#include "core/NumberText.h"

namespace velkar::cli {

std::string TArgList::ValueOf(const std::string& option)
{
    if (Empty()) throw EUsageError(option + " needs a value");
    return Next();
}

bool TArgList::WantsHelp() const
{
    for (std::size_t i = m_next; i < m_args.size(); ++i)
        if (m_args[i] == "--help" || m_args[i] == "-h") return true;
    return false;
}

int ParsePositiveInt(const std::string& option, const std::string& text)
{
    const auto value = TryStrToInt(text);
    if (!value || *value < 1) throw EUsageError(option + " needs a positive number, not '" + text + "'");
    return *value;
}

}  // namespace velkar::cli
