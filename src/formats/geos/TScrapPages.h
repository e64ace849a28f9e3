#pragma once

#include <cstdint>
#include <string>

namespace velkar {

// A picture file that holds several pictures (a GEOS photo album, the pictures of a geoWrite
// document): its kind text, how many pictures its last load found, and which one a load shows.
// A window pages through them by keeping a second object of the class whose kind is already set and
// reloading the same file into it with another index.
class TScrapPages {
public:
    virtual ~TScrapPages() = default;

    virtual const std::string& Kind() const = 0;
    virtual void SetKind(std::string kind) = 0;
    virtual std::uint8_t ScrapCount() const = 0;
    // 1-based; a load shows this entry while ShowFirstScrap is false.
    virtual void SetScrapIndex(std::uint8_t index) = 0;
    virtual void SetShowFirstScrap(bool showFirst) = 0;

protected:
    TScrapPages() = default;
    TScrapPages(const TScrapPages&) = default;
    TScrapPages& operator=(const TScrapPages&) = default;
};

}  // namespace velkar
