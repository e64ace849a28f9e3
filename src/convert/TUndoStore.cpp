/*
 * Keeps undo and redo steps in two deques, newest at the front: taking pops the front, trimming to
 * the shared capacity pops the back. Recording a new change clears the redo deque, while storing
 * the state a redo replaced leaves it alone. Taking a step only hands it out, so the caller saves
 * the current state itself.
 */
#include "convert/TUndoStore.h"

#include <algorithm>
#include <new>
#include <utility>

namespace velkar {

namespace {

std::optional<TUndoStep> TakeFront(std::deque<TUndoStep>& steps)
{
    if (steps.empty()) return std::nullopt;
    TUndoStep step = std::move(steps.front());
    steps.pop_front();
    return step;
}

}  // namespace

bool TUndoStore::Push(std::deque<TUndoStep>& steps, TPictureMode mode, const TBitmap32& picture, const TByteMap& map)
{
    try {
        // The copies are complete before the deque grows, so running out of memory leaves the
        // steps unchanged.
        steps.push_front(TUndoStep{mode, picture, map});
    } catch (const std::bad_alloc&) {
        return false;
    }
    while (static_cast<int>(steps.size()) > m_capacity) steps.pop_back();
    return true;
}

void TUndoStore::Save(TPictureMode mode, const TBitmap32& picture, const TByteMap& map)
{
    if (Push(m_undo, mode, picture, map)) m_redo.clear();
}

std::optional<TUndoStep> TUndoStore::Take() { return TakeFront(m_undo); }

// With capacity 4, own steps D C B A (newest first) and newer F E become F E D C.
void TUndoStore::Append(TUndoStore&& newer)
{
    // Oldest first, as they were recorded; they are new changes, so nothing is left to redo.
    for (auto step = newer.m_undo.rbegin(); step != newer.m_undo.rend(); ++step) m_undo.push_front(std::move(*step));
    while (Count() > m_capacity) m_undo.pop_back();
    // Moved-from steps still count in newer.m_undo, so this tells whether any were appended.
    if (!newer.m_undo.empty()) m_redo.clear();
    newer = TUndoStore{};
}

void TUndoStore::SaveRedo(TPictureMode mode, const TBitmap32& picture, const TByteMap& map)
{
    Push(m_redo, mode, picture, map);
}

std::optional<TUndoStep> TUndoStore::TakeRedo() { return TakeFront(m_redo); }

void TUndoStore::SaveBeforeRedo(TPictureMode mode, const TBitmap32& picture, const TByteMap& map)
{
    Push(m_undo, mode, picture, map);
}

void TUndoStore::SetCapacity(int steps)
{
    // 0 becomes 1 and 500 becomes 100, so trimming never drops the newest step.
    m_capacity = std::clamp(steps, 1, kMostSteps);
    while (Count() > m_capacity) m_undo.pop_back();
    while (RedoCount() > m_capacity) m_redo.pop_back();
}

}  // namespace velkar
