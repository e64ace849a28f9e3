#pragma once

#include "convert/TPictureMode.h"
#include "core/TBitmap32.h"
#include "core/TByteMap.h"

#include <array>
#include <cstdint>
#include <optional>

namespace velkar {

// What a picture looked like before a change: its mode, picture and index map.
struct TUndoStep {
    TPictureMode mode = TPictureMode::Multicolour;
    TBitmap32 picture;
    TByteMap map;
};

// The last four steps, newest first; a fifth pushes the oldest out.
class TUndoStore {
public:
    static constexpr int kSlots = 4;

    // Records copies. When memory for the copies runs out, nothing is recorded and the store stays
    // as it was: the change itself must still go ahead.
    void Save(TPictureMode mode, const TBitmap32& picture, const TByteMap& map);
    // The newest step, taken out of the store; none when it is empty.
    std::optional<TUndoStep> Take();
    // Moves the steps of another store in after this store's own, as if they had been recorded here
    // in their order (the oldest steps then fall out); the other store is left empty.
    void Append(TUndoStore&& newer);

    int Count() const { return m_count; }

private:
    std::array<TUndoStep, kSlots> m_slots;
    int m_count = 0;
};

}  // namespace velkar
