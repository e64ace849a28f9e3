#pragma once

class QWidget;

namespace velkar {

class TColourForm;
class TEffectsForm;
class TLumiForm;
class TResizeForm;
class TRotateForm;
class TTextForm;

// The picture operations' dialogs, made once for a frame window and shared by all its picture
// windows, so each keeps its values between uses. The dialogs are children of the owner, which
// frees them; this object only hands them out.
class TPictureDialogs {
public:
    // Creates the dialogs in the order resize, rotate, colours ("Modify colors"), effects,
    // drawing colour, text.
    explicit TPictureDialogs(QWidget& owner);
    TPictureDialogs(const TPictureDialogs&) = delete;
    TPictureDialogs& operator=(const TPictureDialogs&) = delete;

    TResizeForm& Resize() const { return *m_resize; }
    TRotateForm& Rotate() const { return *m_rotate; }
    TLumiForm& Lumi() const { return *m_lumi; }
    TEffectsForm& Effects() const { return *m_effects; }
    TColourForm& Colours() const { return *m_colours; }
    TTextForm& Text() const { return *m_text; }

private:
    TResizeForm* m_resize;
    TRotateForm* m_rotate;
    TLumiForm* m_lumi;
    TEffectsForm* m_effects;
    TColourForm* m_colours;
    TTextForm* m_text;
};

}  // namespace velkar
