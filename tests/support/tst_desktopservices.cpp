#include "support/desktopservices.h"
#include "support/path.h"

#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Kept at file level because the alert handler is a plain function pointer and can carry no state.
int alertCount = 0;

void countAlert()
{
    ++alertCount;
}

bool writeExecutable(const QString &path, const QByteArray &script)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(script) != script.size())
        return false;
    // Closing writes out the buffer, and Linux refuses to run a file that is still open for
    // writing.
    file.close();
    return file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Waits for a file to appear (the program runs on its own) and reads it.
QByteArray waitForFile(const QString &path)
{
    // After 10 seconds the wait ends, the open below fails and the caller gets an empty array. A
    // file counts as complete once it exists, so its writer must not let it appear half written.
    QDeadlineTimer deadline(10000);
    while (!QFileInfo::exists(path) && !deadline.hasExpired())
        QThread::msleep(5);
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestDesktopServices : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_bin.isValid() && m_empty.isValid() && m_files.isValid());
        // A stand-in for xdg-open that writes its arguments, NUL-separated,
        // and its process id; and a program "x" that a shell would run for
        // "$(x)".
        QVERIFY(writeExecutable(m_bin.filePath(QStringLiteral("xdg-open")),
                                "#!/bin/sh\n"
                                "printf '%s\\0' \"$@\" > \"$RECORD.tmp\"\n"
                                "echo $$ > \"$RECORD.pid\"\n"
                                "mv \"$RECORD.tmp\" \"$RECORD\"\n"));
        QVERIFY(writeExecutable(m_bin.filePath(QStringLiteral("x")),
                                "#!/bin/sh\ntouch \"$RECORD.x-ran\"\n"));
        m_path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(m_bin.path()) + ':' + m_path);
    }

    void cleanupTestCase()
    {
        qputenv("PATH", m_path);
    }

    void init()
    {
        m_record = m_files.filePath(QStringLiteral("record-%1").arg(++m_run));
        qputenv("RECORD", QFile::encodeName(m_record));
    }

    // A path becomes a file URL, with the characters that would mean something in a URL escaped: #
    // to %23, ? to %3F, % to %25. In a web address ? and = keep their meaning and only the blank
    // changes. A non-ASCII letter is escaped as its UTF-8 bytes.
    void openUrl_data()
    {
        QTest::addColumn<QString>("target"); // @DIR: the temporary directory
        QTest::addColumn<QString>("expected");
        QTest::newRow("file with a blank") << "@DIR/a b.txt" << "file://@DIR/a%20b.txt";
        QTest::newRow("quote, semicolon, command, line feed")
            << "@DIR/q\"u;o$(x)\nte.txt" << "file://@DIR/q%22u;o$(x)%0Ate.txt";
        QTest::newRow("hash, question mark, percent") << "@DIR/n#1?%.txt" << "file://@DIR/n%231%3F%25.txt";
        // A name with a leading dash could be read as an option; as an absolute file URL it no
        // longer starts with one.
        QTest::newRow("looks like an option") << "-n" << "file://@CWD/-n";
        QTest::newRow("web address") << "http://example.com/a b?q=1" << "http://example.com/a%20b?q=1";
        QTest::newRow("non-ASCII") << "@DIR/caf\u00e9" << "file://@DIR/caf%C3%A9";
    }

    void openUrl()
    {
        QFETCH(QString, target);
        QFETCH(QString, expected);
        const auto fill = [&](QString text) {
            return text.replace(QLatin1String("@DIR"), m_files.path()).replace(QLatin1String("@CWD"), QDir::currentPath());
        };
        // The :: is needed because the test of the same name hides the function being tested.
        QVERIFY(::openUrl(fill(target)));
        const QList<QByteArray> arguments = recordedArguments();
        QCOMPARE(arguments, QList<QByteArray>{fill(expected).toUtf8()});
        // This file would exist only if a shell had expanded $(x) and run the program x.
        QVERIFY(!QFileInfo::exists(m_record + QStringLiteral(".x-ran")));
        checkReaped();
    }

    void sendMail()
    {
        // Unescaped, &cc= in the subject and &bcc= in the body would become fields of their own,
        // and the parser would turn the plus sign into a blank. The line ends have to survive
        // unchanged too.
        const QString subject = QStringLiteral("x&cc=evil@y ? # % = + \u00e9");
        const QString body = QStringLiteral("line one\nline two&bcc=other@z\r\n100% #1");
        QVERIFY(::sendMail(QStringLiteral("someone@example.com"), subject, body));
        const QList<QByteArray> arguments = recordedArguments();
        QCOMPARE(arguments.size(), 1);
        // Python's query parser finds exactly the two fields, unchanged.
        QProcess python;
        // A missing subject or body raises a KeyError, which shows as a non-zero exit code.
        // parse_qs gives a list for each field, so the checks below compare with lists of one.
        python.start(QStringLiteral("python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import sys, json, urllib.parse\n"
                                     "u = urllib.parse.urlsplit(sys.argv[1])\n"
                                     "q = urllib.parse.parse_qs(u.query, keep_blank_values=True)\n"
                                     "print(json.dumps({'scheme': u.scheme, 'to': urllib.parse.unquote(u.path), "
                                     "'fields': sorted(q), 'subject': q['subject'], 'body': q['body']}))\n"),
                      QString::fromUtf8(arguments.first())});
        QVERIFY(python.waitForFinished(20000));
        QCOMPARE(python.exitCode(), 0);
        const QJsonObject parsed = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
        QCOMPARE(parsed.value(QStringLiteral("scheme")).toString(), QStringLiteral("mailto"));
        QCOMPARE(parsed.value(QStringLiteral("to")).toString(), QStringLiteral("someone@example.com"));
        QCOMPARE(parsed.value(QStringLiteral("fields")).toVariant().toStringList(),
                 (QStringList{QStringLiteral("body"), QStringLiteral("subject")}));
        QCOMPARE(parsed.value(QStringLiteral("subject")).toVariant().toStringList(), QStringList{subject});
        QCOMPARE(parsed.value(QStringLiteral("body")).toVariant().toStringList(), QStringList{body});
        checkReaped();
    }

    // The folder that holds the target is opened, not the target itself. The tests create neither,
    // so the path alone decides the result.
    void revealInFinder_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("expected");
        QTest::newRow("file") << "@DIR/sub dir/file.txt" << "file://@DIR/sub%20dir";
        QTest::newRow("quote in the name") << "@DIR/a\"b/c\";d" << "file://@DIR/a%22b";
    }

    void revealInFinder()
    {
        QFETCH(QString, target);
        QFETCH(QString, expected);
        target.replace(QLatin1String("@DIR"), m_files.path());
        expected.replace(QLatin1String("@DIR"), m_files.path());
        QVERIFY(::revealInFinder(Path(target)));
        QCOMPARE(recordedArguments(), QList<QByteArray>{expected.toUtf8()});
        checkReaped();
    }

    void withoutXdgOpen()
    {
        qputenv("PATH", QFile::encodeName(m_empty.path()));
        const bool opened = ::openUrl(QStringLiteral("/tmp/x"));
        const bool mailed = ::sendMail(QStringLiteral("a@b"), QStringLiteral("s"), QStringLiteral("b"));
        const bool revealed = ::revealInFinder(Path(QStringLiteral("/tmp/x")));
        // Put back before the checks: a failing QVERIFY returns at once and would leave the later
        // tests without xdg-open.
        qputenv("PATH", QFile::encodeName(m_bin.path()) + ':' + m_path);
        QVERIFY(!opened);
        QVERIFY(!mailed);
        QVERIFY(!revealed);
        QVERIFY(!QFileInfo::exists(m_record));
    }

    // Folders open only with xdg-open and a desktop entry of the user's
    // or the system's data directories that takes "inode/directory".
    void fileManager_data()
    {
        QTest::addColumn<bool>("xdgOpen");
        QTest::addColumn<QString>("place"); // "home" or "system": where the entry is
        QTest::addColumn<QByteArray>("entry"); // empty: no entry at all
        QTest::addColumn<bool>("expected");
        const QByteArray folders = "[Desktop Entry]\nName=Files\nMimeType=text/plain;inode/directory;\n";
        QTest::newRow("entry for folders in the system's directories") << true << "system" << folders << true;
        QTest::newRow("entry for folders in the user's directory") << true << "home" << folders << true;
        QTest::newRow("no xdg-open") << false << "system" << folders << false;
        QTest::newRow("no desktop entry") << true << "system" << QByteArray() << false;
        // The type has to match as a whole: inode/directory-like only begins like the wanted one.
        QTest::newRow("entry for other types only")
            << true << "system" << QByteArray("[Desktop Entry]\nMimeType=inode/directory-like;text/plain;\n") << false;
        QTest::newRow("folder type outside the MimeType line")
            << true << "home" << QByteArray("[Desktop Entry]\nComment=inode/directory\n") << false;
    }

    void fileManager()
    {
        QFETCH(bool, xdgOpen);
        QFETCH(QString, place);
        QFETCH(QByteArray, entry);
        QFETCH(bool, expected);
        QTemporaryDir home;
        QTemporaryDir system;
        QVERIFY(home.isValid() && system.isValid());
        if (!entry.isEmpty()) {
            const QString applications = (place == QLatin1String("home") ? home : system).filePath(QStringLiteral("applications"));
            QVERIFY(QDir().mkpath(applications));
            QFile file(applications + QStringLiteral("/files.desktop"));
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(entry) == entry.size());
        }
        const QByteArray oldHome = qgetenv("XDG_DATA_HOME");
        const QByteArray oldSystem = qgetenv("XDG_DATA_DIRS");
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(system.path()));
        if (!xdgOpen)
            qputenv("PATH", QFile::encodeName(m_empty.path()));
        const bool found = hasFileManager();
        qputenv("PATH", QFile::encodeName(m_bin.path()) + ':' + m_path);
        qputenv("XDG_DATA_HOME", oldHome);
        qputenv("XDG_DATA_DIRS", oldSystem);
        QCOMPARE(found, expected);
    }

    // A web browser: xdg-open and a desktop entry for web pages, or a
    // $BROWSER program that xdg-open falls back on.
    void webBrowser_data()
    {
        QTest::addColumn<bool>("xdgOpen");
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<QString>("browser");
        QTest::addColumn<bool>("expected");
        const QByteArray https = "[Desktop Entry]\nName=Web\nMimeType=text/plain;x-scheme-handler/https;\n";
        QTest::newRow("entry for https") << true << https << "" << true;
        QTest::newRow("entry for html files")
            << true << QByteArray("[Desktop Entry]\nMimeType=text/html;\n") << "" << true;
        QTest::newRow("no xdg-open") << false << https << "" << false;
        QTest::newRow("no entry, no BROWSER") << true << QByteArray() << "" << false;
        QTest::newRow("entry for folders only")
            << true << QByteArray("[Desktop Entry]\nMimeType=inode/directory;\n") << "" << false;
        // BROWSER is a list separated by colons, and an item may carry arguments. nowhere-browser
        // is not found, but x is a program that initTestCase put on PATH, so the answer is yes.
        QTest::newRow("BROWSER names a program") << true << QByteArray() << "nowhere-browser:x --new-tab" << true;
        QTest::newRow("BROWSER names none") << true << QByteArray() << "nowhere-browser" << false;
    }

    void webBrowser()
    {
        QFETCH(bool, xdgOpen);
        QFETCH(QByteArray, entry);
        QFETCH(QString, browser);
        QFETCH(bool, expected);
        QTemporaryDir home;
        QTemporaryDir system;
        QVERIFY(home.isValid() && system.isValid());
        if (!entry.isEmpty()) {
            const QString applications = system.filePath(QStringLiteral("applications"));
            QVERIFY(QDir().mkpath(applications));
            QFile file(applications + QStringLiteral("/web.desktop"));
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(entry) == entry.size());
        }
        const QByteArray oldHome = qgetenv("XDG_DATA_HOME");
        const QByteArray oldSystem = qgetenv("XDG_DATA_DIRS");
        const QByteArray oldBrowser = qgetenv("BROWSER");
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(system.path()));
        // Set in each row, if only to an empty value, so that the user's own BROWSER can't change
        // the answer.
        qputenv("BROWSER", browser.toUtf8());
        if (!xdgOpen)
            qputenv("PATH", QFile::encodeName(m_empty.path()));
        const bool found = hasWebBrowser();
        qputenv("PATH", QFile::encodeName(m_bin.path()) + ':' + m_path);
        qputenv("XDG_DATA_HOME", oldHome);
        qputenv("XDG_DATA_DIRS", oldSystem);
        qputenv("BROWSER", oldBrowser);
        QCOMPARE(found, expected);
    }

    // The entries are kept between questions, and read again once their
    // directory has changed: a browser installed or removed meanwhile is
    // seen at the next question. Each change sets a time of its own, as
    // changes far enough apart would have.
    void webBrowserFollowsItsEntries()
    {
        QTemporaryDir home;
        QTemporaryDir system;
        QVERIFY(home.isValid() && system.isValid());
        const QString applications = system.filePath(QStringLiteral("applications"));
        QVERIFY(QDir().mkpath(applications));
        const QString web = applications + QStringLiteral("/web.desktop");
        // The file is closed when the lambda returns, so the entry is written out before
        // stampDirectory runs.
        const auto writeEntry = [&web](const QByteArray &text) {
            QFile file(web);
            return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
        };
        // Sets the directory's access and modification times. It has to follow each change,
        // because creating or removing a file sets the modification time to the current time. The
        // stamps 1000, 2000 and 3000 differ even if the changes fall within one tick of the file
        // system's clock.
        const auto stampDirectory = [&applications](qint64 seconds) {
            const timespec times[2] = {{seconds, 0}, {seconds, 0}};
            return utimensat(AT_FDCWD, QFile::encodeName(applications).constData(), times, 0) == 0;
        };
        const QByteArray oldHome = qgetenv("XDG_DATA_HOME");
        const QByteArray oldSystem = qgetenv("XDG_DATA_DIRS");
        const QByteArray oldBrowser = qgetenv("BROWSER");
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(system.path()));
        qputenv("BROWSER", QByteArray());
        QList<bool> answers;
        const bool written = writeEntry("[Desktop Entry]\nMimeType=x-scheme-handler/http;\n") && stampDirectory(1000);
        answers << hasWebBrowser() << hasWebBrowser();
        const bool removed = QFile::remove(web) && stampDirectory(2000);
        answers << hasWebBrowser();
        // One entry serves both questions, and its last type, text/html, counts without a closing
        // semicolon.
        const bool rewritten = writeEntry("[Desktop Entry]\nMimeType=inode/directory;text/html\n") && stampDirectory(3000);
        answers << hasWebBrowser() << hasFileManager();
        qputenv("XDG_DATA_HOME", oldHome);
        qputenv("XDG_DATA_DIRS", oldSystem);
        qputenv("BROWSER", oldBrowser);
        QVERIFY(written && removed && rewritten);
        QCOMPARE(answers, (QList<bool>{true, true, false, true, true}));
    }

    void alertSound()
    {
        playAlertSound(); // the default does nothing
        // The setter returns the handler it replaces: null here, countAlert further down. Setting
        // null brings the silent default back, so the count stays at 1.
        QVERIFY(setAlertSoundHandler(countAlert) == nullptr);
        alertCount = 0;
        playAlertSound();
        QCOMPARE(alertCount, 1);
        QVERIFY(setAlertSoundHandler(nullptr) == countAlert);
        playAlertSound();
        QCOMPARE(alertCount, 1);
    }

private:
    QList<QByteArray> recordedArguments()
    {
        // The last argument ends with a NUL too, and without the chop split would add an empty
        // item after it. A timeout gives a list of one empty item, which no test expects.
        QByteArray bytes = waitForFile(m_record);
        if (bytes.endsWith('\0'))
            bytes.chop(1);
        return bytes.split('\0');
    }

    // The program has ended and nothing of it is left, not even a zombie.
    void checkReaped()
    {
        // The tests read the record first, and the script finishes the pid file before the record
        // appears, so the number is complete here.
        const QByteArray pid = waitForFile(m_record + QStringLiteral(".pid")).trimmed();
        QVERIFY(!pid.isEmpty());
        const QString proc = QStringLiteral("/proc/") + QString::fromLatin1(pid);
        QDeadlineTimer deadline(10000);
        // Linux keeps the /proc entry of an ended process until its parent has waited for it, so
        // the entry goes away only after reaping.
        while (QFileInfo::exists(proc) && !deadline.hasExpired())
            QThread::msleep(5);
        QVERIFY2(!QFileInfo::exists(proc), qPrintable(proc + QStringLiteral(" is still there")));
    }

    QTemporaryDir m_bin;
    QTemporaryDir m_empty;
    // Holds the records and stands for @DIR in the tables. Like the other two directories it is
    // deleted with the test object.
    QTemporaryDir m_files;
    QByteArray m_path;
    QString m_record;
    int m_run = 0;
};

QTEST_GUILESS_MAIN(TestDesktopServices)
#include "tst_desktopservices.moc"
