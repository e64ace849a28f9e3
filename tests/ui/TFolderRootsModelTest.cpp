/*
 * Runs the folder tree model against real folders on disk, with two top-level rows of which the
 * second folder also lies inside the first. The same folder can therefore be reached by two
 * indexes, and the tests check that both keep the right path, parent and rows while folders are
 * added, renamed or removed. A model tester watches the model during each test; its complaints
 * pass through a global message handler into a list, which must be empty when the fixture is torn
 * down. The waiting helper runs the event loop, because changes on disk reach the model late.
 */
#include "TestSupport.h"
#include "ui/browser/TFolderRootsModel.h"

#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

namespace velkar {
namespace {

// The model checker reports each inconsistency as a warning of its own category.
QStringList g_modelFaults;
// The handler in place before the fixture; unrelated messages go on to it, and the destructor puts
// it back.
QtMessageHandler g_otherMessages = nullptr;
void CollectModelFaults(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    // Wrapping the category in a QByteArray compares its text, not the pointer.
    if (type != QtDebugMsg && context.category != nullptr && QByteArray(context.category) == "qt.modeltest")
        g_modelFaults << text;
    else if (g_otherMessages != nullptr)
        g_otherMessages(type, context, text);
}

QString PathText(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// A small file system: "sys" stands for the root, "sys/home" for the home folder.
class TFolderRootsModelTest : public ::testing::Test {
protected:
    // The folders must exist before the model is built, and the handler must be in place before
    // the tester, which starts checking in its constructor. The fault list is global, so it is
    // cleared of what an earlier test left.
    TFolderRootsModelTest()
    {
        std::filesystem::create_directories(m_dir / "sys" / "a" / "b");
        std::filesystem::create_directories(m_dir / "sys" / "home" / "x" / "y");
        std::filesystem::create_directories(m_dir / "sys" / "home" / ".hidden");
        g_modelFaults.clear();
        g_otherMessages = qInstallMessageHandler(CollectModelFaults);
        m_model = std::make_unique<TFolderRootsModel>(QStringList{Sys(), Home()},
                                                      QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        // In this mode faults are logged as warnings, which is what lets the message handler
        // collect them.
        m_tester = std::make_unique<QAbstractItemModelTester>(m_model.get(),
                                                              QAbstractItemModelTester::FailureReportingMode::Warning);
    }
    ~TFolderRootsModelTest() override
    {
        // The tester goes while the handler is still installed, so no late fault misses the list,
        // which is read last.
        m_tester.reset();
        qInstallMessageHandler(g_otherMessages);
        EXPECT_TRUE(g_modelFaults.isEmpty()) << g_modelFaults.join('\n').toStdString();
    }

    QString Sys() const { return PathText(m_dir / "sys"); }
    QString Home() const { return PathText(m_dir / "sys" / "home"); }

    int TopLevelRowOf(QModelIndex index) const
    {
        while (index.parent().isValid()) index = index.parent();
        return index.row();
    }

    QSet<QString> ChildNames(const QModelIndex& parent) const
    {
        QSet<QString> names;
        for (int row = 0; row < m_model->rowCount(parent); ++row) names << m_model->index(row, 0, parent).data().toString();
        return names;
    }

    // The home folder's rows in both places where it is shown, each "a,b" in sorted order: under
    // the root and as a top-level row. The places are looked up afresh, as the models sort and
    // now and then rebuild their rows; asking for them loads them.
    QString HomeRowsInBothPlaces() const
    {
        QStringList places;
        for (const QModelIndex& place : {m_model->IndexUnder(0, Home()), m_model->index(1, 0)}) {
            // The names may arrive only after fetchMore returns, so one call can give a partial
            // list.
            if (m_model->canFetchMore(place)) m_model->fetchMore(place);
            QStringList names = ChildNames(place).values();
            names.sort();
            places << names.join(',');
        }
        return places.join(" / ");
    }

    // Polls until both places show the same rows: ".hidden,x" waits for ".hidden,x / .hidden,x".
    // Gives false once kEventWaitMs has passed.
    bool WaitForHomeRows(const QString& rows) const
    {
        return QTest::qWaitFor([&] { return HomeRowsInBothPlaces() == rows + " / " + rows; }, test::kEventWaitMs);
    }

    // Members are destroyed in reverse order, so the model goes before the folders it shows.
    test::TTempDir m_dir;
    std::unique_ptr<TFolderRootsModel> m_model;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

TEST_F(TFolderRootsModelTest, EachTopLevelRowIsOneFolderShownWithItsWholePath)
{
    ASSERT_EQ(m_model->rowCount(), 2);
    EXPECT_EQ(m_model->index(0, 0).data().toString(), Sys());
    EXPECT_EQ(m_model->index(1, 0).data().toString(), Home());
    EXPECT_EQ(m_model->FilePath(m_model->index(1, 0)), Home());
    EXPECT_FALSE(m_model->index(2, 0).isValid());
    EXPECT_FALSE(m_model->parent(m_model->index(1, 0)).isValid());
}

TEST_F(TFolderRootsModelTest, AFolderIsFoundUnderEachTopLevelFolderHoldingIt)
{
    const QString x = PathText(m_dir / "sys" / "home" / "x");
    // These are persistent because a later lookup can load or sort rows and leave a plain
    // QModelIndex stale.
    const QPersistentModelIndex underRoot = m_model->IndexUnder(0, x);
    const QPersistentModelIndex underHome = m_model->IndexUnder(1, x);
    ASSERT_TRUE(underRoot.isValid());
    ASSERT_TRUE(underHome.isValid());
    EXPECT_NE(underRoot, underHome);
    EXPECT_EQ(TopLevelRowOf(underRoot), 0);
    EXPECT_EQ(TopLevelRowOf(underHome), 1);
    EXPECT_EQ(m_model->FilePath(underRoot), x);
    EXPECT_EQ(m_model->FilePath(underHome), x);
    EXPECT_EQ(m_model->FilePath(m_model->parent(underRoot)), Home());
    EXPECT_EQ(m_model->parent(underHome), m_model->index(1, 0));
    // The innermost top-level folder wins; a folder outside home lies under the root only.
    EXPECT_EQ(QPersistentModelIndex(m_model->IndexOf(x)), underHome);
    const QString b = PathText(m_dir / "sys" / "a" / "b");
    EXPECT_FALSE(m_model->IndexUnder(1, b).isValid());
    EXPECT_EQ(TopLevelRowOf(m_model->IndexOf(b)), 0);
    EXPECT_EQ(m_model->FilePath(m_model->IndexOf(b)), b);
    EXPECT_FALSE(m_model->IndexOf(PathText(m_dir / "elsewhere")).isValid());
}

TEST_F(TFolderRootsModelTest, HiddenFoldersAndChangesOnDiskReachBothPlaces)
{
    EXPECT_TRUE(WaitForHomeRows(".hidden,x")) << HomeRowsInBothPlaces().toStdString();
    const QPersistentModelIndex x = m_model->IndexUnder(1, PathText(m_dir / "sys" / "home" / "x"));
    std::filesystem::create_directory(m_dir / "sys" / "home" / "new");
    EXPECT_TRUE(WaitForHomeRows(".hidden,new,x")) << HomeRowsInBothPlaces().toStdString();
    // The new row sorts before "x": the item of "x" follows it.
    ASSERT_TRUE(x.isValid());
    EXPECT_EQ(m_model->FilePath(x), PathText(m_dir / "sys" / "home" / "x"));

    std::filesystem::remove_all(m_dir / "sys" / "home" / "x");
    EXPECT_TRUE(WaitForHomeRows(".hidden,new")) << HomeRowsInBothPlaces().toStdString();
    EXPECT_FALSE(x.isValid());
}

TEST_F(TFolderRootsModelTest, FoldersAreRenamedThroughTheTreeButTheTopLevelOnesNever)
{
    const QModelIndex top = m_model->index(1, 0);
    EXPECT_FALSE(m_model->flags(top).testFlag(Qt::ItemIsEditable));
    EXPECT_FALSE(m_model->setData(top, "renamed"));
    EXPECT_TRUE(std::filesystem::is_directory(m_dir / "sys" / "home"));

    // Both places are loaded before the rename, so the last wait shows that an edit made under the
    // root also reaches the top-level copy.
    EXPECT_TRUE(WaitForHomeRows(".hidden,x")) << HomeRowsInBothPlaces().toStdString();
    const QModelIndex x = m_model->IndexUnder(0, PathText(m_dir / "sys" / "home" / "x"));
    ASSERT_TRUE(m_model->flags(x).testFlag(Qt::ItemIsEditable));
    EXPECT_TRUE(m_model->setData(x, "z"));
    // Finding y inside z shows that the folder itself was renamed, with its contents, and not made
    // anew.
    EXPECT_TRUE(std::filesystem::is_directory(m_dir / "sys" / "home" / "z" / "y"));
    EXPECT_TRUE(WaitForHomeRows(".hidden,z")) << HomeRowsInBothPlaces().toStdString();
}

}  // namespace
}  // namespace velkar
