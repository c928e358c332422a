// One error model: every exception type of the system is an HException and
// so a std::exception, and a handler of either reads the type's own text.

#include "debugger/expressions/parserexception.h"
#include "debugger/symbolic/debuggerbreakpoint.h"
#include "forth/forthexception.h"
#include "project/projectelement.h"
#include "project/solutioncreation.h"
#include "project/solutionfile.h"
#include "script/esexception.h"
#include "stapl/stapltree.h"
#include "support/cancellation.h"
#include "support/hexception.h"
#include "target/studiocancelexception.h"

#include <QTest>

#include <functional>

namespace {

struct ThrowRow
{
    const char *type;
    std::function<void()> raise;
    const char *text;
};

const ThrowRow &solutionSaveRow()
{
    static ProjectElement element(nullptr, nullptr, QStringLiteral("solution"));
    element.setResolvedPath(QStringLiteral("/work/s/a.kwp"));
    static const ThrowRow row{"SolutionSaveError", [] {
                                  throw SolutionSaveError(&element, QStringLiteral("cannot create a file beside "
                                                                                   "/work/s/a.kwp: Is a directory"));
                              },
                              "cannot save /work/s/a.kwp: cannot create a file beside /work/s/a.kwp: Is a directory"};
    return row;
}

const std::vector<ThrowRow> &throwRows()
{
    static const std::vector<ThrowRow> rows{
        {"HException", [] { throw HException("no target specified"); }, "no target specified"},
        {"MemoryAccessException", [] { throw MemoryAccessException("cannot read 4 bytes at 0x20000000"); },
         "cannot read 4 bytes at 0x20000000"},
        {"CancelledException", [] { throw CancelledException(QStringLiteral("the script stopped")); },
         "the script stopped"},
        {"SolutionLoadError",
         [] { throw SolutionLoadError(QStringLiteral("/s/a.kwp"), QStringLiteral("cannot read /s/a.kwp")); },
         "cannot read /s/a.kwp"},
        solutionSaveRow(),
        // A Forth error reads as the interpreter shows it: the code's text,
        // then the message.
        {"ForthException code only", [] { throw ForthException(-4); }, "stack overflow"},
        {"ForthException code and message", [] { throw ForthException(-13, QStringLiteral("FOO")); },
         "undefined word: FOO"},
        {"ForthException abort", [] { throw ForthException(-1); }, "abort thrown"},
        {"ForthException unknown code", [] { throw ForthException(-4711); }, "-4711 THROW undefined"},
        {"ParserException", [] { throw ParserException(QStringLiteral("Restricted memory range")); },
         "Restricted memory range"},
        {"ESException", [] { throw ESException(ESValue(), QStringLiteral("x is not defined")); },
         "x is not defined"},
        {"ESFatalError", [] { throw ESFatalError(QStringLiteral("virtual machine stack too small")); },
         "virtual machine stack too small"},
        {"StudioCancelException", [] { throw StudioCancelException(); }, "cancelled"},
        {"DebuggerBreakpointFailure",
         [] { throw DebuggerBreakpointFailure(QStringLiteral("no source breakpoints")); }, "no source breakpoints"},
        {"STAPLException", [] { throw STAPLException(nullptr, QStringLiteral("bad array dimension")); },
         "bad array dimension"},
        {"STAPLTransfer", [] { throw STAPLTransfer(QStringLiteral("LOOP")); }, "GOTO LOOP"},
        // Non-ASCII text survives as UTF-8 in what().
        {"ParserException, non-ASCII", [] { throw ParserException(QString::fromUtf8("caf\xc3\xa9 not found")); },
         "caf\xc3\xa9 not found"},
    };
    return rows;
}

} // namespace

class TestExceptions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void caughtAsStandardException_data()
    {
        QTest::addColumn<int>("row");
        for (std::size_t i = 0; i < throwRows().size(); ++i)
            QTest::newRow(throwRows()[i].type) << int(i);
    }
    void caughtAsStandardException()
    {
        QFETCH(int, row);
        const ThrowRow &entry = throwRows()[std::size_t(row)];
        QByteArray standardText;
        try {
            entry.raise();
            QFAIL("nothing thrown");
        } catch (const std::exception &e) {
            standardText = e.what();
        }
        QCOMPARE(standardText, QByteArray(entry.text));
        // The same object as an HException: its text is the what() text.
        QString text;
        try {
            entry.raise();
        } catch (const HException &e) {
            text = e.text();
        }
        QCOMPARE(text, QString::fromUtf8(entry.text));
    }

    // A handler of the specific type still sees its own members.
    void specificHandlersKeepTheirMembers()
    {
        try {
            throw ForthException(-13, QStringLiteral("FOO"));
        } catch (const ForthException &e) {
            QCOMPARE(e.code, qint64(-13));
            QCOMPARE(e.message, QStringLiteral("FOO"));
        }
        try {
            throw ESFatalError(QStringLiteral("broken instruction stream"));
        } catch (const ESFatalError &e) {
            QCOMPARE(e.message, QStringLiteral("broken instruction stream"));
        }
        try {
            throw ParserException(QStringLiteral("cannot find x"));
        } catch (const ParserException &e) {
            QCOMPARE(e.message(), QStringLiteral("cannot find x"));
        }
    }
};

QTEST_APPLESS_MAIN(TestExceptions)
#include "tst_exceptions.moc"
