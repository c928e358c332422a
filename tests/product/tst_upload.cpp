// Uploading target memory: the upload dialog's rows, texts and OK button,
// the five file formats converted back by srec_cat and compared byte for
// byte with the target's memory, the refusals before the target is
// touched, a cancelled upload, and the upload command of the window.

#include "mainwindow/product/lumoraloadoperations.h"
#include "mainwindow/product/lumorauploadtargetdialog.h"
#include "mainwindow/product/targetmemoryupload.h"
#include "support/hexception.h"
#include "support/path.h"
#include "target/loadfilefactory.h"
#include "tests/guitest.h"
#include "tests/product/loadtarget.h"
#include "tests/testrequire.h"
#include "widgets/actions/studioaction.h"
#include "widgets/dialogs/messageboxanswerqueue.h"
#include "widgets/dialogs/studiodialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QScopeGuard>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

using namespace loadtest;

namespace {

// The bytes srec_cat reads from the file in the format, moved down by
// `address` so that the first uploaded byte comes first; `error` set on
// failure.
QByteArray convertedBack(const QString &path, const QString &format, quint64 address, QString &error)
{
    error.clear();
    const QString out = path + QStringLiteral(".bin");
    QProcess process;
    process.start(QStringLiteral("srec_cat"),
                  {path, format, QStringLiteral("-offset"), QStringLiteral("-0x%1").arg(address, 0, 16),
                   QStringLiteral("-o"), out, QStringLiteral("-binary")});
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        error = QString::fromLocal8Bit(process.readAllStandardError());
        return QByteArray();
    }
    QFile file(out);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("no output");
        return QByteArray();
    }
    return file.readAll();
}

// The bytes the tree's own "hex" reader finds in a plain hex listing.
QByteArray readHexListing(const QString &path)
{
    LoadFileFactory factory;
    std::unique_ptr<LoadFileInterface> file = factory.open(path, "hex");
    QByteArray bytes;
    LoadFileSections &sections = file->sections();
    for (int i = 0; i < sections.count(); ++i)
        bytes.append(reinterpret_cast<const char *>(sections.at(i).data(false)), int(sections.at(i).size()));
    return bytes;
}

QString failureOf(const std::function<void()> &work)
{
    try {
        work();
    } catch (const HException &error) {
        return error.text();
    }
    return QString();
}

// The memory at 0x1000: 0x100 bytes 3 * i + 7.
void fillMemory(LoadFixture &f)
{
    for (int i = 0; i < 0x100; ++i)
        f.target.memory_.bytes[0x1000 + i] = char(3 * i + 7);
}

} // namespace

class TestUpload : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // ---- The dialog

    void dialogRows_data()
    {
        QTest::addColumn<QStringList>("regions");
        QTest::addColumn<QStringList>("labels");
        const QStringList common{"Upload File Name", "Upload File Type", "Address", "Size"};
        QTest::newRow("no regions") << QStringList{QString()} << common;
        QTest::newRow("two regions") << QStringList{"Flash", "RAM"} << QStringList{"Memory Region"} + common;
    }

    void dialogRows()
    {
        QFETCH(QStringList, regions);
        QFETCH(QStringList, labels);
        LoadFixture f;
        f.target.memories = regions;
        LumoraUploadTargetDialog dialog(f.window.get(), &f.target);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Upload"));
        QCOMPARE(dialog.minimumSize(), QSize(500, 300));
        auto *grid = dialog.findChild<QGridLayout *>();
        QVERIFY(grid);
        QCOMPARE(grid->rowCount(), labels.size());
        QStringList shown;
        for (int row = 0; row < grid->rowCount(); ++row) {
            auto *label = qobject_cast<QLabel *>(grid->itemAtPosition(row, 0)->widget());
            QVERIFY(label && label->buddy() == grid->itemAtPosition(row, 1)->widget());
            shown << label->text();
        }
        QCOMPARE(shown, labels);
        const int fileRow = labels.size() - 4;
        QCOMPARE(grid->itemAtPosition(fileRow, 2)->widget(), static_cast<QWidget *>(dialog.browseButton()));
        QCOMPARE(dialog.browseButton()->text(), QStringLiteral("Browse"));
        QCOMPARE(dialog.regionBox() != nullptr, labels.size() == 5);
        if (dialog.regionBox()) {
            dialog.regionBox()->setCurrentIndex(1);
            QCOMPARE(dialog.region(), QStringLiteral("RAM"));
        } else {
            QCOMPARE(dialog.region(), QString());
        }
        QStringList formats;
        for (int i = 0; i < dialog.formatBox()->count(); ++i)
            formats << dialog.formatBox()->itemText(i);
        QCOMPARE(formats, (QStringList{"Binary", "Intel Hex", "Hex", "TI Hex", "Motorola S-Record"}));
        QCOMPARE(dialog.fileNameEdit()->whatsThis(), QStringLiteral("The filename to upload memory to."));
        QCOMPARE(dialog.addressEdit()->whatsThis(), QStringLiteral("The start address of memory to upload."));
        QCOMPARE(dialog.sizeEdit()->whatsThis(), QStringLiteral("The number of bytes of memory to upload."));
    }

    void okNeedsAllThree_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("size");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("all given") << "out.bin" << "0x1000" << "64" << true;
        QTest::newRow("no file") << "" << "0x1000" << "64" << false;
        QTest::newRow("no address") << "out.bin" << "" << "64" << false;
        QTest::newRow("no size") << "out.bin" << "0x1000" << "" << false;
    }

    void okNeedsAllThree()
    {
        QFETCH(QString, file);
        QFETCH(QString, address);
        QFETCH(QString, size);
        QFETCH(bool, enabled);
        LoadFixture f;
        LumoraUploadTargetDialog dialog(f.window.get(), &f.target);
        QVERIFY(!dialog.okButton()->isEnabled());
        dialog.fileNameEdit()->setText(file);
        dialog.addressEdit()->setText(address);
        dialog.sizeEdit()->setText(size);
        QCOMPARE(dialog.okButton()->isEnabled(), enabled);
    }

    // Browse asks for a name to save under and puts it in normalised.
    void browse_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("shown");
        QTest::newRow("chosen") << "/work/./board/../dump.bin" << "/work/dump.bin";
        QTest::newRow("cancelled") << "" << "";
    }

    void browse()
    {
        QFETCH(QString, answer);
        QFETCH(QString, shown);
        LoadFixture f;
        LumoraUploadTargetDialog dialog(f.window.get(), &f.target);
        QString caption;
        LumoraUploadTargetDialog::setSaveQuestion([&](QWidget *parent, const QString &asked) {
            caption = asked;
            return parent == &dialog ? answer : QString();
        });
        const auto restore = qScopeGuard([] { LumoraUploadTargetDialog::setSaveQuestion(nullptr); });
        dialog.browseButton()->click();
        QCOMPARE(caption, QStringLiteral("Save File"));
        QCOMPARE(dialog.fileNameEdit()->text(), shown);
        QVERIFY(!dialog.okButton()->isEnabled());
    }

    // ---- The formats, against srec_cat

    void formats_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("oracleFormat"); // empty: compared as it is, "hex": the tree's reader
        QTest::newRow("Binary") << 0 << QString();
        QTest::newRow("Intel Hex") << 1 << "-intel";
        QTest::newRow("Hex") << 2 << "hex";
        QTest::newRow("TI Hex") << 3 << "-ti_txt";
        QTest::newRow("Motorola S-Record") << 4 << "-motorola";
    }

    void formats()
    {
        QFETCH(int, format);
        QFETCH(QString, oracleFormat);
        if (oracleFormat.startsWith(QLatin1Char('-'))
            && testrequire::requireProgram(QStringLiteral("srec_cat"), QStringLiteral("srecord")).isEmpty())
            return;
        LoadFixture f;
        fillMemory(f);
        const QString path = f.path(QStringLiteral("upload.out"));
        Cancellation token;
        const quint64 uploaded =
            uploadTargetMemory(&f.target, {QString(), path, format, QStringLiteral("0x1000+0x10"), QStringLiteral("64")},
                               token);
        QCOMPARE(uploaded, quint64(64));
        const QByteArray expected = f.target.memory_.bytes.mid(0x1010, 64);
        QByteArray written;
        if (oracleFormat.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            written = file.readAll();
        } else if (oracleFormat == QLatin1String("hex")) {
            written = readHexListing(path);
        } else {
            QString error;
            written = convertedBack(path, oracleFormat, 0x1010, error);
            QVERIFY2(error.isEmpty(), qPrintable(error));
        }
        QCOMPARE(written.toHex(), expected.toHex());
        QCOMPARE(f.host.calls.filter(QStringLiteral("Upload")),
                 (QStringList{"beginGroup Uploading 0 0 1", QStringLiteral("message Uploaded 64 bytes to %1 0").arg(path)}));
        QCOMPARE(f.target.accessDepth(), 0);
    }

    void sizeZero()
    {
        if (testrequire::requireProgram(QStringLiteral("srec_cat"), QStringLiteral("srecord")).isEmpty())
            return;
        LoadFixture f;
        const QString path = f.path(QStringLiteral("empty.s19"));
        Cancellation token;
        QCOMPARE(uploadTargetMemory(&f.target, {QString(), path, 4, QStringLiteral("0x1000"), QStringLiteral("0")}, token),
                 quint64(0));
        QVERIFY(QFileInfo::exists(path));
        QString error;
        const QByteArray back = convertedBack(path, QStringLiteral("-motorola"), 0x1000, error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(back.isEmpty());
    }

    // ---- Refusals

    void refusals_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("size");
        QTest::addColumn<bool>("directoryAtPath");
        QTest::addColumn<bool>("noMemory");
        QTest::addColumn<QString>("error");
        QTest::newRow("read-only target file") << "0x1000" << "16" << true << false << "out.bin read-only";
        QTest::newRow("address no expression") << "start" << "16" << false << false << "invalid start address";
        QTest::newRow("size no expression") << "0x1000" << "many" << false << false << "invalid length";
        QTest::newRow("range past 4 GiB") << "0xFFFFFFF0" << "0x20" << false << false << "invalid length";
        QTest::newRow("size above 4 GiB") << "0" << "0x100000001" << false << false << "invalid length";
        QTest::newRow("no memory interface") << "0x1000" << "16" << false << true << "Target has no memory interface";
    }

    void refusals()
    {
        QFETCH(QString, address);
        QFETCH(QString, size);
        QFETCH(bool, directoryAtPath);
        QFETCH(bool, noMemory);
        QFETCH(QString, error);
        LoadFixture f;
        f.target.noMemory = noMemory;
        const QString path = f.path(QStringLiteral("out.bin"));
        if (directoryAtPath)
            QVERIFY(QDir().mkpath(path));
        Cancellation token;
        QCOMPARE(failureOf([&] { uploadTargetMemory(&f.target, {QString(), path, 0, address, size}, token); }), error);
        // Refused before the target is touched.
        QVERIFY(f.target.calls.isEmpty());
        QVERIFY(f.target.memory_.calls.isEmpty());
        QCOMPARE(QFileInfo(path).isDir(), directoryAtPath);
        if (!directoryAtPath)
            QVERIFY(!QFileInfo::exists(path));
    }

    // A file that cannot be written is reported, and the target is not read.
    void unwritableFile()
    {
        LoadFixture f;
        const QString path = f.path(QStringLiteral("missing/out.hex"));
        Cancellation token;
        const QString error =
            failureOf([&] { uploadTargetMemory(&f.target, {QString(), path, 1, QStringLiteral("0"), QStringLiteral("16")}, token); });
        QVERIFY2(error.startsWith(QStringLiteral("cannot open ")), qPrintable(error));
        QVERIFY(f.target.memory_.calls.isEmpty());
        QCOMPARE(f.target.accessDepth(), 0);
    }

    // The stop command cancels a running upload between chunks: no file,
    // the session, region and group ended.
    void stopCancelsUpload()
    {
        LoadFixture f;
        QVERIFY(QDir().mkpath(f.path(QStringLiteral("up"))));
        const QString path = f.path(QStringLiteral("up/big.hex"));
        f.window->addProject(f.project, QStringLiteral("Debug"));
        int reads = 0;
        f.target.memory_.onRead = [&] {
            if (++reads == 2)
                f.window->debugStopClicked();
        };
        const QString size = QString::number(4 * uploadChunkSize);
        QCOMPARE(failureOf([&] {
                     f.window->loadOperations().runUpload({QStringLiteral("RAM"), path, 1, QStringLiteral("0"), size});
                 }),
                 QStringLiteral("Upload cancelled"));
        QCOMPARE(reads, 2);
        QCOMPARE(f.window->debugProjects().size(), 1); // the stop ended the upload only
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(QDir(f.path(QStringLiteral("up"))).entryList(QDir::Files | QDir::Hidden).isEmpty());
        QCOMPARE(f.target.accessDepth(), 0);
        QCOMPARE(f.target.callsMatching(QStringLiteral("select ")), (QStringList{"select RAM", "select "}));
        QCOMPARE(f.host.calls.filter(QStringLiteral("Group")), (QStringList{"beginGroup Uploading 0 0 1", "endGroup "}));
        // A later upload runs with a fresh token.
        f.target.memory_.onRead = nullptr;
        QVERIFY(!f.window->loadOperations().cancelUpload());
        f.window->loadOperations().runUpload({QString(), path, 1, QStringLiteral("0"), QStringLiteral("16")});
        QVERIFY(QFileInfo::exists(path));
    }

    // ---- The command

    void uploadCommand()
    {
        if (testrequire::requireProgram(QStringLiteral("srec_cat"), QStringLiteral("srecord")).isEmpty())
            return;
        LoadFixture f;
        fillMemory(f);
        f.target.memories = {QStringLiteral("Flash"), QStringLiteral("RAM")};
        f.window->updateTargetCommands();
        QAction *command = f.window->uploadConnectedAction();
        QVERIFY(command->isEnabled());
        const QString path = f.path(QStringLiteral("upload.srec"));
        bool answered = false;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<LumoraUploadTargetDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            dialog->regionBox()->setCurrentIndex(1);
            dialog->fileNameEdit()->setText(path);
            dialog->formatBox()->setCurrentIndex(4);
            dialog->addressEdit()->setText(QStringLiteral("0x1000 + 8"));
            dialog->sizeEdit()->setText(QStringLiteral("0x20"));
            answered = true;
            dialog->okButton()->click();
        });
        answer.start(20);
        command->trigger();
        QVERIFY(answered);
        QVERIFY(f.target.calls.contains(QStringLiteral("select RAM")));
        QString error;
        const QByteArray back = convertedBack(path, QStringLiteral("-motorola"), 0x1008, error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(back.toHex(), f.target.memory_.bytes.mid(0x1008, 0x20).toHex());
        QVERIFY(f.host.calls.contains(QStringLiteral("message Uploaded 32 bytes to %1 0").arg(path)));
    }

    // The command reports a refusal as an error; nothing is written.
    void uploadCommandReportsRefusal()
    {
        LoadFixture f;
        f.window->updateTargetCommands();
        const QString path = f.path(QStringLiteral("refused.bin"));
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<LumoraUploadTargetDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            dialog->fileNameEdit()->setText(path);
            dialog->addressEdit()->setText(QStringLiteral("start"));
            dialog->sizeEdit()->setText(QStringLiteral("16"));
            dialog->okButton()->click();
        });
        answer.start(20);
        MessageBoxAnswerQueue::push({StudioDialog::Ok});
        f.window->uploadConnectedAction()->trigger();
        QCOMPARE(MessageBoxAnswerQueue::log(), QStringList{"Error reported"});
        MessageBoxAnswerQueue::clear();
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(f.target.calls.isEmpty());
    }
};

TESSARY_GUI_TEST_MAIN(TestUpload)
#include "tst_upload.moc"
