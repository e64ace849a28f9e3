/*
 * Reads option values from the argument list and turns them into conversion settings, raising
 * EUsageError for bad input. ParseMethodOption handles one option at a time and stores its value;
 * CheckMethodOptions then tests the finished combination.
 */
#include "cli/CliArgs.h"

#include "core/NumberText.h"

namespace velkar::cli {

std::string TArgList::ValueOf(const std::string& option)
{
    // Next does not check bounds, so the end of the list must be caught here.
    if (Empty()) throw EUsageError(option + " needs a value");
    return Next();
}

bool TArgList::WantsHelp() const
{
    // Scans only the arguments not yet read and consumes none of them.
    for (std::size_t i = m_next; i < m_args.size(); ++i)
        if (m_args[i] == "--help" || m_args[i] == "-h") return true;
    return false;
}

namespace {

TConvertMethod ParseMethod(const std::string& text)
{
    if (text == "classic") return TConvertMethod::Classic;
    if (text == "perceptual") return TConvertMethod::Perceptual;
    throw EUsageError("unknown method '" + text + "' (classic or perceptual)");
}

TPictureFit ParseFit(const std::string& text)
{
    if (text == "stretch") return TPictureFit::Stretch;
    if (text == "keep") return TPictureFit::Keep;
    if (text == "crop") return TPictureFit::Crop;
    throw EUsageError("unknown fit '" + text + "' (stretch, keep or crop)");
}

int ParsePercent(const std::string& option, const std::string& text)
{
    const auto value = TryStrToInt(text);
    // Both ends are allowed: 0 and 100 pass, while -1, 101 and text that is no integer raise the
    // error.
    if (!value || *value < 0 || *value > 100) throw EUsageError(option + " takes 0..100, not '" + text + "'");
    return *value;
}

}  // namespace

// The caller has already taken arg from args; a value is consumed only when the option matches, so
// false leaves args untouched for other parsers.
bool ParseMethodOption(const std::string& arg, TArgList& args, TConvertOptions& options)
{
    if (arg == "--method") {
        options.method = ParseMethod(args.ValueOf(arg));
    } else if (arg == "--dither-method") {
        const std::string name = args.ValueOf(arg);
        const auto method = DitherMethodFromName(name);
        if (!method) throw EUsageError("unknown dither method '" + name + "'");
        options.ditherMethod = *method;
    } else if (arg == "--strength") {
        options.ditherStrength = ParsePercent(arg, args.ValueOf(arg));
    } else if (arg == "--flicker") {
        options.flicker = ParsePercent(arg, args.ValueOf(arg));
    } else if (arg == "--fit") {
        options.fit = ParseFit(args.ValueOf(arg));
    } else {
        return false;
    }
    return true;
}

void CheckMethodOptions(const TConvertOptions& options)
{
    // Settings are compared with the defaults, so an option given explicitly with its default
    // value passes under either method. The check has to wait for the last option, because
    // --method may follow --strength.
    const TConvertOptions defaults;
    const bool ditherChosen =
        options.ditherMethod != defaults.ditherMethod || options.ditherStrength != defaults.ditherStrength;
    if (ditherChosen && options.method != TConvertMethod::Perceptual)
        throw EUsageError("--dither-method and --strength need --method perceptual");
    if (options.flicker != defaults.flicker && options.method != TConvertMethod::Perceptual)
        throw EUsageError("--flicker needs --method perceptual");
}

int ParsePositiveInt(const std::string& option, const std::string& text)
{
    const auto value = TryStrToInt(text);
    if (!value || *value < 1) throw EUsageError(option + " needs a positive number, not '" + text + "'");
    return *value;
}

}  // namespace velkar::cli
