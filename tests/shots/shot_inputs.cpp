// Input widgets for review: the date selector showing a year with a selected
// day (inputs-dateselector.png), the new-file dialog with its templates
// (inputs-newfile.png), the path map editor (inputs-pathmap.png) and the
// disk explorer on a small folder with its folder tree (inputs-diskexplorer.png).
// Exits 1 when a pixel probe fails.

#include "tests/shots/shotsheet.h"

#include "framework/documents/diskexplorerwindow.h"
#include "settings/environment/environmentsettings.h"
#include "support/path.h"
#include "widgets/inputs/dateselector.h"
#include "widgets/inputs/debugsearchfilemap.h"
#include "widgets/dialogs/newfiledialog.h"
#include "widgets/dialogs/newfiletemplate.h"
#include "widgets/inputs/pathmapedit.h"
#include "widgets/inputs/studiocombobox.h"
#include "widgets/inputs/studiolineedit.h"
#include "widgets/itemviews/studiolistview.h"
#include "widgets/controls/studiosplitter.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QStyleFactory>
#include <QTemporaryDir>

#include <memory>

namespace {

// Stands in for a real file template so the new-file dialog has rows to list. It forwards its four
// texts to the base class with a null first argument and an empty pixmap, so no project and no
// image files are needed.
class SampleTemplate : public NewFileTemplate
{
public:
    SampleTemplate(const QString &category, const QString &name, const QString &description,
                   const QString &extension)
        : NewFileTemplate(nullptr, category, name, description, extension, QPixmap())
    {
    }
    ProjectElement *create(ProjectWindowItem *, const QString &, const QMap<QString, QString> &) override
    {
        // The shot fills, shows and grabs the dialog but doesn't accept it, so no element has to
        // be made here.
        return nullptr;
    }
};

// Clears ok when the probe fails and otherwise leaves it as it was, so an earlier failure is kept.
QImage dateSelectorShot(bool &ok)
{
    DateSelector selector(QDate(2024, 3, 15));
    selector.resize(selector.sizeHint() + QSize(10, 6));
    selector.show();
    QApplication::processEvents();
    const QImage image = selector.grab().toImage();
    // The cell rectangle is used directly as image coordinates: grab() starts at the widget's own
    // top left corner, so no mapping is needed. It is asked for after the events have run, when
    // the widget has its final size.
    const QRect cell = selector.dayCellRect(QDate(2024, 3, 15));
    // The expected colour comes from the widget's palette, not from a literal, so the probe
    // follows the style and palette set in main. The probe stands left of the && so that it runs
    // even when ok is already false.
    ok = probe(image, cell.topLeft() + QPoint(5, 1), selector.palette().color(QPalette::Highlight),
               "the selected day's fill") && ok;
    return image;
}

QImage newFileShot()
{
    // The four templates are locals declared before the dialog. The dialog's list holds their
    // addresses, and locals are destroyed in reverse order, so the dialog goes first and is not
    // left with dangling pointers.
    SampleTemplate cpp(QStringLiteral("C"), QStringLiteral("C++ File"), QStringLiteral("A C++ source file."),
                       QStringLiteral("cpp"));
    SampleTemplate c(QStringLiteral("C"), QStringLiteral("C File"), QStringLiteral("A C source file."),
                     QStringLiteral("c"));
    SampleTemplate header(QStringLiteral("C"), QStringLiteral("Header File"), QStringLiteral("A C header file."),
                          QStringLiteral("h"));
    SampleTemplate text(QStringLiteral("Miscellaneous"), QStringLiteral("Text File"),
                        QStringLiteral("A plain text file."), QStringLiteral("txt"));
    NewFileDialog dialog;
    dialog.templates() << &cpp << &c << &header << &text;
    // Has to follow the line above: the rows are made from the templates registered by then.
    dialog.fillTemplateList();
    dialog.nameEdit()->setText(QStringLiteral("main"));
    dialog.show();
    QApplication::processEvents();
    return dialog.grab().toImage();
}

QImage pathMapShot()
{
    DebugSearchFileMap map;
    map.addMapping(Path(QStringLiteral("/build/server/src/main.c")), Path(QStringLiteral("/home/user/proj/src/main.c")),
                   true);
    // The empty second path gives the editor a row without a target, next to the complete mapping
    // above.
    map.addMapping(Path(QStringLiteral("/build/server/lib/gone.c")), Path(), true);
    PathMapEdit edit(map);
    edit.resize(520, 120);
    edit.show();
    QApplication::processEvents();
    return edit.grab().toImage();
}

// Builds a small folder under root, shows the explorer on it and checks the layout of the folder
// combo box. Root must exist and be writable; the caller passes a fresh temporary directory.
QImage diskExplorerShot(const QString &root, bool &ok)
{
    QDir dir(root);
    // mkpath also creates missing parents. The nested folder gives the tree a second level below
    // "source".
    for (const char *folder : {"include", "source", "source/drivers", "docs"})
        dir.mkpath(QString::fromLatin1(folder));
    const QDateTime when(QDate(2024, 5, 6), QTime(14, 30));
    // The sizes run from 320 to 2000000 bytes, so the size column has small and large values to
    // format.
    for (const auto &[name, size] : {std::pair{"main.c", 1500}, std::pair{"board.h", 320},
                                     std::pair{"README.txt", 2400}, std::pair{"firmware.elf", 2000000}}) {
        QFile file(root + QLatin1Char('/') + QString::fromLatin1(name));
        if (file.open(QIODevice::WriteOnly)) {
            file.write(QByteArray(size, 'x'));
            file.setFileTime(when, QFileDevice::FileModificationTime);
        }
    }
    // The working directory belongs to the whole process: relative paths used after this point
    // resolve against root, also in the caller.
    QDir::setCurrent(root);
    QWidget host;
    DiskExplorerWindow window(QStringLiteral("Disk Explorer"), QIcon(), "DiskExplorer", &host);
    // Without a parent the window becomes top-level and can be shown and grabbed by itself, while
    // host stays hidden. Changing the parent hides a widget, so show() must come later.
    window.setParent(nullptr);
    window.resize(760, 300);
    window.show();
    QApplication::processEvents();
    // Sizes are set once the window is shown and laid out. 220 and 540 add up to the window's
    // width of 760.
    window.splitter()->setSizes({220, 540});
    window.fileList()->header()->resizeSection(1, 90);
    QApplication::processEvents();
    const QComboBox *combo = window.volumeCombo();
    // The combo box must span the window but for 4 pixels, so at a width of 760 it needs at least
    // 756, and it must show some text.
    if (combo->width() < window.width() - 4 || combo->currentText().isEmpty()) {
        std::fprintf(stderr, "probe failed: the folder combo box is %d of %d pixels wide, showing '%s'\n",
                     combo->width(), window.width(), qPrintable(combo->currentText()));
        ok = false;
    }
    return window.grab().toImage();
}

} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir home;
    // Both variables point at an empty temporary directory, so the user's own settings neither
    // change the pictures nor get overwritten. They are set before QApplication and the settings
    // object, which could read them while being constructed.
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("TESSARY_ROOT_USER_DIR", QFile::encodeName(home.path()));
    QApplication app(argc, argv);
    const QString output = shotOutputDirectory(argc, argv);
    // A fixed style and font keep the pictures from following the desktop's theme.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    app.setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    QTemporaryDir directory;
    // Lives through all the shots. It is declared after the directory that holds its two paths, so
    // it is destroyed while that directory still exists.
    const auto settings = std::make_unique<EnvironmentSettings>(
        false, directory.filePath(QStringLiteral("shared")), directory.filePath(QStringLiteral("version")),
        QStringList{QStringLiteral("UTF-8")});

    bool ok = true;
    // The shot is taken and saved before the right side of && reads ok, so a probe failure inside
    // the call counts as well as a failed save. With ok on the left, one failure would skip the
    // shots after it.
    ok = dateSelectorShot(ok).save(output + QStringLiteral("/inputs-dateselector.png")) && ok;
    ok = newFileShot().save(output + QStringLiteral("/inputs-newfile.png")) && ok;
    ok = pathMapShot().save(output + QStringLiteral("/inputs-pathmap.png")) && ok;
    QTemporaryDir fixture;
    // Runs last, since it moves the working directory into the fixture folder.
    ok = diskExplorerShot(fixture.path(), ok).save(output + QStringLiteral("/inputs-diskexplorer.png")) && ok;
    return ok ? 0 : 1;
}
