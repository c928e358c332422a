// New files from the Project window's file templates through the new-file
// dialog, typed with keys: an empty file made and opened without a folder
// item; with one, the element added under its macro-relative name, the
// missing directories made and the file opened; the question before
// replacing a file; and the CMake commands' template, which ignores the
// folder item and remembers only a file that is there.

#include "tests/guitest.h"
#include "tests/projectexplorer/modalkeys.h"
#include "tests/projectexplorer/projectwindowfixture.h"

#include "projectexplorer/wizards/projectnewfiletemplate.h"
#include "widgets/dialogs/newfiledialog.h"
#include "widgets/inputs/fileselectorcombobox.h"
#include "widgets/inputs/studiolineedit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace projecttreetest;
using namespace projectwindowtest;
using modalkeys::ModalKeys;

namespace {

class OpeningHost : public TestProjectExplorerHost
{
public:
    QStringList openedFiles;
    void openFile(const QString &path) override { openedFiles.append(path); }
};

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
}

// Types the name into the dialog, points it at the directory and presses
// Return.
ModalKeys::Answer typeName(const QString &directory, const QString &name)
{
    return [directory, name](QWidget *modal) {
        auto *dialog = qobject_cast<NewFileDialog *>(modal);
        QVERIFY(dialog);
        QCOMPARE(dialog->templateList()->currentItem()->text(0), QStringLiteral("C File (.c)"));
        dialog->locationCombo()->lineEdit()->setText(directory);
        dialog->nameEdit()->setFocus();
        QTest::keyClicks(dialog->nameEdit(), name);
        // Pressed from the dialog's own loop: the boxes that creating the
        // file may ask are then answered by the next answers.
        QPointer<StudioLineEdit> edit = dialog->nameEdit();
        QTimer::singleShot(0, edit, [edit] { QTest::keyClick(edit, Qt::Key_Return); });
    };
}

// The main window's kinds of source file, the C file among them.
QList<NewFileTemplate *> templates(QObject *parent, bool cmake)
{
    QList<NewFileTemplate *> list;
    for (const char *extension : {"cpp", "c", "h"}) {
        const QString title = QString::fromLatin1(extension) == QLatin1String("c") ? QStringLiteral("C File")
                              : QString::fromLatin1(extension) == QLatin1String("h") ? QStringLiteral("Header File")
                                                                                     : QStringLiteral("C++ File");
        if (cmake)
            list.append(new MyNewFileTemplate(parent, QStringLiteral("C"), title, QString(),
                                              QString::fromLatin1(extension), QPixmap()));
        else
            list.append(new ProjectNewFileTemplate(parent, QStringLiteral("C"), title, QString(),
                                                   QString::fromLatin1(extension), QPixmap()));
    }
    return list;
}

} // namespace

class TestNewFileTemplates : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { m_environment = std::make_unique<EnvironmentFixture>(); }
    void withoutFolderItem();
    void withFolderItemInANewDirectory();
    void replacingAsksAndDecliningKeeps();
    void cmakeTemplateIgnoresTheFolderItem();

private:
    struct Fixture {
        BasicWindowFixture<> f;
        OpeningHost opening;
        QTemporaryDir directory;
        ProjectElement *project = nullptr;
        ProjectElement *folder = nullptr;
        explicit Fixture(EnvironmentFixture *environment) : f(environment)
        {
            setProjectExplorerHost(&opening);
            f.make();
            project = f.tree.add(f.tree.solution, QStringLiteral("project"), QStringLiteral("P"));
            f.tree.set(project, QStringLiteral("Common"), QStringLiteral("project_directory"), directory.path());
            folder = f.tree.add(project, QStringLiteral("folder"), QStringLiteral("F"));
            f.build();
        }
        ~Fixture() { f.window.reset(); }
        ProjectItem *row(ProjectElement *element) const { return f.window->itemOf(element); }
    };
    std::unique_ptr<EnvironmentFixture> m_environment;
};

void TestNewFileTemplates::withoutFolderItem()
{
    Fixture x(m_environment.get());
    NewFileDialog dialog(x.f.window.get());
    dialog.templates() = templates(&dialog, false);
    ModalKeys keys({typeName(x.directory.path(), QStringLiteral("util"))});
    dialog.chooseTemplate();
    QCOMPARE(keys.answered(), 1);
    const QString path = x.directory.filePath(QStringLiteral("util.c"));
    QVERIFY(QFileInfo(path).isFile());
    QCOMPARE(QFileInfo(path).size(), 0);
    QCOMPARE(x.opening.openedFiles, QStringList{path});
}

void TestNewFileTemplates::withFolderItemInANewDirectory()
{
    Fixture x(m_environment.get());
    m_environment->setList(QStringLiteral("Filename Replace Macros"), {});
    const QString directory = x.directory.path() + QStringLiteral("/new/deeper");
    NewFileDialog dialog(x.f.window.get(), x.row(x.folder));
    dialog.templates() = templates(&dialog, false);
    ModalKeys keys({typeName(directory, QStringLiteral("util"))});
    dialog.chooseTemplate();
    QCOMPARE(keys.unexpected(), 0);
    ProjectElement *added = x.folder->firstChildElement();
    while (added && !added->isKind(ProjectElement::File))
        added = added->nextSiblingElement();
    QVERIFY(added);
    // Stored relative to the project, as no replace macro covers it.
    QCOMPARE(added->fileName(), QStringLiteral("new/deeper/util.c"));
    const QString path = directory + QStringLiteral("/util.c");
    QCOMPARE(x.opening.openedFiles, QStringList{path});
    QVERIFY(QFileInfo(path).isFile());
}

void TestNewFileTemplates::replacingAsksAndDecliningKeeps()
{
    Fixture x(m_environment.get());
    const QString path = x.directory.filePath(QStringLiteral("util.c"));
    write(path, "int kept;\n");
    NewFileDialog dialog(x.f.window.get());
    dialog.templates() = templates(&dialog, false);
    // The replace question is a box of its own, declined by Escape.
    ModalKeys keys({typeName(x.directory.path(), QStringLiteral("util")), ModalKeys::key(Qt::Key_Escape)});
    dialog.chooseTemplate();
    QCOMPARE(keys.answered(), 2);
    QCOMPARE(contents(path), QByteArray("int kept;\n"));
    QCOMPARE(x.opening.openedFiles, QStringList{path});
}

void TestNewFileTemplates::cmakeTemplateIgnoresTheFolderItem()
{
    Fixture x(m_environment.get());
    NewFileDialog dialog(x.f.window.get(), x.row(x.folder));
    dialog.templates() = templates(&dialog, true);
    ModalKeys keys({typeName(x.directory.path(), QStringLiteral("util"))});
    dialog.chooseTemplate();
    const QString path = x.directory.filePath(QStringLiteral("util.c"));
    auto *c = qobject_cast<MyNewFileTemplate *>(dialog.templates().at(1));
    QCOMPARE(c->createdFileName(), path);
    QVERIFY(QFileInfo(path).isFile());
    // Nothing was added to the project.
    for (ProjectElement *child = x.folder->firstChildElement(); child; child = child->nextSiblingElement())
        QVERIFY(!child->isKind(ProjectElement::File));
    // A path where no file can be made (a directory holds its name) is
    // not remembered.
    MyNewFileTemplate blocked(nullptr, QStringLiteral("C"), QStringLiteral("C File"), QString(),
                              QStringLiteral("c"), QPixmap());
    const QString directoryPath = x.directory.filePath(QStringLiteral("dir.c"));
    QVERIFY(QDir().mkpath(directoryPath));
    ModalKeys declined({ModalKeys::key(Qt::Key_Escape)});
    QVERIFY(!blocked.create(x.row(x.folder), directoryPath, {}));
    QCOMPARE(blocked.createdFileName(), QString());
}

TESSARY_GUI_TEST_MAIN(TestNewFileTemplates)
#include "tst_newfiletemplates.moc"
