/*
 * Stands in for a picture window inside an MDI area: each command called through the
 * TPictureCommands interface appends its own name to one public list, which a test can compare
 * with the names it expects, and no picture is touched.
 */
#pragma once

#include "ui/image/TPictureCommands.h"

#include <QMdiSubWindow>
#include <QStringList>

namespace velkar::test {

// A picture window that only records which commands reached it.
class TFakePictureWindow : public QMdiSubWindow, public TPictureCommands {
public:
    // Names in the order the calls came, repeats included; nothing here empties the list, so it
    // grows over the window's whole life.
    QStringList calls;

// #name turns the method's name into the recorded text: VELKAR_RECORD(PenClick) defines PenClick()
// to append "PenClick". Because of override, a name that matches no virtual method of a base class
// fails to compile.
#define VELKAR_RECORD(name) \
    void name() override { calls << #name; }
    // The macro fits only commands without parameters; ScaleBarMouseDown takes a bool and is
    // therefore written out below.
    VELKAR_RECORD(SaveBtnClick)
    VELKAR_RECORD(Resize1Click)
    VELKAR_RECORD(Selectarea1Click)
    VELKAR_RECORD(DownBtnClick)
    VELKAR_RECORD(UpBtnClick)
    VELKAR_RECORD(ZoomBtnClick)
    VELKAR_RECORD(ScaleBarChange)
    VELKAR_RECORD(PaletteBoxChange)
    VELKAR_RECORD(UndoBtnClick)
    VELKAR_RECORD(RedoBtnClick)
    VELKAR_RECORD(Btn2ColClick)
    VELKAR_RECORD(caClick)
    VELKAR_RECORD(cbClick)
    VELKAR_RECORD(ccClick)
    VELKAR_RECORD(BtnMcColClick)
    VELKAR_RECORD(Ditherto16colors1Click)
    VELKAR_RECORD(Onsinglepixels1Click)
    VELKAR_RECORD(Ondoublepixels1Click)
    VELKAR_RECORD(Btn16ColClick)
    VELKAR_RECORD(BtnGreyClick)
    VELKAR_RECORD(BtnFliColClick)
    VELKAR_RECORD(Btn136ColClick)
    VELKAR_RECORD(Render1Click)
    VELKAR_RECORD(Render2Click)
    VELKAR_RECORD(ColMCIBtnClick)
    VELKAR_RECORD(ResizeBtnClick)
    VELKAR_RECORD(MirrorBtnClick)
    VELKAR_RECORD(verticalClick)
    VELKAR_RECORD(horizontalClick)
    VELKAR_RECORD(RotBtnClick)
    VELKAR_RECORD(ScaleRotClick)
    VELKAR_RECORD(ResizeRotClick)
    VELKAR_RECORD(CutRotClick)
    VELKAR_RECORD(LumiBtnClick)
    VELKAR_RECORD(EffectBtnClick)
    VELKAR_RECORD(ColBtnClick)
    VELKAR_RECORD(RasterBtnClick)
    VELKAR_RECORD(FlickerBtnClick)
    VELKAR_RECORD(PenClick)
    VELKAR_RECORD(LineClick)
    VELKAR_RECORD(SquareClick)
    VELKAR_RECORD(EllipseClick)
    VELKAR_RECORD(TextClick)
    VELKAR_RECORD(FillClick)
    VELKAR_RECORD(SprayClick)
    VELKAR_RECORD(StopdrawingClick)
    VELKAR_RECORD(FillShapeClick)
#undef VELKAR_RECORD
    void ScaleBarMouseDown(bool rightButton) override { calls << (rightButton ? "ScaleBarMouseDown(right)" : "ScaleBarMouseDown"); }
};

}  // namespace velkar::test
