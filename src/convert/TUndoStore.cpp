#include "convert/TUndoStore.h"

#include <new>
#include <utility>

namespace velkar {

void TUndoStore::Save(TPictureMode mode, const TBitmap32& picture, const TByteMap& map,
                      std::optional<TPictureColours> colours)
{
    TUndoStep step;
    try {
        step = TUndoStep{mode, picture, map, colours};
    } catch (const std::bad_alloc&) {
        return;
    }
    if (m_count < kSlots) ++m_count;
    for (int i = m_count - 1; i > 0; --i) m_slots[i] = std::move(m_slots[i - 1]);
    m_slots[0] = std::move(step);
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
