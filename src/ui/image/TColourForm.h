#pragma once

#include "convert/ImageOperations.h"

#include <QDialog>

#include <optional>

namespace velkar {

class TColourGrid;

// "Colors": the drawing colour chosen from a grid of 16 columns of 16 x 16-pixel cells, one row of
// the 16 palette colours (by C64 colour index) for pictures of fewer than 136 colours, else 16 rows
// of the 256 mixed colours. A click on a cell (a double click too, or Return on the current one)
// chooses it and closes the dialog with OK; OK chooses the marked cell, Cancel nothing.
//
// Use:  if (std::optional<int> index = dialog.ChooseColour(document.ColourCount())) ...
// The index is the cell's, 0..255 (16 * row + column): a C64 colour index with one row, a
// mixed-colour index with sixteen.
class TColourForm : public QDialog {
    Q_OBJECT

public:
    explicit TColourForm(QWidget* parent = nullptr);

    // Fills the grid for a picture of colourCount colours from the settings file's default
    // palette and the mixed-colour table, and sizes the dialog to it. Raises EConvertError for a
    // palette colour that cannot be decoded.
    void PrepareFor(int colourCount);
    // PrepareFor, then shows the dialog modally: the chosen cell, or nothing when it was closed
    // without a choice. Raises as PrepareFor, before anything is shown.
    std::optional<int> ChooseColour(int colourCount);
    // The same for cells the caller made (the palette its picture is drawn in), with the cell
    // current (the colour in use) marked.
    std::optional<int> ChooseColour(TColourCells cells, int current);

    const TColourCells& Cells() const;
    int ChosenIndex() const { return m_chosen; }
    TColourGrid* Grid() const { return m_grid; }

private:
    void CellChosen(int index);
    std::optional<int> Run();

    TColourGrid* m_grid;
    int m_chosen = -1;
};

// The grid itself: paints the cells and reports the one double-clicked.
class TColourGrid : public QWidget {
    Q_OBJECT

public:
    static constexpr int kCellSize = 16;

    explicit TColourGrid(QWidget* parent = nullptr);
    void SetCells(TColourCells cells);
    const TColourCells& Cells() const { return m_cells; }
    // The marked cell: Return or OK chooses it.
    int Current() const { return m_current; }
    void SetCurrent(int index);
    int CellCount() const { return m_cells.rows * TColourCells::kColumns; }
    // The cell index under a point of the widget, or -1 outside the cells.
    int CellAt(const QPoint& point) const;
    QPoint CentreOf(int index) const;

signals:
    void CellChosen(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    TColourCells m_cells;
    int m_current = 0;
    int m_pressed = -1;  // the cell a click began on
};

}  // namespace velkar
