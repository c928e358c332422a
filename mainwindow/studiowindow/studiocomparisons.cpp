#include "mainwindow/studiowindow/studiocomparisons.h"

#include "console/verifydiffdialog.h"
#include "editor/companions/diffdialog.h"
#include "mainwindow/studiowindow/guardedcommand.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/studioservices.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "support/hexception.h"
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
        VerifyDiffDialog dialog(m_parent, firstTitle, secondTitle, StudioComparisons::dumpLines(first, width),
                                StudioComparisons::dumpLines(second, width));
        dialog.setObjectName(QStringLiteral("VerifyDiffDialog"));
        dialog.exec();
    }

private:
    QWidget *m_parent;
};

QStringList readLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw HException(QStringLiteral("Cannot open %1").arg(path));
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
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
        return new VerificationComparison(qobject_cast<QWidget *>(parent));
    });
    auto *merge = new StudioAction(window, "NewFileMerge");
    connect(merge, &StudioAction::activated, this, &StudioComparisons::newFileMerge);
}

StudioComparisons::~StudioComparisons() = default;

QStringList StudioComparisons::dumpLines(const QByteArray &bytes, int width)
{
    QStringList lines;
    for (qsizetype offset = 0; offset < bytes.size(); offset += 16) {
        QString line = QStringLiteral("%1:").arg(offset, width, 16, QLatin1Char('0')).toUpper();
        for (qsizetype i = offset; i < qMin(offset + 16, bytes.size()); ++i)
            line += QStringLiteral(" %1").arg(quint8(bytes.at(i)), 2, 16, QLatin1Char('0')).toUpper();
        lines.append(line);
    }
    return lines;
}

void StudioComparisons::newFileMerge()
{
    runGuardedCommand(m_window, [this] {
        const QStringList files = chooseTwoFiles(m_window);
        if (files.isEmpty())
            return;
        MergeDialog dialog(m_window, QFileInfo(files.at(0)).fileName(), QFileInfo(files.at(1)).fileName(),
                           readLines(files.at(0)), readLines(files.at(1)));
        dialog.setObjectName(QStringLiteral("MergeDialog"));
        dialog.exec();
    });
}
