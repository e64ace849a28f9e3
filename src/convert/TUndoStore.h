#pragma once

#include "convert/TPictureMode.h"
#include "core/TBitmap32.h"
#include "core/TByteMap.h"

#include <cstdint>
#include <deque>
#include <optional>

namespace velkar {

// What a picture looked like before a change: its mode, picture and index map.
struct TUndoStep {
    TPictureMode mode = TPictureMode::Multicolour;
    TBitmap32 picture;
    TByteMap map;
};

// The last steps, newest first (four unless the user chose another number); one more pushes the
// oldest out. Beside them the steps undone, so that they can be redone until a new change is
// recorded.
class TUndoStore {
public:
    static constexpr int kSlots = 4;
    static constexpr int kMostSteps = 100;

    // Records copies and forgets what was undone. When memory for the copies runs out, nothing is
    // recorded and the store stays as it was: the change itself must still go ahead.
    void Save(TPictureMode mode, const TBitmap32& picture, const TByteMap& map);
    // The newest step, taken out of the store; none when it is empty.
    std::optional<TUndoStep> Take();
    // Moves the steps of another store in after this store's own, as if they had been recorded here
    // in their order (the oldest steps then fall out); the other store is left empty.
    void Append(TUndoStore&& newer);

    // The state an undo replaced, kept for redo (copies, as Save takes them).
    void SaveRedo(TPictureMode mode, const TBitmap32& picture, const TByteMap& map);
    // The step undone last, taken out; none when nothing is to redo.
    std::optional<TUndoStep> TakeRedo();
    // The state a redo replaced, back among the undo steps without forgetting the other redo steps.
    void SaveBeforeRedo(TPictureMode mode, const TBitmap32& picture, const TByteMap& map);

    int Count() const { return static_cast<int>(m_undo.size()); }
    int RedoCount() const { return static_cast<int>(m_redo.size()); }
    int Capacity() const { return m_capacity; }
    // 1 to kMostSteps; fewer steps than kept drop the oldest.
    void SetCapacity(int steps);

private:
    // Adds a copy at the front of steps, dropping the oldest beyond the capacity; false when the
    // copy could not be made.
    bool Push(std::deque<TUndoStep>& steps, TPictureMode mode, const TBitmap32& picture, const TByteMap& map);

    std::deque<TUndoStep> m_undo;
    std::deque<TUndoStep> m_redo;
    int m_capacity = kSlots;
};

}  // namespace velkar
