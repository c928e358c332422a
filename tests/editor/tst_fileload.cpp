// Loading a code editor's file: the codec choice (byte-order mark, the
// strict UTF-8 scan, the chosen name), the decode question, the line split
// with its line ending, and files that are not text at all. Fixtures are
// made at test time with iconv; saving an unchanged document must give the
// file back byte for byte.

#include "editor/document/codeedittextcodecs.h"
#include "editor/core/codeedit.h"

#include "tests/codeeditinspector.h"
#include "tests/editor/editortest.h"
#include "tests/editor/filetest.h"
#include "tests/guitest.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

using filetest::QueuedAnswers;

// Both texts are UTF-8 in the source and end in LF, so each splits into two lines of text and an
// empty last one. Every character of this one exists in ISO-8859-1.
const QByteArray latinText = "Grüße aus Köln, café\nzweite Zeile\n";
// KOI8-R and Shift_JIS both have the Cyrillic letters; neither could take the accented letters of
// the other text.
const QByteArray cyrillicText = "Привет, мир\nвторая строка\n";

// The text comes by value, so the caller's bytes stay as they are. It must hold plain LF only:
// "a\nb\n" with CR LF becomes "a\r\nb\r\n", but a text that already had CR LF would get a second
// CR.
QByteArray withLineEnding(QByteArray text, const QByteArray &ending)
{
    return text.replace("\n", ending);
}

// A final LF gives an empty last entry, as in the editor's own lines: "a\nb\n" makes three
// entries.
QStringList utf8Lines(const QByteArray &text)
{
    return QString::fromUtf8(text).split(QLatin1Char('\n'));
}

} // namespace

// The tests work on files in a temporary directory that goes away with the test. QueuedAnswers
// stands in for the user: it is given the button for each message box in order, and asked() lists
// the headings of the boxes that came up, so a test can also prove that none did.
class FileLoadTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Seven encodings with three line endings each make 21 rows.
    void encodingsRoundTrip_data()
    {
        QTest::addColumn<QString>("iconvName");
        QTest::addColumn<QString>("codecName");
        QTest::addColumn<QByteArray>("mark");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("ending");
        struct Encoding
        {
            // The mark can be a plain C string because none of the marks used contains a zero
            // byte.
            const char *row, *iconvName, *codecName, *mark;
            QByteArray text;
        };
        // iconv writes no mark for UTF-16LE and UTF-16BE, where the byte order is part of the
        // name, so the table supplies the mark separately.
        const Encoding encodings[] = {
            {"UTF-8", "UTF-8", "UTF-8", "", latinText},
            {"UTF-8 with mark", "UTF-8", "UTF-8", "\xEF\xBB\xBF", cyrillicText},
            {"UTF-16LE with mark", "UTF-16LE", "UTF-16LE", "\xFF\xFE", cyrillicText},
            {"UTF-16BE with mark", "UTF-16BE", "UTF-16BE", "\xFE\xFF", latinText},
            {"ISO-8859-1", "ISO-8859-1", "ISO-8859-1", "", latinText},
            {"KOI8-R", "KOI8-R", "KOI8-R", "", cyrillicText},
            {"SHIFT_JIS", "SHIFT_JIS", "SHIFT_JIS", "", cyrillicText},
        };
        const std::pair<const char *, QByteArray> endings[] = {{"LF", "\n"}, {"CR LF", "\r\n"}, {"CR", "\r"}};
        for (const Encoding &encoding : encodings) {
            for (const auto &[endingName, ending] : endings) {
                QTest::addRow("%s, %s", encoding.row, endingName)
                    << QString::fromLatin1(encoding.iconvName) << QString::fromLatin1(encoding.codecName)
                    << QByteArray(encoding.mark) << encoding.text << ending;
            }
        }
    }
    void encodingsRoundTrip()
    {
        QFETCH(QString, iconvName);
        QFETCH(QString, codecName);
        QFETCH(QByteArray, mark);
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, ending);
        // The line ending is put in before the conversion, so that in UTF-16 its CR and LF become
        // two bytes each like every other character.
        const QByteArray encoded = filetest::iconvBytes(withLineEnding(text, ending), iconvName);
        QVERIFY2(!encoded.isEmpty(), "iconv made no fixture");
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("fixture.txt"));
        const QString original = directory.filePath(QStringLiteral("original.txt"));
        QVERIFY(filetest::writeFile(path, mark + encoded));
        // The save overwrites the first file, so a second copy is needed to compare with.
        QVERIFY(filetest::writeFile(original, mark + encoded));

        QueuedAnswers answers({StudioDialog::Cancel}); // an unexpected box takes it
        CodeEdit editor;
        QVERIFY(inspect(editor).files().loadWithCodec(Path(path), codecName));
        // The lines are the same for all three endings: no CR may be left in the text.
        QCOMPARE(editortest::lineTexts(editor), utf8Lines(text));
        QCOMPARE(inspect(editor).document().codecName(), codecName);
        QVERIFY(!editor.isModified());
        QVERIFY(editor.save());
        // Neither the load nor the save may have asked anything.
        QCOMPARE(answers.asked(), QStringList());
        QVERIFY(filetest::sameFiles(path, original));
    }

    // The table goes around the edges of the UTF-8 definition: cut sequences, overlong forms,
    // surrogates and the highest code point.
    void strictUtf8_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("valid");
        QTest::newRow("61 C3 A9") << QByteArray::fromHex("61c3a9") << true;
        // C3 announces one more byte, which is missing.
        QTest::newRow("61 C3 cut") << QByteArray::fromHex("61c3") << false;
        QTest::newRow("7F") << QByteArray::fromHex("7f") << true;
        // Decoded leniently this would be 2F, the slash, which has a form of one byte; a longer
        // form is invalid. The next row hides the same character in three bytes.
        QTest::newRow("overlong C0 AF") << QByteArray::fromHex("c0af") << false;
        QTest::newRow("overlong E0 80 AF") << QByteArray::fromHex("e080af") << false;
        // The bytes decode to D800, a UTF-16 surrogate, which is no character of its own.
        QTest::newRow("surrogate ED A0 80") << QByteArray::fromHex("eda080") << false;
        // Lead bytes end at F4, so the forms of five and six bytes are refused however well formed
        // their continuations are.
        QTest::newRow("F8 and four continuations") << QByteArray::fromHex("f888808080") << false;
        QTest::newRow("FC and five continuations") << QByteArray::fromHex("fc8480808080") << false;
        QTest::newRow("U+10FFFF") << QByteArray::fromHex("f48fbfbf") << true;
        // One step above the last code point: F4 90 80 80 would be 110000.
        QTest::newRow("above U+10FFFF") << QByteArray::fromHex("f4908080") << false;
        QTest::newRow("FE") << QByteArray::fromHex("fe") << false;
        QTest::newRow("continuation first") << QByteArray::fromHex("80") << false;
        QTest::newRow("empty") << QByteArray() << true;
        // The sequence ends exactly with the data, so the length check must not be one byte too
        // strict.
        QTest::newRow("four bytes at the end") << QByteArray::fromHex("61f09f9880") << true;
        // ASCII runs are read eight bytes at a time: what follows them still counts.
        QTest::newRow("cut sequence after 16 ASCII bytes") << QByteArray(16, 'a') + QByteArray::fromHex("e282") << false;
        // Nine letters are one block of eight and one byte more, so the sequence starts in the
        // middle of the second block.
        QTest::newRow("sequence after 9 ASCII bytes") << QByteArray(9, 'a') + QByteArray::fromHex("e282ac") + "bcdefghij"
                                                      << true;
        // The bad byte is the first one of the second block, directly after a block that is pure
        // ASCII.
        QTest::newRow("bad byte 8 bytes in") << QByteArray(8, 'a') + QByteArray::fromHex("ff") + QByteArray(8, 'a')
                                             << false;
    }
    void strictUtf8()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, valid);
        QCOMPARE(codeedittext::isStrictUtf8(bytes), valid);
        // Python's strict decoder is the oracle of the table.
        const QString python = testrequire::requireProgram(QStringLiteral("python3"), QStringLiteral("python3"));
        // With no interpreter the row ends here; the function itself has already been checked
        // against the table.
        if (python.isEmpty())
            return;
        QProcess process;
        // Reading from stdin.buffer gives the raw bytes, without Python decoding them first by the
        // locale.
        process.start(python, {QStringLiteral("-c"),
                               QStringLiteral("import sys; sys.stdin.buffer.read().decode('utf-8', 'strict')")});
        process.write(bytes);
        // This gives Python its end of input. Without it read() would keep waiting and the wait
        // below would run out after ten seconds.
        process.closeWriteChannel();
        QVERIFY(process.waitForFinished(10000));
        // A decode error is not caught in the script, so Python ends with a nonzero exit code.
        QCOMPARE(process.exitCode() == 0, valid);
    }

    // The mark column is 0 for none, 1 for UTF-8, 2 for UTF-16LE and 3 for UTF-16BE. The chosen
    // name goes in, codecName is what it must be afterwards.
    void detectCodec_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<bool>("autoDetect");
        QTest::addColumn<QString>("codecName");
        QTest::addColumn<int>("mark");
        QTest::newRow("UTF-8 mark") << QByteArray("\xEF\xBB\xBFx") << QString() << false << "UTF-8" << 1;
        // The mark is still reported as 1 although the chosen codec stays, which lets the load
        // notice that the two do not fit.
        QTest::newRow("chosen codec wins over mark") << QByteArray("\xEF\xBB\xBFx") << "ISO-8859-1" << false
                                                     << "ISO-8859-1" << 1;
        QTest::newRow("FF alone") << QByteArray("\xFF") << "Default" << false << "Default" << 0;
        QTest::newRow("FF FE") << QByteArray("\xFF\xFE") << QString() << false << "UTF-16LE" << 2;
        QTest::newRow("FE FF") << QByteArray("\xFE\xFF") << QString() << false << "UTF-16BE" << 3;
        // The same three bytes are used in the next row with detection off, where the name is left
        // as it was.
        QTest::newRow("valid UTF-8 detected") << QByteArray("a\xC3\xA9") << QString() << true << "UTF-8" << 0;
        QTest::newRow("detection off") << QByteArray("a\xC3\xA9") << QString() << false << QString() << 0;
        QTest::newRow("invalid UTF-8 not detected") << QByteArray("a\xC3") << QString() << true << QString() << 0;
    }
    void detectCodec()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, chosen);
        QFETCH(bool, autoDetect);
        QFETCH(QString, codecName);
        QFETCH(int, mark);
        QString name = chosen;
        // -1 is no mark number, so the comparison with 0 proves that the function wrote the value.
        int found = -1;
        const TextCodec codec = codeedittext::detectCodec(name, found, bytes, autoDetect, QStringLiteral("Default"));
        QCOMPARE(name, codecName);
        QCOMPARE(found, mark);
        // The codec must be usable in each row, also where the name was left empty, as with
        // detection off.
        QVERIFY(codec.isValid());
    }

    // The lineEnding column is 0 for CR LF, 1 for LF, 2 for CR and 3 when the text has no break at
    // all.
    void splitLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("lineEnding");
        QTest::addColumn<bool>("inconsistent");
        QTest::newRow("CR LF") << "a\r\nb\r\n" << QStringList{"a", "b", ""} << 0 << false;
        // One break of each kind: the text counts as CR LF and is reported as inconsistent.
        QTest::newRow("LF then CR LF") << "a\nb\r\nc" << QStringList{"a", "b", "c"} << 0 << true;
        QTest::newRow("no break") << "a" << QStringList{"a"} << 3 << false;
        QTest::newRow("lone CR last") << "a\r" << QStringList{"a", ""} << 2 << false;
        // An empty text is one empty line, not zero lines.
        QTest::newRow("empty") << "" << QStringList{""} << 3 << false;
        // Two CRs in a row are two breaks with an empty line between them; only a CR directly
        // followed by LF is a single break.
        QTest::newRow("CR then LF lines") << "a\r\rb" << QStringList{"a", "", "b"} << 2 << false;
        // Characters of two, three and four bytes stand next to the breaks, so a byte split that
        // cut inside a sequence would show here.
        QTest::newRow("beyond ASCII") << QString::fromUtf8("ä€\n\xF0\x9F\x98\x80x\r\nz")
                                      << QStringList{QString::fromUtf8("ä€"), QString::fromUtf8("\xF0\x9F\x98\x80x"), "z"}
                                      << 0 << true;
        // A zero character is ordinary text. The string is put together from parts because a C
        // literal would end at it.
        QTest::newRow("NUL inside") << QString("a") + QChar(0) + "b\n" << QStringList{QString("a") + QChar(0) + "b", ""}
                                    << 1 << false;
    }
    // The lines of UTF-8 bytes, split before decoding (the load of a file
    // of strict UTF-8), are the same as those of the decoded text.
    void splitLines()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QFETCH(int, lineEnding);
        QFETCH(bool, inconsistent);
        const codeedittext::SplitText split = codeedittext::splitLines(text);
        QCOMPARE(split.lines, lines);
        QCOMPARE(split.lineEnding, lineEnding);
        QCOMPARE(split.inconsistent, inconsistent);
        const QByteArray bytes = text.toUtf8();
        const codeedittext::SplitText fromBytes = codeedittext::splitUtf8Lines(bytes);
        QCOMPARE(fromBytes.lines, lines);
        QCOMPARE(fromBytes.lineEnding, lineEnding);
        QCOMPARE(fromBytes.inconsistent, inconsistent);
    }

    void markedFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("codecName");
        QTest::addColumn<int>("mark");
        QTest::addColumn<QStringList>("asked");
        QTest::newRow("UTF-8 mark, no codec chosen") << QByteArray("\xEF\xBB\xBFx\n") << QStringList{"x", ""} << "UTF-8"
                                                     << 1 << QStringList();
        // Nothing follows the mark, so the document is one empty line and the mark is not part of
        // it.
        QTest::newRow("FF FE alone") << QByteArray("\xFF\xFE") << QStringList{""} << "UTF-16LE" << 2 << QStringList();
        // The length is given because the data contains a zero byte, at which the plain
        // constructor would stop.
        QTest::newRow("FE FF and a letter") << QByteArray("\xFE\xFF\0a", 4) << QStringList{"a"} << "UTF-16BE" << 3
                                            << QStringList();
        // One byte is no UTF-16 mark; it is not UTF-8 either.
        QTest::newRow("FF alone") << QByteArray("\xFF") << QStringList{"\uFFFD"} << "Default" << 0
                                  << QStringList{"Error Decoding File"};
    }
    void markedFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QFETCH(QString, codecName);
        QFETCH(int, mark);
        QFETCH(QStringList, asked);
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("marked.txt"));
        const QString original = directory.filePath(QStringLiteral("original.txt"));
        QVERIFY(filetest::writeFile(path, bytes));
        QVERIFY(filetest::writeFile(original, bytes));
        // The answer is used up only by the row that raises a question; in the others it stays in
        // the queue.
        QueuedAnswers answers({StudioDialog::Yes});
        CodeEdit editor;
        // With no codec name the load has to find the codec from the bytes.
        QVERIFY(inspect(editor).files().loadWithCodec(Path(path), QString()));
        QCOMPARE(answers.asked(), asked);
        QCOMPARE(editortest::lineTexts(editor), lines);
        QCOMPARE(inspect(editor).document().codecName(), codecName);
        QCOMPARE(inspect(editor).document().byteOrderMark(), mark);
        // The lone FF was read as U+FFFD, so a save could not give the file back and would ask
        // first.
        if (!asked.isEmpty())
            return;
        // The mark is written again, once.
        QVERIFY(editor.save());
        QVERIFY(filetest::sameFiles(path, original));
    }

    // The user's choice beats the mark, but the contradiction must be put to the user as a
    // decoding question.
    void markWithChosenLatin1AsksToVerify()
    {
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("marked.txt"));
        QVERIFY(filetest::writeFile(path, "\xEF\xBB\xBFx\n"));
        CodeEdit editor;
        // The codec has to be set before the load, which takes it from the document.
        editor.setTextCodecByIndex(2);
        QCOMPARE(inspect(editor).document().codecName(), QStringLiteral("ISO-8859-1"));
        QueuedAnswers answers({StudioDialog::Yes});
        QVERIFY(editor.load(Path(path)));
        QCOMPARE(answers.asked(), QStringList{QStringLiteral("Error Decoding File")});
        QCOMPARE(inspect(editor).document().codecName(), QStringLiteral("ISO-8859-1"));
        QCOMPARE(inspect(editor).document().byteOrderMark(), 1);
        // The three bytes of the mark were decoded as Latin-1, one character each, and are now
        // text at the start of the first line.
        QCOMPARE(editortest::lineTexts(editor), (QStringList{QStringLiteral("\u00ef\u00bb\u00bfx"), QString()}));
    }

    void codecByIndex_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("codecName");
        QTest::newRow("Default") << 0 << "Default";
        QTest::newRow("UTF-8") << 1 << "UTF-8";
        // An index outside the list, on either side, must change nothing.
        QTest::newRow("before the list") << -1 << "KOI8-R";
        QTest::newRow("past the list") << 100000 << "KOI8-R";
    }
    void codecByIndex()
    {
        QFETCH(int, index);
        QFETCH(QString, codecName);
        CodeEdit editor;
        // A codec that neither index 0 nor index 1 selects, so that an ignored index can be told
        // from one that was applied.
        inspect(editor).document().setCodecName(QStringLiteral("KOI8-R"));
        editor.setTextCodecByIndex(index);
        QCOMPARE(inspect(editor).document().codecName(), codecName);
    }

    void inconsistentEndings()
    {
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("mixed.txt"));
        QVERIFY(filetest::writeFile(path, "a\nb\r\nc"));
        CodeEdit editor;
        QueuedAnswers answers({StudioDialog::Ok});
        QVERIFY(editor.load(Path(path)));
        QCOMPARE(answers.asked(), QStringList{QStringLiteral("Inconsistent line endings")});
        // The document takes the ending from the editor's options, not the one found in the mixed
        // file.
        QCOMPARE(inspect(editor).document().lineEnding(), inspect(editor).fields().options.defaultLineEndings);
        // Made one in the lines only: the user's edit marks the document,
        // the load does not; saving would still change the file.
        QVERIFY(!editor.isModified());
        QVERIFY(editor.differsFromFile());
        QCOMPARE(editortest::lineTexts(editor), (QStringList{"a", "b", "c"}));
    }

    // A reload over edits not saved puts the file's text in as one step:
    // the document reads unmodified (it is the file), Undo gives the edits
    // back, modified, and Redo the file's text again. The caret stays inside
    // the new text.
    void reloadOverEdits_data()
    {
        QTest::addColumn<QByteArray>("original");
        QTest::addColumn<int>("caretLine");
        QTest::addColumn<QByteArray>("onDisk");
        QTest::addColumn<int>("lineEnding");
        QTest::newRow("file grew") << QByteArray("a\nb\n") << 0 << QByteArray("a\nb\nc\nd\n") << 1;
        QTest::newRow("file shrank below the caret") << QByteArray("1\n2\n3\n4\n5\n") << 5 << QByteArray("x\n") << 1;
        // The ending changes from LF to CR LF; the document has to take over the ending of the
        // file as it is now.
        QTest::newRow("other line ending") << QByteArray("a\nb\n") << 1 << QByteArray("a\r\nz\r\n") << 0;
    }
    void reloadOverEdits()
    {
        QFETCH(QByteArray, original);
        QFETCH(int, caretLine);
        QFETCH(QByteArray, onDisk);
        QFETCH(int, lineEnding);
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("main.c"));
        QVERIFY(filetest::writeFile(path, original));
        CodeEdit editor;
        QVERIFY(editor.load(Path(path)));
        editor.setCaretPosition(CodeEditBufferPosition(caretLine, 0));
        editor.insertText(QStringLiteral("mine "));
        // Kept to compare with after Undo: the lines with "mine " in them, which are in no file.
        const QStringList mine = editortest::lineTexts(editor);
        QVERIFY(editor.isModified());
        // The file changes behind the editor's back while it holds unsaved edits.
        QVERIFY(filetest::writeFile(path, onDisk));

        QVERIFY(editor.canUndoReload());
        QVERIFY(editor.reloadFile());
        // Dropping the CRs first makes one split serve both endings: "a\r\nz\r\n" gives "a", "z"
        // and an empty line.
        const QStringList theirs = QString::fromUtf8(onDisk).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
        QCOMPARE(editortest::lineTexts(editor), theirs);
        QVERIFY(!editor.isModified());
        // The stamp must belong to the file just read, not to the one from the first load.
        QCOMPARE(editor.fileStamp(), FileStamp::of(path));
        QCOMPARE(inspect(editor).document().lineEnding(), lineEnding);
        QVERIFY(inspect(editor).caret().position().line < int(theirs.size()));

        // A single Undo must bring back all lines of the edited text, however many lines the
        // reload added or removed.
        editor.undo();
        QCOMPARE(editortest::lineTexts(editor), mine);
        QVERIFY(editor.isModified());
        editor.redo();
        QCOMPARE(editortest::lineTexts(editor), theirs);
        QVERIFY(!editor.isModified());
    }

    // A load that fails before any text is read reports it, returns false and leaves the document
    // as it was.
    void unreadableFile()
    {
        QTemporaryDir directory;
        CodeEdit editor;
        editor.setText(QStringLiteral("kept"));
        QueuedAnswers answers({StudioDialog::Ok});
        // A directory cannot be read as a file, also by root.
        QVERIFY(!editor.load(Path(directory.path())));
        QCOMPARE(answers.asked(), QStringList{QStringLiteral("Can't read file")});
        QCOMPARE(editortest::lineTexts(editor), QStringList{QStringLiteral("kept")});
    }

    void setText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("empty") << QString() << QStringList{QString()};
        QTest::newRow("letter and line feed") << "a\n" << QStringList{"a", ""};
        // Only LF breaks lines in setText(), unlike splitLines(), where a lone CR is a break too.
        QTest::newRow("CR stays in the line") << "a\rb" << QStringList{"a\rb"};
    }
    void setText()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        CodeEdit editor;
        // The first call leaves two lines, so the second has to replace text and not just fill an
        // empty editor.
        editor.setText(QStringLiteral("old\nlines"));
        editor.setText(text);
        QCOMPARE(editortest::lineTexts(editor), lines);
        QVERIFY(!editor.canUndo());
        QVERIFY(!editor.isModified());
    }

    void setTextDropsTheStepsOfTheOldText()
    {
        CodeEdit editor;
        editor.insertText(QStringLiteral("first\nsecond\nthird line"));
        editor.setCaretPosition(CodeEditBufferPosition(2, 8));
        editor.del();
        QVERIFY(editor.isModified());
        editor.setText(QStringLiteral("a"));
        // An old step undone would edit "a" at the old places.
        QVERIFY(!editor.canUndo());
        // With no steps left, Undo must simply do nothing.
        editor.undo();
        QCOMPARE(editortest::lineTexts(editor), QStringList{QStringLiteral("a")});
        // setText() leaves the modified state as it found it: this document was edited before the
        // call, the one in setText() was not.
        QVERIFY(editor.isModified());
    }

    void binaryFileRoundTripsAsLatin1()
    {
        // Every byte value but CR, so that LF is the only line break.
        QByteArray bytes;
        for (int value = 0; value < 256; ++value) {
            if (value != '\r')
                bytes.append(char(value));
        }
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("binary.bin"));
        const QString original = directory.filePath(QStringLiteral("original.bin"));
        QVERIFY(filetest::writeFile(path, bytes));
        QVERIFY(filetest::writeFile(original, bytes));
        // Cancel would stop the load or the save, so an unexpected question also shows as a
        // failure there.
        QueuedAnswers answers({StudioDialog::Cancel});
        CodeEdit editor;
        // ISO-8859-1 gives each byte the code point of the same number, so all 255 values survive
        // the way in and out.
        QVERIFY(inspect(editor).files().loadWithCodec(Path(path), QStringLiteral("ISO-8859-1")));
        QVERIFY(editor.save());
        QCOMPARE(answers.asked(), QStringList());
        QVERIFY(filetest::sameFiles(path, original));
    }

    // A file that was not read as it is (bytes that are not UTF-8, lines
    // made to end one way) is written back only after a question naming
    // the change: Cancel, the default, leaves it byte for byte; Save then
    // rewrites it, and it is read as it is from then on.
    void unreadBytesAskBeforeTheSave_data()
    {
        QByteArray binary;
        for (int value = 0; value < 256; ++value) {
            if (value != '\r')
                binary.append(char(value));
        }
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("loadQuestion");
        QTest::addColumn<int>("loadAnswer");
        // E9 would start a sequence of three bytes in UTF-8, but a blank follows, so the strict
        // scan refuses the text.
        QTest::newRow("Latin-1 text") << QByteArray("caf\xE9 au lait\n") << QStringLiteral("Error Decoding File")
                                      << int(StudioDialog::Yes);
        QTest::newRow("binary") << binary << QStringLiteral("Error Decoding File") << int(StudioDialog::Yes);
        // Valid as text, but the load makes the endings equal, so saving would change bytes here
        // too.
        QTest::newRow("mixed line endings") << QByteArray("a\nb\r\nc\n") << QStringLiteral("Inconsistent line endings")
                                            << int(StudioDialog::Ok);
    }
    void unreadBytesAskBeforeTheSave()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, loadQuestion);
        QFETCH(int, loadAnswer);
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("data.txt"));
        QVERIFY(filetest::writeFile(path, bytes));
        CodeEdit editor;
        {
            // The first answer lets the load go on, the second refuses the save; the order of the
            // headings below proves which box took which.
            QueuedAnswers answers({loadAnswer, StudioDialog::Cancel});
            QVERIFY(inspect(editor).files().loadWithCodec(Path(path), QStringLiteral("Default")));
            QVERIFY(!editor.isModified());
            // A cancelled question makes save() return false, and the file must not have been
            // opened for writing before it.
            QVERIFY(!editor.save());
            QCOMPARE(answers.asked(), (QStringList{loadQuestion, QStringLiteral("Saving rewrites data.txt")}));
            QCOMPARE(filetest::readFile(path), bytes);
        }
        QueuedAnswers answers({StudioDialog::Save});
        QVERIFY(editor.save());
        // Either the unreadable bytes became U+FFFD or the line endings became one kind; the file
        // cannot be the same.
        QVERIFY(filetest::readFile(path) != bytes);
        QVERIFY(!editor.differsFromFile());
        // The document now matches its file, so this save is silent: the list below still has one
        // heading.
        QVERIFY(editor.save());
        QCOMPARE(answers.asked(), QStringList{QStringLiteral("Saving rewrites data.txt")});
    }

    // Save As (or Save Copy As) over an existing file, the document's own
    // or another one, asks what Save asks of a document that did not read
    // exactly: Cancel, the default, leaves the file's bytes; Save then
    // rewrites it as asked. A new file is written without the question.
    void saveAsOverAnUnreadFileAsks_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("copy");
        QTest::addColumn<QStringList>("asked");
        const QString own = QStringLiteral("latin1.c");
        const QString other = QStringLiteral("other.c");
        // Two questions in this order: first that the file exists, then that saving rewrites it.
        QTest::newRow("save as its own file")
            << own << false
            << QStringList{QStringLiteral("File 'latin1.c' exists"), QStringLiteral("Saving rewrites latin1.c")};
        QTest::newRow("save as another file")
            << other << false
            << QStringList{QStringLiteral("File 'other.c' exists"), QStringLiteral("Saving rewrites other.c")};
        QTest::newRow("save a copy over its own file")
            << own << true
            << QStringList{QStringLiteral("File 'latin1.c' exists"), QStringLiteral("Saving rewrites latin1.c")};
        // No bytes are lost where no file was, so neither question comes up.
        QTest::newRow("save as a new file") << QStringLiteral("new.c") << false << QStringList();
    }
    void saveAsOverAnUnreadFileAsks()
    {
        QFETCH(QString, target);
        QFETCH(bool, copy);
        QFETCH(QStringList, asked);
        const QByteArray latin1("int caf\xE9 = 1; /* na\xEFve */\n");
        const QByteArray otherBytes("int other;\n");
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("latin1.c"));
        const QString targetPath = directory.filePath(target);
        QVERIFY(filetest::writeFile(path, latin1));
        QVERIFY(filetest::writeFile(directory.filePath(QStringLiteral("other.c")), otherBytes));
        // Read before anything is saved, to prove below that Cancel left the target alone. The row
        // with the new file does not use it.
        const QByteArray before = filetest::readFile(targetPath);
        filetest::DialogCodeEdit editor;
        {
            QueuedAnswers answers({StudioDialog::Yes});
            QVERIFY(inspect(editor).files().loadWithCodec(Path(path), QStringLiteral("Default")));
            QVERIFY(editor.differsFromFile());
        }
        // The file name the user would pick is set again before each call, so both passes choose
        // the same target.
        const auto saveOnce = [&] {
            editor.fileNames = QStringList{targetPath};
            return copy ? editor.saveCopyAs() : editor.saveAs();
        };
        // The first pass agrees to replace the file but cancels the rewrite. That must leave the
        // target's bytes, the editor's path and the state of the document unchanged.
        if (!asked.isEmpty()) {
            QueuedAnswers answers({StudioDialog::Yes, StudioDialog::Cancel});
            QVERIFY(!saveOnce());
            QCOMPARE(answers.asked(), asked);
            QCOMPARE(filetest::readFile(targetPath), before);
            QCOMPARE(editor.path().toString(), path);
            QVERIFY(editor.differsFromFile());
        }
        // The second pass agrees to both questions; the row with the new file uses neither answer.
        QueuedAnswers answers({StudioDialog::Yes, StudioDialog::Save});
        QVERIFY(saveOnce());
        QCOMPARE(answers.asked(), asked);
        // As the question said: each byte that was not read is now U+FFFD.
        QCOMPARE(filetest::readFile(targetPath), QByteArray("int caf\xEF\xBF\xBD = 1; /* na\xEF\xBF\xBDve */\n"));
        // Save As moves the document to the new file, a copy leaves it with the old one.
        QCOMPARE(editor.path().toString(), copy ? path : targetPath);
        // A copy does not count as saving the document, so it still differs from its file, even
        // when the copy went over that file.
        QCOMPARE(editor.differsFromFile(), copy);
    }

    void refusedDecodeKeepsTheDocument()
    {
        QByteArray bytes;
        for (int value = 0; value < 256; ++value) {
            if (value != '\r')
                bytes.append(char(value));
        }
        QTemporaryDir directory;
        const QString binary = directory.filePath(QStringLiteral("binary.bin"));
        const QString text = directory.filePath(QStringLiteral("text.txt"));
        QVERIFY(filetest::writeFile(binary, bytes));
        // The mark and "ok" in UTF-16LE. The length is given because each letter is followed by a
        // zero byte.
        QVERIFY(filetest::writeFile(text, QByteArray("\xFF\xFE") + QByteArray("o\0k\0", 4)));
        CodeEdit editor;
        QVERIFY(editor.load(Path(text)));
        QCOMPARE(inspect(editor).document().codecName(), QStringLiteral("UTF-16LE"));
        // No refuses the lossy decoding, which must end the load.
        QueuedAnswers answers({StudioDialog::No});
        QVERIFY(!inspect(editor).files().loadWithCodec(Path(binary), QStringLiteral("UTF-8")));
        QCOMPARE(answers.asked(), QStringList{QStringLiteral("Error Decoding File")});
        // Text, codec, mark and path must all still be those of the first file: a load may change
        // the document only once the question is answered.
        QCOMPARE(editortest::lineTexts(editor), QStringList{QStringLiteral("ok")});
        QCOMPARE(inspect(editor).document().codecName(), QStringLiteral("UTF-16LE"));
        QCOMPARE(inspect(editor).document().byteOrderMark(), 2);
        QCOMPARE(editor.path().toString(), text);
    }

    void programFileIsNeverChangedSilently()
    {
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("ls"));
        const QString original = directory.filePath(QStringLiteral("ls.original"));
        // The program is copied, so the save below touches only files in the temporary directory.
        QVERIFY(QFile::copy(QStringLiteral("/bin/ls"), path));
        QVERIFY(QFile::copy(QStringLiteral("/bin/ls"), original));
        QueuedAnswers answers({StudioDialog::Yes, StudioDialog::Ok, StudioDialog::Ok});
        CodeEdit editor;
        QVERIFY(inspect(editor).files().loadWithCodec(Path(path), QStringLiteral("Default")));
        // Which questions come up depends on the bytes of the installed program, so the test notes
        // whether there were any instead of expecting a fixed list.
        const bool asked = !answers.asked().isEmpty();
        // The questions a file that is no text may raise, and no other.
        for (const QString &heading : answers.asked()) {
            QVERIFY2(heading == QLatin1String("Error Decoding File") || heading == QLatin1String("Inconsistent line endings"),
                     qPrintable(heading));
        }
        // A file not read as it is asks again before the save rewrites it.
        const bool differs = editor.differsFromFile();
        QueuedAnswers saving({StudioDialog::Save});
        QVERIFY(editor.save());
        QCOMPARE(saving.asked(), differs ? QStringList{QStringLiteral("Saving rewrites ls")} : QStringList());
        // Either the user was asked during the load, or the saved file is equal byte for byte.
        QVERIFY2(asked || filetest::sameFiles(path, original), "saved differently without a question");
    }

    void veryLongLine()
    {
        const int length = 5000000;
        QByteArray bytes(length, 'x');
        bytes.append('\n');
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("long.c"));
        QVERIFY(filetest::writeFile(path, bytes));
        CodeEdit editor;
        editor.resize(600, 400);
        // The editor is shown at a fixed size so that the typing and the repaint below do the work
        // of a visible window.
        editor.show();
        QVERIFY(editor.load(Path(path)));
        // The line must arrive whole: the final LF is not counted and nothing is cut off.
        QCOMPARE(inspect(editor).buffer().lineAt(0)->text.size(), length);
        // End and one typed key must not measure the whole line in the font
        // each time.
        QElapsedTimer timer;
        timer.start();
        editor.lineEnd();
        editor.typeText(QStringLiteral("y"));
        // repaint() paints at once, while update() would only queue it and leave the painting
        // outside the measured time.
        editor.repaint();
        const qint64 elapsed = timer.elapsed();
        // Measuring the whole line takes seconds; the work that must remain
        // takes a few milliseconds. The budget lies between, far enough
        // from both that a loaded machine (or instrumented code, several
        // times slower) does not decide the result.
        constexpr qint64 budget = 1000;
        QVERIFY2(elapsed < budget, qPrintable(QStringLiteral("%1 ms").arg(elapsed)));
        QCOMPARE(inspect(editor).buffer().lineAt(0)->text.size(), length + 1);
        // The "y" stands behind the last "x", so End really went to the end of the line before the
        // key was typed.
        QCOMPARE(inspect(editor).buffer().lineAt(0)->text.right(2), QStringLiteral("xy"));
    }
};

// The moc file is included after the class because a class with Q_OBJECT in a .cpp file has no
// header for moc to work from.
TESSARY_GUI_TEST_MAIN(FileLoadTest)
#include "tst_fileload.moc"
