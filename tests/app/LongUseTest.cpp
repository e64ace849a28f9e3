// Long use of the picture windows, as an artist retouches for an afternoon: a seeded random
// sequence of actions drawn from everything the window offers (every tool dragged and clicked,
// the conversions by both methods, the operations and effects, palettes, the colour and text
// windows, also opened in the middle of a stroke, undo, switching windows, saving and opening the
// saved file again), on pictures of every mode, through the real widgets. After every action it
// checks what a user relies on: the picture keeps its mode's rules and shows its index map; undo
// gives back exactly the picture before the step (four steps deep); a tool changes only the cells
// near its stroke, never the whole picture; nothing is left drawing after the button is let go;
// the drawing colour in effect is the one the status bar and the colour window show; a saved file
// reads back as the window showed it.
//
// One run uses a fixed seed, the other a new one each time; a failure names its seed. Replay it
// with VELKAR_LONG_USE_SEED=<seed> (both runs then use it); VELKAR_LONG_USE_LOG=1 lists the actions.
#include "RetouchPictures.h"
#include "TestSupport.h"
#include "app/TMainForm.h"
#include "convert/ConvertTestSupport.h"
#include "convert/DrawingTools.h"
#include "convert/SavePicture.h"
#include "core/TPictureRegistry.h"
#include "core/FileIo.h"
#include "formats/RegisterBuiltInFormats.h"
#include "formats/interlace/TIfliPic.h"
#include "formats/interlace/TMciPic.h"
#include "formats/pc/PngFile.h"
#include "ui/image/DrawingLayers.h"
#include "ui/image/TBarField.h"
#include "ui/image/TColourForm.h"
#include "ui/image/TImageForm.h"
#include "ui/image/TImageView.h"
#include "ui/image/TTextForm.h"

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <bitset>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <random>
#include <set>

namespace velkar {
namespace {

constexpr int kActions = 150;
constexpr std::uint64_t kFixedSeed = 20270105;

using TRandom = std::mt19937_64;

int Between(TRandom& random, int low, int high)
{
    return std::uniform_int_distribution<int>(low, high)(random);
}

bool Chance(TRandom& random, double probability)
{
    return std::uniform_real_distribution<double>(0, 1)(random) < probability;
}

// --- what the pictures must keep -------------------------------------------------------------------

// Every 8 x 8 cell of at most two colours.
bool KeepsTwoColourCells(const TByteMap& map)
{
    return test::HiresLegal(map);
}

// Pixel pairs, at most three colours besides one background shared by all cells.
bool KeepsMulticolourCells(const TByteMap& map)
{
    for (int background = 0; background < 16; ++background)
        if (test::MulticolourLegal(map, static_cast<std::uint8_t>(background))) return true;
    return false;
}

// Both frames of every cell: at most two colours besides one shared background and the cell's
// colour RAM, which the frames share.
// An interlaced file's map as stored: the second frame not shifted, the FLI-bug columns as written.
TByteMap StoredInterlaceMap(const std::filesystem::path& file)
{
    const auto bytes = ReadWholeFile(file);
    if (file.extension() == ".fp2") {
        TIfliPic picture;
        picture.UseImagesOptions({.move1 = false, .fliBug = 0});
        picture.LoadNamedStream(file, bytes);
        return picture.IndexMap();
    }
    TMciPic picture;
    picture.UseImagesOptions({.move1 = false, .fliBug = 0});
    picture.LoadNamedStream(file, bytes);
    return picture.IndexMap();
}

bool KeepsMciCells(const TByteMap& map)
{
    if (!test::DoublePixels(map)) return false;
    for (int background = 0; background < 16; ++background) {
        bool fits = true;
        for (int cy = 0; cy + 8 <= map.Height() && fits; cy += 8)
            for (int cx = 0; cx + 8 <= map.Width() && fits; cx += 8) {
                std::set<std::uint8_t> first, second;
                for (int y = cy; y < cy + 8; ++y)
                    for (int x = cx; x < cx + 8; x += 2) {
                        first.insert(map.Value(x, y) >> 4);
                        second.insert(map.Value(x, y) & 15);
                    }
                bool cellFits = false;
                for (int cram = 0; cram < 16 && !cellFits; ++cram) {
                    const std::initializer_list<std::uint8_t> shared{static_cast<std::uint8_t>(background),
                                                                     static_cast<std::uint8_t>(cram)};
                    cellFits = test::OwnColours(first, shared).size() <= 2 && test::OwnColours(second, shared).size() <= 2;
                }
                fits = cellFits;
            }
        if (fits) return true;
    }
    return false;
}

// Each frame of each cell line shows at most four colours.
bool KeepsIfliLines(const TByteMap& map)
{
    if (!test::DoublePixels(map)) return false;
    for (int y = 0; y < map.Height() / 8 * 8; ++y)
        for (int cx = 0; cx + 8 <= map.Width(); cx += 8) {
            std::set<std::uint8_t> first, second;
            for (int x = cx; x < cx + 8; x += 2) {
                first.insert(map.Value(x, y) >> 4);
                second.insert(map.Value(x, y) & 15);
            }
            if (first.size() > 4 || second.size() > 4) return false;
        }
    return true;
}

::testing::AssertionResult KeepsItsMode(const TImageDocument& document)
{
    const TByteMap& map = document.IndexMap();
    const int count = document.ColourCount();
    const TPictureMode mode = document.PictureMode();
    if (count == 256 || mode == TPictureMode::TrueColour) return ::testing::AssertionSuccess();
    const bool mixed = count == 136 && (mode == TPictureMode::MulticolourInterlace || mode == TPictureMode::InterlacedFli);
    if (count == 136 && !mixed) return ::testing::AssertionSuccess();  // "Render 16": C64 colours in interlace columns
    TBitmap32 drawn;
    map.WriteTo(drawn, mixed ? document.MixColors32() : document.C64Colors32());
    if (drawn != document.Picture())
        return ::testing::AssertionFailure() << "the picture does not show its index map (mode " << static_cast<int>(mode)
                                             << ", " << count << " colours)";
    bool legal = true;
    if (count == 2) legal = KeepsTwoColourCells(map);
    else if (count == 4) legal = KeepsMulticolourCells(map);
    else if (mode == TPictureMode::Fli) legal = test::FliLegalForSomeColourRam(map);
    else if (mode == TPictureMode::MulticolourInterlace) legal = KeepsMciCells(map);
    else if (mode == TPictureMode::InterlacedFli) legal = KeepsIfliLines(map);
    if (!legal) return ::testing::AssertionFailure() << "breaks the rules of mode " << static_cast<int>(mode)
                                                     << " with " << count << " colours, " << map.Width() << " x " << map.Height();
    return ::testing::AssertionSuccess();
}

// The cells (8 x 8) in which two pictures of one size differ.
std::set<std::pair<int, int>> ChangedCells(const TBitmap32& before, const TBitmap32& after)
{
    std::set<std::pair<int, int>> cells;
    for (int y = 0; y < before.Height(); ++y)
        for (int x = 0; x < before.Width(); ++x)
            if (before.Pixel(x, y) != after.Pixel(x, y)) cells.insert({x / 8, y / 8});
    return cells;
}

using test::FlatPicture;
using test::PhotoPicture;

// --- the dialogs -----------------------------------------------------------------------------------

// Answers every modal window as it comes up, by the run's random choices: the colour window with a
// click on a cell, the text window with a word, the others accepted or cancelled (the colour and
// effects windows with a value set first); message boxes are closed.
class TDialogAnswerer : public QObject {
public:
    explicit TDialogAnswerer(TRandom& random) : m_random(random)
    {
        connect(&m_timer, &QTimer::timeout, this, &TDialogAnswerer::Answer);
        m_timer.start(2);
    }
    // Whether the last dialog was accepted.
    bool Accepted() const { return m_accepted; }
    int ChosenCell() const { return m_chosenCell; }
    int MarkedCell() const { return m_markedCell; }

private:
    void Answer()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible()) return;
        auto* dialog = qobject_cast<QDialog*>(modal);
        if (dialog == nullptr) return;
        if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
            if (QAbstractButton* discard = box->button(QMessageBox::Discard)) {
                discard->click();
            } else {
                box->reject();
            }
            return;
        }
        m_accepted = Chance(m_random, 0.7);
        if (auto* colours = qobject_cast<TColourForm*>(dialog)) {
            TColourGrid* grid = colours->Grid();
            m_markedCell = grid->Current();
            m_chosenCell = m_accepted ? Between(m_random, 0, grid->CellCount() - 1) : -1;
            if (m_accepted) {
                QTest::mouseClick(grid, Qt::LeftButton, {}, grid->CentreOf(m_chosenCell));
            } else {
                dialog->reject();
            }
            return;
        }
        if (auto* text = qobject_cast<TTextForm*>(dialog)) text->TextEdit()->setText("C=64");
        for (TBarField* bar : dialog->findChildren<TBarField*>())
            for (const QLabel* label : bar->findChildren<QLabel*>())
                if (label->text() == "Brightness:" || label->text() == "Emboss edges:") bar->SetValue(Between(m_random, 10, 60));
        if (m_accepted) {
            dialog->accept();
        } else {
            dialog->reject();
        }
    }

    TRandom& m_random;
    QTimer m_timer;
    bool m_accepted = false;
    int m_chosenCell = -1;
    int m_markedCell = -1;
};

// --- the run ---------------------------------------------------------------------------------------

// What the test knows of a window's undo steps: the pictures before them, newest last, and how
// many older steps it does not know (a save converts on its own).
struct TSnapshot {
    TBitmap32 picture;
    TPictureMode mode;
    TByteMap map;
};
struct TWindowModel {
    QPointer<TImageForm> window;
    std::deque<TSnapshot> steps;
    int unknownSteps = 0;
    // Opened from an interlaced file: its map pairs the frames as the file does, which the
    // interlace checks (made for the conversions' maps) do not know.
    bool interlacedFile = false;
};

class TLongUse {
public:
    TLongUse(std::uint64_t seed, const std::filesystem::path& folder)
        : m_random(seed), m_folder(folder), m_answerer(m_random)
    {
        m_frame.resize(1100, 850);
        m_frame.show();
        QCoreApplication::processEvents();
    }

    void Run(int actions)
    {
        Open(FlatPicture(), "flat.png");
        Open(PhotoPicture(), "photo.png");
        // Pictures of the other modes from the start, by the two methods in turn.
        const char* starts[] = {"BtnFliCol", "ColMCIBtn", "Btn136Col", "Btn16Col", "Btn2Col"};
        for (std::size_t i = 0; i < std::size(starts); ++i) {
            Open(PhotoPicture(), "photo" + std::to_string(i) + ".png");
            Trigger(i % 2 == 0 ? "PerceptualMethod" : "ClassicMethod");
            RecordStepAnd([&] { Trigger(starts[i]); });
        }
        for (int action = 0; action < actions && !::testing::Test::HasFailure(); ++action) {
            TWindowModel& model = Active();
            SCOPED_TRACE("action " + std::to_string(action) + " on " + model.window->Caption().toStdString());
            Act(model);
            if (std::getenv("VELKAR_LONG_USE_LOG") != nullptr) std::fprintf(stderr, "%d: %s\n", action, m_did.c_str());
            SCOPED_TRACE(m_did);
            if (!::testing::Test::HasFailure()) Check(Active());
        }
    }

private:
    void Open(const TBitmap32& picture, const std::string& name)
    {
        const std::filesystem::path file = m_folder / name;
        const std::vector<std::uint8_t> bytes = EncodePng(picture);
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        OpenFile(file);
    }

    TImageForm* OpenFile(const std::filesystem::path& file)
    {
        auto* window = dynamic_cast<TImageForm*>(m_frame.OpenPictureWindow(file));
        QCoreApplication::processEvents();
        EXPECT_NE(window, nullptr) << file;
        if (window == nullptr) return nullptr;
        window->View()->SetScale(1.0);
        const std::string extension = file.extension().string();
        m_models.push_back(TWindowModel{window, {}, 0, extension == ".mci" || extension == ".fp2"});
        return window;
    }

    TWindowModel& Active()
    {
        for (TWindowModel& model : m_models)
            if (model.window && m_frame.MdiArea()->currentSubWindow() == model.window) return model;
        std::erase_if(m_models, [](const TWindowModel& model) { return model.window.isNull(); });
        m_frame.MdiArea()->setActiveSubWindow(m_models.back().window);
        return m_models.back();
    }

    void Trigger(const char* item) { m_frame.FindAction(item)->trigger(); }

    // Runs an action that records one undo step, the picture before it noted.
    template <class TAction>
    void RecordStepAnd(TAction action)
    {
        TWindowModel& model = Active();
        TSnapshot before{model.window->Document().Picture(), model.window->Document().PictureMode(),
                         model.window->Document().IndexMap()};
        action();
        NoteStep(model, std::move(before));
    }

    // Four steps are kept: the oldest the test knows of goes first.
    static void NoteStep(TWindowModel& model, TSnapshot before)
    {
        model.steps.push_back(std::move(before));
        while (static_cast<int>(model.steps.size()) + model.unknownSteps > 4) {
            if (model.unknownSteps > 0) {
                --model.unknownSteps;
            } else {
                model.steps.pop_front();
            }
        }
    }

    QPoint At(const TImageForm& window, TPixelPoint point) const
    {
        return window.View()->PictureToViewport(QPointF(point.x + 0.25, point.y + 0.25));
    }

    TPixelPoint RandomPoint(const TImageForm& window)
    {
        const TBitmap32& picture = window.Document().Picture();
        return {Between(m_random, 0, picture.Width() - 1), Between(m_random, 0, picture.Height() - 1)};
    }

    const char* RandomTool(bool dragged)
    {
        static const char* const kDragged[] = {"Pen", "Spray", "Line", "Square", "Ellipse"};
        static const char* const kClicked[] = {"Pen", "Spray", "Line", "Square", "Ellipse", "Fill", "Fill", "Text"};
        return dragged ? kDragged[Between(m_random, 0, 4)] : kClicked[Between(m_random, 0, 7)];
    }

    void Act(TWindowModel& model)
    {
        const int pick = Between(m_random, 0, 99);
        if (pick < 30) DragTool(model);
        else if (pick < 45) ClickTool(model);
        else if (pick < 57) Convert();
        else if (pick < 65) Operate();
        else if (pick < 68) SwitchPalette();
        else if (pick < 71) ChooseColour();
        else if (pick < 84) Undo(model);
        else if (pick < 93) SwitchWindow();
        else SaveAndReopen(model);
    }

    void DragTool(TWindowModel& model)
    {
        TImageForm& window = *model.window;
        Trigger(RandomTool(true));
        if (Chance(m_random, 0.3) != m_frame.FindAction("FillShape")->isChecked()) Trigger("FillShape");
        const TPixelPoint from = RandomPoint(window);
        TPixelPoint to = RandomPoint(window);
        // Far enough that every fifth of the way is a drag, not a click.
        if (std::abs(to.x - from.x) + std::abs(to.y - from.y) < 60)
            to = {from.x < window.Document().Picture().Width() / 2 ? from.x + 60 : from.x - 60, from.y};
        const bool colourMidStroke = Chance(m_random, 0.2);
        // A shape waiting for its second click is drawn at the press, from its first click.
        const auto* waiting = dynamic_cast<const TDrawingPreviewLayer*>(window.PreviewLayer());
        const TPixelPoint waitingStart = waiting != nullptr ? TPixelPoint{waiting->Start().x(), waiting->Start().y()} : from;
        m_did = "dragged " + m_frame.FindAction("Pen")->actionGroup()->checkedAction()->objectName().toStdString() +
                (colourMidStroke ? " with the colour window opened midway" : "");
        const TBitmap32 before = window.Document().Picture();
        QWidget* viewport = window.View()->viewport();
        RecordStepAnd([&] {
            QTest::mousePress(viewport, Qt::LeftButton, {}, At(window, from));
            for (int step = 1; step <= 5; ++step) {
                QTest::mouseMove(viewport, At(window, {from.x + (to.x - from.x) * step / 5, from.y + (to.y - from.y) * step / 5}));
                if (step == 2 && colourMidStroke) Trigger("ColBtn");
            }
            QTest::mouseRelease(viewport, Qt::LeftButton, {}, At(window, to));
        });
        EXPECT_EQ(window.PreviewLayer(), nullptr) << "a shape left following the mouse after its release";
        EXPECT_FALSE(window.Document().StrokeOpen()) << "a stroke left open after its release";
        ExpectNear(window, before, {from, to, waitingStart}, 16);
    }

    void ClickTool(TWindowModel& model)
    {
        TImageForm& window = *model.window;
        const char* tool = RandomTool(false);
        Trigger(tool);
        const TPixelPoint at = RandomPoint(window);
        const TBitmap32 before = window.Document().Picture();
        const bool shape = std::string(tool) == "Line" || std::string(tool) == "Square" || std::string(tool) == "Ellipse";
        const bool text = std::string(tool) == "Text";
        const bool waiting = window.PreviewLayer() != nullptr;
        m_did = std::string("clicked ") + tool;
        const auto click = [&] { QTest::mouseClick(window.View()->viewport(), Qt::LeftButton, {}, At(window, at)); };
        if (shape && !waiting) {
            click();
            EXPECT_EQ(window.Document().Picture(), before) << "a first click draws nothing";
            return;
        }
        if (text) {
            TSnapshot snapshot{before, window.Document().PictureMode(), window.Document().IndexMap()};
            click();
            // A cancelled text window draws nothing and records no step.
            if (m_answerer.Accepted()) NoteStep(model, std::move(snapshot));
            return;
        }
        RecordStepAnd(click);
        if (std::string(tool) == "Fill") {
            TBitmap32 filled = before;
            FillAt(filled, window.Document().PictureMode(), at, window.Document().DrawingColour());
            const auto reached = ChangedCells(before, filled);
            for (const auto& cell : ChangedCells(before, window.Document().Picture()))
                EXPECT_TRUE(reached.contains(cell) || !LocalReconversion(window.Document()))
                    << "the fill at " << at.x << "," << at.y << " changed cell " << cell.first << "," << cell.second
                    << " it never reached, " << Context(window);
        } else if (!shape) {
            ExpectNear(window, before, {at, {at.x + 12, at.y}}, 12);
        }
    }

    std::string Context(const TImageForm& window) const
    {
        return m_did + " in mode " + std::to_string(static_cast<int>(window.Document().PictureMode())) + " with " +
               std::to_string(window.Document().ColourCount()) + " colours";
    }

    // The modes whose reconversion after a stroke leaves the cells the stroke missed alone.
    static bool LocalReconversion(const TImageDocument& document)
    {
        return document.PictureMode() == TPictureMode::Multicolour || document.PictureMode() == TPictureMode::GoDot ||
               document.PictureMode() == TPictureMode::TrueColour || document.PictureMode() == TPictureMode::Fli;
    }

    // Every change lies in cells within reach of the stroke's points.
    void ExpectNear(const TImageForm& window, const TBitmap32& before, std::initializer_list<TPixelPoint> points, int reach)
    {
        const TBitmap32& after = window.Document().Picture();
        if (after.Width() != before.Width() || after.Height() != before.Height() || !LocalReconversion(window.Document())) return;
        int left = after.Width(), right = 0, top = after.Height(), bottom = 0;
        for (const TPixelPoint& point : points) {
            left = std::min(left, point.x - reach);
            right = std::max(right, point.x + reach);
            top = std::min(top, point.y - reach);
            bottom = std::max(bottom, point.y + reach);
        }
        for (const auto& [cx, cy] : ChangedCells(before, after))
            EXPECT_TRUE(cx * 8 + 7 >= left && cx * 8 <= right && cy * 8 + 7 >= top && cy * 8 <= bottom)
                << "cell " << cx << "," << cy << " changed, far from the stroke, " << Context(window);
    }

    void Convert()
    {
        static const char* const kConversions[] = {"Btn2Col", "BtnMcCol", "Btn16Col", "BtnGrey", "BtnFliCol", "Btn136Col", "ColMCIBtn"};
        Trigger(Chance(m_random, 0.5) ? "PerceptualMethod" : "ClassicMethod");
        const char* conversion = kConversions[Between(m_random, 0, 6)];
        m_did = std::string("converted ") + conversion;
        RecordStepAnd([&] { Trigger(conversion); });
    }

    void Operate()
    {
        static const char* const kOperations[] = {"MirrorBtn", "LumiBtn", "EffectBtn", "RotBtn"};
        const int operation = Between(m_random, 0, 3);
        m_did = std::string("operation ") + kOperations[operation];
        switch (operation) {
        case 0: RecordStepAnd([&] { Trigger("MirrorBtn"); }); break;
        case 1: RecordStepAnd([&] { Trigger("LumiBtn"); }); break;  // a step, cancelled or not
        case 2: RecordStepAnd([&] { Trigger("EffectBtn"); }); break;
        default: {
            TWindowModel& model = Active();
            TSnapshot before{model.window->Document().Picture(), model.window->Document().PictureMode(),
                         model.window->Document().IndexMap()};
            Trigger("RotBtn");
            if (m_answerer.Accepted()) NoteStep(model, std::move(before));  // rotate records on OK
        }
        }
    }

    void SwitchPalette()
    {
        QComboBox* box = m_frame.PaletteBox();
        if (!box->isEnabled() || box->count() == 0) return;
        const int index = Between(m_random, 0, box->count() - 1);
        m_did = "palette " + std::to_string(index);
        box->setCurrentIndex(index);
        emit box->activated(index);
    }

    void ChooseColour()
    {
        TImageDocument& document = Active().window->Document();
        const int before = document.DrawColour();
        m_did = "chose a colour";
        Trigger("ColBtn");
        const int cells = document.ColourCount() >= 136 ? 256 : 16;
        EXPECT_EQ(m_answerer.MarkedCell(), before % cells) << "the colour window marks the colour in use";
        if (m_answerer.ChosenCell() >= 0) {
            EXPECT_EQ(document.DrawColour(), m_answerer.ChosenCell());
        }
    }

    void Undo(TWindowModel& model)
    {
        TImageDocument& document = model.window->Document();
        m_did = "undo";
        if (model.steps.empty()) {
            const int steps = document.UndoCount();
            Trigger("UndoBtn");
            if (model.unknownSteps > 0) --model.unknownSteps;
            if (steps == 0) {
                EXPECT_EQ(document.UndoCount(), 0);
            }
            return;
        }
        const TSnapshot expected = model.steps.back();
        model.steps.pop_back();
        Trigger("UndoBtn");
        EXPECT_EQ(document.PictureMode(), expected.mode);
        // A palette chosen since the step shows its colours in the new palette.
        const bool redrawn = document.IndexMap() == expected.map && KeepsItsMode(document);
        EXPECT_TRUE(document.Picture() == expected.picture || redrawn) << "undo did not give back the picture before the step";
    }

    void SwitchWindow()
    {
        QList<QMdiSubWindow*> windows = m_frame.MdiArea()->subWindowList();
        QMdiSubWindow* next = windows[Between(m_random, 0, static_cast<int>(windows.size()) - 1)];
        m_frame.MdiArea()->setActiveSubWindow(next);
        m_did = "switched to " + next->windowTitle().toStdString();
        if (qobject_cast<TImageForm*>(next) == nullptr) {
            EXPECT_FALSE(m_frame.FindAction("UndoBtn")->isEnabled()) << "undo offered beside a browser";
            m_frame.MdiArea()->setActiveSubWindow(m_models[static_cast<std::size_t>(Between(m_random, 0, static_cast<int>(m_models.size()) - 1))].window);
        }
    }

    static std::string ExtensionFor(const TImageDocument& document)
    {
        switch (document.PictureMode()) {
        case TPictureMode::Fli: return ".fli";
        case TPictureMode::GoDot: return ".4bt";
        case TPictureMode::MulticolourInterlace: return ".mci";
        case TPictureMode::InterlacedFli: return ".fp2";
        case TPictureMode::Multicolour: return document.ColourCount() <= 4 ? ".kla" : ".png";
        default: return ".png";
        }
    }

    void SaveAndReopen(TWindowModel& model)
    {
        if (m_models.size() > 12) return;
        TImageForm& window = *model.window;
        const std::filesystem::path file = m_folder / ("saved" + std::to_string(++m_saves) + ExtensionFor(window.Document()));
        window.SetSaveFileQuestion([&](const TSaveQuestion&) { return std::optional<TSaveAnswer>(file); });
        m_did = "saved " + file.string();
        Trigger("SaveBtn");
        // The save may convert for its format: steps the test does not know.
        model.unknownSteps = window.Document().UndoCount();
        model.steps.clear();
        ASSERT_TRUE(std::filesystem::exists(file)) << file;
        EXPECT_FALSE(window.windowTitle().endsWith('*'));
        const TBitmap32 shown = window.Document().Picture();
        const TByteMap shownMap = window.Document().IndexMap();
        TImageForm* reopened = OpenFile(file);
        ASSERT_NE(reopened, nullptr);
        if (file.extension() == ".png") {
            EXPECT_TRUE(reopened->Document().Picture() == shown) << "the saved " << file << " reads back otherwise";
            return;
        }
        // A C64 file holds colour numbers: the new window may draw them in another palette. An
        // interlaced file is compared as stored (the second frame not shifted, the FLI-bug columns
        // as written), as the window shows it after the save; a picture narrower than the screen
        // lies right of the FLI-bug columns in an interlaced FLI file.
        const bool interlaced = file.extension() == ".fp2" || file.extension() == ".mci";
        const TByteMap read = interlaced ? StoredInterlaceMap(file) : reopened->Document().IndexMap();
        const int left = file.extension() == ".fp2" && shownMap.Width() == kFliVisibleWidth ? kFliBugColumns : 0;
        const bool fits = read.Width() >= shownMap.Width() + left && read.Height() >= shownMap.Height() &&
                          (interlaced || (read.Width() == shownMap.Width() && read.Height() == shownMap.Height()));
        int differing = 0;
        if (fits)
            for (int y = 0; y < shownMap.Height(); ++y)
                for (int x = 0; x < shownMap.Width(); ++x) differing += read.Value(x + left, y) != shownMap.Value(x, y) ? 1 : 0;
        EXPECT_TRUE(fits && differing == 0)
            << "the saved file " << file << " reads back otherwise than the window showed it: " << differing
            << " pixels, " << Context(window);
    }

    void Check(TWindowModel& model)
    {
        const TImageForm& window = *model.window;
        const TImageDocument& document = window.Document();
        const bool interlaced = document.PictureMode() == TPictureMode::MulticolourInterlace ||
                                document.PictureMode() == TPictureMode::InterlacedFli;
        if (!(model.interlacedFile && interlaced)) {
            EXPECT_TRUE(KeepsItsMode(document));
        }
        EXPECT_EQ(window.PanelText(6), QColor(document.DrawingColour()).name()) << "the status bar's drawing colour";
        EXPECT_EQ(m_frame.FindAction("UndoBtn")->isEnabled(), document.UndoCount() > 0);
        EXPECT_EQ(window.windowTitle().endsWith('*'), document.Modified());
    }

    TRandom m_random;
    std::filesystem::path m_folder;
    TDialogAnswerer m_answerer;
    TMainForm m_frame;
    std::vector<TWindowModel> m_models;
    int m_saves = 0;
    std::string m_did;  // the last action, for the failure message
};

class LongUseTest : public ::testing::Test {
protected:
    LongUseTest()
    {
        PictureRegistry().Clear();
        RegisterBuiltInFormats(PictureRegistry());
    }
    ~LongUseTest() override { PictureRegistry().Clear(); }

    static std::uint64_t ChosenSeed(std::uint64_t otherwise)
    {
        const char* replay = std::getenv("VELKAR_LONG_USE_SEED");
        return replay != nullptr ? std::strtoull(replay, nullptr, 10) : otherwise;
    }

    void RunWith(std::uint64_t seed)
    {
        SCOPED_TRACE("seed " + std::to_string(seed) + " (replay: VELKAR_LONG_USE_SEED=" + std::to_string(seed) + ")");
        TLongUse(seed, m_dir.Path()).Run(kActions);
    }

    test::TTempDir m_dir;
    test::TScopedSettingsFile m_settings{test::ReadTextFile(test::ShippedSettingsFile())};
};

TEST_F(LongUseTest, AFixedSequenceOfActionsKeepsEveryPictureSound)
{
    RunWith(ChosenSeed(kFixedSeed));
}

TEST_F(LongUseTest, ANewSequenceEachRunKeepsEveryPictureSound)
{
    RunWith(ChosenSeed(std::random_device{}()));
}

}  // namespace
}  // namespace velkar
