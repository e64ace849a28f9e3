/*
 * Reads the conversion options from the checked state of the frame's menu actions, looked up by
 * name. Single actions are tested by a lambda, groups with a table of choices by CheckedChoice. In
 * both a null action counts as unchecked, so it leads silently to the default and not to an error.
 */
#include "ui/image/MenuOptions.h"

#include "convert/ConvertChoices.h"
#include "ui/image/TFrameControls.h"

#include <QAction>

namespace velkar {
namespace {

// The value of the checked choice; fallback when the frame shows none of them checked.
template <class TChoices, class TValue>
TValue CheckedChoice(const TFrameControls& frame, const TChoices& choices, TValue fallback)
{
    // The first checked entry in table order wins, should several be checked.
    for (const auto& choice : choices) {
        const QAction* action = frame.FindAction(choice.objectName);
        if (action != nullptr && action->isChecked()) return choice.value;
    }
    return fallback;
}

}  // namespace

TConvertOptions ConvertOptionsFromMenus(const TFrameControls& frame)
{
    const auto checked = [&frame](const char* name) {
        const QAction* action = frame.FindAction(name);
        return action != nullptr && action->isChecked();
    };
    TConvertOptions options;
    // cb is tested before cc; black and white remains when neither is checked.
    options.twoColours = checked("cb")   ? TTwoColourChoice::BlueWhite
                         : checked("cc") ? TTwoColourChoice::RedWhite
                                         : TTwoColourChoice::BlackWhite;
    options.multicolourDither =
        checked("Ditherto256colors1") ? TMulticolourDither::To256Colours : TMulticolourDither::To16Colours;
    options.ditherOnDoublePixels = checked("Ondoublepixels1");
    options.ifliRender = checked("Render1") ? TIfliRender::Render16 : TIfliRender::Render136;
    options.method = CheckedChoice(frame, kMethodChoices, TConvertMethod::Classic);
    options.ditherMethod = CheckedChoice(frame, kDitherChoices, TDitherMethod::FloydSteinberg);
    // The fallback also fixes the type returned, here int, as TValue is deduced from it.
    options.ditherStrength = CheckedChoice(frame, kStrengthChoices, 100);
    options.flicker = CheckedChoice(frame, kFlickerChoices, kDefaultFlicker);
    options.fit = CheckedChoice(frame, kFitChoices, TPictureFit::Stretch);
    return options;
}

}  // namespace velkar
