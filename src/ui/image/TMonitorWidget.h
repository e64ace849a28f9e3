#pragma once

#include "ui/image/MonitorFrame.h"

#include <QWidget>

#include <array>



namespace velkar {

class TImageView;
class TStatusPanels;

// One piece of the monitor frame: a corner drawn as it is, an edge stretched to its box.
class TMonitorPieceBox : public QWidget {
    Q_OBJECT

public:
    TMonitorPieceBox(TMonitorPiece piece, QWidget* parent);

signals:
    void Clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    TMonitorPiece m_piece;
};

// The inside of a picture window: the picture view framed by the C64 monitor, the status bar below.
class TMonitorWidget : public QWidget {
    Q_OBJECT

public:
    TMonitorWidget(TImageView* view, TStatusPanels* statusBar, QWidget* parent = nullptr);

    TMonitorPieceBox* Piece(TMonitorPiece piece) const { return m_pieces[static_cast<std::size_t>(piece)]; }
    // The client size that gives the view this size.
    QSize SizeForView(const QSize& viewSize) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    TImageView* m_view;
    TStatusPanels* m_statusBar;
    std::array<TMonitorPieceBox*, 8> m_pieces{};
};

}  // namespace velkar
