/*
 * Asks for file names through Qt's file dialog and carries the folder and the filter from one
 * accepted question to the next. The two public questions share runQuestion, which preselects a
 * filter, runs the dialog and then stores what the user chose. Filter positions count from 1, with
 * 0 for none, so list accesses subtract one. The texts given to Qt keep the order of the filters,
 * which lets one position serve for both lists.
 */
#include "widgets/dialogs/filedialog.h"

#include "support/path.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QWidget>

#include <cstring>
#include <memory>

FileDialog::FileDialog(QObject *parent, const char *name) : QObject(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    // This takes position 1. The preselected position starts at 2, the first filter added by a
    // caller, and lies beyond the list until there is one.
    addFilter(QStringLiteral("*"), QStringLiteral("All Files (*)"));
}

void FileDialog::addFilter(const QString &pattern, const QString &name)
{
    m_filters.append({pattern, name});
}

int FileDialog::filterIndex(const QString &pattern) const
{
    for (int i = 0; i < m_filters.size(); ++i) {
        const QString &own = m_filters.at(i).first;
        // For the pattern "*.c;*.h" both the whole text and "*.h" alone are a match. The
        // comparison is case-sensitive and the first matching filter wins.
        if (own == pattern || own.split(QLatin1Char(';'), Qt::SkipEmptyParts).contains(pattern))
            return i + 1;
    }
    return 0;
}

int FileDialog::setDefaultFilter(const QString &pattern)
{
    const int index = filterIndex(pattern);
    if (index != 0)
        m_defaultFilterIndex = index;
    return index;
}

QString FileDialog::defaultFilter() const
{
    if (m_defaultFilterIndex == 0)
        return QStringLiteral("");
    if (m_defaultFilterIndex > m_filters.size())
        return QString();
    return m_filters.at(m_defaultFilterIndex - 1).first;
}

QStringList FileDialog::nameFilterTexts() const
{
    QStringList texts;
    for (const auto &[pattern, name] : m_filters) {
        QString text = name;
        // Qt reads the wildcards from the parentheses, separated by spaces. "C Files" with
        // "*.c;*.h" becomes "C Files (*.c *.h)"; a name that already has a parenthesis gets no
        // pattern added.
        if (!name.contains(QLatin1Char('(')))
            text += QStringLiteral(" (") + pattern + QLatin1Char(')');
        texts.append(text.replace(QLatin1Char(';'), QLatin1Char(' ')));
    }
    return texts;
}

void FileDialog::setDirectory(const QString &path)
{
    m_directory = Path(path).toString();
}

QString FileDialog::getFileName(bool open, const QString &startDirectory, const QString &fileName,
                                const QString &caption, const QString &acceptLabel)
{
    const QStringList chosen = runQuestion(open, false, startDirectory, fileName, caption, acceptLabel);
    return chosen.isEmpty() ? QString() : chosen.first();
}

QStringList FileDialog::getFileNames(bool open, const QString &startDirectory, const QString &fileName,
                                     const QString &caption, const QString &acceptLabel)
{
    return runQuestion(open, true, startDirectory, fileName, caption, acceptLabel);
}

QStringList FileDialog::runQuestion(bool open, bool multiple, const QString &startDirectory,
                                    const QString &fileName, const QString &caption, const QString &acceptLabel)
{
    const QString start = startDirectory.isEmpty() ? m_directory : startDirectory;
    const QStringList texts = nameFilterTexts();
    // A parent that is not a widget gives a null here, and the dialog then has no parent. The
    // unique_ptr deletes the dialog on both ways out.
    auto dialog = std::make_unique<QFileDialog>(qobject_cast<QWidget *>(parent()));
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    dialog->setDirectory(start);
    dialog->setNameFilters(texts);
    dialog->setWindowTitle(caption);
    if (!fileName.isEmpty()) {
        // A proposed name decides the filter before the remembered one does: "main.c" looks for
        // "*.c", and position 2 selects texts.at(1).
        const int index = filterIndex(QStringLiteral("*.") + QFileInfo(fileName).suffix());
        dialog->selectNameFilter(index > 0 ? texts.at(index - 1) : QString());
        dialog->selectFile(fileName);
    } else if (m_defaultFilterIndex != 0) {
        dialog->selectNameFilter(m_defaultFilterIndex <= texts.size() ? texts.at(m_defaultFilterIndex - 1)
                                                                       : QString());
    }
    if (!open) {
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
    } else {
        dialog->setFileMode(multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    }
    if (!acceptLabel.isEmpty())
        dialog->setLabelText(QFileDialog::Accept, acceptLabel);

    // Cancelling leaves before the folder and filter are stored, so the next question starts as
    // this one did.
    if (dialog->exec() != QDialog::Accepted)
        return QStringList();
    QStringList chosen = dialog->selectedFiles();
    if (!multiple && chosen.size() > 1)
        chosen = chosen.mid(0, 1);
    const QString first = chosen.value(0);
    if (!first.isEmpty())
        setDirectory(QFileInfo(first).absolutePath());
    rememberFilter(dialog->selectedNameFilter(), texts, first);
    return chosen;
}

void FileDialog::rememberFilter(const QString &selectedText, const QStringList &texts, const QString &firstResult)
{
    // Works because `texts` is the same list the dialog was given; of two equal texts the first is
    // found.
    const int position = int(texts.indexOf(selectedText));
    if (position >= 0) {
        m_defaultFilterIndex = position + 1;
        return;
    }
    // Without a known filter text the chosen file decides: "notes.txt" looks for "*.txt" and, if
    // no filter has it, adds "txt Files" and preselects that. A file without a suffix adds
    // nothing.
    const QString suffix = QFileInfo(firstResult).suffix();
    const QString pattern = QStringLiteral("*.") + suffix;
    m_defaultFilterIndex = filterIndex(pattern);
    if (m_defaultFilterIndex == 0 && !suffix.isEmpty()) {
        addFilter(pattern, suffix + QStringLiteral(" Files"));
        m_defaultFilterIndex = int(m_filters.size());
    }
}

int FileDialog::writeFilterString(char *buffer, int size) const
{
    if (!buffer || size < 2)
        return 0;
    int used = 0;
    for (const auto &[pattern, name] : m_filters) {
        const QByteArray nameBytes = name.toLocal8Bit();
        const QByteArray patternBytes = pattern.toLocal8Bit();
        const int needed = int(nameBytes.size()) + 1 + int(patternBytes.size()) + 1;
        // Name "C" and pattern "*.c" need 1 + 1 + 3 + 1 = 6 bytes and are written when at least 8
        // are left. The reserve guarantees room for the closing zero after the loop.
        if (size - (used + needed) < 2)
            break;
        // The extra byte copies the zero that QByteArray keeps behind its data.
        std::memcpy(buffer + used, nameBytes.constData(), size_t(nameBytes.size()) + 1);
        used += int(nameBytes.size()) + 1;
        std::memcpy(buffer + used, patternBytes.constData(), size_t(patternBytes.size()) + 1);
        used += int(patternBytes.size()) + 1;
    }
    buffer[used++] = '\0';
    return used;
}
