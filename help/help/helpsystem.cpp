/*
 * Loads help index files and answers help requests through the one HelpContentsWindow, which the
 * constructor makes and the other methods reach by contentsWindow(), checking for null.
 * initialize() clears the contents, then takes each directory's index file through readIndexFile()
 * and readIndexBytes(), where one HelpIndexReader runs first through the quick links and is then
 * handed to the window. readQuickLinks() fills the same quick link list from XML, while
 * filterConditionals() works on page text alone and needs no object.
 */
#include "help/help/helpsystem.h"

#include "help/help/contentslistview.h"
#include "help/help/helpcontentswindow.h"
#include "help/help/helpindexreader.h"
#include "icons/iconregistry.h"
#include "support/productidentity.h"

#include <QDir>
#include <QDomElement>
#include <QDomNode>
#include <QFileInfo>
#include <QIcon>

HelpSystem::HelpSystem(QWidget *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("help-system"));
    QIcon *icon = iconForName(QStringLiteral("HelpF1Help"));
    auto *window = new HelpContentsWindow(QStringLiteral("&Contents"), icon ? *icon : QIcon(), "HelpContentsWindow",
                                          parent, "$ide_help_window");
    window->setHelpSystem(this);
}

HelpSystem::~HelpSystem() = default;

HelpContentsWindow *HelpSystem::contentsWindow() const
{
    return HelpContentsWindow::instance();
}

void HelpSystem::addHelpDirectory(const QString &directory)
{
    if (!m_directories.contains(directory))
        m_directories.append(directory);
}

QString HelpSystem::indexFilePath(const QString &directory)
{
    const QFileInfo info(directory);
    // The name is cut at its first dot: "/help/guide.v2" gives "/help/guide.bin". A trailing slash
    // would make fileName() empty, so the directory has to come without one.
    const QString name = info.fileName();
    return info.path() + QLatin1Char('/') + name.section(QLatin1Char('.'), 0, 0) + QStringLiteral(".bin");
}

void HelpSystem::initialize()
{
    clearContents();
    for (const QString &directory : std::as_const(m_directories)) {
        const QString path = indexFilePath(directory);
        // A directory without an index file is passed over, and a failed read does not stop the
        // others, since its result is not used.
        if (QFileInfo::exists(path))
            readIndexFile(path, nullptr);
    }
    if (HelpContentsWindow *window = contentsWindow())
        window->populatePackages();
}

bool HelpSystem::readIndexFile(const QString &path, ContentsListViewItem *parent)
{
    bool ok = false;
    const QByteArray bytes = HelpIndexReader::readFile(path, &ok);
    return ok && readIndexBytes(bytes, path, QFileInfo(path).absolutePath(), parent);
}

bool HelpSystem::readIndexBytes(const QByteArray &bytes, const QString &name, const QString &directory,
                                ContentsListViewItem *parent)
{
    HelpContentsWindow *window = contentsWindow();
    if (!window)
        return false;
    HelpIndexReader reader(bytes, name);
    const qint32 links = reader.count(HelpIndexReader::quickLinkBytes, "quick links");
    for (qint32 i = 0; i < links && !reader.stopped(); ++i) {
        const QString text = reader.string();
        const QString url = reader.string();
        // A pair is kept only when both strings were read; pairs from before a stop stay in the
        // list.
        if (!reader.stopped())
            m_quickLinks.append({text, url});
    }
    // The reader goes on from where the links ended, so they must be read first.
    window->readIndex(reader, parent, directory);
    return !reader.stopped();
}

bool HelpSystem::showHelpOnKeyword(const QString &keyword)
{
    HelpContentsWindow *window = contentsWindow();
    return window && window->showHelpOnKeyword(keyword);
}

void HelpSystem::clearContents()
{
    if (HelpContentsWindow *window = contentsWindow())
        window->clearContents();
}

void HelpSystem::readQuickLinks(const QDomNode &node)
{
    // The node, what is below it and its following siblings with theirs,
    // depth first; without recursion, so a deep document cannot exhaust
    // the stack.
    const QDomNode stop = node.parentNode();
    QDomNode at = node;
    while (!at.isNull()) {
        const QDomElement element = at.toElement();
        if (!element.isNull() && element.hasAttribute(QStringLiteral("quicklink")))
            m_quickLinks.append(
                {element.attribute(QStringLiteral("quicklink")), element.attribute(QStringLiteral("url"))});
        if (!at.firstChild().isNull()) {
            at = at.firstChild();
            continue;
        }
        // Climbs until a node has a following sibling. Reaching the parent of the starting node
        // ends the walk, so nothing outside it is visited.
        while (!at.isNull() && at.nextSibling().isNull()) {
            at = at.parentNode();
            if (at == stop)
                at = QDomNode();
        }
        if (!at.isNull())
            at = at.nextSibling();
    }
}

namespace {

enum class Rule { Keep, Remove, NotADirective };

// The head must match to the letter: "#htmlif ide=(A,B)" has the head "#htmlif ide=" and the
// values A and B, and is kept when ideFamilyName() is one of them.
Rule ruleFor(const QString &head, const QStringList &values)
{
    const QString ide = QString::fromLatin1(ideFamilyName());
    const QString target = QString::fromLatin1(productTargetName());
    if (head == QLatin1String("#htmlif ide=") || head == QLatin1String("#htmlif "))
        return values.contains(ide) ? Rule::Keep : Rule::Remove;
    if (head == QLatin1String("#htmlif platform="))
        return values.contains(target) ? Rule::Keep : Rule::Remove;
    if (head == QLatin1String("#htmlifnot ide=") || head == QLatin1String("#htmlifnot "))
        return values.contains(ide) ? Rule::Remove : Rule::Keep;
    if (head == QLatin1String("#htmlifnot platform="))
        return values.contains(target) ? Rule::Remove : Rule::Keep;
    return Rule::NotADirective;
}

} // namespace

void HelpSystem::filterConditionals(QString &text)
{
    static const QString directive = QStringLiteral("#htmlif");
    static const QString end = QStringLiteral("#endhtmlif");
    qsizetype position = 0;
    for (;;) {
        const qsizetype start = text.indexOf(directive, position);
        if (start < 0)
            return;
        const qsizetype open = text.indexOf(QLatin1Char('('), start);
        const qsizetype close = open < 0 ? -1 : text.indexOf(QLatin1Char(')'), open + 1);
        if (close < 0) {
            // 7 is the length of "#htmlif"; without the step the same directive would be found
            // again without end.
            position = start + 7;
            continue;
        }
        const QString head = text.mid(start, open - start);
        const QStringList values = text.mid(open + 1, close - open - 1).split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (ruleFor(head, values) != Rule::Remove) {
            // The search goes on inside a kept region, so a directive nested there gets its own
            // turn.
            position = start + 7;
            continue;
        }
        // The first end marker after the directive closes it; with none, the text from here on is
        // left as it is.
        const qsizetype endAt = text.indexOf(end, start);
        if (endAt < 0)
            return;
        // Both markers are blanked too. Writing one space for each character keeps `endAt` valid
        // as the next search position.
        for (qsizetype i = start; i < endAt + end.size(); ++i)
            text[i] = QLatin1Char(' ');
        position = endAt;
    }
}
