/*
 * Measures how fast picture files decode from memory, with conversion and encoding added on
 * request, and prints one tab-separated line per file and a total. RunBench parses the whole
 * command line first, then hands each file to BenchFile and adds up the figures it returns. A bad
 * command line throws EUsageError before any file is measured, while a file that fails is reported
 * and the remaining files still run.
 */
#include "cli/Commands.h"
#include "core/FileIo.h"
#include "core/TPictureRegistry.h"

#include <chrono>
#include <optional>
#include <cstdio>
#include <iostream>

namespace velkar::cli {
namespace {

struct TBenchOptions {
    // Counted per file, not for the whole run: two files at the default make 200 decodes in the
    // total.
    int repeat = 100;
    std::optional<TBatchFormat> convert;
    TConvertOptions options;
    std::vector<std::string> files;
};

TBenchOptions ParseBenchOptions(TArgList& args)
{
    TBenchOptions options;
    while (!args.Empty()) {
        const std::string arg = args.Next();
        if (arg == "--repeat") {
            options.repeat = ParsePositiveInt(arg, args.ValueOf(arg));
        } else if (arg == "--convert") {
            options.convert = FindBatchFormat(args.ValueOf(arg));
        } else if (ParseMethodOption(arg, args, options.options)) {
        } else if (!arg.empty() && arg.front() == '-') {
            // Reached after ParseMethodOption has declined the argument; testing for the dash
            // earlier would refuse the method options as unknown.
            throw EUsageError("bench: unknown option " + arg);
        } else {
            options.files.push_back(arg);
        }
    }
    if (options.files.empty()) throw EUsageError("bench needs at least one FILE");
    // Runs after the loop, so it sees the options as the whole command line left them, whatever
    // their order.
    CheckMethodOptions(options.options);
    return options;
}

struct TBenchFigure {
    long long decodes = 0;
    double seconds = 0;
};

void PrintFigure(const std::string& label, const TBenchFigure& figure)
{
    // 100 decodes in 0.25 s give 0.25 * 1e6 / 100 = 2500 us each. The count is 0 in the total when
    // every file failed, and the test then avoids dividing by it.
    const double perDecode = figure.decodes > 0 ? figure.seconds * 1e6 / static_cast<double>(figure.decodes) : 0;
    std::printf("%s\tdecodes=%lld seconds=%.6f us_per_decode=%.3f\n", label.c_str(), figure.decodes, figure.seconds,
                perDecode);
}

// Decodes the file's bytes repeat times through fresh objects of its class: the file is read once,
// so the figure is the decoder's alone; with a format, each decode is also converted and encoded
// as the batch run does, nothing written.
TBenchFigure BenchFile(const std::string& file, int repeat, const std::optional<TBatchFormat>& convert,
                       const TConvertOptions& options)
{
    const TPictureFormat* format = PictureRegistry().Find(file);
    if (format == nullptr) throw EFileFailed(file, "Unknown picture file extension (." + RegistryExtension(file) + ")");
    std::vector<std::uint8_t> bytes;
    try {
        bytes = ReadWholeFile(file);
    } catch (const std::exception& error) {
        throw EFileFailed(file, error.what());
    }
    TBenchFigure figure;
    // Decoded as the batch run decodes for the format: a photo at about the size it is fitted to.
    std::optional<TReducedPcDecoding> reduced;
    if (convert) {
        const TSaveWriter writer = BatchWriterFor(BatchOutputExtension(convert->text), convert->settingsFormat);
        // Nothing reads reduced later: it works by being alive, so it has to stay declared outside
        // the loop that decodes.
        if (const auto size = FittedDecodingSize(writer, TFitting::Resize)) reduced.emplace(*size);
    }
    // Started after the read and the setup above, on a clock that does not jump when the system
    // time is changed.
    const auto start = std::chrono::steady_clock::now();
    try {
        for (int i = 0; i < repeat; ++i) {
            auto picture = format->create();
            picture->LoadNamedStream(file, bytes);
            if (convert) {
                const std::string extension = BatchOutputExtension(convert->text);
                BatchOutputBytes(*picture, BatchWriterFor(extension, convert->settingsFormat, convert->hires), options,
                                 extension);
            }
            ++figure.decodes;
        }
    } catch (const std::exception& error) {
        // A failure in any repetition drops the whole figure of the file, so none of its decodes
        // reach the total.
        throw EFileFailed(file, error.what());
    }
    figure.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return figure;
}

}  // namespace

int RunBench(TArgList& args)
{
    const TBenchOptions options = ParseBenchOptions(args);
    TBenchFigure total;
    int status = 0;
    for (const std::string& file : options.files) {
        try {
            const TBenchFigure figure = BenchFile(file, options.repeat, options.convert, options.options);
            PrintFigure(file, figure);
            total.decodes += figure.decodes;
            total.seconds += figure.seconds;
        } catch (const EFileFailed& failed) {
            ReportFileError(failed.File(), failed.what());
            // Stays 1 even when later files succeed; the total then covers the files that did not
            // fail.
            status = 1;
        }
    }
    PrintFigure("total", total);
    return status;
}

}  // namespace velkar::cli
