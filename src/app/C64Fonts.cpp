/*
 * Walks a fixed table of two fonts and, for each family Qt does not list yet, writes the resource
 * to disk and registers it with the running application. Writing comes first because the disk copy
 * is the fallback when the resource cannot be registered. A failure with one font does not stop
 * the next.
 */
#include "app/C64Fonts.h"

#include <QFile>
#include <QFontDatabase>

#include <system_error>

namespace velkar {
namespace {

struct TFontFile {
    const char* family;
    const char* fileName;
    const char* resource;
};

constexpr TFontFile kFonts[] = {
    {kDirectoryFontFamily, "cbmdir.fon", ":/fonts/cbmdir.fon"},
    {kOutlineFontFamily, "cbm.ttf", ":/fonts/cbm.ttf"},
};

bool IsInstalled(const char* family)
{
    return QFontDatabase::families().contains(QString::fromUtf8(family));
}

void WriteIfMissing(const QString& file, const char* resource)
{
    if (QFile::exists(file)) return;
    QFile built(resource);
    QFile out(file);
    // NewOnly makes the open fail if the file has appeared since the check above, so an existing
    // one is not truncated.
    if (!built.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return;
    const QByteArray data = built.readAll();
    // After a short write the remains are removed, or the exists check would keep them at every
    // later start.
    if (out.write(data) != data.size()) out.remove();
}

// The built-in copy first: a file beside the program may be one an older version wrote, without
// the glyphs this version shows.
int AddFont(const QString& file, const char* resource)
{
    const int id = QFontDatabase::addApplicationFont(resource);
    if (id >= 0 || !QFile::exists(file)) return id;
    return QFontDatabase::addApplicationFont(file);
}

}  // namespace

QStringList InstallC64Fonts(const std::filesystem::path& folder)
{
    QStringList added;
    for (const TFontFile& font : kFonts) {
        if (IsInstalled(font.family)) continue;
        const QString file = QString::fromStdString((folder / font.fileName).string());
        WriteIfMissing(file, font.resource);
        const int id = AddFont(file, font.resource);
        if (id >= 0) added += QFontDatabase::applicationFontFamilies(id);
    }
    return added;
}

}  // namespace velkar
