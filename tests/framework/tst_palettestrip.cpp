#include "framework/docking/palettestrip.h"

#include "framework/docking/widgetstripseparator.h"
#include "tests/guitest.h"
#include "widgets/kernel/bookmarkfill.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QList>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QToolButton>
#include <QWidgetAction>

namespace {

// The fill names in fill order, 1 to 25.
const QStringList fillNames = {
    QStringLiteral("Red"),        QStringLiteral("Orange"),      QStringLiteral("Peach"),
    QStringLiteral("Yellow"),     QStringLiteral("Green"),       QStringLiteral("Teal"),
    QStringLiteral("Olive"),      QStringLiteral("Blue"),        QStringLiteral("Purple"),
    QStringLiteral("Maroon"),     QStringLiteral("Steel"),       QStringLiteral("Dark Steel"),
    QStringLiteral("Gray"),       QStringLiteral("Dark Gray"),   QStringLiteral("Charcoal"),
    QStringLiteral("Dark Red"),   QStringLiteral("Dark Orange"), QStringLiteral("Dark Peach"),
    QStringLiteral("Dark Yellow"), QStringLiteral("Dark Green"), QStringLiteral("Dark Teal"),
    QStringLiteral("Dark Olive"), QStringLiteral("Dark Blue"),   QStringLiteral("Dark Purple"),
    QStringLiteral("Dark Maroon"),
};

// The texts of the buttons of every row, top to bottom.
QList<QStringList> rowTexts(const WidgetStrip &strip)
{
    QList<QStringList> rows;
    for (int i = 0; i < strip.outerLayout()->count(); ++i) {
        QLayout *row = strip.outerLayout()->itemAt(i)->layout();
        if (!row)
            continue;
        QStringList texts;
        for (int j = 0; j < row->count(); ++j) {
            if (auto *button = qobject_cast<QToolButton *>(row->itemAt(j)->widget()))
                texts.append(button->text());
        }
        rows.append(texts);
    }
    return rows;
}

QToolButton *buttonNamed(const QWidget &strip, const QString &name, int occurrence = 0)
{
    for (QToolButton *button : strip.findChildren<QToolButton *>()) {
        if (button->text() == name && occurrence-- == 0)
            return button;
    }
    return nullptr;
}

} // namespace

class TestPaletteStrip : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rows_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("withClear");
        QTest::addColumn<QList<QStringList>>("rows");
        const QStringList greys = fillNames.mid(10, 5);
        QTest::newRow("kind 1, no Clear")
            << 1 << false
            << QList<QStringList>{fillNames.mid(0, 10), fillNames.mid(10, 10), fillNames.mid(20, 5) + greys};
        QTest::newRow("kind 0 with Clear")
            << 0 << true
            << QList<QStringList>{fillNames.mid(0, 5),  fillNames.mid(5, 5),  fillNames.mid(10, 5),
                                  fillNames.mid(15, 5), fillNames.mid(20, 5), {QStringLiteral("Clear")}};
        QTest::newRow("another kind without Clear")
            << 7 << false
            << QList<QStringList>{fillNames.mid(0, 5), fillNames.mid(5, 5), fillNames.mid(10, 5),
                                  fillNames.mid(15, 5), fillNames.mid(20, 5)};
    }
    void rows()
    {
        QFETCH(int, kind);
        QFETCH(bool, withClear);
        PaletteStrip strip(nullptr, "Palette", kind, withClear);
        QTEST(rowTexts(strip), "rows");
        QCOMPARE(strip.objectName(), QStringLiteral("Palette"));
        QCOMPARE(strip.frameStyle(), int(QFrame::NoFrame));
        QCOMPARE(strip.backgroundRole(), QPalette::Base);
    }

    void buttons()
    {
        PaletteStrip strip(nullptr, nullptr, 0, true);
        QToolButton *blue = buttonNamed(strip, QStringLiteral("Dark Blue"));
        QVERIFY(blue);
        QCOMPARE(blue->toolTip(), QStringLiteral("Dark Blue"));
        QCOMPARE(blue->toolButtonStyle(), Qt::ToolButtonIconOnly);
        QVERIFY(blue->autoRaise());
        QCOMPARE(blue->icon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32),
                 bookmarkFillPixmap(23)->toImage().convertToFormat(QImage::Format_ARGB32));
        QToolButton *clear = buttonNamed(strip, QStringLiteral("Clear"));
        QVERIFY(clear);
        QCOMPARE(clear->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        QCOMPARE(clear->toolTip(), QStringLiteral("Clear"));
    }

    void choice_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("occurrence");
        QTest::addColumn<QStringList>("emitted");
        QTest::newRow("Clear: fill 0 first, then the text")
            << 0 << "Clear" << 0 << QStringList{QStringLiteral("fill 0"), QStringLiteral("name Clear")};
        QTest::newRow("a colour")
            << 0 << "Dark Blue" << 0 << QStringList{QStringLiteral("fill 23"), QStringLiteral("name Dark Blue")};
        QTest::newRow("a repeated grey")
            << 1 << "Steel" << 1 << QStringList{QStringLiteral("fill 11"), QStringLiteral("name Steel")};
    }
    void choice()
    {
        QFETCH(int, kind);
        QFETCH(QString, name);
        QFETCH(int, occurrence);
        PaletteStrip strip(nullptr, nullptr, kind, true);
        QStringList emitted;
        connect(&strip, qOverload<StudioLinearGradient::Fill>(&PaletteStrip::selected), this,
                [&](StudioLinearGradient::Fill fill) { emitted.append(QStringLiteral("fill %1").arg(int(fill))); });
        connect(&strip, qOverload<const QString &>(&PaletteStrip::selected), this,
                [&](const QString &text) { emitted.append(QStringLiteral("name ") + text); });
        QToolButton *button = buttonNamed(strip, name, occurrence);
        QVERIFY(button);
        button->click();
        QTEST(emitted, "emitted");
        // Only buttons count as senders.
        emitted.clear();
        strip.clicked();
        QVERIFY(emitted.isEmpty());
    }

    void choiceClosesTheMenu()
    {
        QMenu menu;
        auto *strip = new PaletteStrip(nullptr, nullptr, 1, false);
        auto *entry = new QWidgetAction(&menu);
        entry->setDefaultWidget(strip);
        menu.addAction(entry);
        menu.popup(QPoint(20, 20));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        QVERIFY(menu.isVisible());
        QToolButton *red = buttonNamed(*strip, QStringLiteral("Red"));
        QVERIFY(red);
        QTest::mouseClick(red, Qt::LeftButton);
        QTRY_VERIFY(!menu.isVisible());
    }

    void separatorIsSquare()
    {
        WidgetStripSeparator separator(nullptr, "Separator");
        const QSize hint = separator.sizeHint();
        QVERIFY(hint.width() > 0);
        QCOMPARE(hint.width(), hint.height());
        QVERIFY(!separator.isEnabled());
    }

    void addLayoutAndClear()
    {
        WidgetStrip strip;
        auto *first = new QToolButton(&strip);
        strip.rowLayout()->addWidget(first);
        auto *nested = new QHBoxLayout;
        auto *label = new QLabel(QStringLiteral("Label"), &strip);
        nested->addWidget(label);
        strip.addLayout(nested);
        QCOMPARE(strip.rowLayout()->count(), 2);
        QCOMPARE(strip.rowLayout()->itemAt(1)->layout(), nested);
        QCOMPARE(strip.rowLayout()->stretch(1), 0);

        QPointer<QToolButton> button = first;
        QPointer<QLabel> text = label;
        strip.clear();
        QCOMPARE(strip.rowLayout()->count(), 0);
        // Out of the row at once, deleted by the event loop.
        QVERIFY(button && button->isHidden());
        QVERIFY(text && text->isHidden());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!button);
        QVERIFY(!text);
    }

    void clearFromItsOwnButton()
    {
        WidgetStrip strip;
        QPointer<QToolButton> rebuild = new QToolButton(&strip);
        strip.rowLayout()->addWidget(rebuild);
        strip.rowLayout()->addWidget(new QToolButton(&strip));
        int rebuilt = 0;
        connect(rebuild, &QToolButton::clicked, &strip, [&] {
            strip.clear();
            strip.rowLayout()->addWidget(new QToolButton(&strip));
            ++rebuilt;
        });
        QTest::mouseClick(rebuild, Qt::LeftButton);
        QCOMPARE(rebuilt, 1);
        QCOMPARE(strip.rowLayout()->count(), 1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!rebuild);
        QCOMPARE(strip.findChildren<QToolButton *>().size(), 1);
    }
};

TESSARY_GUI_TEST_MAIN(TestPaletteStrip)
#include "tst_palettestrip.moc"
