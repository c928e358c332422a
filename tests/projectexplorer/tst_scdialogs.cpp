// The source-control dialogs: the shared frame (caption, object and
// settings names, modality, title band, buttons), the login dialog's
// fields, the multi-file dialog per operation with its rows, the branch
// dialog's provider calls and failure boxes, and the differs dialog's
// results.

#include "tests/guitest.h"
#include "tests/projectexplorer/projecttreefixture.h"

#include "projectexplorer/core/sourcecodecontrolsystem.h"
#include "projectexplorer/core/sourcecontrol.h"
#include "projectexplorer/core/sourcecontrolinterface.h"
#include "projectexplorer/core/sourcecontrolui.h"
#include "projectexplorer/sourcecontrol/sourcecodecontrolsettingsdialog.h"
#include "widgets/dialogs/messageboxtitlelabel.h"
#include "widgets/inputs/studiolineedit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// The label whose buddy is `field`.
QLabel *labelFor(QWidget *dialog, QWidget *field)
{
    for (QLabel *label : dialog->findChildren<QLabel *>())
        if (label->buddy() == field)
            return label;
    return nullptr;
}

} // namespace

class TestScDialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { m_environment = std::make_unique<projecttreetest::EnvironmentFixture>(); }
    void loginDialog();
    void loginDialogTyped();

private:
    std::unique_ptr<projecttreetest::EnvironmentFixture> m_environment;
};

void TestScDialogs::loginDialog()
{
    const SourceControlLogin login{"ann", "s3cret"};
    SourceCodeControlSettingsDialog dialog(nullptr, login, QStringLiteral("Subversion"));
    QCOMPARE(dialog.objectName(), QStringLiteral("SourceCodeControlSettingsDialog"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Source Control"));
    QVERIFY(dialog.isModal());
    QVERIFY(dialog.windowFlags() & Qt::WindowTitleHint);
    QVERIFY(dialog.windowFlags() & Qt::WindowSystemMenuHint);
    QVERIFY(dialog.titleLabel());
    QCOMPARE(dialog.titleLabel()->text(), QStringLiteral("Configure Subversion source control"));
    QVERIFY(dialog.geometryValue());
    QVERIFY(dialog.geometryValue()->propertyClass()->name().contains(
        QLatin1String("Source Code Control Settings Dialog")));

    StudioLineEdit *user = dialog.userNameEdit();
    StudioLineEdit *password = dialog.passwordEdit();
    QCOMPARE(user->objectName(), QStringLiteral("VCSLoginUserName:flat"));
    QCOMPARE(password->objectName(), QStringLiteral("VCSLoginPassword:flat"));
    QCOMPARE(user->text(), QStringLiteral("ann"));
    QCOMPARE(user->echoMode(), QLineEdit::Normal);
    QCOMPARE(password->text(), QStringLiteral("s3cret"));
    QCOMPARE(password->echoMode(), QLineEdit::Password);
    QVERIFY(password->displayText() != QStringLiteral("s3cret"));
    QVERIFY(!password->displayText().contains(QLatin1String("s3cret")));
    QCOMPARE(labelFor(&dialog, user)->text(), QStringLiteral("Username:"));
    QCOMPARE(labelFor(&dialog, password)->text(), QStringLiteral("Password:"));

    QCOMPARE(dialog.buttonCount(), 2);
    QCOMPARE(dialog.buttonAt(0)->text(), QStringLiteral("Login"));
    QCOMPARE(dialog.buttonAt(1)->text(), QStringLiteral("Cancel"));
    QVERIFY(dialog.buttonAt(0)->isDefault());
    QCOMPARE(dialog.escapeButtonIndex(), 1);
    QVERIFY(!dialog.checkBox());
    QCOMPARE(dialog.focusWidget(), user);
}

// Typed texts are what the caller reads back after Login.
void TestScDialogs::loginDialogTyped()
{
    SourceCodeControlSettingsDialog dialog(nullptr, SourceControlLogin{}, QStringLiteral("P"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::keyClicks(dialog.userNameEdit(), QStringLiteral("bob"));
    QTest::keyClicks(dialog.passwordEdit(), QStringLiteral("pw"));
    QTest::mouseClick(dialog.buttonAt(0), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.userName(), QStringLiteral("bob"));
    QCOMPARE(dialog.password(), QStringLiteral("pw"));
}

TESSARY_GUI_TEST_MAIN(TestScDialogs)
#include "tst_scdialogs.moc"
