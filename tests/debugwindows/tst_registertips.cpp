// The Registers window's tool-tip HTML from a row's fields: where the
// register or field is, its value in the tip formats switched on, its
// description, and names from register files shown literally.

#include "debugwindows/model/registertip.h"
#include "tests/editor/editorsettings.h"

#include <QTest>

// Compares the HTML that registerTipHtml builds with strings assembled from small helpers that
// spell out the expected markup piece by piece. The tip formats come from the settings, so init
// gives each test run temporary settings with hexadecimal alone switched on. Tips without a value
// are compared whole. Tips with a value are checked at both ends and for the number inside, as the
// rows between come from the tip formats.
Q_DECLARE_METATYPE(RegisterTipFields)

namespace {

// Writes all six switches, the No ones included, so the expected tips don't rest on the formats'
// defaults.
void showOnlyHexadecimalTips()
{
    for (const char *name : {"Decimal", "Hexadecimal", "Binary", "Octal", "ASCII", "Unsigned Decimal"}) {
        const QByteArray key = QByteArrayLiteral("Environment/Debugger/Extended Tooltip Display Mode/") + name;
        editortest::setSetting(key.constData(),
                               qstrcmp(name, "Hexadecimal") == 0 ? QStringLiteral("Yes") : QStringLiteral("No"));
    }
}

const QString table = QStringLiteral("<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\">");

// Title and position go in unchanged, so a case with special characters must pass them already
// escaped. The table stays open until the caller appends end.
QString headed(const QString &title, const QString &position)
{
    return table + QStringLiteral("<tr><td width=\"50%\" align=\"left\"><b>&nbsp;<u>") + title
           + QStringLiteral("</u></b></td><td width=\"50%\" align=\"right\"><b>") + position
           + QStringLiteral("</b>&nbsp;</td></tr><tr><td colspan=\"2\"></td></tr>");
}

// The heading for a tip with no position to show: one cell across both columns.
QString centred(const QString &title)
{
    return table + QStringLiteral("<tr><td colspan=\"2\" width=\"100%\" align=\"center\"><b><u>") + title
           + QStringLiteral("</u></b></td></tr><tr><td colspan=\"2\"></td></tr>");
}

QString describedAs(const QString &text)
{
    return QStringLiteral("<tr><td colspan=\"2\" width=\"100%\" align=\"left\"><p>") + text
           + QStringLiteral("</p></td></tr>");
}

const QString end = QStringLiteral("</table><p></p>");

RegisterTipFields named(const QString &title)
{
    RegisterTipFields fields;
    fields.title = title;
    return fields;
}

} // namespace

class TestRegisterTips : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<editortest::TemporarySettings> m_settings;

private Q_SLOTS:
    void init()
    {
        // Must exist before the formats are written, so that they go into the temporary settings.
        m_settings = std::make_unique<editortest::TemporarySettings>();
        showOnlyHexadecimalTips();
    }
    // Without this, the next init would construct the new settings while the old ones are still
    // alive.
    void cleanup() { m_settings.reset(); }

    void withoutValues_data()
    {
        QTest::addColumn<RegisterTipFields>("fields");
        QTest::addColumn<QString>("html");
        RegisterTipFields addressed = named(QStringLiteral("CTRL"));
        addressed.position = 0x4000'0010;
        QTest::newRow("register with an address") << addressed << headed("CTRL", "0x40000010") + end;
        RegisterTipFields field = named(QStringLiteral("MODE"));
        field.isRegister = false;
        // For a field, position is its lowest bit and size its number of bits: 4 + 4 - 1 = 7,
        // hence "[7:4]".
        field.position = 4;
        field.size = 4;
        field.registerTitle = QStringLiteral("CTRL");
        QTest::newRow("a 4-bit field at bit 4") << field << headed("MODE", "CTRL[7:4]") + end;
        RegisterTipFields orphan = field;
        // The bit range is shown only behind a register's name, so the heading is centred although
        // position and size are still set.
        orphan.registerTitle.reset();
        orphan.description = QStringLiteral("Mode");
        QTest::newRow("a field without its register") << orphan << centred("MODE") + describedAs("Mode") + end;
        RegisterTipFields described = named(QStringLiteral("R2"));
        described.noAddress = true;
        described.description = QStringLiteral("a < b & c");
        QTest::newRow("description shown literally")
            << described << centred("R2") + describedAs("a &lt; b &amp; c") + end;
        RegisterTipFields hostile = addressed;
        hostile.title = QStringLiteral("<img src=x>");
        QTest::newRow("title from a register file shown literally")
            << hostile << headed("&lt;img src=x&gt;", "0x40000010") + end;
        RegisterTipFields nothing = named(QStringLiteral("R0"));
        // With no address, description or value the tip is an empty string, not a lone heading.
        nothing.noAddress = true;
        QTest::newRow("nothing to show") << nothing << QString();
    }
    void withoutValues()
    {
        QFETCH(RegisterTipFields, fields);
        QFETCH(QString, html);
        QCOMPARE(registerTipHtml(fields), html);
    }

    // The value table holds the tip formats' rows: a floating register's
    // value is its single-precision number.
    void valueTables()
    {
        RegisterTipFields integer = named(QStringLiteral("R1"));
        integer.noAddress = true;
        integer.size = 4;
        integer.valueKnown = true;
        // As single precision these bits are 1.5: sign 0, exponent 127, fraction one half. Read as
        // an integer they are 1069547520.
        integer.value = 0x3FC00000;
        const QString integerTip = registerTipHtml(integer);
        QVERIFY2(integerTip.startsWith(centred("R1") + QStringLiteral("<tr><td colspan=\"2\" align=\"center\">") + table),
                 qPrintable(integerTip));
        QVERIFY2(integerTip.contains(QLatin1String("0x3fc00000"), Qt::CaseInsensitive), qPrintable(integerTip));
        QVERIFY(integerTip.endsWith(QStringLiteral("</table></td></tr>") + end));

        RegisterTipFields floating = integer;
        floating.title = QStringLiteral("S0");
        floating.floating = true;
        // Switched on only now, so the integer tip above was built with hexadecimal alone.
        editortest::setSetting("Environment/Debugger/Extended Tooltip Display Mode/Decimal", QStringLiteral("Yes"));
        const QString floatingTip = registerTipHtml(floating);
        QVERIFY2(floatingTip.contains(QLatin1String("1.5")), qPrintable(floatingTip));
        // The decimal row must not show the raw bits as an integer.
        QVERIFY2(!floatingTip.contains(QLatin1String("1069547520")), qPrintable(floatingTip));
    }
};


// No widgets are created, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestRegisterTips)
#include "tst_registertips.moc"
