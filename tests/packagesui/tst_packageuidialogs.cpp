// The package system's questions in dialog form, answered through their
// buttons: the copy question, the failure box, an installation's boxes with
// their button sets, and the copy progress with Cancel.

#include "packages/manager/packageuidialogs.h"
#include "tests/guitest.h"
#include "tests/packagesui/packagesuitest.h"
#include "widgets/controls/studioprogressbar.h"
#include "widgets/dialogs/studiomessagebox.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace packagesuitest;

namespace {

// Clicks the button of that text in the next modal box; records its
// heading and the buttons offered.
struct BoxAnswer {
    QString heading;
    QStringList buttons;
    bool critical = false;

    void click(const QString &text)
    {
        QTimer::singleShot(0, [this, text] { press(text); });
    }

    void press(const QString &text)
    {
        auto *box = qobject_cast<StudioMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            QTimer::singleShot(10, [this, text] { press(text); });
            return;
        }
        heading = box->windowTitle() + QLatin1Char('|') + box->text();
        QPushButton *target = nullptr;
        for (QPushButton *button : box->findChildren<QPushButton *>()) {
            if (!button->isVisible())
                continue;
            QString label = button->text();
            label.remove(QLatin1Char('&'));
            buttons.append(label);
            if (label == text)
                target = button;
        }
        if (target)
            QTest::mouseClick(target, Qt::LeftButton);
        else
            QTest::keyClick(box, Qt::Key_Escape);
    }
};

} // namespace

class TestPackageUiDialogs : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TemporarySettings> m_settings;

private Q_SLOTS:
    void initTestCase() { m_settings = std::make_unique<TemporarySettings>(); }

    void copyQuestion_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("answer");
        QTest::newRow("yes") << "Yes" << true;
        QTest::newRow("no") << "No" << false;
    }

    void copyQuestion()
    {
        QFETCH(QString, button);
        QFETCH(bool, answer);
        PackageUiDialogs ui(nullptr);
        BoxAnswer box;
        box.click(button);
        QCOMPARE(ui.askCopyPackageDirectory(), answer);
        QCOMPARE(box.buttons, (QStringList{"Yes", "No"}));
        QVERIFY2(box.heading.endsWith("Do you want to copy the existing package directory to the new location?"),
                 qPrintable(box.heading));
    }

    void failure()
    {
        PackageUiDialogs ui(nullptr);
        BoxAnswer box;
        box.click("OK");
        ui.showPackageFailure("the archive holds no package description");
        QVERIFY2(box.heading.endsWith("|the archive holds no package description"), qPrintable(box.heading));
        QCOMPARE(box.buttons, QStringList{"OK"});
    }

    void installationBoxes_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QString>("click");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<int>("answer");
        QTest::newRow("ok cancel, cancel") << int(PackageUi::Ok | PackageUi::Cancel) << "Cancel"
                                           << QStringList{"OK", "Cancel"} << int(PackageUi::Cancel);
        QTest::newRow("yes to all") << int(PackageUi::Yes | PackageUi::YesToAll | PackageUi::No) << "Yes to All"
                                    << QStringList{"Yes", "Yes to All", "No"} << int(PackageUi::YesToAll);
        QTest::newRow("escape") << int(PackageUi::Yes | PackageUi::No) << "" << QStringList{"Yes", "No"}
                                << int(PackageUi::No);
    }

    void installationBoxes()
    {
        QFETCH(int, buttons);
        QFETCH(QString, click);
        QFETCH(QStringList, shown);
        QFETCH(int, answer);
        PackageUiDialogs ui(nullptr);
        BoxAnswer box;
        box.click(click);
        PackageUi::Message message{"Package Manager", "Overwrite file?", "f.txt is newer.", buttons,
                                   PackageUi::Yes, true};
        QCOMPARE(ui.message(message), answer);
        QCOMPARE(box.buttons, shown);
    }

    void copyProgress()
    {
        PackageUiDialogs ui(nullptr);
        ui.startCopyProgress(10);
        QVERIFY(ui.copyProgress());
        QCOMPARE(ui.copyProgress()->windowTitle(), QStringLiteral("Copying Files"));
        ui.setCopyProgress(3);
        QVERIFY(!ui.copyCancelled());
        QTest::mouseClick(ui.copyProgress()->cancelButton(), Qt::LeftButton);
        QVERIFY(ui.copyCancelled());
        ui.endCopyProgress();
        QVERIFY(!ui.copyProgress());
    }

    void settings()
    {
        PackageUiDialogs ui(nullptr);
        ui.setSetting("Environment/Package/Delete Downloads", QStringLiteral("Yes"));
        QCOMPARE(ui.setting("Environment/Package/Delete Downloads").toString(), QStringLiteral("Yes"));
    }
};

TESSARY_GUI_TEST_MAIN(TestPackageUiDialogs)
#include "tst_packageuidialogs.moc"
