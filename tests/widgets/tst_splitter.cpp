/*
 * Checks how a splitter forms its settings key, turns fractions or stored text into pane sizes,
 * and saves and restores those sizes. init builds a new settings object over a temporary directory
 * before each test; the splitters are never handed it, so it must exist before a splitter is made
 * and outlive it. Tests write through sizesSetting or straight into the store, and read back with
 * stored by full key. The last tests show real windows to check how panes hide and how far they
 * can be dragged.
 */
#include "project/propertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/settings.h"
#include "tests/guitest.h"
#include "widgets/controls/studiosplitter.h"

#include <QBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QSplitterHandle>
#include <QTemporaryDir>

#include <memory>

class TestSplitter : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_directory;
    std::unique_ptr<EnvironmentSettings> m_settings;

    // Reads the raw text by full key from store 1, past the splitter's own property value, so a
    // wrong key in the splitter cannot hide itself.
    QString stored(const QString &key) const { return m_settings->settingsStore(1)->value(key); }

private Q_SLOTS:
    // Qt Test calls this before each test function and again for each data row, so sizes stored by
    // one row are not seen by the next.
    void init()
    {
        m_directory = std::make_unique<QTemporaryDir>();
        QVERIFY(m_directory->isValid());
        m_settings = std::make_unique<EnvironmentSettings>(false, m_directory->filePath(QStringLiteral("shared")),
                                                           m_directory->filePath(QStringLiteral("version")),
                                                           QStringList{QStringLiteral("UTF-8")});
    }

    void cleanup()
    {
        // The settings object goes first, while the directory its paths point into still exists.
        m_settings.reset();
        m_directory.reset();
    }

    // The expected key joins Environment, the window's name, Splitters and the splitter's name; a
    // suffix is added only for a splitter built from fractions. An empty window column means no
    // parent at all, and then the splitter's own name takes the window's place.
    void keys_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("dialog");
        QTest::addColumn<bool>("fractions");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("key");
        QTest::newRow("in a dialog") << "find-dialog" << true << false << ""
                                     << "Environment/find-dialog/Splitters/results";
        QTest::newRow("per perspective") << "find-dialog" << true << true << "Debug"
                                         << "Environment/find-dialog/Splitters/results/Debug";
        QTest::newRow("the suffix only counts per perspective")
            << "find-dialog" << true << false << "Debug" << "Environment/find-dialog/Splitters/results";
        QTest::newRow("in a plain window") << "main" << false << false << ""
                                           << "Environment/main/Splitters/results";
        QTest::newRow("without any parent: its own name") << "" << false << false << ""
                                                          << "Environment/results/Splitters/results";
    }
    // Checks each key twice: as settingKey returns it, and by writing 1,2 through sizesSetting and
    // finding that text under the expected key in the store.
    void keys()
    {
        QFETCH(QString, window);
        QFETCH(bool, dialog);
        QFETCH(bool, fractions);
        QFETCH(QString, suffix);
        std::unique_ptr<QWidget> top;
        // Stays null when the row names no window, which makes the splitter a top-level widget.
        QWidget *parent = nullptr;
        if (!window.isEmpty()) {
            top.reset(dialog ? new QDialog : new QWidget);
            top->setObjectName(window);
            // A plain widget between: the window is found above it.
            parent = new QWidget(top.get());
            parent->setObjectName(QStringLiteral("between"));
        }
        std::unique_ptr<StudioSplitter> splitter(
            fractions ? new StudioSplitter(QList<float>{0.5f, 0.5f}, parent, "results")
                      : new StudioSplitter(Qt::Horizontal, parent, "results"));
        QTEST(splitter->settingKey(suffix), "key");
        splitter->sizesSetting(suffix)->setPropertyValue(QStringLiteral("1,2"));
        QFETCH(QString, key);
        QCOMPARE(stored(key), QStringLiteral("1,2"));
        // The splitter is a child of the inner widget, so it must go before top does; otherwise
        // top would delete it and this pointer would delete it a second time.
        splitter.reset();
    }

    // The expected sizes are the length plus 1, times each fraction: width 399 gives 0.25 x 400 =
    // 100 and 0.75 x 400 = 300, height 201 gives 0.5 x 202 = 101 twice.
    void fractionSizes_data()
    {
        QTest::addColumn<QList<float>>("fractions");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QList<int>>("sizes");
        QTest::newRow("a quarter and three") << QList<float>{0.25f, 0.75f} << int(Qt::Horizontal) << QSize(399, 50)
                                             << QList<int>{100, 300};
        QTest::newRow("vertical uses the height") << QList<float>{0.5f, 0.5f} << int(Qt::Vertical)
                                                  << QSize(399, 201) << QList<int>{101, 101};
        // Fractions of a pixel are cut, not rounded: 0.3 x 99 = 29.7 gives 29 and 0.7 x 99 = 69.3
        // gives 69, so the sizes add up to 98 and not 99.
        QTest::newRow("truncated") << QList<float>{0.3f, 0.7f} << int(Qt::Horizontal) << QSize(98, 50)
                                   << QList<int>{29, 69};
        QTest::newRow("none") << QList<float>() << int(Qt::Horizontal) << QSize(399, 50) << QList<int>();
    }
    void fractionSizes()
    {
        QFETCH(QList<float>, fractions);
        QFETCH(int, orientation);
        QFETCH(QSize, size);
        // The splitter has no panes and is not shown: the fractions, the orientation and the size
        // from resize are all that the result rests on. The orientation travels through the table
        // as an int and is cast back here.
        StudioSplitter splitter(fractions, Qt::Orientation(orientation), nullptr, "fractions");
        splitter.resize(size);
        QTEST(splitter.fractionSizes(), "sizes");
    }

    // While nothing is stored for a perspective its own default fractions
    // apply (the splitter's when it has none); stored sizes win over both.
    void defaultFractionsApplyWhileNothingIsStored_data()
    {
        QTest::addColumn<QString>("perspective");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QList<int>>("sizes");
        // The splitter's 0.25 and 0.75 of 400 give 100 and 300, Debug's own 0.5 and 0.5 give 200
        // each, and stored text is taken as pixel sizes directly.
        QTest::newRow("the splitter's") << "Standard" << QString() << QList<int>{100, 300};
        QTest::newRow("the perspective's") << "Debug" << QString() << QList<int>{200, 200};
        QTest::newRow("stored") << "Debug" << "50,350" << QList<int>{50, 350};
    }
    void defaultFractionsApplyWhileNothingIsStored()
    {
        QFETCH(QString, perspective);
        QFETCH(QString, stored);
        QFETCH(QList<int>, sizes);
        StudioSplitter splitter(QList<float>{0.25f, 0.75f}, nullptr, "results");
        splitter.setPerspectiveFractions(QStringLiteral("Debug"), {0.5f, 0.5f});
        // A widget created with the splitter as its parent becomes a pane, in order of creation,
        // and is deleted with the splitter.
        new QLabel(QStringLiteral("left"), &splitter);
        new QLabel(QStringLiteral("right"), &splitter);
        splitter.resize(399, 50);
        splitter.show();
        // Must come before restoreSizes, which reads the setting. Rows without text leave the
        // setting alone, so that the fractions apply.
        if (!stored.isEmpty())
            splitter.sizesSetting(perspective)->setPropertyValue(stored);
        splitter.restoreSizes(perspective);
        const QList<int> shown = splitter.sizes();
        // The handle takes its few pixels.
        QVERIFY2(qAbs(shown.at(0) - sizes.at(0)) <= splitter.handleWidth()
                     && qAbs(shown.at(1) - sizes.at(1)) <= splitter.handleWidth(),
                 qPrintable(QStringLiteral("%1,%2").arg(shown.at(0)).arg(shown.at(1))));
        // Puts the setting back to empty, the state that the rows without stored text rely on.
        splitter.sizesSetting(perspective)->setPropertyValue(QString());
    }

    // A dropped part moves the later sizes to earlier panes, while a part that is no number keeps
    // its place as 0: 480 is the second size in the first row but the third in the next.
    void storedSizes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("sizes");
        QTest::newRow("empty part dropped") << "120,,480" << QList<int>{120, 480};
        QTest::newRow("no number gives 0") << "120,abc,480" << QList<int>{120, 0, 480};
        QTest::newRow("only commas") << ",," << QList<int>();
        QTest::newRow("empty") << "" << QList<int>();
    }
    void storedSizes()
    {
        QFETCH(QString, text);
        QTEST(StudioSplitter::storedSizes(text), "sizes");
    }

    // Follows one splitter through a full round: sizes already in the store are applied when the
    // dialog is shown, and the sizes it has when destroyed are written back under the same key.
    void restoredWhenShownAndSavedWhenDestroyed()
    {
        const QString key = QStringLiteral("Environment/find-dialog/Splitters/results");
        m_settings->settingsStore(1)->setValue(key, QStringLiteral("120,,480"));
        auto *dialog = new QDialog;
        dialog->setObjectName(QStringLiteral("find-dialog"));
        auto *layout = new QVBoxLayout(dialog);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *splitter = new StudioSplitter(Qt::Horizontal, dialog, "results");
        new QLabel(QStringLiteral("left"), splitter);
        new QLabel(QStringLiteral("right"), splitter);
        layout->addWidget(splitter);
        // The two panes need 120 + 480 = 600 pixels and the handle its own width on top. With the
        // layout margins at 0 the splitter fills the dialog, so the restored sizes can be compared
        // exactly.
        dialog->resize(600 + splitter->handleWidth(), 80);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QCOMPARE(splitter->sizes(), (QList<int>{120, 480}));

        splitter->setSizes({200, 400});
        // Read back instead of assumed, because QSplitter may adjust the sizes that setSizes asks
        // for.
        const QList<int> before = splitter->sizes();
        // Deletes the splitter as a child of the dialog, which is what triggers the save. Neither
        // pointer may be used after this.
        delete dialog;
        QStringList expected;
        for (int size : before)
            expected.append(QString::number(size));
        QCOMPARE(stored(key), expected.join(QLatin1Char(',')));
    }

    // The inner block destroys the splitter before the store is read. Nothing may be left under
    // the key with an empty suffix, which ends in a slash, nor under the key without one.
    void perPerspectiveSplittersSaveOnlyOnRequest()
    {
        {
            StudioSplitter splitter(QList<float>{0.5f, 0.5f}, nullptr, "results");
            new QLabel(QStringLiteral("left"), &splitter);
            new QLabel(QStringLiteral("right"), &splitter);
            splitter.show();
        }
        QVERIFY(stored(QStringLiteral("Environment/results/Splitters/results/")).isEmpty());
        QVERIFY(stored(QStringLiteral("Environment/results/Splitters/results")).isEmpty());
    }

    void hidingTheLastPaneHidesTheSplitter()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *splitter = new StudioSplitter(Qt::Vertical, &window, "panes");
        auto *top = new QLabel(QStringLiteral("top"), splitter);
        auto *bottom = new QLabel(QStringLiteral("bottom"), splitter);
        layout->addWidget(splitter);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy hidden(splitter, &StudioSplitter::allWidgetsHidden);
        top->hide();
        // Gives a delayed reaction time to arrive, so that the count of 0 is not just read too
        // early.
        QTest::qWait(50);
        QCOMPARE(hidden.size(), 0);
        QVERIFY(splitter->isVisible());
        bottom->hide();
        // The signal may come after hide has returned, so it is polled for, and the visibility is
        // checked only afterwards.
        QTRY_COMPARE(hidden.size(), 1);
        QVERIFY(!splitter->isVisible());
    }

    void panesNeverCollapse()
    {
        StudioSplitter splitter(Qt::Horizontal, nullptr, "drag");
        auto *left = new QLabel(QStringLiteral("left pane"), &splitter);
        new QLabel(QStringLiteral("right pane"), &splitter);
        splitter.resize(400, 60);
        splitter.show();
        QVERIFY(QTest::qWaitForWindowExposed(&splitter));
        QVERIFY(splitter.opaqueResize());
        QVERIFY(!splitter.childrenCollapsible());
        // QSplitter's handle 0 belongs to the first pane and stays hidden; handle 1 is the one
        // between the two panes.
        QSplitterHandle *handle = splitter.handle(1);
        const QPoint grip = handle->rect().center();
        QTest::mousePress(handle, Qt::LeftButton, {}, grip);
        // Moving 390 pixels in a splitter 400 wide asks for more than the left pane can give, so
        // the drag ends at the pane's lower limit.
        QTest::mouseMove(handle, grip - QPoint(390, 0));
        // Live: the panes follow before the button is released.
        const int during = splitter.sizes().at(0);
        QTest::mouseRelease(handle, Qt::LeftButton, {}, grip - QPoint(390, 0));
        QVERIFY2(during < 150, qPrintable(QString::number(during)));
        QVERIFY(splitter.sizes().at(0) > 0);
        QVERIFY(splitter.sizes().at(0) >= left->minimumSizeHint().width());
    }
};

TESSARY_GUI_TEST_MAIN(TestSplitter)
#include "tst_splitter.moc"
