// velkar-desktop-types: the desktop's file types of every C64 format the program registers, for
// the files the installation ships (the shared-mime-info XML, the MimeType lines of the desktop
// entry and the thumbnailer). Run at build time, so that every format registered later shows up
// without editing those files.
//
//   velkar-desktop-types INI mime OUT.xml
//   velkar-desktop-types INI fill TEMPLATE OUT      (@VELKAR_MIME_TYPES@: pictures and disk images)
#include "convert/BatchGallery.h"
#include "core/SettingsLocation.h"
#include "core/TPictureRegistry.h"
#include "formats/RegisterBuiltInFormats.h"
#include "formats/pc/TPcPic.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace velkar {
namespace {

constexpr const char* kDiskImageType = "application/x-d64";

// A signature a format's files carry, as shared-mime-info matches it. A match with children holds
// when it and one of its children hold.
struct TMagic {
    const char* offset;
    const char* value;
    std::vector<TMagic> children;
};

struct TSignature {
    const char* extension;
    TMagic magic;
};

// Signatures strong enough to name a file's type by its content. The other C64 formats are a load
// address and a size, which several formats share: their files are known by their name alone.
// Funpainter files (.fun) carry the signature of Funpainter 2 too; the content names them .fp2.
const std::vector<TSignature>& Signatures()
{
    static const std::vector<TSignature> signatures{
        {"fp2", {"2", "FUNPAINT (MT) ", {}}},
        {"gun", {"1002", "GUNPAINT (JZ)   ", {}}},  // after the first bitmap's screens
        {"dlp", {"2", "DRAZLACE! 1.0", {}}},
        {"4bt", {"0", "GOD0", {}}},
        {"clp", {"0", "GOD1", {}}},
        {"cgx", {"0", "RIFF", {{"8", "CGFX", {}}}}},  // a RIFF container of Commodore Grafix frames
        // A GEOS stream ("PRG formatted GEOS file V1.0") whose info block names a picture class.
        {"geo",
         {"34", "formatted GEOS file",
          {{"329", "Paint Image", {}}, {"329", "photo album", {}}, {"329", "Photo Scrap", {}}, {"329", "Write Image", {}}}}},
    };
    return signatures;
}

struct TDesktopType {
    std::string extension;
    std::string description;
};

std::string MimeTypeOf(const std::string& extension) { return "image/x-c64-" + extension; }

// Every extension whose newest registration is a C64 picture class, in registration order.
std::vector<TDesktopType> C64Types(const TPictureRegistry& registry)
{
    std::vector<TDesktopType> types;
    std::set<std::string> seen;
    for (const TPictureFormat& format : registry.Formats()) {
        const TPictureFormat* winner = registry.FindExtension(format.extension);
        if (winner == nullptr || winner->className == TPcPic::kClassName) continue;
        if (!seen.insert(format.extension).second) continue;
        types.push_back({format.extension, winner->description});
    }
    return types;
}

void WriteMatch(std::ostream& out, const TMagic& magic, const std::string& indent)
{
    out << indent << "<match type=\"string\" offset=\"" << magic.offset << "\" value=\"" << EscapeHtml(magic.value) << '"';
    if (magic.children.empty()) {
        out << "/>\n";
        return;
    }
    out << ">\n";
    for (const TMagic& child : magic.children) WriteMatch(out, child, indent + "  ");
    out << indent << "</match>\n";
}

const TMagic* SignatureOf(const std::string& extension)
{
    for (const TSignature& signature : Signatures())
        if (extension == signature.extension) return &signature.magic;
    return nullptr;
}

std::string MimeXml(const std::vector<TDesktopType>& types)
{
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!-- Generated at build time from the registered picture formats. -->\n"
           "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    for (const TDesktopType& type : types) {
        out << "  <mime-type type=\"" << MimeTypeOf(type.extension) << "\">\n"
            << "    <comment>" << EscapeHtml(type.description) << " (C64 picture)</comment>\n"
            << "    <sub-class-of type=\"application/octet-stream\"/>\n"
            << "    <generic-icon name=\"image-x-generic\"/>\n";
        if (const TMagic* magic = SignatureOf(type.extension)) {
            out << "    <magic priority=\"50\">\n";
            WriteMatch(out, *magic, "      ");
            out << "    </magic>\n";
        }
        out << "    <glob pattern=\"*." << type.extension << "\"/>\n"
            << "  </mime-type>\n";
    }
    out << "  <mime-type type=\"" << kDiskImageType << "\">\n"
        << "    <comment>Commodore 1541 disk image</comment>\n"
        << "    <sub-class-of type=\"application/octet-stream\"/>\n"
        << "    <generic-icon name=\"media-floppy\"/>\n"
        << "    <glob pattern=\"*.d64\"/>\n"
        << "  </mime-type>\n"
        << "</mime-info>\n";
    return out.str();
}

std::string MimeTypeList(const std::vector<TDesktopType>& types)
{
    std::string list;
    for (const TDesktopType& type : types) list += MimeTypeOf(type.extension) + ";";
    return list + kDiskImageType + ";";
}

std::string ReadText(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteText(const std::string& file, const std::string& text)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) throw std::runtime_error("cannot write " + file);
}

std::string Filled(std::string text, const std::string& mimeTypes)
{
    const std::string placeholder = "@VELKAR_MIME_TYPES@";
    const auto at = text.find(placeholder);
    if (at == std::string::npos) throw std::runtime_error("the template has no " + placeholder);
    return text.replace(at, placeholder.size(), mimeTypes);
}

int Run(const std::vector<std::string>& args)
{
    const bool mime = args.size() == 3 && args[1] == "mime";
    const bool fill = args.size() == 4 && args[1] == "fill";
    if (!mime && !fill) {
        std::cerr << "usage: velkar-desktop-types INI mime OUT.xml\n"
                     "       velkar-desktop-types INI fill TEMPLATE OUT\n";
        return 2;
    }
    SetSettingsFilePath(args[0]);
    TPictureRegistry registry;
    RegisterBuiltInFormats(registry);
    const std::vector<TDesktopType> types = C64Types(registry);
    if (mime)
        WriteText(args[2], MimeXml(types));
    else
        WriteText(args[3], Filled(ReadText(args[2]), MimeTypeList(types)));
    return 0;
}

}  // namespace
}  // namespace velkar

int main(int argc, char** argv)
{
    try {
        return velkar::Run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& error) {
        std::cerr << "velkar-desktop-types: " << error.what() << '\n';
        return 1;
    }
}
