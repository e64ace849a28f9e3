#pragma once

#include "core/TGraphic.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <span>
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

// A byte the file must hold for a layout to be identified: at offset, the value.
struct TSignatureByte {
    std::size_t offset;
    std::uint8_t value;
};

// A built-in layout a file is identified as by its length (any length when lengths is empty) and
// signature, whatever the file is named: the extension it is read with (lower case, without the dot)
// and the program's name for it.
struct TIdentifiedLayout {
    std::string extension;
    std::string name;
    std::vector<std::size_t> lengths;
    std::vector<TSignatureByte> signature;

    bool Identifies(std::span<const std::uint8_t> bytes) const;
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

    // A format as the user is shown it: its description and extension, as the dialogs list it
    // ("FLI-Designer (fbi) (.fli)"). extension (any case, dot or not) picks the class's newest entry
    // for it; without one the class's first entry names it. Only a class the registry does not
    // list is named by itself.
    std::string FormatName(std::string_view className, std::string_view extension) const;

    // Finds the class, creates an object and loads the file. Raises EVelkarError for an unknown
    // extension, naming it, and whatever the load raises.
    std::unique_ptr<TGraphic> LoadByName(const std::filesystem::path& fileName) const;

    // In registration order.
    const std::vector<TPictureFormat>& Formats() const { return m_formats; }
    void Clear()
    {
        m_formats.clear();
        m_identifiedLayouts.clear();
    }

    void RegisterIdentifiedLayout(TIdentifiedLayout layout);
    const std::vector<TIdentifiedLayout>& IdentifiedLayouts() const { return m_identifiedLayouts; }
    // The one layout that identifies the bytes; nullptr when none does or when two do (a length two
    // layouts share identifies neither).
    const TIdentifiedLayout* IdentifiedLayoutOf(std::span<const std::uint8_t> bytes) const;

private:
    std::vector<TPictureFormat> m_formats;
    std::vector<TIdentifiedLayout> m_identifiedLayouts;
};

// The program's registry, filled once at start-up.
TPictureRegistry& PictureRegistry();

// The extension of a file name as the registry compares it: without the dot, lower case.
std::string RegistryExtension(const std::filesystem::path& fileName);

}  // namespace velkar
