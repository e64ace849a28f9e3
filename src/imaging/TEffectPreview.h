#pragma once

// The effects dialog without its window: the values of its controls, and the preview that each
// change recomputes from the original picture with only the effect of the control that changed
// (or, on the "Edges" and "Sharpen" pages, that page's group). The preview therefore always shows
// one effect or group, and OK takes the preview.

#include "core/TBitmap32.h"

namespace velkar {

// Every control's value, at the dialog's start values.
struct TEffectSettings {
    // "Edges" and "Sharpen", each page applied as a group.
    int blur = 0, bleed = 0, emboss = 0;      // 0..255
    int sharpen = 0, sharpenMore = 0;         // 0..255
    // "Effects 1"
    int mosaicX = 0, mosaicY = 0;             // 0..255
    int shiftX = 0, shiftY = 0;               // 0..255
    int waveLength = 1, waveAmplitude = 0, waveMode = 0;  // 1..255, 0..255, 0..2
    int marbleTurbulence = 1;                 // 1..100
    double marbleScale = 0.1;                 // 0.1..255
    int marbleVariant = 1;                    // 1..8
    int twist = 0, trace = 0;                 // 0..255
    // "Effects 2"
    int buttonizeBorder = 1, buttonizeStrength = 0;  // 1..30, 0..255
    int seamless = 0;                         // 0..15
    int posterize = 1;                        // 1..255
    int texturizeTile = 50;                   // 1..255
    int texturizeOverlap = 0;                 // 0..255
    int solarize = 0;                         // 0..255
    // "Effects 3"
    int rippleRandom = 0, rippleTooth = 0, rippleTriangle = 0;  // 0..255
    int colourNoise = 0, monoNoise = 0;       // 0..255
    bool shadowUpLeft = false, shadowDownLeft = false, shadowUpRight = false, shadowDownRight = false;
    // "Effects 4"
    int blueMin = 0, blueMax = 255, greenMin = 0, greenMax = 255, redMin = 0, redMax = 255;
    double shake = 0.0;                       // 0.00..1.00
    bool shakeHorizontal = true;              // "hor." rather than "vert."
    int splitLight = 0;                       // 0..15
    int spray = 0;                            // 0..255
};

// The control whose value changed; controls of one effect share their effect.
enum class TEffectControl {
    Blur, Bleed, Emboss,
    Sharpen, SharpenMore,
    Mosaic, Shift, Wave,
    MarbleTurbulence, MarbleScale, MarbleVariant,
    Twist, Trace,
    Buttonize, Seamless, Posterize, TexturizeTile, TexturizeOverlap, Solarize,
    RippleRandom, RippleTooth, RippleTriangle, ColourNoise, MonoNoise, Shadow,
    BlueFilter, GreenFilter, RedFilter, Shake, SplitLight, Spray,
};

// The picture with the effect (or group) of the control applied at the settings' values.
TBitmap32 ApplyEffectOf(TEffectControl control, const TEffectSettings& settings, const TBitmap32& picture);

class TEffectPreview {
public:
    // The dialog opened on this picture: the preview shows it unchanged.
    explicit TEffectPreview(TBitmap32 original);

    const TBitmap32& Original() const { return m_original; }
    // What OK makes the picture.
    const TBitmap32& Preview() const { return m_preview; }

    // The control changed to its value in settings: the preview is recomputed from the original
    // with that control's effect alone. Marble's scale alone recomputes nothing (the next change
    // of its turbulence or variant uses it); the result says whether the preview was recomputed.
    bool ControlChanged(TEffectControl control, const TEffectSettings& settings);

private:
    TBitmap32 m_original;
    TBitmap32 m_preview;
};

}  // namespace velkar
