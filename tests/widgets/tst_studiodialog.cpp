#include "widgets/dialogs/studiodialog.h"

#include "project/propertyclass.h"
#include "project/stringprovider.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/gui/overridecursor.h"
#include "support/settings.h"
#include "support/gui/widgethelpers.h"
#include "support/productidentity.h"
#include "tests/guitest.h"
#include "tests/project/tablestrings.h"
#include "widgets/controls/disclosurepanel.h"
#include "widgets/controls/disclosurewidget.h"
#include "widgets/dialogs/messageboxtitlelabel.h"
#include "widgets/controls/studioframe.h"
#include "widgets/controls/titlelabel.h"

#include <QBoxLayout>
#include <QCursor>
#include <QHash>
#include <QPushButton>
#include <QSignalSpy>
#include <QSizeGrip>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

const char *const geometryName = "Test Dialog";
const QString geometryKey = QStringLiteral("Environment/Test Dialog/Geometry");

// Runs `action` from the event loop of the dialog's exec() and answers what
// exec() returned.
int execWith(QDialog &dialog, const std::function<void()> &action)
{
    QTimer::singleShot(0, &dialog, action);
    return dialog.exec();
}

QImage frameImage(int style, const QColor &color)
{
    StudioFrame frame;
    frame.setFrameStyle(style);
    frame.setFrameColor(color);
    QPalette palette = frame.palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::Mid, QColor(128, 0, 128));
    frame.setPalette(palette);
    frame.setAutoFillBackground(true);
    frame.resize(40, 30);
    return frame.grab().toImage();
}

} // namespace

class TestStudioDialog : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_directory;
    std::unique_ptr<EnvironmentSettings> m_settings;

    QString storedGeometryText() const { return m_settings->settingsStore(1)->value(geometryKey); }

private Q_SLOTS:
    // Fresh, empty environment settings for every test.
    void init()
    {
        m_directory = std::make_unique<QTemporaryDir>();
        QVERIFY(m_directory->isValid());
        m_settings = std::make_unique<EnvironmentSettings>(false, m_directory->filePath(QStringLiteral("shared")),
                                                           m_directory->filePath(QStringLiteral("version")),
                                                           QStringList{QStringLiteral("UTF-8")});
    }

    void cleanup()
    {
        m_settings.reset();
        m_directory.reset();
        StringProvider::setInstance(nullptr);
    }

    void buttonTexts_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("OK") << 1 << "OK";
        QTest::newRow("Cancel") << 2 << "Cancel";
        QTest::newRow("No to All") << 9 << "N&o to All";
        QTest::newRow("Prev") << 21 << "< &Prev";
        QTest::newRow("Next") << 22 << "&Next >";
        QTest::newRow("Go To") << 23 << "Go To";
        QTest::newRow("last text") << 25 << "&Discard";
        QTest::newRow("flags ignored") << 0x2101 << "OK";
        QTest::newRow("26 has none") << 26 << "";
        QTest::newRow("27 has none") << 27 << "";
        QTest::newRow("0 has none") << 0 << "";
    }
    void buttonTexts()
    {
        QFETCH(int, code);
        QTEST(StudioDialog::buttonText(code), "text");
    }

    void setButtons_data()
    {
        QTest::addColumn<int>("code1");
        QTest::addColumn<int>("code2");
        QTest::addColumn<int>("code3");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("defaultIndex");
        QTest::addColumn<int>("escapeIndex");
        const QStringList ok{QStringLiteral("OK")};
        QTest::newRow("no codes") << 0 << 0 << 0 << ok << -1 << -1;
        QTest::newRow("third without second") << 1 << 0 << 2 << ok << -1 << -1;
        QTest::newRow("second without first") << 0 << 2 << 0 << ok << -1 << -1;
        QTest::newRow("unknown first") << 200 << 0 << 0 << ok << -1 << -1;
        QTest::newRow("unknown second") << 3 << 28 << 0 << QStringList{"&Yes", "OK"} << -1 << -1;
        QTest::newRow("codes without text") << 26 << 27 << 0 << QStringList{"", ""} << -1 << -1;
        QTest::newRow("OK and Cancel") << 0x2101 << 0x4202 << 0 << QStringList{"OK", "Cancel"} << 0 << 1;
        QTest::newRow("three") << 3 << 4 << 0x4202 << QStringList{"&Yes", "&No", "Cancel"} << -1 << 2;
        QTest::newRow("flag of an empty place") << 1 << 0x100 << 0 << ok << 1 << -1;
    }
    void setButtons()
    {
        QFETCH(int, code1);
        QFETCH(int, code2);
        QFETCH(int, code3);
        QFETCH(QStringList, texts);
        QFETCH(int, defaultIndex);
        QFETCH(int, escapeIndex);
        StudioDialog dialog;
        dialog.setButtons(code1, code2, code3);
        QCOMPARE(dialog.buttonCount(), texts.size());
        for (int place = 0; place < StudioDialog::MaximumButtons; ++place) {
            QPushButton *button = dialog.buttonAt(place);
            if (place >= texts.size()) {
                QVERIFY(!button);
                QCOMPARE(dialog.buttonCode(place), 0);
                continue;
            }
            QVERIFY(button);
            QCOMPARE(button->text(), texts.at(place));
            QCOMPARE(button->objectName(), QStringLiteral("button%1").arg(place + 1));
            QCOMPARE(button->isDefault(), place == defaultIndex);
            QCOMPARE(button->parentWidget(), dialog.buttonFrame());
        }
        QCOMPARE(dialog.defaultButtonIndex(), defaultIndex);
        QCOMPARE(dialog.escapeButtonIndex(), escapeIndex);
        QCOMPARE(dialog.escapeButton(), dialog.buttonAt(escapeIndex));
        if (defaultIndex >= 0 && defaultIndex < texts.size())
            QCOMPARE(dialog.focusWidget(), dialog.buttonAt(defaultIndex));
        // A new button frame gets a size grip.
        QVERIFY(dialog.buttonFrame()->sizeGrip());
    }

    void buttonLookup()
    {
        StudioDialog dialog;
        dialog.setButtons(0x2103, 0x4204, 3);
        QCOMPARE(dialog.buttonIndex(3), 0);
        QCOMPARE(dialog.buttonIndex(4), 1);
        QCOMPARE(dialog.buttonIndex(0x2103), -1); // codes are low bytes only
        QCOMPARE(dialog.button(3), dialog.buttonAt(0));
        QVERIFY(!dialog.button(5));
        QCOMPARE(dialog.buttonFlags(1), 0x4200);
        QVERIFY(!dialog.buttonAt(-1));
        QVERIFY(!dialog.buttonAt(3));
        QCOMPARE(dialog.buttonCode(7), 0);
        StudioDialog notAuto;
        notAuto.setButtons(0x0401, 2);
        QVERIFY(!notAuto.buttonAt(0)->autoDefault());
        QVERIFY(notAuto.buttonAt(1)->autoDefault());
    }

    void exec_data()
    {
        QTest::addColumn<int>("code1");
        QTest::addColumn<int>("code2");
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("geometrySaved");
        QTest::addColumn<int>("accepted");
        QTest::addColumn<int>("rejected");
        QTest::newRow("Cancel") << 0x2101 << 0x4202 << QList<int>{1} << 0 << true << 0 << 1;
        QTest::newRow("OK") << 0x2101 << 0x4202 << QList<int>{0} << 1 << true << 1 << 0;
        QTest::newRow("plain code") << 3 << 4 << QList<int>{1} << 4 << false << 0 << 0;
        QTest::newRow("both flags") << 0x6003 << 4 << QList<int>{0} << 1 << true << 1 << 0;
        QTest::newRow("own handling then Cancel") << 0x8003 << 0x4202 << QList<int>{0, 1} << 0 << true << 0 << 1;
        QTest::newRow("own handling that accepts") << 0xA003 << 4 << QList<int>{0} << 1 << true << 1 << 0;
    }
    void exec()
    {
        QFETCH(int, code1);
        QFETCH(int, code2);
        QFETCH(QList<int>, clicks);
        StudioDialog dialog(nullptr, "exec", true, geometryName, QSize(300, 200));
        dialog.setButtons(code1, code2);
        QSignalSpy finished(&dialog, &QDialog::finished);
        QSignalSpy accepted(&dialog, &QDialog::accepted);
        QSignalSpy rejected(&dialog, &QDialog::rejected);
        QList<bool> openAfter;
        const int result = execWith(dialog, [&] {
            for (int place : clicks) {
                dialog.buttonAt(place)->click();
                openAfter.append(dialog.isVisible());
            }
        });
        QTEST(result, "result");
        // Every click but the last leaves the dialog open.
        for (int i = 0; i < openAfter.size(); ++i)
            QCOMPARE(openAfter.at(i), i + 1 < openAfter.size());
        QCOMPARE(finished.size(), 1);
        QTEST(int(accepted.size()), "accepted");
        QTEST(int(rejected.size()), "rejected");
        QFETCH(bool, geometrySaved);
        QCOMPARE(!storedGeometryText().isEmpty(), geometrySaved);
        if (geometrySaved)
            QCOMPARE(propertyRect(*dialog.geometryValue()), dialog.geometry());
    }

    void closingSavesGeometry_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Escape") << true;
        QTest::newRow("close button") << false;
    }
    void closingSavesGeometry()
    {
        QFETCH(bool, escape);
        StudioDialog dialog(nullptr, "closing", true, geometryName, QSize(320, 240));
        dialog.setButtons(0x2101, 0x4202);
        QSignalSpy finished(&dialog, &QDialog::finished);
        const int result = execWith(dialog, [&] {
            if (escape)
                QTest::keyClick(&dialog, Qt::Key_Escape);
            else
                dialog.close();
        });
        QCOMPARE(result, 0);
        QCOMPARE(finished.size(), 1);
        QVERIFY(!storedGeometryText().isEmpty());
        QCOMPARE(propertyRect(*dialog.geometryValue()), dialog.geometry());
    }

    void frames_data()
    {
        QTest::addColumn<bool>("mainFirst");
        QTest::newRow("header first") << false;
        QTest::newRow("main first") << true;
    }
    void frames()
    {
        QFETCH(bool, mainFirst);
        StudioDialog dialog;
        QFrame *header = nullptr;
        StudioFrame *main = nullptr;
        if (mainFirst) {
            main = dialog.mainFrame();
            header = dialog.headerFrame();
        } else {
            header = dialog.headerFrame();
            main = dialog.mainFrame();
        }
        StudioFrame *buttons = dialog.buttonFrame(false);
        StudioFrame *footer = dialog.footerFrame(true);
        QCOMPARE(dialog.headerFrame(), header);
        QCOMPARE(dialog.mainFrame(), main);
        QCOMPARE(dialog.buttonFrame(true), buttons);
        QVERIFY(!buttons->sizeGrip()); // the flag counts only when the frame is made
        QVERIFY(footer->sizeGrip());
        QCOMPARE(header->objectName(), QStringLiteral("studio-dialog-header-frame"));
        QCOMPARE(main->objectName(), QStringLiteral("studio-dialog-main-frame"));
        QCOMPARE(buttons->objectName(), QStringLiteral("studio-dialog-button-frame"));
        QCOMPARE(footer->objectName(), QStringLiteral("studio-dialog-button-frame"));
        QCOMPARE(main->frameStyle(), int(QFrame::NoFrame));
        QCOMPARE(buttons->frameStyle(), int(QFrame::NoFrame));
        QCOMPARE(header->backgroundRole(), QPalette::Base);
        QVERIFY(header->autoFillBackground());

        auto *layout = qobject_cast<QVBoxLayout *>(dialog.layout());
        QVERIFY(layout);
        QCOMPARE(layout->spacing(), 0);
        QCOMPARE(layout->contentsMargins(), QMargins());
        QCOMPARE(layout->indexOf(main) < layout->indexOf(header), mainFirst);
        QCOMPARE(layout->indexOf(buttons), 2);
        QCOMPARE(layout->indexOf(footer), 3);
        QCOMPARE(layout->stretch(layout->indexOf(main)), 100);
        QCOMPARE(layout->stretch(layout->indexOf(header)), 0);

        footer->hide();
        QCOMPARE(dialog.footerFrame(), footer);
        QVERIFY(!footer->isHidden());
    }

    void title()
    {
        StudioDialog dialog;
        dialog.addTitle(QStringLiteral("Options"));
        MessageBoxTitleLabel *label = dialog.titleLabel();
        QVERIFY(label);
        QCOMPARE(label->parentWidget(), dialog.headerFrame());
        QCOMPARE(label->text(), QStringLiteral("Options"));
        QCOMPARE(label->gradient().fill(), 46);
        QCOMPARE(label->font().weight(), QFont::Normal);
        dialog.addTitle(QStringLiteral("Second"), StudioLinearGradient(47));
        QCOMPARE(dialog.titleLabel()->gradient().fill(), 47);
        QCOMPARE(dialog.headerFrame()->layout()->count(), 2);
    }

    void sizeGripFollowsCorner_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("small") << QSize(60, 40);
        QTest::newRow("large") << QSize(300, 120);
    }
    void sizeGripFollowsCorner()
    {
        QFETCH(QSize, size);
        StudioFrame frame;
        frame.resize(100, 50);
        frame.addSizeGrip();
        QSizeGrip *grip = frame.sizeGrip();
        QVERIFY(grip);
        frame.addSizeGrip();
        QCOMPARE(frame.findChildren<QSizeGrip *>().size(), 1);
        QCOMPARE(grip->geometry().bottomRight(), frame.rect().bottomRight());
        frame.show();
        frame.resize(size);
        QTRY_COMPARE(frame.size(), size);
        QCOMPARE(grip->geometry().bottomRight(), QPoint(size.width() - 1, size.height() - 1));
        QVERIFY(!grip->isHidden());
    }

    void geometry_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("named");
        QTest::addColumn<QSize>("defaultSize");
        QTest::addColumn<QRect>("expected");
        QTest::addColumn<bool>("ownPosition");
        // The offscreen screen is 800 x 800. Stored texts read top, left,
        // height, width.
        QTest::newRow("stored on the screen")
            << "200,100,480,640" << true << QSize(300, 200) << QRect(100, 200, 640, 480) << false;
        QTest::newRow("stored partly outside")
            << "600,500,400,400" << true << QSize() << QRect(500, 600, 300, 200) << false;
        QTest::newRow("stored wholly outside")
            << "1000,900,300,200" << true << QSize() << QRect(0, 0, 200, 300) << true;
        QTest::newRow("broken text gives the default size")
            << "1,2,3" << true << QSize(400, 300) << QRect(200, 250, 400, 300) << false;
        QTest::newRow("nothing stored") << "" << true << QSize(401, 301) << QRect(199, 249, 401, 301) << false;
        QTest::newRow("unnamed default size") << "" << false << QSize(400, 300) << QRect(200, 250, 400, 300)
                                              << false;
        QTest::newRow("unnamed default outside")
            << "" << false << QSize(1000, 900) << QRect(0, 0, 800, 800) << false;
    }
    void geometry()
    {
        QFETCH(QString, stored);
        QFETCH(bool, named);
        QFETCH(QSize, defaultSize);
        QFETCH(QRect, expected);
        QFETCH(bool, ownPosition);
        if (!stored.isEmpty())
            m_settings->settingsStore(1)->setValue(geometryKey, stored);
        StudioDialog dialog(nullptr, nullptr, false, named ? geometryName : nullptr, defaultSize);
        QCOMPARE(dialog.geometryValue() != nullptr, named);
        if (ownPosition) {
            QDialog plain;
            QCOMPARE(dialog.pos(), plain.pos());
            QCOMPARE(dialog.size(), expected.size());
        } else {
            QCOMPARE(dialog.geometry(), expected);
        }
    }

    void qtGeometryKept()
    {
        StudioDialog dialog(nullptr, nullptr, false, nullptr, QSize(-1, -1));
        QDialog plain;
        QCOMPARE(dialog.geometry(), plain.geometry());
        QVERIFY(!dialog.geometryValue());
    }

    void secondConstructor_data()
    {
        QTest::addColumn<bool>("withParent");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("chars");
        QTest::newRow("centred on the parent") << true << "" << 40;
        QTest::newRow("centred on the desktop") << false << "" << 30;
        QTest::newRow("stored geometry wins") << true << "10,20,300,400" << 40;
    }
    void secondConstructor()
    {
        QFETCH(bool, withParent);
        QFETCH(QString, stored);
        QFETCH(int, chars);
        QWidget parent;
        parent.setGeometry(50, 60, 700, 500);
        if (!stored.isEmpty())
            m_settings->settingsStore(1)->setValue(geometryKey, stored);
        StudioDialog dialog(withParent ? &parent : nullptr, "second", false, geometryName, chars);
        QRect expected;
        if (!stored.isEmpty()) {
            expected = QRect(20, 10, 400, 300);
        } else {
            const QSize size = sizeForChars(dialog.font(), chars, 2);
            QVERIFY(size.width() > 0 && size.height() > 0);
            const QSize room = withParent ? QSize(700, 500) : QSize(800, 800);
            // The parent's own position is not added.
            expected = QRect(QPoint((room.width() - size.width()) / 2, (room.height() - size.height()) / 2), size);
        }
        QCOMPARE(dialog.geometry(), expected);
    }

    void centredRect_data()
    {
        QTest::addColumn<bool>("withReference");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("in the reference") << true << QSize(301, 101) << QRect(149, 99, 301, 101);
        QTest::newRow("larger than the reference") << true << QSize(603, 300) << QRect(-1, 0, 603, 300);
        QTest::newRow("on the desktop") << false << QSize(200, 100) << QRect(300, 350, 200, 100);
    }
    void centredRect()
    {
        QFETCH(bool, withReference);
        QFETCH(QSize, size);
        QWidget reference;
        reference.setGeometry(40, 40, 600, 300);
        QTEST(StudioDialog::centredRect(withReference ? &reference : nullptr, size), "expected");
    }

    void caption_data()
    {
        QTest::addColumn<bool>("provider");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("title");
        const QString product = QString::fromUtf8(ideProductName());
        QTest::newRow("name before the colon") << true << "Find.caption" << "Find Text" << QByteArray("Find:Replace")
                                               << "Find Text";
        QTest::newRow("whole name is not the key")
            << true << "Find:Replace.caption" << "Find Text" << QByteArray("Find:Replace") << product;
        QTest::newRow("empty text") << true << "Find.caption" << "" << QByteArray("Find") << product;
        QTest::newRow("no strings") << false << "" << "" << QByteArray("Find:Replace") << product;
        QTest::newRow("leading colon") << true << ".caption" << "Odd" << QByteArray(":x") << "Odd";
    }
    void caption()
    {
        QFETCH(bool, provider);
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(QByteArray, name);
        TableStrings strings({{key, text}});
        if (provider)
            StringProvider::setInstance(&strings);
        StudioDialog dialog(nullptr, name.constData());
        StringProvider::setInstance(nullptr);
        QCOMPARE(dialog.objectName(), QString::fromUtf8(name));
        QTEST(dialog.windowTitle(), "title");
        dialog.setCaption(QStringLiteral("Given"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Given"));
        dialog.setCaption(QString());
        QCOMPARE(dialog.windowTitle(), QString::fromUtf8(ideProductName()));
    }

    void unnamedDialogHasNoCaption()
    {
        StudioDialog dialog;
        QVERIFY(dialog.windowTitle().isEmpty());
        QVERIFY(dialog.objectName().isEmpty());
        QVERIFY(!dialog.isModal());
        StudioDialog modal(nullptr, nullptr, true);
        QVERIFY(modal.isModal());
    }

    void busyCursorLeavesWhileDialogLives_data()
    {
        QTest::addColumn<bool>("busy");
        QTest::newRow("busy cursor") << true;
        QTest::newRow("no override cursor") << false;
    }
    void busyCursorLeavesWhileDialogLives()
    {
        QFETCH(bool, busy);
        if (busy)
            setWaitCursor();
        {
            StudioDialog dialog;
            QVERIFY(!QApplication::overrideCursor());
        }
        if (busy) {
            QVERIFY(QApplication::overrideCursor());
            QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
            popOverrideCursor();
        }
        QVERIFY(!QApplication::overrideCursor());
    }

    void extensionPanel()
    {
        StudioDialog dialog;
        DisclosurePanel *panel = dialog.extensionPanel();
        QVERIFY(panel);
        QCOMPARE(dialog.extensionPanel(), panel);
        QCOMPARE(dialog.findChildren<DisclosurePanel *>().size(), 1);
        QCOMPARE(panel->parentWidget(), dialog.mainFrame());
        QVERIFY(panel->disclosureWidget()->isConcealed());
        QVERIFY(panel->disclosureWidget()->label()->text().isEmpty());
    }

    void extensionPanelTakesTheMainFrameBackground()
    {
        StudioDialog dialog;
        dialog.mainFrame()->setBackgroundRole(QPalette::Base);
        dialog.mainFrame()->setAutoFillBackground(true);
        DisclosurePanel *panel = dialog.extensionPanel();
        for (QWidget *widget : {static_cast<QWidget *>(panel), static_cast<QWidget *>(panel->disclosureWidget()),
                                static_cast<QWidget *>(panel->contents())}) {
            QCOMPARE(widget->backgroundRole(), QPalette::Base);
            QVERIFY(widget->autoFillBackground());
        }
    }

    void toggleExtensionRestoresSizes()
    {
        StudioDialog dialog;
        dialog.toggleExtension(); // without a panel: nothing happens
        QCOMPARE(dialog.minimumSize(), QSize(0, 0));
        DisclosurePanel *panel = dialog.extensionPanel();
        dialog.resize(250, 150);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.resize(300, 200);
        QTRY_COMPARE(dialog.extensionSize(1), QSize(300, 200));
        QCOMPARE(dialog.extensionSize(0), QSize());
        panel->reveal(); // nothing remembered for the revealed state yet
        QCOMPARE(dialog.minimumSize(), QSize(0, 0));
        dialog.resize(300, 400);
        QTRY_COMPARE(dialog.extensionSize(0), QSize(300, 400));
        panel->conceal();
        QCOMPARE(dialog.minimumSize(), QSize(300, 200));
        QCOMPARE(dialog.maximumSize(), QSize(300, 200));
        panel->reveal();
        QCOMPARE(dialog.minimumSize(), QSize(300, 400));
        QCOMPARE(dialog.maximumSize(), QSize(300, 400));
    }

    void drawFrame_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<QColor>("expected");
        const QColor own(200, 0, 0);
        const QColor mid(128, 0, 128);
        const QColor white(Qt::white);
        QTest::newRow("box: left edge") << 0x11 << own << QPoint(0, 15) << own;
        QTest::newRow("box: top edge") << 0x11 << own << QPoint(20, 0) << own;
        QTest::newRow("box: right edge") << 0x11 << own << QPoint(39, 15) << own;
        QTest::newRow("box: bottom edge") << 0x11 << own << QPoint(20, 29) << own;
        QTest::newRow("box: one in from the right edge empty") << 0x11 << own << QPoint(38, 15) << white;
        QTest::newRow("box: one in from the bottom edge empty") << 0x11 << own << QPoint(20, 28) << white;
        QTest::newRow("box: inside empty") << 0x11 << own << QPoint(20, 15) << white;
        QTest::newRow("box: palette mid") << 0x11 << QColor() << QPoint(0, 15) << mid;
        QTest::newRow("sunken panel: outline too") << 0x32 << own << QPoint(0, 15) << own;
        QTest::newRow("line: middle") << 0x14 << own << QPoint(20, 15) << own;
        QTest::newRow("line: left end") << 0x14 << own << QPoint(0, 15) << own;
        QTest::newRow("line: right end") << 0x14 << own << QPoint(39, 15) << own;
        QTest::newRow("line: palette mid") << 0x14 << QColor() << QPoint(20, 15) << mid;
        QTest::newRow("line: no outline") << 0x14 << own << QPoint(0, 0) << white;
        QTest::newRow("line: one line only") << 0x14 << own << QPoint(20, 14) << white;
        QTest::newRow("no frame") << 0 << own << QPoint(0, 15) << white;
        QTest::newRow("no frame: top") << 0 << own << QPoint(20, 0) << white;
    }
    void drawFrame()
    {
        QFETCH(int, style);
        QFETCH(QColor, color);
        QFETCH(QPoint, point);
        QFETCH(QColor, expected);
        const QImage image = frameImage(style, color);
        GUITEST_VERIFY_COLOR(image, point, expected, 0);
    }

    void frameDefaults()
    {
        StudioFrame frame(nullptr, "strip");
        QCOMPARE(frame.objectName(), QStringLiteral("strip"));
        QCOMPARE(frame.frameStyle(), 0x11);
        QCOMPARE(frame.lineWidth(), 1);
        QVERIFY(!frame.frameColor().isValid());
        QVERIFY(!frame.sizeGrip());
    }
};

TESSARY_GUI_TEST_MAIN(TestStudioDialog)
#include "tst_studiodialog.moc"
