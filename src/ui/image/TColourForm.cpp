/*
 * Lets the user pick one cell of a colour grid in a modal dialog. The grid turns mouse and keys
 * into a marked cell and a CellChosen signal; the form stores the index and accepts, which ends
 * the exec() in Run. The form is reusable: each ChooseColour fills the grid and clears the last
 * choice before running.
 */
#include "ui/image/TColourForm.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace velkar {

TColourGrid::TColourGrid(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setToolTip("select color by double click");
}

void TColourGrid::SetCells(TColourCells cells)
{
    m_cells = std::move(cells);
    // The old mark could lie beyond the new table, so it returns to the first cell.
    m_current = 0;
    setFixedSize(TColourCells::kColumns * kCellSize, m_cells.rows * kCellSize);
    update();
}

void TColourGrid::SetCurrent(int index)
{
    // An index outside the table leaves the mark where it is.
    if (index < 0 || index >= CellCount()) return;
    m_current = index;
    update();
}

int TColourGrid::CellAt(const QPoint& point) const
{
    // Tested before dividing: -5 / 16 is 0 in C++, which would pass for the first column.
    if (point.x() < 0 || point.y() < 0) return -1;
    const int column = point.x() / kCellSize;
    const int row = point.y() / kCellSize;
    if (column >= TColourCells::kColumns || row >= m_cells.rows) return -1;
    return TColourCells::IndexOf(column, row);
}

QPoint TColourGrid::CentreOf(int index) const
{
    const int column = index % TColourCells::kColumns;
    const int row = index / TColourCells::kColumns;
    // Index 17 is column 1, row 1, with its centre at (24, 24).
    return QPoint(column * kCellSize + kCellSize / 2, row * kCellSize + kCellSize / 2);
}

void TColourGrid::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    for (int row = 0; row < m_cells.rows; ++row)
        for (int column = 0; column < TColourCells::kColumns; ++column) {
            const TColour32 colour = m_cells.At(column, row);
            painter.fillRect(column * kCellSize, row * kCellSize, kCellSize, kCellSize,
                             QColor(RedOf(colour), GreenOf(colour), BlueOf(colour)));
        }
    if (CellCount() == 0) return;
    const QPoint centre = CentreOf(m_current);
    painter.setPen(hasFocus() ? Qt::white : Qt::gray);
    // A one-pixel outline reaches one pixel beyond the given width, so 15 covers the cell's 16.
    painter.drawRect(centre.x() - kCellSize / 2, centre.y() - kCellSize / 2, kCellSize - 1, kCellSize - 1);
}

void TColourGrid::mousePressEvent(QMouseEvent* event)
{
    m_pressed = CellAt(event->position().toPoint());
    if (m_pressed < 0) return;
    m_current = m_pressed;
    update();
}

// A click chooses: pressed and let go on the same cell.
void TColourGrid::mouseReleaseEvent(QMouseEvent* event)
{
    const int index = CellAt(event->position().toPoint());
    const bool clicked = event->button() == Qt::LeftButton && index >= 0 && index == m_pressed;
    // Cleared before the signal; the release that ends a double click then finds -1 and reports
    // nothing more.
    m_pressed = -1;
    if (clicked) emit CellChosen(index);
}

void TColourGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    const int index = CellAt(event->position().toPoint());
    if (index >= 0) emit CellChosen(index);
}

void TColourGrid::keyPressEvent(QKeyEvent* event)
{
    const int count = CellCount();
    int next = m_current;
    switch (event->key()) {
    case Qt::Key_Left: next -= 1; break;
    case Qt::Key_Right: next += 1; break;
    case Qt::Key_Up: next -= TColourCells::kColumns; break;
    case Qt::Key_Down: next += TColourCells::kColumns; break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (count > 0) emit CellChosen(m_current);
        return;
    default: QWidget::keyPressEvent(event); return;
    }
    // A step off the table is dropped, but left and right run on between rows: from 15 to 16 when
    // there is a second row.
    if (next >= 0 && next < count) m_current = next;
    update();
}

TColourForm::TColourForm(QWidget* parent) : QDialog(parent, Qt::Tool), m_grid(new TColourGrid)
{
    setWindowTitle("Colors");
    auto* layout = new QVBoxLayout(this);
    // Keeps the dialog at its layout's size, which follows the grid's fixed size.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(m_grid);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    connect(m_grid, &TColourGrid::CellChosen, this, &TColourForm::CellChosen);
    // OK takes the same path as a click, with the marked cell.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { CellChosen(m_grid->Current()); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void TColourForm::PrepareFor(int colourCount)
{
    m_grid->SetCells(ColourCellTable(colourCount));
    m_chosen = -1;
    adjustSize();
}

std::optional<int> TColourForm::ChooseColour(int colourCount)
{
    PrepareFor(colourCount);
    return Run();
}

std::optional<int> TColourForm::ChooseColour(TColourCells cells, int current)
{
    m_grid->SetCells(std::move(cells));
    // Must follow SetCells, which resets the mark.
    m_grid->SetCurrent(current);
    m_chosen = -1;
    adjustSize();
    return Run();
}

std::optional<int> TColourForm::Run()
{
    m_grid->setFocus();
    // Cancel or closing leaves m_chosen at -1.
    if (exec() != QDialog::Accepted || m_chosen < 0) return std::nullopt;
    return m_chosen;
}

const TColourCells& TColourForm::Cells() const
{
    return m_grid->Cells();
}

void TColourForm::CellChosen(int index)
{
    // Stored before accept(), since Run reads it once exec() returns.
    m_chosen = index;
    accept();
}

}  // namespace velkar
