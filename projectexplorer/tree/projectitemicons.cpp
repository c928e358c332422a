/*
 * Turns a row's icon role and overlay marks into the pixmap to paint. A role is first mapped to a
 * base icon, and the marks are then painted over a copy of it. Finished composites go into a table
 * keyed by the base pixmap's cache key and the marks packed into bits, so repeated paints of
 * similar rows cost one lookup.
 */
#include "projectexplorer/tree/projectitemicons.h"

#include "icons/iconregistry.h"
#include "icons/images.h"
#include "widgets/kernel/bookmarkfill.h"

#include <QApplication>
#include <QHash>
#include <QIcon>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

QPixmap projectIconPixmap(ProjectIconRole role, int flagFill)
{
    using R = ProjectIconRole;
    switch (role) {
    case R::None: return QPixmap();
    case R::Flag: return *bookmarkFillPixmap(flagFill);
    case R::Solution: return *solutionPixmap();
    case R::LinkedSolution: return *linkToSolutionPixmap();
    case R::CMakeProject: return cmakeIcon()->pixmap(16, 16);
    case R::Project: return *projectPixmap();
    case R::LibraryProject: return *libraryProjectPixmap();
    case R::StagingProject: return *combiningProjectPixmap();
    case R::FolderOpen: return *folderOpenPixmap();
    case R::FolderClosed: return *folderPixmap();
    case R::CFile: return *cFilePixmap();
    case R::CppFile: return *cppFilePixmap();
    case R::HeaderFile: return *headerFilePixmap();
    case R::AssemblyFile: return *assemblyFilePixmap();
    case R::DocumentFile: return *documentPixmap();
    case R::IncludeFile: return *includeFilePixmap();
    case R::PlainFile: return *filePixmap();
    case R::Favorite: return *favoritesPixmap();
    case R::Property: return *propertyItemPixmap();
    case R::GroupOpen: return *projectNodeFolderOpenPixmap();
    case R::GroupClosed: return *projectNodeFolderPixmap();
    case R::ConfigurationOpen: return *configurationFolderOpenPixmap();
    case R::ConfigurationClosed: return *configurationFolderPixmap();
    }
    // Reached only by a value outside the cases above; overlayPixmap returns such a null pixmap
    // unpainted.
    return QPixmap();
}

namespace {

int markBits(const IconMarks &marks)
{
    // One bit per mark keeps each combination's key distinct: dynamic with readOnly gives 1 | 8 =
    // 9. A new mark that changes the picture needs its own bit, or it would share another
    // combination's composite.
    return (marks.dynamic ? 1 : 0) | (marks.nonLocal ? 2 : 0) | (marks.excluded ? 4 : 0) | (marks.readOnly ? 8 : 0);
}

QPixmap greyed(const QPixmap &pixmap)
{
    QStyleOption option;
    if (QStyle *style = QApplication::style())
        return style->generatedIconPixmap(QIcon::Disabled, pixmap, &option);
    return pixmap;
}

QPixmap composeOverlay(const QPixmap &base, const IconMarks &marks)
{
    QPixmap result = base.copy();
    {
        // The inner block ends the painter before the result is read for greying or returned.
        QPainter painter(&result);
        const QPixmap *corner = marks.dynamic ? purpleCornerMarkPixmap() : marks.nonLocal ? redCornerMarkPixmap() : nullptr;
        if (corner)
            painter.drawPixmap(0, result.height() - corner->height(), *corner);
        if (marks.readOnly) {
            const QPixmap *lock = padlockOverlayPixmap();
            painter.drawPixmap(result.width() - lock->width(), result.height() - lock->height(), *lock);
        }
    }
    // Greying comes last so that the corner mark and padlock fade with the icon.
    return marks.excluded ? greyed(result) : result;
}

} // namespace

QPixmap overlayPixmap(const QPixmap &base, const IconMarks &marks)
{
    if (!marks.any() || base.isNull())
        return base;
    // Kept for the process: the base icons are themselves kept, so their
    // identities stay unique.
    static QHash<QPair<qint64, int>, QPixmap> composites;
    const QPair<qint64, int> key(base.cacheKey(), markBits(marks));
    auto found = composites.constFind(key);
    if (found != composites.constEnd())
        return *found;
    const QPixmap composite = composeOverlay(base, marks);
    composites.insert(key, composite);
    return composite;
}
