/*
 * Creates six dialogs up front as children of one window, so the references handed out are valid
 * only while that window lives. Members are initialised in the order the class declares them,
 * whatever the order of the list here, so moving a field changes the creation order.
 */
#include "ui/image/TPictureDialogs.h"

#include "ui/image/TColourForm.h"
#include "ui/image/TEffectsForm.h"
#include "ui/image/TLumiForm.h"
#include "ui/image/TResizeForm.h"
#include "ui/image/TRotateForm.h"
#include "ui/image/TTextForm.h"

namespace velkar {

TPictureDialogs::TPictureDialogs(QWidget& owner)
    : m_resize(new TResizeForm(&owner)), m_rotate(new TRotateForm(&owner)), m_lumi(new TLumiForm(&owner)),
      m_effects(new TEffectsForm(&owner)), m_colours(new TColourForm(&owner)), m_text(new TTextForm(&owner))
{
}

}  // namespace velkar
