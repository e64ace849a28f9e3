/*
 * Prints one tab-separated line per picture file with its class and size, adding the kind and
 * scrap count for geos pictures and the layout where one is known; a file that fails is reported
 * and the next one still runs.
 */
#include "cli/Commands.h"
#include "cli/PictureLoading.h"
#include "convert/OpenPicture.h"
#include "formats/geos/TGeoPic.h"

#include <iostream>

namespace velkar::cli {

int RunInfo(TArgList& args)
{
    if (args.Empty()) throw EUsageError("info needs at least one FILE");
    int status = 0;
    while (!args.Empty()) {
        const std::string file = args.Next();
        try {
            // Loaded before anything is printed, so a file that cannot be loaded leaves no partial
            // line.
            const auto picture = LoadPicture(file);
            std::cout << file << '\t' << picture->ClassName() << '\t' << picture->GetWidth() << 'x'
                      << picture->GetHeight();
            if (const auto* geos = dynamic_cast<const TGeoPic*>(picture.get()))
                std::cout << "\tKind=" << geos->Kind() << "\tScrapCount=" << int{geos->ScrapCount()};
            if (const std::string layout = ReadAsLayout(*picture); !layout.empty()) std::cout << "\tReadAs=" << layout;
            std::cout << '\n';
        } catch (const EFileFailed& failed) {
            ReportFileError(failed.File(), failed.what());
            status = 1;
        }
    }
    return status;
}

}  // namespace velkar::cli
