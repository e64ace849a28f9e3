#pragma once

#include "cli/CliArgs.h"
#include "convert/TBatchRun.h"

#include <iosfwd>

namespace velkar::cli {

// One entry per command: its name, the usage lines for --help, and its run function, which returns
// the exit status (0 success, 1 a file failed) or raises EUsageError.
struct TCommand {
    const char* name;
    const char* usage;
    int (*run)(TArgList& args);
};

int RunFormats(TArgList& args);
int RunInfo(TArgList& args);
int RunRender(TArgList& args);
int RunBench(TArgList& args);
int RunD64(TArgList& args);
// d64 create: the action that writes an image, parsed from the arguments after "create".
int RunD64Create(TArgList& args);
int RunConvert(TArgList& args);
int RunBatch(TArgList& args);
int RunThumbnail(TArgList& args);

// The batch output format of an extension (with or without its dot, any case); raises EUsageError
// naming the formats there are.
TBatchFormat FindBatchFormat(const std::string& extension);

// --prg-of: the format (with its dot) a program's picture is converted for; raises EUsageError for
// a format no viewer program shows.
std::string ProgramPictureExtension(const std::string& prgOf);

// --delay of a slideshow: 0 (until a key) to the most seconds the program counts; raises
// EUsageError for anything else.
int ParseShowDelay(const std::string& text);

// Reports a failed file on stderr as "velkar-cli: FILE: message".
void ReportFileError(const std::string& file, const std::string& message);
void ReportWarning(const std::string& file, const std::string& message);

}  // namespace velkar::cli
