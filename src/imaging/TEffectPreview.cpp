/*
 * Maps a changed dialog control to its effect and keeps the result beside the untouched picture.
 * ControlChanged passes the settings and the original to ApplyEffectOf, whose switch picks one
 * effect or group and hands it the current values. Because the input is the original and not the
 * last preview, effects do not pile up from one change to the next.
 */
#include "imaging/TEffectPreview.h"

#include "imaging/Effects.h"

namespace velkar {

namespace {

constexpr int kSolarizeTop = 255;  // the field gives 255 minus the threshold

// The checked shadow boxes, in the order the dialog casts them.
TBitmap32 ApplyShadows(const TEffectSettings& s, TBitmap32 picture)
{
    // Each shadow is cast from the result of the one before, so several checked boxes compound and
    // their order affects the picture.
    if (s.shadowUpLeft) picture = Shadow(picture, TShadowDirection::UpLeft);
    if (s.shadowUpRight) picture = Shadow(picture, TShadowDirection::UpRight);
    if (s.shadowDownLeft) picture = Shadow(picture, TShadowDirection::DownLeft);
    if (s.shadowDownRight) picture = Shadow(picture, TShadowDirection::DownRight);
    return picture;
}

}  // namespace

TBitmap32 ApplyEffectOf(TEffectControl control, const TEffectSettings& s, const TBitmap32& p)
{
    switch (control) {
    // The control only selects the group: moving any one of these three applies all three values,
    // including those set earlier.
    case TEffectControl::Blur:
    case TEffectControl::Bleed:
    case TEffectControl::Emboss: return ApplyEdgeEffects(p, s.blur, s.bleed, s.emboss);
    case TEffectControl::Sharpen:
    case TEffectControl::SharpenMore: return ApplySharpenEffects(p, s.sharpen, s.sharpenMore);
    case TEffectControl::Mosaic: return Mosaic(p, s.mosaicX, s.mosaicY);
    case TEffectControl::Shift: return Shift(p, s.shiftX, s.shiftY);
    case TEffectControl::Wave: return Wave(p, s.waveLength, s.waveAmplitude, s.waveMode);
    case TEffectControl::MarbleTurbulence:
    case TEffectControl::MarbleScale:
    case TEffectControl::MarbleVariant: return Marble(p, s.marbleTurbulence, s.marbleScale, s.marbleVariant);
    case TEffectControl::Twist: return Twist(p, s.twist);
    case TEffectControl::Trace: return Trace(p, s.trace);
    case TEffectControl::Buttonize: return Buttonize(p, static_cast<std::uint8_t>(s.buttonizeBorder), s.buttonizeStrength);
    case TEffectControl::Seamless: return Seamless(p, static_cast<std::uint8_t>(s.seamless));
    case TEffectControl::Posterize: return Posterize(p, s.posterize);
    case TEffectControl::TexturizeTile: return TexturizeTile(p, s.texturizeTile);
    case TEffectControl::TexturizeOverlap: return TexturizeOverlap(p, s.texturizeOverlap);
    // The field runs opposite to the threshold: 0 gives 255, which no channel value exceeds, so
    // nothing changes; 255 gives 0, which inverts every value above 0.
    case TEffectControl::Solarize: return Solarize(p, kSolarizeTop - s.solarize);
    case TEffectControl::RippleRandom: return RippleRandom(p, s.rippleRandom);
    case TEffectControl::RippleTooth: return RippleTooth(p, s.rippleTooth);
    case TEffectControl::RippleTriangle: return RippleTriangle(p, s.rippleTriangle);
    case TEffectControl::ColourNoise: return ColourNoise(p, s.colourNoise);
    case TEffectControl::MonoNoise: return MonoNoise(p, s.monoNoise);
    case TEffectControl::Shadow: return ApplyShadows(s, p);
    case TEffectControl::BlueFilter: return ChannelFilter(p, TColourChannel::Blue, s.blueMin, s.blueMax);
    case TEffectControl::GreenFilter: return ChannelFilter(p, TColourChannel::Green, s.greenMin, s.greenMax);
    case TEffectControl::RedFilter: return ChannelFilter(p, TColourChannel::Red, s.redMin, s.redMax);
    case TEffectControl::Shake: return Shake(p, s.shake, s.shakeHorizontal);
    case TEffectControl::SplitLight: return SplitLight(p, s.splitLight);
    case TEffectControl::Spray: return Spray(p, s.spray);
    }
    // Reached only by a value outside the enumerators, which gives the picture unchanged.
    return p;
}

// Members are initialised in the order they are declared, so m_original already holds the moved
// picture when m_preview copies it. Swapping the declarations would copy from an object not yet
// constructed.
TEffectPreview::TEffectPreview(TBitmap32 original) : m_original(std::move(original)), m_preview(m_original) {}

bool TEffectPreview::ControlChanged(TEffectControl control, const TEffectSettings& settings)
{
    // Leaves before m_preview is touched, so the old preview stays valid.
    if (control == TEffectControl::MarbleScale) return false;
    m_preview = ApplyEffectOf(control, settings, m_original);
    return true;
}

}  // namespace velkar
