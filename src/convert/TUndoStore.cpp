#include "convert/TUndoStore.h"

#include <new>
#include <utility>

namespace velkar {

void TUndoStore::Save(TPictureMode mode, const TBitmap32& picture, const TByteMap& map)
{
    TUndoStep step;
    try {
        step = TUndoStep{mode, picture, map};
    } catch (const std::bad_alloc&) {
        return;
    }
    if (m_count < kSlots) ++m_count;
    for (int i = m_count - 1; i > 0; --i) m_slots[i] = std::move(m_slots[i - 1]);
    m_slots[0] = std::move(step);
}

void TUndoStore::Append(TUndoStore&& newer)
{
    for (int i = newer.m_count - 1; i >= 0; --i) {
        if (m_count < kSlots) ++m_count;
        for (int j = m_count - 1; j > 0; --j) m_slots[j] = std::move(m_slots[j - 1]);
        m_slots[0] = std::move(newer.m_slots[i]);
    }
    newer = TUndoStore{};
}

std::optional<TUndoStep> TUndoStore::Take()
{
    if (m_count == 0) return std::nullopt;
    TUndoStep step = std::move(m_slots[0]);
    --m_count;
    for (int i = 1; i <= m_count; ++i) m_slots[i - 1] = std::move(m_slots[i]);
    m_slots[m_count] = TUndoStep{};
    return step;
}

}  // namespace velkar
