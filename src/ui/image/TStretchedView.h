#pragma once

#include "core/TBitmap32.h"

#include <QWidget>

class QVBoxLayout;

namespace velkar {

// A fixed 160 x 100 view that shows a full-size picture stretched into it. It keeps a pointer to
// the picture it is given; the owner keeps the picture alive and calls update() after changing it.
class TStretchedView : public QWidget {
public:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 100;

    explicit TStretchedView(QWidget* parent = nullptr);
    void SetPicture(const TBitmap32* picture);
    // Fitted, the picture keeps its proportions, as large as fits and centred (a turned picture
    // shows on its side); else it fills the view.
    void SetFitted(bool fitted);
    // Where the picture is drawn in the view.
    QRectF PictureRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const TBitmap32* m_picture = nullptr;
    bool m_fitted = false;
};

// The column of the colour and effects dialogs: the original on top, "Preview:" and the preview.
QVBoxLayout* OriginalAndPreviewColumn(TStretchedView* original, TStretchedView* preview);

}  // namespace velkar
