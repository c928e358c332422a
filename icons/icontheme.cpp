#include "icons/icontheme.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <QStandardPaths>
#include <QStringList>
#include <QSvgRenderer>

namespace {

// QIcon resolves a theme icon by the application's theme name at the time a
// pixmap is asked for: the dark twin is reached by naming it for the span of
// one rendering, on the user-interface thread.
class ThemeSwitch
{
public:
    explicit ThemeSwitch(bool dark) : m_previous(QIcon::themeName()), m_switched(dark)
    {
        if (m_switched)
            QIcon::setThemeName(QString::fromLatin1(darkIconThemeName()));
    }
    ~ThemeSwitch()
    {
        if (m_switched)
            QIcon::setThemeName(m_previous);
    }
    ThemeSwitch(const ThemeSwitch &) = delete;
    ThemeSwitch &operator=(const ThemeSwitch &) = delete;

private:
    QString m_previous;
    bool m_switched;
};

// The largest SVG picture of every icon name of a theme, found once per
// theme. Breeze has many actions only in its 16- and 22-pixel folders, and
// QIcon does not draw a fixed-size folder's picture larger: a 22-pixel
// picture would sit small in a 32-pixel square. The SVG file draws cleanly
// at any size.
QString largestThemeSvg(const QString &theme, const QString &name)
{
    static QHash<QString, QHash<QString, QPair<int, QString>>> themes;
    auto found = themes.find(theme);
    if (found == themes.end()) {
        QHash<QString, QPair<int, QString>> files;
        for (const QString &root : QIcon::themeSearchPaths()) {
            QDirIterator walk(root + u'/' + theme, {QStringLiteral("*.svg")}, QDir::Files,
                              QDirIterator::Subdirectories);
            while (walk.hasNext()) {
                const QFileInfo file(walk.next());
                // Folders are <category>/<size> or <size>/<category>.
                const int size = qMax(QFileInfo(file.path()).fileName().toInt(),
                                      QFileInfo(QFileInfo(file.path()).path()).fileName().toInt());
                QPair<int, QString> &best = files[file.completeBaseName()];
                if (size > best.first)
                    best = {size, file.filePath()};
            }
        }
        found = themes.insert(theme, files);
    }
    return found->value(name).second;
}

QPixmap renderCentred(const QIcon &icon, const QString &name, const QSize &size)
{
    QPixmap canvas(size);
    canvas.fill(Qt::transparent);
    const int side = qMin(size.width(), size.height());
    const QPixmap picture = icon.pixmap(QSize(side, side));
    const QSize drawn = picture.deviceIndependentSize().toSize();
    if (!picture.isNull() && drawn.width() < side && drawn.height() < side) {
        QSvgRenderer scalable(largestThemeSvg(QIcon::themeName(), name));
        if (scalable.isValid()) {
            QPainter painter(&canvas);
            scalable.render(&painter, QRectF((size.width() - side) / 2.0, (size.height() - side) / 2.0, side, side));
            return canvas;
        }
    }
    if (!picture.isNull()) {
        QPainter painter(&canvas);
        const QSize shown = picture.deviceIndependentSize().toSize();
        painter.drawPixmap(QRect(QPoint((size.width() - shown.width()) / 2, (size.height() - shown.height()) / 2),
                                 shown),
                           picture);
    }
    return canvas;
}

} // namespace

const char *lightIconThemeName()
{
    return "breeze";
}

const char *darkIconThemeName()
{
    return "breeze-dark";
}

void installIconTheme()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QStringList paths = QIcon::themeSearchPaths();
    // The desktop's own settings may leave the system folders out (offscreen,
    // a bare window manager): name every data folder's "icons" explicitly.
    const QStringList dataFolders = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)
                                  + QStringList{QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")};
    for (const QString &folder : dataFolders) {
        const QString icons = folder + QStringLiteral("/icons");
        if (!paths.contains(icons))
            paths.append(icons);
    }
    QIcon::setThemeSearchPaths(paths);
    QIcon::setThemeName(QString::fromLatin1(lightIconThemeName()));
}

bool hasThemeIconNamed(const QString &name, bool dark)
{
    installIconTheme();
    ThemeSwitch theme(dark);
    return QIcon::hasThemeIcon(name);
}

QPixmap themePixmap(const QString &name, const QSize &size, bool dark)
{
    installIconTheme();
    ThemeSwitch theme(dark);
    return renderCentred(QIcon::fromTheme(name), name, size);
}

QIcon themeIcon(const QString &name, bool dark)
{
    installIconTheme();
    QIcon icon;
    for (int side : {16, 22, 32, 48, 64, 96}) {
        const QPixmap picture = themePixmap(name, QSize(side, side), dark);
        icon.addPixmap(picture);
    }
    return icon;
}
