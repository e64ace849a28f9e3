#pragma once

#include "convert/TPictureMode.h"
#include "core/TBitmap32.h"
#include "core/TByteMap.h"

#include <array>
#include <cstdint>
#include <optional>

namespace velkar {

// What is known about a picture's colours beside its mode: its colour count, whether its map
// holds the palette colours it is drawn from, and its multicolour background.
struct TPictureColours {
    int colourCount = 0;
    bool paletteMapped = false;
    std::uint8_t background = 0;
};

// What a picture looked like before a change: its mode, picture and index map, and, when recorded,
// what was known about its colours (without it the mode implies them).
struct TUndoStep {
    TPictureMode mode = TPictureMode::Multicolour;
    TBitmap32 picture;
    TByteMap map;
    std::optional<TPictureColours> colours;
};

// The last four steps, newest first; a fifth pushes the oldest out.
class TUndoStore {
public:
    static constexpr int kSlots = 4;

    // Records copies. When memory for the copies runs out, nothing is recorded and the store stays
    // as it was: the change itself must still go ahead.
    void Save(TPictureMode mode, const TBitmap32& picture, const TByteMap& map,
              std::optional<TPictureColours> colours = std::nullopt);
    // The newest step, taken out of the store; none when it is empty.
    std::optional<TUndoStep> Take();

    int Count() const { return m_count; }

private:
    std::array<TUndoStep, kSlots> m_slots;
    int m_count = 0;
};

}  // namespace velkar
