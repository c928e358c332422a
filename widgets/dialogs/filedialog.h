#pragma once

// The IDE's questions for files to open and names to save under. The object
// owns the filters offered in every question (the first is always
// "All Files (*)"), remembers the folder of the last chosen file and the
// filter last used, and runs Qt's own (non-native) file dialog with them, so
// that the question looks and behaves the same on every platform.

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>

class QFileDialog;

class FileDialog : public QObject
{
    Q_OBJECT

public:
    explicit FileDialog(QObject *parent = nullptr, const char *name = nullptr);

    // `pattern` holds wildcard patterns separated by ";" ("*.c;*.h").
    void addFilter(const QString &pattern, const QString &name);
    // The 1-based position of the first filter whose pattern is the text or
    // lists it as one of its patterns; 0 for none.
    int filterIndex(const QString &pattern) const;
    // Makes the filter found for `pattern` the one preselected; answers its
    // position (0 leaves the choice alone).
    int setDefaultFilter(const QString &pattern);
    // The preselected filter's pattern: empty without one, null when the
    // position lies beyond the list.
    QString defaultFilter() const;
    int defaultFilterIndex() const { return m_defaultFilterIndex; }
    QList<QPair<QString, QString>> filters() const { return m_filters; }
    // The texts Qt shows: "C Files (*.c *.h)".
    QStringList nameFilterTexts() const;

    void setDirectory(const QString &path);
    QString directory() const { return m_directory; }

    // One file: its path, or a null text when the user cancels.
    QString getFileName(bool open, const QString &startDirectory, const QString &fileName,
                        const QString &caption, const QString &acceptLabel);
    // Several files for opening (one for saving): the paths in the dialog's
    // order, empty when the user cancels.
    QStringList getFileNames(bool open, const QString &startDirectory, const QString &fileName,
                             const QString &caption, const QString &acceptLabel);

    // The filters as 8-bit text: name, zero byte, pattern, zero byte for
    // each, then one more zero byte. Stops before a filter that would leave
    // fewer than two bytes free; writes nothing below two bytes. Answers the
    // bytes written.
    int writeFilterString(char *buffer, int size) const;

private:
    QStringList runQuestion(bool open, bool multiple, const QString &startDirectory, const QString &fileName,
                            const QString &caption, const QString &acceptLabel);
    void rememberFilter(const QString &selectedText, const QStringList &texts, const QString &firstResult);

    QList<QPair<QString, QString>> m_filters;
    int m_defaultFilterIndex = 2;
    QString m_directory;
};
