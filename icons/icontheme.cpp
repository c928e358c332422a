#include "icons/icontheme.h"

#include <QPainter>
#include <QStandardPaths>
#include <QStringList>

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

QPixmap renderCentred(const QIcon &icon, const QSize &size)
{
    QPixmap canvas(size);
    canvas.fill(Qt::transparent);
    const int side = qMin(size.width(), size.height());
    const QPixmap picture = icon.pixmap(QSize(side, side));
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
    return renderCentred(QIcon::fromTheme(name), size);
}

QIcon themeIcon(const QString &name, bool dark)
{
    installIconTheme();
    if (!dark)
        return QIcon::fromTheme(name);
    QIcon icon;
    for (int side : {16, 22, 32, 48, 64, 96}) {
        const QPixmap picture = themePixmap(name, QSize(side, side), true);
        icon.addPixmap(picture);
    }
    return icon;
}
