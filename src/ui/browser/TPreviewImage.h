#pragma once

#include <QLabel>
#include <QRect>

namespace velkar {

// The browser's preview of the selected file: the picture at its own size, scrolled within its
// pane, or fitted to the pane with its proportions kept.
class TPreviewImage : public QLabel {
public:
    explicit TPreviewImage(QWidget* parent = nullptr);

    bool FitsToPane() const { return m_fitToPane; }
    void SetFitToPane(bool fit);
    // Where the picture is drawn, in the preview's own coordinates; empty without a picture.
    QRect PictureRect() const;

    // Fitted, the preview takes whatever room its pane gives: it asks for none of its own, so that
    // the pane needs no scroll bars.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_fitToPane = false;
};

}  // namespace velkar
