/*
 * Shows the differences between two files in modal dialogs, as raw bytes or as lines of text. The
 * constructor registers a factory for the binary view, whose caller passes in bytes it already
 * holds, and connects the merge action. A merge runs in one pass: two files are chosen, both are
 * read into lines, and the dialog is run on them. A file that cannot be read throws, so the merge
 * ends before its dialog is shown.
 */
#include "mainwindow/studiowindow/studiocomparisons.h"

#include "console/verifydiffdialog.h"
#include "editor/companions/diffdialog.h"
#include "editor/document/codedocument.h"
#include "mainwindow/studiowindow/guardedcommand.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/studioservices.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "support/hexception.h"
#include "support/inputfile.h"
#include "widgets/actions/studioaction.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

namespace {

// The binary comparison view the window's binary comparison asks for: the
// modal verification dialog of the two images.
class VerificationComparison : public QObject, public BinaryComparisonView
{
public:
    explicit VerificationComparison(QWidget *parent) : QObject(parent), m_parent(parent) {}

    void compare(const QString &firstTitle, const QByteArray &first, const QString &secondTitle,
                 const QByteArray &second, int width) override
    {
        // Each file is one unnamed section at address 0.
        VerifyDiffDialog dialog(firstTitle, {{QString(), 0, first}}, secondTitle, {{QString(), 0, second}}, width,
                                m_parent);
        dialog.setObjectName(QStringLiteral("VerifyDiffDialog"));
        dialog.exec();
    }

private:
    QWidget *m_parent;
};

QStringList readLines(const QString &path)
{
    // Through the input gate: a file chosen for a comparison may be a pipe
    // or a device.
    QByteArray bytes;
    const QString refused = readRegularFile(path, bytes, CodeDocument::maximumFileSize);
    // The reader's reason is added only when the path exists; a missing file gets the short
    // message.
    if (!refused.isEmpty())
        throw HException(QFileInfo::exists(path) ? QStringLiteral("Cannot open %1: %2").arg(path, refused)
                                                 : QStringLiteral("Cannot open %1").arg(path));
    // Removing every carriage return lets CRLF and LF files compare by their text alone. The split
    // keeps empty parts, so "a\r\nb\n" gives "a", "b" and an empty last line, and an empty file
    // gives one empty line.
    bytes.removeIf([](char c) { return c == '\r'; });
    return QString::fromUtf8(bytes).split(QLatin1Char('\n'));
}

} // namespace

QStringList chooseTwoFiles(QWidget *parent)
{
    const QString first = QFileDialog::getOpenFileName(parent);
    if (first.isEmpty())
        return {};
    const QString second = QFileDialog::getOpenFileName(parent);
    if (second.isEmpty())
        return {};
    return {first, second};
}

StudioComparisons::StudioComparisons(StudioWindow *window) : QObject(window), m_window(window)
{
    setObjectName(QStringLiteral("StudioComparisons"));
    LaterObjects::instance().registerFactory(QStringLiteral("VerifyDiffDialog"), [](QObject *parent) -> QObject * {
        // A parent that is not a widget casts to null, and the view and its dialog then have no
        // parent.
        return new VerificationComparison(qobject_cast<QWidget *>(parent));
    });
    auto *merge = new StudioAction(window, "NewFileMerge");
    connect(merge, &StudioAction::activated, this, &StudioComparisons::newFileMerge);
}

StudioComparisons::~StudioComparisons() = default;

void StudioComparisons::newFileMerge()
{
    runGuardedCommand(m_window, [this] {
        const QStringList files = chooseTwoFiles(m_window);
        // The list holds either both paths or none, so this one test makes at(0) and at(1) valid
        // below.
        if (files.isEmpty())
            return;
        MergeDialog dialog(m_window, QFileInfo(files.at(0)).fileName(), QFileInfo(files.at(1)).fileName(),
                           readLines(files.at(0)), readLines(files.at(1)));
        dialog.setObjectName(QStringLiteral("MergeDialog"));
        dialog.exec();
    });
}
