#pragma once

namespace velkar {

// The commands the frame window forwards to the active picture window, by their handler names.
// A child window that takes picture commands implements this; the frame forwards to nothing else.
class TPictureCommands {
public:
    virtual ~TPictureCommands() = default;

    // Saving (image tool bar).
    virtual void SaveBtnClick() = 0;
    virtual void Resize1Click() = 0;
    virtual void Selectarea1Click() = 0;
    virtual void DownBtnClick() = 0;
    virtual void UpBtnClick() = 0;

    // Zoom and palette.
    virtual void ZoomBtnClick() = 0;
    virtual void FlickerBtnClick() = 0;
    virtual void ScaleBarChange() = 0;
    virtual void ScaleBarMouseDown(bool rightButton) = 0;
    virtual void PaletteBoxChange() = 0;

    // Conversions (edit tool bar).
    virtual void UndoBtnClick() = 0;
    virtual void RedoBtnClick() = 0;
    virtual void Btn2ColClick() = 0;
    virtual void caClick() = 0;
    virtual void cbClick() = 0;
    virtual void ccClick() = 0;
    virtual void BtnMcColClick() = 0;
    virtual void Ditherto16colors1Click() = 0;
    virtual void Onsinglepixels1Click() = 0;
    virtual void Ondoublepixels1Click() = 0;
    virtual void Btn16ColClick() = 0;
    virtual void BtnGreyClick() = 0;
    virtual void BtnFliColClick() = 0;
    virtual void Btn136ColClick() = 0;
    virtual void Render1Click() = 0;
    virtual void Render2Click() = 0;
    virtual void ColMCIBtnClick() = 0;

    // Picture operations (effects tool bar).
    virtual void ResizeBtnClick() = 0;
    virtual void MirrorBtnClick() = 0;
    virtual void verticalClick() = 0;
    virtual void horizontalClick() = 0;
    virtual void RotBtnClick() = 0;
    virtual void ScaleRotClick() = 0;
    virtual void ResizeRotClick() = 0;
    virtual void CutRotClick() = 0;
    virtual void LumiBtnClick() = 0;
    virtual void EffectBtnClick() = 0;

    // Drawing (draw tool bar).
    virtual void ColBtnClick() = 0;
    virtual void RasterBtnClick() = 0;
    virtual void PenClick() = 0;
    virtual void LineClick() = 0;
    virtual void SquareClick() = 0;
    virtual void EllipseClick() = 0;
    virtual void TextClick() = 0;
    virtual void FillClick() = 0;
    virtual void SprayClick() = 0;
    virtual void StopdrawingClick() = 0;
    virtual void FillShapeClick() = 0;
};

}  // namespace velkar
