/*
 * Compares the lines and the dialog that tell about the product with expectations built here from
 * the product's own texts, from the output of the installed tool chains and from the dialog's
 * measures. The tests share three pieces of global state: the GUI host, the install directory and
 * two settings in the startup configuration. The directory is set once for the whole run, the host
 * before each test, and cleanup puts host and settings back. A test that changes the directory
 * itself must restore it before its first comparison.
 */
#include "widgets/dialogs/aboutdialog.h"

#include "icons/images.h"
#include "settings/macros/macrotable.h"
#include "settings/macros/startupconfiguration.h"
#include "support/gui/guihost.h"
#include "support/gui/widgethelpers.h"
#include "support/installation.h"
#include "support/productidentity.h"
#include "tests/guitest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

namespace {

// A host whose main window holds a macro table, as the IDE's does.
class MacroHost : public WindowOnlyGuiHost
{
public:
    // The table is borrowed, so it must outlive the host; the test class keeps it as a member for
    // that.
    explicit MacroHost(MacroTable *table) : m_table(table) {}
    MacroTable *macroTable() const override { return m_table; }

private:
    MacroTable *m_table;
};

// The notices come as an array of C strings that ends with a null pointer, which stops the loop.
QStringList notices()
{
    QStringList lines;
    for (const char *const *notice = productNotices(); *notice; ++notice)
        lines << QString::fromUtf8(*notice);
    return lines;
}

QStringList headLines()
{
    return {QString::fromUtf8(productFullName()),
            QStringLiteral("Release ") + QString::fromUtf8(productFullVersionText())};
}

// What a program prints, without its trailing line break.
QString programOutput(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // False when the program cannot be started or runs longer than 30 seconds. The text returned
    // then names the program, so the failing comparison shows which tool was the cause.
    if (!process.waitForFinished(30000))
        return QStringLiteral("%1 did not run").arg(program);
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

// The tool chains of the build tree's installation (links to Debian's), as
// the tools themselves tell their versions and folders.
QStringList creditLines()
{
    const QString gccVersion = programOutput(QStringLiteral("arm-none-eabi-gcc"), {QStringLiteral("-dumpfullversion")});
    // The compiler tells where its cc1 lies; the canonical path resolves links on the way, because
    // the expected line names the real folder.
    const QString cc1 = QFileInfo(programOutput(QStringLiteral("arm-none-eabi-gcc"),
                                                {QStringLiteral("-print-prog-name=cc1")}))
                            .canonicalFilePath();
    const QString clang = QFileInfo(QStandardPaths::findExecutable(QStringLiteral("clang-16"))).canonicalFilePath();
    // The digits before the first dot are taken: "clang version 16.0" gives "16". Without a match
    // the captured text is empty.
    static const QRegularExpression clangVersion(QStringLiteral("clang version (\\d+)\\."));
    const QString clangMajor =
        clangVersion.match(programOutput(QStringLiteral("clang-16"), {QStringLiteral("--version")})).captured(1);
    // Four entries, a blank line before each tool chain. For GCC only the file name is cut off the
    // path of cc1; for Clang two steps cut off the file name and then bin, so /x/llvm/bin/clang
    // becomes /x/llvm.
    return {QString(),
            QStringLiteral("GCC/BINUTILS: GCC %1 and the binutils of the system's arm-none-eabi tool chain (%2)")
                .arg(gccVersion, QFileInfo(cc1).absolutePath()),
            QString(),
            QStringLiteral("Clang/LLVM: Clang and LLVM %1 of the system (%2)")
                .arg(clangMajor, QFileInfo(QFileInfo(clang).absolutePath()).absolutePath())};
}

// What a pixel of a picture with transparent parts looks like on the
// card's white.
QColor overWhite(const QColor &pixel)
{
    // Each channel is mixed with white by the pixel's alpha: 100 at alpha 0.4 gives 40 + 153 =
    // 193. An opaque pixel keeps its channels, and a fully transparent one becomes 255.
    const auto blend = [&](int channel) { return qRound(channel * pixel.alphaF() + 255 * (1 - pixel.alphaF())); };
    return QColor(blend(pixel.red()), blend(pixel.green()), blend(pixel.blue()));
}

} // namespace

// One macro table serves all the tests, while each test gets a new host that points to it. What a
// test stores in the table would therefore be seen by the next one if cleanup() did not empty it.
class TestAbout : public QObject
{
    Q_OBJECT

private:
    MacroTable m_macros;
    std::unique_ptr<MacroHost> m_host;
    QString m_installation;

    // Asked for with the same table that MacroHost hands out, so what a test stores here reaches
    // aboutLines() by way of the host. Without a host it does not, which the last row of
    // lines_data() expects.
    StartupConfiguration &configuration() { return StartupConfiguration::instance(&m_macros); }

private Q_SLOTS:
    // The build tree is an installation: its gcc and llvm folders link to
    // the system's tools.
    void initTestCase()
    {
        // Kept before the change, so that cleanupTestCase() can put the old folder back.
        m_installation = installDirectory().toString();
        setInstallDirectory(QStringLiteral(TESSARY_BINARY_DIR "/bin/studio"), 1);
        QVERIFY(!installDirectory().isEmpty());
    }
    void cleanupTestCase()
    {
        // The setter takes the path of a program inside bin, so "/bin/studio" is added to the
        // saved folder to arrive at the same folder again. If none was set before, the build tree
        // stays set.
        if (!m_installation.isEmpty())
            setInstallDirectory(m_installation + QStringLiteral("/bin/studio"), 1);
    }

    void init()
    {
        m_host = std::make_unique<MacroHost>(&m_macros);
        setGuiHost(m_host.get());
    }
    void cleanup()
    {
        // The global pointer is cleared before the host is deleted, so it never points to a
        // destroyed object.
        setGuiHost(nullptr);
        m_host.reset();
        configuration().setSetting(QStringLiteral("variant-caption"), QString());
        configuration().setSetting(QStringLiteral("variant-version"), QString());
    }

    // The variant line depends on the caption: a version alone adds nothing, and a version after a
    // caption follows it with one space.
    void lines_data()
    {
        QTest::addColumn<bool>("host");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("variant");
        QTest::newRow("no caption") << true << "" << "" << "";
        QTest::newRow("no caption, a version") << true << "" << "2.1" << "";
        QTest::newRow("caption without version") << true << "Evaluation" << "" << "Evaluation";
        QTest::newRow("caption and version") << true << "Evaluation" << "2.1" << "Evaluation 2.1";
        QTest::newRow("no host macro table") << false << "Evaluation" << "2.1" << "";
    }
    void lines()
    {
        QFETCH(bool, host);
        QFETCH(QString, caption);
        QFETCH(QString, version);
        QFETCH(QString, variant);
        // init() has already set a host, so the row without one takes it away again; cleanup()
        // copes with that.
        if (!host)
            setGuiHost(nullptr);
        configuration().setSetting(QStringLiteral("variant-caption"), caption);
        configuration().setSetting(QStringLiteral("variant-version"), version);
        QStringList expected = headLines();
        // The variant has its place between the release and the platform, and an empty one leaves
        // no blank line behind.
        if (!variant.isEmpty())
            expected << variant;
        expected << QStringLiteral("Linux x64") << QString() << notices() << creditLines();
        QCOMPARE(aboutLines(false), expected);
    }

    // The tool-chain lines say what the installation's links lead to:
    // the versions their folders name, the folders otherwise, and what to
    // install where there are none.
    void toolChainLines_data()
    {
        // The @ in the expected lines stands for the temporary folder, whose name is known only
        // when the test runs; toolChainLines() puts it in.
        QTest::addColumn<QString>("gcc");   // where cc1 lies ("" for no link)
        QTest::addColumn<QString>("clang"); // where clang lies
        QTest::addColumn<QString>("gccLine");
        QTest::addColumn<QString>("clangLine");
        QTest::newRow("versioned folders")
            << "lib/gcc/arm-none-eabi/13.2.1/cc1" << "lib/llvm-17/bin/clang"
            << "GCC/BINUTILS: GCC 13.2.1 and the binutils of the system's arm-none-eabi tool chain "
               "(@/lib/gcc/arm-none-eabi/13.2.1)"
            << "Clang/LLVM: Clang and LLVM 17 of the system (@/lib/llvm-17)";
        QTest::newRow("unversioned folders")
            << "tools/arm/cc1" << "tools/llvm/bin/clang" << "GCC/BINUTILS: the arm-none-eabi tool chain in @/tools/arm"
            << "Clang/LLVM: the LLVM in @/tools/llvm";
        QTest::newRow("none installed")
            << "" << "" << "GCC/BINUTILS: no arm-none-eabi tool chain is installed (Debian's gcc-arm-none-eabi and "
                           "binutils-arm-none-eabi bring it)"
            << "Clang/LLVM: no LLVM is installed (Debian's clang-16 brings it)";
    }
    // Builds a small installation under ide in a temporary folder, with links to files outside
    // ide, and moves the install directory there for a single call.
    void toolChainLines()
    {
        QFETCH(QString, gcc);
        QFETCH(QString, clang);
        QFETCH(QString, gccLine);
        QFETCH(QString, clangLine);
        QTemporaryDir directory;
        // The expected lines name resolved paths, so the root must be resolved too, in case the
        // temporary folder is itself reached through a link.
        const QString root = QFileInfo(directory.path()).canonicalFilePath();
        QDir(root).mkpath(QStringLiteral("ide/bin"));
        const auto link = [&root](const QString &target, const QString &name) {
            // No target means no link, and that counts as success: it is how the row "none
            // installed" is set up.
            if (target.isEmpty())
                return true;
            const QString path = root + u'/' + target;
            QDir().mkpath(QFileInfo(path).absolutePath());
            // An empty file is enough as a target, since the expected versions come from folder
            // names and not from running the tool.
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly))
                return false;
            file.close();
            QDir().mkpath(QFileInfo(root + QStringLiteral("/ide/") + name).absolutePath());
            return QFile::link(path, root + QStringLiteral("/ide/") + name);
        };
        QVERIFY(link(gcc, QStringLiteral("gcc/arm-none-eabi/bin/cc1")));
        QVERIFY(link(clang, QStringLiteral("llvm/bin/clang")));
        setInstallDirectory(root + QStringLiteral("/ide/bin/studio"), 1);
        const QStringList lines = aboutLines(false);
        // Restored before the comparison, because a failing QCOMPARE returns from the function at
        // once and would leave later tests with a folder that is deleted at the end of this one.
        setInstallDirectory(QStringLiteral(TESSARY_BINARY_DIR "/bin/studio"), 1);
        // The last four lines have the same shape as creditLines(): blank, GCC, blank, Clang.
        QCOMPARE(lines.mid(lines.size() - 4),
                 (QStringList{QString(), gccLine.replace(u'@', root), QString(), clangLine.replace(u'@', root)}));
    }

    // A caption is set on purpose: the brief form must leave it out, along with the platform and
    // the tool chains. Two head lines and one blank line make the 3 added to the notices.
    void briefLines()
    {
        configuration().setSetting(QStringLiteral("variant-caption"), QStringLiteral("Evaluation"));
        const QStringList lines = aboutLines(true);
        QCOMPARE(lines, headLines() << QString() << notices());
        QCOMPARE(lines.size(), notices().size() + 3);
    }

    void dialog()
    {
        QWidget parent;
        AboutDialog about(&parent);
        QCOMPARE(about.objectName(), QStringLiteral("AboutDialog"));
        QVERIFY(about.isModal());
        QVERIFY(about.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(about.font().pointSize(), 10);
        const QSize size = sizeForChars(about.font(), 90, 2);
        QCOMPARE(about.size(), size);
        // Minimum and maximum equal to the size mean that the dialog cannot be resized.
        QCOMPARE(about.minimumSize(), size);
        QCOMPARE(about.maximumSize(), size);
        const int w = size.width();
        const int h = size.height();

        auto *ok = about.findChild<QPushButton *>();
        QVERIFY(ok);
        QCOMPARE(ok->text(), QStringLiteral("OK"));
        QVERIFY(ok->isDefault());
        QVERIFY(ok->autoDefault());
        QCOMPARE(ok->size(), ok->sizeHint());
        QCOMPARE(ok->pos(), QPoint(w - ok->width() - 30, h - ok->height() - 30));

        auto *label = about.findChild<QLabel *>();
        QVERIFY(label);
        QVERIFY(label->wordWrap());
        QCOMPARE(label->textInteractionFlags(), Qt::TextSelectableByMouse);
        QCOMPARE(label->text(), aboutLines(false).join(QStringLiteral("<br/>")));
        const int banner = splashBannerPixmap()->height();
        // The image and the button share a column at the right, which is as wide as the wider of
        // them.
        const int column = qMax(splashLowerPixmap()->width(), ok->width());
        // The 70 taken from the width are margins of 30 at both sides and a gap of 10 before the
        // column. With w = 600 and column = 100 the label runs from 30 to 460 and the column
        // starts at 470. In height it runs from 40 below the banner's height to 30 above the
        // bottom edge.
        QCOMPARE(label->geometry(), QRect(30, banner + 40, w - 70 - column, h - banner - 70));
    }

    void returnClicksOk()
    {
        AboutDialog about;
        int clicks = 0;
        connect(about.findChild<QPushButton *>(), &QPushButton::clicked, this, [&] { ++clicks; });
        // Queued before exec(), which blocks until the dialog closes; the timer fires inside its
        // event loop. The key goes to the dialog, which passes Return on to its default button.
        QTimer::singleShot(0, &about, [&] { QTest::keyClick(&about, Qt::Key_Return); });
        // 7 differs from QDialog::Accepted, so a dialog that had to be closed this way fails the
        // comparison below.
        QTimer::singleShot(3000, &about, [&] { about.done(7); }); // never hang
        QCOMPARE(about.exec(), int(QDialog::Accepted));
        QCOMPARE(clicks, 1);
    }

    void painting_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("card") << "card";
        QTest::newRow("outline") << "outline";
        QTest::newRow("banner") << "banner";
        QTest::newRow("lower image") << "lower";
    }
    // grab() renders the dialog without showing it, and each row then looks at a few pixels only.
    void painting()
    {
        QFETCH(QString, where);
        AboutDialog about;
        const QImage image = about.grab().toImage();
        const int w = about.width();
        const int h = about.height();
        const QImage banner = splashBannerPixmap()->toImage();
        const QImage lower = splashLowerPixmap()->toImage();
        if (where == QLatin1String("card")) {
            GUITEST_VERIFY_COLOR(image, QPoint(10, h / 2), QColor(Qt::white), 0);
            GUITEST_VERIFY_COLOR(image, QPoint(w - 10, 10), QColor(Qt::white), 0);
        } else if (where == QLatin1String("outline")) {
            GUITEST_VERIFY_COLOR(image, QPoint(0, h / 2), QColor(Qt::black), 0);
            GUITEST_VERIFY_COLOR(image, QPoint(w / 2, 0), QColor(Qt::black), 0);
            // The right and bottom lines are looked for at w - 2 and h - 2, one pixel in from the
            // last column and row.
            GUITEST_VERIFY_COLOR(image, QPoint(w - 2, h / 2), QColor(Qt::black), 0);
            GUITEST_VERIFY_COLOR(image, QPoint(w / 2, h - 2), QColor(Qt::black), 0);
        } else if (where == QLatin1String("banner")) {
            // The corners and the middle together show that the banner lies at (30, 30) in its own
            // size. A tolerance of 1 allows for rounding when its transparent parts are blended.
            for (const QPoint &at : {QPoint(0, 0), QPoint(5, 5), QPoint(banner.width() / 2, banner.height() / 2),
                                     QPoint(banner.width() - 1, banner.height() - 1)})
                GUITEST_VERIFY_COLOR(image, QPoint(30, 30) + at, overWhite(banner.pixelColor(at)), 1);
            // Still white one pixel outside the corner, so the banner does not start before 30.
            GUITEST_VERIFY_COLOR(image, QPoint(29, 29), QColor(Qt::white), 0);
        } else {
            // The lower image ends 30 from the right edge. Its top is 30 below the banner, which
            // itself ends at 30 plus its height.
            const QPoint origin(w - lower.width() - 30, banner.height() + 60);
            for (const QPoint &at : {QPoint(0, 0), QPoint(lower.width() / 2, lower.height() / 2)})
                GUITEST_VERIFY_COLOR(image, origin + at, overWhite(lower.pixelColor(at)), 1);
        }
    }
};

TESSARY_GUI_TEST_MAIN(TestAbout)
#include "tst_about.moc"
