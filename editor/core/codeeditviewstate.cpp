// The view state of CodeEdit kept in the session file (caret, scroll
// positions, split state, encoding, origin, collapsed folds), the location
// it answers for history and bookmarks, and its small edit flags: modified
// with the auto-recovery timer, overwrite mode and the caret switch.

#include "editor/core/codeedit.h"

#include "editor/commands/codeeditview.h"
#include "editor/core/codeeditsettingvalues.h"
#include "editor/core/codeeditshared.h"
#include "support/bookmark.h"
#include "support/filesystem.h"

#include <QDomElement>
#include <QFileInfo>

namespace {

// A missing or non-numeric attribute reads as 0, so an element without saved state gives the start
// of the document and one view.
int intAttribute(const QDomElement &element, const QString &name)
{
    return element.attribute(name).toInt();
}

QString foldsKey(int view)
{
    return QStringLiteral("folds%1").arg(view);
}

} // namespace

void CodeEdit::saveSessionState(QDomDocument &, QDomElement &element, const QString &)
{
    element.setAttribute(QStringLiteral("x"), caret.position().column);
    element.setAttribute(QStringLiteral("y"), caret.position().line);
    for (int index = 0; index < 2; ++index) {
        if (const CodeEditView *each = view(index)) {
            // The first view has no suffix and the second has its index: "top" and "left", then
            // "top1" and "left1". restoreSessionState() has to build the same names.
            const QString suffix = index == 0 ? QString() : QString::number(index);
            element.setAttribute(QStringLiteral("top") + suffix, each->topLine());
            element.setAttribute(QStringLiteral("left") + suffix, each->leftColumn());
        }
    }
    // Written only while both views show; without these attributes the restore reads 0 views and
    // does not split.
    if (viewCount() == 2) {
        element.setAttribute(QStringLiteral("views"), 2);
        element.setAttribute(QStringLiteral("activeView"), coordinates.currentViewIndex());
    }
    element.setAttribute(QStringLiteral("codecName"), document.codecName());
    if (fields.editorKind == 0)
        element.setAttribute(QStringLiteral("useTextEdit"), 1);
    if (!fields.openedFrom.isEmpty())
        element.setAttribute(QStringLiteral("openedFrom"), fields.openedFrom.toString());
    for (int index = 0; index < 2; ++index) {
        // Each view has its own folds, written as a list such as "4,17,30"; a view without folds
        // gets no attribute.
        const std::vector<int> &folds = buffer.collapsed[std::size_t(index)];
        if (folds.empty())
            continue;
        QStringList lines;
        for (const int line : folds)
            lines.append(QString::number(line));
        element.setAttribute(foldsKey(index), lines.join(QLatin1Char(',')));
    }
}

void CodeEdit::restoreSessionState(QDomDocument &, QDomElement &element, const QString &)
{
    // One bracket around the whole restore, so that repainting and signals at its end come once
    // for all steps.
    beginTransaction(0, 0);
    // The split comes first: the loop below and setCurrentView() skip a view that does not exist
    // yet. An editor that cannot be split ignores the saved second view.
    if (fields.splittable && intAttribute(element, QStringLiteral("views")) >= 2 && !view(1))
        splitWindow();
    for (int index = 0; index < 2; ++index) {
        if (CodeEditView *each = view(index)) {
            const QString suffix = index == 0 ? QString() : QString::number(index);
            each->setTopLine(intAttribute(element, QStringLiteral("top") + suffix));
            each->setLeftColumn(intAttribute(element, QStringLiteral("left") + suffix));
        }
    }
    // The active view is chosen before the caret is restored.
    setCurrentView(intAttribute(element, QStringLiteral("activeView")));
    restoreCaret(CodeEditBufferPosition(intAttribute(element, QStringLiteral("y")),
                                        intAttribute(element, QStringLiteral("x"))));
    fields.openedFrom = Path(element.attribute(QStringLiteral("openedFrom")));
    for (int index = 0; index < 2; ++index) {
        // A missing attribute gives an empty list. Parts that are not numbers and lines already
        // collapsed are passed over.
        const QStringList parts = element.attribute(foldsKey(index)).split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (const QString &part : parts) {
            bool isNumber = false;
            const int line = part.toInt(&isNumber);
            if (isNumber && !buffer.isCollapsed(line, index))
                folding.setCollapsed(line, index, true);
        }
    }
    endTransaction(0);
}

Bookmark CodeEdit::currentBookmark()
{
    // The line may be null, which leaves the title empty. The caret line counts from 0 and the
    // bookmark from 1, hence the + 1 below.
    const CodeEditLine *line = buffer.lineAt(caret.position().line);
    const QString title = line ? line->text.trimmed() : QString();
    return Bookmark(document.path(), caret.position().line + 1, -1, title, 0, 0, 0, QString(), 0);
}

bool CodeEdit::overwriteMode() const
{
    return codeEditShared().overwrite;
}

void CodeEdit::setOverwrite(bool overwrite)
{
    if (overwrite == codeEditShared().overwrite)
        return;
    // The caret is drawn again in the shape of the new mode.
    const bool wasOn = setCaretEnabled(false);
    // Changed only while the caret is off. The flag lies in the shared state, so it holds for all
    // code editors and not just this one.
    codeEditShared().overwrite = overwrite;
    // A caret that was off before stays off.
    if (wasOn)
        setCaretEnabled(true);
    Q_EMIT finished();
}

void CodeEdit::overwriteToggle()
{
    setOverwrite(!overwriteMode());
}

bool CodeEdit::setCaretEnabled(bool enabled)
{
    // Read before the switch, so that a caller can put the old state back as setOverwrite() does.
    const bool previous = fields.caretBlinking;
    if (enabled)
        caretOn();
    else
        caretOff();
    return previous;
}

void CodeEdit::visibleLinesChanged()
{
    if (fields.currentView)
        fields.currentView->updateVerticalRange();
}

int CodeEdit::viewCount() const
{
    // Visibility is asked relative to the editor, so two views count as 2 even while the editor
    // itself is hidden, for instance behind another tab. In all other cases the answer is 1.
    return fields.views[0] && fields.views[1] && fields.views[0]->isVisibleTo(this) && fields.views[1]->isVisibleTo(this) ? 2 : 1;
}

void CodeEdit::setCurrentView(int index)
{
    // An index without a view changes nothing, as when a session names view 1 but no split was
    // made.
    if (CodeEditView *chosen = view(index))
        setActiveView(chosen);
}
