// The product window's target helper on a fake target that really runs the
// programming engine: Escape during a Program run stops it before the next
// section is written and ends it as cancelled; with differential download
// on, an unchanged image is not written again and a changed one only where
// it changed; the target's messages, errors, status reports and groups with
// their progress land in the window's build log; the question box's caption.
// And the ELF helper over the window's ELF cache: shared opens, the ELF
// sections moved by the offset, and other load files left alone on close.

#include "debugger/symbolic/elfdwarffile.h"
#include "debugger/symbolic/elfdwarffiles.h"
#include "mainwindow/product/lumoratargethelper.h"
#include "mainwindow/product/targetlogtask.h"
#include "mainwindow/studiowindow/studiobuildcommands.h"
#include "build/buildlog.h"
#include "project/buildlogentry.h"
#include "script/escontext.h"
#include "script/esobject.h"
#include "project/buildlogmodel.h"
#include "target/loadfilewriters.h"
#include "tests/guitest.h"
#include "tests/product/loadtarget.h"
#include "tests/testrequire.h"
#include "widgets/dialogs/messageboxanswerqueue.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace loadtest;

namespace {

// A memory that erases and compares like flash with differential download,
// counts its writes and runs a hook after each one.
class CountingMemory : public FakeMemory
{
public:
    CountingMemory() : FakeMemory(0, 4, 0x10000) {}

    QStringList writes;
    std::function<void()> afterWrite;

    bool supportsDifferentialDownload() const override { return true; }
    void writeBlock(uint64_t address, uint32_t length, const unsigned char *data) override
    {
        writes << QStringLiteral("0x%1+%2").arg(address, 0, 16).arg(length);
        FakeMemory::writeBlock(address, length, data);
        if (afterWrite)
            afterWrite();
    }
};

// A connected target whose operations are the real ones of TargetInterface
// over the counting memory.
class EngineTarget : public StubTarget
{
public:
    explicit EngineTarget(TargetInterfaceHelperFunctions *helper) : StubTarget(helper, 0, 4, 16, "Board", 0x2F)
    {
        memoryOverride = &counting;
    }

    CountingMemory counting;
    TargetMemoryInterface *flashMemory() override { return &counting; }
    QStringList memoryNames() override { return {QStringLiteral("Flash")}; }
    void checkLoadFileFits(LoadFileInterface *) override {}
};

QString writeHex(const QString &path, uint32_t address, const QByteArray &bytes)
{
    IntelHexBuffer writer(path);
    writer.setAddress(address);
    for (char byte : bytes)
        writer.putByte(uint8_t(byte));
    writer.finish(0);
    return path;
}

// The build log's entries: "text [status] (done/total)", children indented.
void describe(const BuildLogEntry &entry, const QString &indent, QStringList &lines)
{
    QString line = indent + entry.messageText();
    if (!entry.statusText().isEmpty())
        line += QStringLiteral(" [") + entry.statusText() + QLatin1Char(']');
    if (entry.totalSteps() != 0)
        line += QStringLiteral(" (%1/%2)").arg(entry.doneSteps()).arg(entry.totalSteps());
    lines << line;
    for (const auto &child : entry.children())
        describe(*child, indent + QStringLiteral("  "), lines);
}

struct HelperFixture
{
    LoadFixture f;
    LumoraTargetHelper helper{f.window.get()};
    EngineTarget target{&helper};

    HelperFixture()
    {
        f.window->connectTarget(&target);
        log()->clear();
    }
    ~HelperFixture() { f.window->connectTarget(nullptr); }

    BuildLog *log() const { return dynamic_cast<BuildLog *>(f.window->builds()->buildLog()); }
    QStringList logLines() const
    {
        QStringList lines;
        for (const auto &entry : log()->model()->topLevel())
            describe(*entry, QString(), lines);
        return lines;
    }
    // The first top-level entry whose text starts so, or null.
    const BuildLogEntry *entryStarting(const QString &text) const
    {
        for (const auto &entry : log()->model()->topLevel()) {
            if (entry->messageText().startsWith(text))
                return entry.get();
        }
        return nullptr;
    }
};

} // namespace

class TestTargetHelper : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { MessageBoxAnswerQueue::clear(); }

    // Escape pressed while the first of two files is written: the second
    // is never written, its group says "Programming cancelled" (stopped),
    // and the command ends without an error; the next run starts afresh.
    void escapeCancelsAProgramRun()
    {
        HelperFixture h;
        h.f.set(QStringLiteral("external_build_file_name"),
                writeHex(h.f.path(QStringLiteral("App/main.hex")), 0x100, QByteArray(16, '\x11')));
        h.f.set(QStringLiteral("debug_additional_load_file"),
                writeHex(h.f.path(QStringLiteral("App/more.hex")), 0x200, QByteArray(16, '\x22')));
        h.target.counting.afterWrite = [&] { QTest::keyClick(h.f.window.get(), Qt::Key_Escape); };
        h.f.window->loadOperations().setProgrammingOptions(0x400);
        h.f.window->programProject(h.f.project, QStringLiteral("Debug"));
        QCOMPARE(h.target.counting.writes, QStringList{QStringLiteral("0x100+16")});
        QCOMPARE(h.target.counting.hexAt(0x200, 1), QByteArray("00"));
        const BuildLogEntry *second = h.entryStarting(QStringLiteral("Programming 'more.hex'"));
        QVERIFY2(second, qPrintable(h.logLines().join(QLatin1Char('\n'))));
        QCOMPARE(second->statusText(), QStringLiteral("Programming cancelled"));
        // A stopped run's cross, never a completed one's tick.
        QVERIFY(second->flags() & BuildLogFlag::Terminated);
        QCOMPARE(h.log()->errorCount(), 0);
        QVERIFY(MessageBoxAnswerQueue::log().isEmpty());

        // No Escape this time: the request of the last run is gone.
        h.target.counting.afterWrite = nullptr;
        h.target.counting.writes.clear();
        h.f.window->programProject(h.f.project, QStringLiteral("Debug"));
        QCOMPARE(h.target.counting.writes, (QStringList{QStringLiteral("0x100+16"), QStringLiteral("0x200+16")}));
    }

    void differentialDownload_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<int>("secondSeed");
        QTest::addColumn<QStringList>("secondWrites");
        const QStringList both{"0x100+16", "0x200+16"};
        QTest::newRow("on, unchanged: nothing written") << "Yes" << 1 << QStringList();
        QTest::newRow("on, one section changed: only it") << "Yes" << 0x80 << QStringList{"0x200+16"};
        QTest::newRow("off: all written again") << "No" << 1 << both;
    }

    // Two downloads of an image of two sections (two files); the writes of
    // the second, whose second section may hold other bytes.
    void differentialDownload()
    {
        QFETCH(QString, setting);
        QFETCH(int, secondSeed);
        QFETCH(QStringList, secondWrites);
        HelperFixture h;
        QVERIFY(h.f.settings.set(QStringLiteral("Target/Enable Differential Download"), setting));
        QVERIFY(h.f.settings.set(QStringLiteral("Target/Enable Load Verification"), QStringLiteral("No")));
        QCOMPARE(h.helper.differentialDownloadEnabled(), setting == QLatin1String("Yes"));
        SectionFile low(QStringLiteral("0x100+16"));
        SectionFile high(QStringLiteral("0x200+16"));
        LoadFileList list;
        appendLoadFile(list, &low, "low", true);
        appendLoadFile(list, &high, "high", true);
        h.f.window->downloadLoadFiles(list, false);
        QCOMPARE(h.target.counting.writes, (QStringList{QStringLiteral("0x100+16"), QStringLiteral("0x200+16")}));

        SectionFile highAgain(QStringLiteral("0x200+16"), secondSeed);
        LoadFileList again;
        appendLoadFile(again, &low, "low", true);
        appendLoadFile(again, &highAgain, "high", true);
        h.target.counting.writes.clear();
        h.f.window->downloadLoadFiles(again, false);
        QCOMPARE(h.target.counting.writes, secondWrites);
        QCOMPARE(h.target.counting.hexAt(0x200, 2), QByteArray(secondSeed == 1 ? "0102" : "8081"));
    }

    // What the target reports lands in the window's build log.
    void reportsGoToTheBuildLog()
    {
        HelperFixture h;
        h.helper.beginGroup(QStringLiteral("Programming"), 1, true, true);
        h.helper.progress(0, 200, QStringLiteral("Programming"), QStringLiteral("bytes"), true);
        h.helper.progress(50, -1, QString(), QString(), true);
        h.helper.message(QStringLiteral("a\n\nb"), 0);
        h.helper.errorMessage(QStringLiteral("bad\n"));
        const BuildLogEntry *group = h.helper.currentGroup();
        QVERIFY(group);
        QCOMPARE(group->totalSteps(), 200);
        QCOMPARE(group->doneSteps(), 50);
        QCOMPARE(int(group->flags() & 0xFFFFFF00u), 0x10000000 | 0x100 | 0x4000 | 0x8000);
        h.helper.endGroup(QStringLiteral("Done"));
        QVERIFY(!h.helper.currentGroup());
        h.helper.progress(10, -1, QString(), QString(), true); // no group: nothing
        h.helper.reportStatus(QStringLiteral("Verify failed"), 1, true);
        h.helper.reportStatus(QStringLiteral("Connected"), 0, false);
        QCOMPARE(h.logLines(), (QStringList{"Programming [Done] (50/200)", "  a", "  b", "  bad [Error]", "Verify failed",
                                            "Connected"}));
        const auto &top = h.log()->model()->topLevel();
        QCOMPARE(int(top.at(1)->flags()), 0x10000000 | 4 | 0x100);
        QCOMPARE(top.at(1)->kind(), 4);
        QCOMPARE(int(top.at(2)->flags()), 0x10000000);
        QCOMPARE(group, top.at(0).get());
        QCOMPARE(top.at(0)->children().at(0)->flags() & 0x10000000u, 0x10000000u);
        QCOMPARE(top.at(0)->children().at(2)->kind(), 4);
    }

    // A task of the target log reads how it ended, whatever it left open;
    // what it logs meanwhile goes below it. The steps run while it is open:
    // "fail" and "cancel" add the row of what ended it (a cancel also tells
    // the task), "target" a target group ended as failed, "open" a group
    // left open, "clear" empties the log.
    void taskTellsHowItEnded_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("nothing went wrong") << QStringList() << QStringList{"Start [Completed]"};
        QTest::newRow("failed") << QStringList{"fail"} << QStringList{"Start [Failed]", "  why [Failed]"};
        QTest::newRow("cancelled") << QStringList{"cancel"} << QStringList{"Start [Cancelled]", "  stopped [Cancelled]"};
        QTest::newRow("a target step failed")
            << QStringList{"target", "fail"} << QStringList{"Start [Failed]", "  Connecting [Failed]", "  why [Failed]"};
        QTest::newRow("a group left open by a failure")
            << QStringList{"open", "fail"} << QStringList{"Start [Failed]", "  Open [Failed]", "    why [Failed]"};
        QTest::newRow("a group left open by a cancel")
            << QStringList{"open", "cancel"} << QStringList{"Start [Cancelled]", "  Open [Cancelled]", "    stopped [Cancelled]"};
        QTest::newRow("the log cleared meanwhile") << QStringList{"clear"} << QStringList();
    }
    void taskTellsHowItEnded()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, lines);
        HelperFixture h;
        BuildLog *log = h.log();
        {
            TargetLogTask task(log, QStringLiteral("Start"));
            for (const QString &step : std::as_const(steps)) {
                if (step == QLatin1String("fail")) {
                    QVERIFY(TargetLogTask::addFailure(log, QStringLiteral("why"), 0));
                } else if (step == QLatin1String("cancel")) {
                    QVERIFY(TargetLogTask::addCancellation(log, QStringLiteral("stopped"), 0));
                    task.cancel();
                } else if (step == QLatin1String("target")) {
                    h.helper.beginGroup(QStringLiteral("Connecting"), 1, false, false);
                    h.helper.endUnfinishedGroup(false, QString());
                } else if (step == QLatin1String("open")) {
                    log->model()->beginGroup(QStringLiteral("Open"), 0);
                } else {
                    log->clear();
                }
            }
        }
        QCOMPARE(h.logLines(), lines);
        // The task's parent is current again: what follows is no part of it.
        QVERIFY(!log->model()->currentGroup());
    }

    void questionCaption_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("yes");
        QTest::newRow("Yes") << "Yes" << true;
        QTest::newRow("No") << "No" << false;
    }

    // The box shows over the window; its title is read and a button clicked
    // once it is up.
    void questionCaption()
    {
        QFETCH(QString, button);
        QFETCH(bool, yes);
        HelperFixture h;
        QString title;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            QWidget *box = QApplication::activeModalWidget();
            if (!box)
                return;
            title = box->windowTitle();
            for (QAbstractButton *candidate : box->findChildren<QAbstractButton *>()) {
                if (candidate->text().remove(QLatin1Char('&')) == button) {
                    answer.stop();
                    candidate->click();
                    return;
                }
            }
        });
        answer.start(20);
        QCOMPARE(h.helper.askQuestion(QStringLiteral("Erase the device?")), yes);
        QCOMPARE(title, QStringLiteral("Target system query"));
    }

    // Without a debugger, terminal or script host the requests answer
    // nothing, never crash.
    void requestsWithoutTheirServices()
    {
        HelperFixture h;
        QCOMPARE(h.helper.evaluateExpression(QStringLiteral("1+1")), 0u);
        uint32_t value = 7;
        QVERIFY(!h.helper.readProgramImage(0x100, true, &value));
        QCOMPARE(value, 7u);
        QCOMPARE(h.helper.readTerminalCharacter(), -1);
    }

    // A "TargetInterface" object's methods reach the window's current
    // target; with none, a call returns without effect.
    void scriptCallsReachTheCurrentTarget()
    {
        HelperFixture h;
        std::unique_ptr<ESContext> context(ESContext::create());
        ESObject *object = h.helper.makeGlobalObject(context.get(), "TargetInterface");
        h.target.defineScriptMethods(context.get(), nullptr, object);
        const auto valueOf = [&](const QString &script) {
            const ESCompletion completion = context->evaluate(QStringLiteral("test"), script);
            return completion.type == ESCompletion::Throw ? QStringLiteral("throw")
                                                          : context->toString(completion.value);
        };
        QCOMPARE(valueOf(QStringLiteral("TargetInterface.pokeByte(0x10, 0x5a); TargetInterface.peekByte(0x10)")),
                 QStringLiteral("90"));
        QCOMPARE(h.target.counting.hexAt(0x10, 1), QByteArray("5a"));
        h.f.window->connectTarget(nullptr);
        QVERIFY(valueOf(QStringLiteral("TargetInterface.pokeByte(0x11, 0x5a)")) != QLatin1String("throw"));
        QCOMPARE(h.target.counting.hexAt(0x11, 1), QByteArray("00"));
    }

    // ---- the ELF helper

    void elfLoadFiles()
    {
        const QString gcc = testrequire::requireProgram(QStringLiteral("arm-none-eabi-gcc"),
                                                        QStringLiteral("gcc-arm-none-eabi"));
        if (gcc.isEmpty())
            return;
        HelperFixture h;
        const QString source = h.f.path(QStringLiteral("p.c"));
        QFile file(source);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("int data[4] = {1, 2, 3, 4};\nint main(void) { return data[1]; }\nvoid _start(void) { main(); }\n");
        file.close();
        const QString program = h.f.path(QStringLiteral("p.elf"));
        QProcess compile;
        compile.setProcessChannelMode(QProcess::MergedChannels);
        compile.start(gcc, {"-mcpu=cortex-m3", "-mthumb", "-nostdlib", "-Wl,-e,_start", "-Wl,-Ttext=0x8000",
                            "-Wl,-Tdata=0x20000000", source, "-o", program});
        QVERIFY(compile.waitForFinished(120000));
        QVERIFY2(compile.exitCode() == 0, compile.readAll().constData());

        ElfDwarfFiles cache;
        ElfDwarfStudioProjectTargetInterfaceHelperFunctions elfHelper(h.f.window.get(), &cache);
        LoadFileInterface *first = elfHelper.openLoadFile(program, 0x1000, 0);
        QVERIFY(first);
        QCOMPARE(elfHelper.openLoadFile(program, 0x1000, 0), first);
        QVERIFY(elfHelper.openLoadFile(program, 0, 0) != first);
        auto *elf = dynamic_cast<ElfDwarfFile *>(first);
        QVERIFY(elf);
        QCOMPARE(cache.useCount(elf), 2);

        // The ELF sections, moved by the offset: .text at 0x8000 + 0x1000.
        QStringList sections;
        LoadFileSections &loaded = first->sections();
        for (int i = 0; i < loaded.count(); ++i)
            sections << QStringLiteral("%1 %2").arg(QString::fromUtf8(loaded.at(i).name())).arg(loaded.at(i).address(), 0, 16);
        QVERIFY2(sections.contains(QStringLiteral(".text 9000")), qPrintable(sections.join(QLatin1Char(','))));
        QVERIFY2(sections.contains(QStringLiteral(".data 20001000")), qPrintable(sections.join(QLatin1Char(','))));

        // Another kind of load file leaves the cache alone.
        SectionFile binary(QStringLiteral("0x100+4"));
        elfHelper.closeLoadFile(&binary);
        elfHelper.closeLoadFile(nullptr);
        QCOMPARE(cache.useCount(elf), 2);
        elfHelper.closeLoadFile(first);
        QCOMPARE(cache.useCount(elf), 1);
        elfHelper.closeLoadFile(first);
        QCOMPARE(cache.useCount(elf), 0);
    }
};

QTEST_MAIN(TestTargetHelper)
#include "tst_targethelper.moc"
