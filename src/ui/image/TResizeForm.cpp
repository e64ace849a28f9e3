/*
 * Lets the user pick one of four fixed sizes or type a free one, and hands the choice on as a
 * request with the field texts unparsed. PrepareFor must run before each showing, since it sets
 * the size from which the aspect ratio is taken. While the ratio is kept, typing in one field
 * rewrites the other through WidthEdited or HeightEdited. The fields and the check box are enabled
 * only for the free size.
 */
#include "ui/image/TResizeForm.h"

#include "imaging/Geometry.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <optional>

namespace velkar {

namespace {

constexpr int kFieldDigits = 5;

// The number in a field, or nothing when it holds none.
std::optional<int> FieldNumber(const QString& text)
{
    // Empty text gives nothing rather than 0, so clearing a field leaves the other one alone. The
    // five-digit limit keeps typed values at 99999 or less, well within an int.
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
    return value;
}

}  // namespace

TResizeForm::TResizeForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), m_width(new QLineEdit), m_height(new QLineEdit),
      m_keepAspect(new QCheckBox("Keep aspect ratio"))
{
    setWindowTitle("Resize picture");
    auto* group = new QGroupBox("New size");
    auto* grid = new QGridLayout(group);
    // The order must match TResizeChoice: SizeButton turns a choice into an index, and Request
    // turns the index back into a choice.
    const char* captions[] = {"640 x 480", "320 x 200", "296 x 200", "160 x 200"};
    for (int i = 0; i < 4; ++i) {
        m_sizes[static_cast<std::size_t>(i)] = new QRadioButton(captions[i]);
        grid->addWidget(m_sizes[static_cast<std::size_t>(i)], i, 0, 1, 4);
    }
    // The free size has no caption, as the two fields stand beside it. All five buttons end up
    // with the same group box as parent, which makes them exclude one another.
    m_sizes[4] = new QRadioButton;
    auto* digits = new QRegularExpressionValidator(QRegularExpression("[0-9]{0,5}"), this);
    for (QLineEdit* field : {m_width, m_height}) {
        field->setMaxLength(kFieldDigits);
        field->setValidator(digits);
    }
    grid->addWidget(m_sizes[4], 4, 0);
    grid->addWidget(m_width, 4, 1);
    grid->addWidget(new QLabel("x"), 4, 2);
    grid->addWidget(m_height, 4, 3);
    SizeButton(TResizeChoice::Size320x200)->setChecked(true);
    m_keepAspect->setChecked(true);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(m_keepAspect);
    layout->addWidget(buttons);

    // Changing the choice toggles two buttons, so ChoiceChanged runs twice; it only reads the
    // present state, so the extra run does no harm.
    for (QRadioButton* button : m_sizes) connect(button, &QRadioButton::toggled, this, &TResizeForm::ChoiceChanged);
    connect(m_width, &QLineEdit::textEdited, this, &TResizeForm::WidthEdited);
    connect(m_height, &QLineEdit::textEdited, this, &TResizeForm::HeightEdited);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The default button was checked before the signals were connected, so the fields have to be
    // disabled here once by hand.
    ChoiceChanged();
}

void TResizeForm::PrepareFor(int width, int height)
{
    m_width->setText(QString::number(width));
    m_height->setText(QString::number(height));
    // These stay fixed until the next PrepareFor. The ratio is therefore taken from the picture
    // and not from the fields, whose rounded values would drift with each typed digit.
    m_rememberedWidth = width;
    m_rememberedHeight = height;
}

TResizeRequest TResizeForm::Request() const
{
    TResizeRequest request;
    for (std::size_t i = 0; i < m_sizes.size(); ++i)
        if (m_sizes[i]->isChecked()) request.choice = static_cast<TResizeChoice>(i);
    // The texts go along whichever button is checked, and may be empty.
    request.widthText = m_width->text().toStdString();
    request.heightText = m_height->text().toStdString();
    return request;
}

void TResizeForm::ChoiceChanged()
{
    const bool free = SizeButton(TResizeChoice::Free)->isChecked();
    m_width->setEnabled(free);
    m_height->setEnabled(free);
    m_keepAspect->setEnabled(free);
}

// Only the user's edits follow the aspect ratio (textEdited), so setting the other field here
// does not come back round.
void TResizeForm::WidthEdited(const QString& text)
{
    const std::optional<int> width = FieldNumber(text);
    // A remembered width of 0, as before the first PrepareFor, gives no ratio, so the height stays
    // as it is.
    if (!m_keepAspect->isChecked() || !width || m_rememberedWidth <= 0) return;
    // With a 320 x 200 picture, typing 160 passes 160, 320 and 200. Each digit on the way, 1 and
    // then 16, also rewrites the height.
    m_height->setText(QString::number(KeepAspectHeight(*width, m_rememberedWidth, m_rememberedHeight)));
}

void TResizeForm::HeightEdited(const QString& text)
{
    const std::optional<int> height = FieldNumber(text);
    if (!m_keepAspect->isChecked() || !height || m_rememberedHeight <= 0) return;
    m_width->setText(QString::number(KeepAspectWidth(*height, m_rememberedWidth, m_rememberedHeight)));
}

}  // namespace velkar
