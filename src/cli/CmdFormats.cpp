/*
 * Prints a line for each registered picture format with extension, description and class name
 * separated by tabs; arguments are refused.
 */
#include "cli/Commands.h"
#include "core/TPictureRegistry.h"

#include <iostream>

namespace velkar::cli {

int RunFormats(TArgList& args)
{
    if (!args.Empty()) throw EUsageError("formats takes no arguments");
    for (const TPictureFormat& format : PictureRegistry().Formats())
        std::cout << format.extension << '\t' << format.description << '\t' << format.className << '\n';
    return 0;
}

}  // namespace velkar::cli
