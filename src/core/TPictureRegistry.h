#pragma once

#include "core/TGraphic.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velkar {

using TGraphicFactory = std::function<std::unique_ptr<TGraphic>()>;

struct TPictureFormat {
    std::string extension;  // lower case, without the dot
    std::string description;
    std::string className;
    TGraphicFactory create;
};

// Maps file extensions to picture classes. Later registrations win over earlier ones for the same
// extension. Written at start-up only; read from any thread afterwards.
class TPictureRegistry {
public:
    void Register(std::string_view extension, std::string description, std::string className, TGraphicFactory create);

    template <class TPic>
    void Register(std::string_view extension, std::string description)
    {
        Register(extension, std::move(description), TPic::kClassName, [] { return std::make_unique<TPic>(); });
    }

    // The newest entry for the file name's extension (dot removed, lowered), or nullptr.
    const TPictureFormat* Find(const std::filesystem::path& fileName) const;
    const TPictureFormat* FindExtension(std::string_view extension) const;

    // Finds the class, creates an object and loads the file. Raises EVelkarError for an unknown
    // extension, naming it, and whatever the load raises.
    std::unique_ptr<TGraphic> LoadByName(const std::filesystem::path& fileName) const;

    // In registration order.
    const std::vector<TPictureFormat>& Formats() const { return m_formats; }
    void Clear() { m_formats.clear(); }

private:
    std::vector<TPictureFormat> m_formats;
};

// The program's registry, filled once at start-up.
TPictureRegistry& PictureRegistry();

// The extension of a file name as the registry compares it: without the dot, lower case.
std::string RegistryExtension(const std::filesystem::path& fileName);

}  // namespace velkar
