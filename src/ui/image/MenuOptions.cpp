#include "ui/image/MenuOptions.h"

#include "ui/image/TFrameControls.h"

#include <QAction>

namespace velkar {

TConvertOptions ConvertOptionsFromMenus(const TFrameControls& frame)
{
    const auto checked = [&frame](const char* name) {
        const QAction* action = frame.FindAction(name);
        return action != nullptr && action->isChecked();
    };
    TConvertOptions options;
    options.twoColours = checked("cb")   ? TTwoColourChoice::BlueWhite
                         : checked("cc") ? TTwoColourChoice::RedWhite
                                         : TTwoColourChoice::BlackWhite;
    options.multicolourDither =
        checked("Ditherto256colors1") ? TMulticolourDither::To256Colours : TMulticolourDither::To16Colours;
    options.ditherOnDoublePixels = checked("Ondoublepixels1");
    options.ifliRender = checked("Render1") ? TIfliRender::Render16 : TIfliRender::Render136;
    return options;
}

}  // namespace velkar
