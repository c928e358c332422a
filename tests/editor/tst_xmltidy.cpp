// The tidy layout of XML text: the system's own file layout (indent, one
// element a line, wrapped attribute lists), the declaration and document
// type kept, text content left as it stands.

#include "editor/core/xmltidy.h"

#include <QTest>

// Feeds short XML texts to tidyXmlText with an indent of 2 and a limit of 75 columns, and compares
// the whole result. Each expected text is tidied again and must come back unchanged, so a new row
// needs an expected text that is itself in the final layout. Text that is not well-formed must
// give a null string.
class XmlTidyTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void layout_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tidied");
        // On one line the project tag would take 86 columns, so each attribute gets its own line,
        // two columns deeper than the tag. The solution tag takes 47 and stays whole.
        QTest::newRow("attributes wrap past 75 columns")
            << QStringLiteral("<solution Name=\"Blinky\" target=\"8\" version=\"2\"><project Name=\"App\" "
                              "file_name=\"./app/app.kwp\" project_type=\"Executable\" extra=\"x\"/></solution>")
            << QStringLiteral("<solution Name=\"Blinky\" target=\"8\" version=\"2\">\n"
                              "  <project\n"
                              "    Name=\"App\"\n"
                              "    file_name=\"./app/app.kwp\"\n"
                              "    project_type=\"Executable\"\n"
                              "    extra=\"x\" />\n"
                              "</solution>\n");
        // A list of one attribute is not wrapped, although its 90 characters alone pass the limit.
        QTest::newRow("one long attribute stays on the line")
            << QStringLiteral("<a path=\"%1\"/>").arg(QString(90, QLatin1Char('x')))
            << QStringLiteral("<a path=\"%1\" />\n").arg(QString(90, QLatin1Char('x')));
        // The declaration gets two blanks after its name and one before its end. The encoding is
        // only kept as written: the euro sign is not in ISO-8859-1, yet stays a plain character.
        QTest::newRow("declaration, document type, comment, old layout dropped")
            << QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<!DOCTYPE Lumora_Project_File>\n"
                              "<a>\n\t\t<b>caf\u00e9 \u20ac</b>   <!-- note --><c/></a>")
            << QStringLiteral("<?xml  version=\"1.0\" encoding=\"ISO-8859-1\" ?>\n<!DOCTYPE Lumora_Project_File>\n"
                              "<a>\n  <b>caf\u00e9 \u20ac</b>\n  <!-- note -->\n  <c/>\n</a>\n");
        // An element that holds text keeps its content to the letter, double blank included, as
        // added blanks would change the text. Its parent holds only an element and is laid out.
        QTest::newRow("mixed content as it stands")
            << QStringLiteral("<doc><p>Some <b>bold</b>  text</p></doc>")
            << QStringLiteral("<doc>\n  <p>Some <b>bold</b>  text</p>\n</doc>\n");
        // A raw line end in an attribute would be read back as a blank, so it is written as a
        // character reference. The single quote can stay, as values stand in double quotes.
        QTest::newRow("markup and line ends escaped in values")
            << QStringLiteral("<a x=\"1&#10;2\" y=\"&lt;&amp;&quot;'\">a &lt; b</a>")
            << QStringLiteral("<a x=\"1&#xa;2\" y=\"&lt;&amp;&quot;'\">a &lt; b</a>\n");
        // A CDATA section counts as text, so the element stays on one line.
        QTest::newRow("CDATA and instruction kept")
            << QStringLiteral("<a><?keep this?><![CDATA[x < y]]></a>")
            << QStringLiteral("<a><?keep this?><![CDATA[x < y]]></a>\n");
    }
    void layout()
    {
        QFETCH(QString, text);
        QFETCH(QString, tidied);
        QCOMPARE(tidyXmlText(text, 2, 75), tidied);
        // Tidy twice is tidy once.
        QCOMPARE(tidyXmlText(tidied, 2, 75), tidied);
    }

    void notWellFormed_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("unclosed") << QStringLiteral("<a><b></a>");
        QTest::newRow("two roots") << QStringLiteral("<a/><b/>");
        // Empty text has no root element and fails like the others.
        QTest::newRow("empty") << QString();
    }
    void notWellFormed()
    {
        QFETCH(QString, text);
        // Null, not just empty, is how a failure is told to the caller.
        QVERIFY(tidyXmlText(text, 2, 75).isNull());
    }
};

QTEST_GUILESS_MAIN(XmlTidyTest)
#include "tst_xmltidy.moc"
