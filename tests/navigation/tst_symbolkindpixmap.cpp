// The icons of the symbol kinds: the grouped kinds have one, every other
// kind none.

#include "icons/symbolkindpixmap.h"
#include "tests/guitest.h"

#include <QTest>

class TestSymbolKindPixmap : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs from 0 to 27 to take in one number on either side of the protocol's kinds, 1 to 26.
    // Each row is named after its number.
    void pixmaps_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("shown");
        for (int kind = 0; kind <= 27; ++kind) {
            const bool shown = QList<int>{3, 5, 6, 8, 9, 10, 12, 13, 15, 22, 23}.contains(kind);
            QTest::addRow("%d", kind) << kind << shown;
        }
    }

    void pixmaps()
    {
        QFETCH(int, kind);
        QFETCH(bool, shown);
        const QPixmap pixmap = LanguageServer::symbolKindPixmap(kind);
        // A kind without an icon gives a null pixmap, not an empty picture of the usual size.
        QCOMPARE(!pixmap.isNull(), shown);
        if (shown)
            QCOMPARE(pixmap.size(), QSize(16, 16));
    }
};

TESSARY_GUI_TEST_MAIN(TestSymbolKindPixmap)
#include "tst_symbolkindpixmap.moc"
