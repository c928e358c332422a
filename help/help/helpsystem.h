#pragma once

// The IDE's help: the help directories, the help index file of each read
// into the contents and the word index of the one help contents window, the
// quick links the files declare, keyword help, and the filter that blanks
// the parts of a page meant for other products ("#htmlif" regions).

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class ContentsListViewItem;
class HelpContentsWindow;
class QDomNode;
class QWidget;

struct HelpQuickLink
{
    QString text;
    QString url;
};

class HelpSystem : public QObject
{
    Q_OBJECT

public:
    // Makes the help contents window below `parent`.
    explicit HelpSystem(QWidget *parent);
    ~HelpSystem() override;

    HelpContentsWindow *contentsWindow() const;

    void addHelpDirectory(const QString &directory);
    QStringList helpDirectories() const { return m_directories; }
    // The index file of a help directory: <parent>/<base name>.bin.
    static QString indexFilePath(const QString &directory);
    // Reads one index file: its root entry at the top, or the last child of
    // `parent`. A file that cannot be opened is skipped. False when the file
    // could not be read whole.
    bool readIndexFile(const QString &path, ContentsListViewItem *parent);
    // The same over the bytes of a file; `name` names it in the log and
    // `directory` is the folder its URLs are relative to.
    bool readIndexBytes(const QByteArray &bytes, const QString &name, const QString &directory,
                        ContentsListViewItem *parent);

    // Blanks the regions of the page text meant for other products; the
    // text keeps its length.
    static void filterConditionals(QString &text);

    // Every element from the node on with a "quicklink" attribute.
    void readQuickLinks(const QDomNode &node);
    QList<HelpQuickLink> quickLinks() const { return m_quickLinks; }
    void clearContents();

public Q_SLOTS:
    // Rebuilds the contents and the word index from the directories.
    void initialize();
    // Whether a page was found and shown for the keyword.
    bool showHelpOnKeyword(const QString &keyword);

Q_SIGNALS:
    void generatingIndex(int steps);
    void generatingIndexProgress(int step);

private:
    QStringList m_directories;
    QList<HelpQuickLink> m_quickLinks;
};
