/*
 * Keeps a splitter's pane sizes in environment settings as comma-separated text and puts them
 * back. Saving and restoring both go through sizesSetting, which makes one setting per suffix and
 * caches it. Without per-perspective mode the splitter does this itself, on being shown and in its
 * destructor; otherwise the caller supplies the suffix. The event handler also hides the splitter
 * once none of its panes is visible.
 */
#include "widgets/controls/studiosplitter.h"

#include "project/propertyclass.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "widgets/kernel/qt4compat.h"

#include <QDialog>
#include <QEvent>

// Named: the library is compiled in unity batches.
namespace studiosplitter {

constexpr int storeForSizes = 1; // the versioned store of the environment settings

// The window whose name keys the sizes: the nearest dialog or floating frame
// above, else the top-level window (the splitter itself without a parent).
const QWidget *keyWindow(const QWidget *splitter)
{
    for (const QWidget *above = splitter->parentWidget(); above; above = above->parentWidget()) {
        // The floating frame is recognised by its class name as text, so renaming that class would
        // break the match without a compile error.
        if (qobject_cast<const QDialog *>(above) || above->inherits("HUD"))
            return above;
    }
    return splitter->window();
}

} // namespace studiosplitter

StudioSplitter::StudioSplitter(Qt::Orientation orientation, QWidget *parent, const char *name)
    : QSplitter(orientation, parent)
{
    QTx::setObjectName(this, name);
    setUp();
}

StudioSplitter::StudioSplitter(const QList<float> &defaultFractions, Qt::Orientation orientation, QWidget *parent,
                               const char *name)
    : QSplitter(orientation, parent), m_defaultFractions(defaultFractions), m_perPerspective(true)
{
    QTx::setObjectName(this, name);
    setUp();
}

StudioSplitter::StudioSplitter(const QList<float> &defaultFractions, QWidget *parent, const char *name)
    : StudioSplitter(defaultFractions, Qt::Horizontal, parent, name)
{
}

StudioSplitter::~StudioSplitter()
{
    // Done in the destructor body, while the panes and the cached settings still exist.
    if (!m_perPerspective)
        saveSizes(QString());
}

void StudioSplitter::setUp()
{
    setOpaqueResize(true);
    setChildrenCollapsible(false);
}

QString StudioSplitter::settingKey(const QString &suffix) const
{
    // Window "Main", splitter "left" and suffix "Debug" give
    // "Environment/Main/Splitters/left/Debug"; outside per-perspective mode the suffix is dropped.
    // Both names are filled in by one arg call, so a percent sign in the first is not taken for a
    // placeholder.
    QString key = QStringLiteral("Environment/%1/Splitters/%2")
                      .arg(studiosplitter::keyWindow(this)->objectName(), objectName());
    if (m_perPerspective)
        key += QLatin1Char('/') + suffix;
    return key;
}

PropertyValue *StudioSplitter::sizesSetting(const QString &suffix)
{
    // The key is worked out only on first use. Renaming or reparenting the splitter later does not
    // move a setting already cached, so names must be set before.
    auto found = m_sizeSettings.find(suffix);
    if (found == m_sizeSettings.end()) {
        SizeSetting setting;
        setting.definition = std::make_unique<PropertyClass>(settingKey(suffix), PropertyClass::String, QString(),
                                                             QString(), QString(), QString(), QString(), 0);
        // The value holds a plain pointer to the definition. Moving the struct into the map moves
        // only the owning pointers, so that address stays valid.
        setting.value = std::make_unique<EnvironmentPropertyValue>(setting.definition.get(),
                                                                   studiosplitter::storeForSizes);
        found = m_sizeSettings.emplace(suffix, std::move(setting)).first;
    }
    return found->second.value.get();
}

void StudioSplitter::saveSizes(const QString &suffix)
{
    // Panes of 200 and 400 pixels are stored as "200,400".
    QStringList parts;
    for (int size : sizes())
        parts.append(QString::number(size));
    sizesSetting(suffix)->setPropertyValue(parts.join(QLatin1Char(',')));
}

QList<int> StudioSplitter::storedSizes(const QString &text)
{
    QList<int> sizes;
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        sizes.append(part.toInt()); // a part that is no number gives 0
    return sizes;
}

void StudioSplitter::setPerspectiveFractions(const QString &suffix, const QList<float> &fractions)
{
    m_perspectiveFractions[suffix] = fractions;
}

QList<int> StudioSplitter::fractionSizes(const QList<float> &fractions) const
{
    // A width of 599 counts as 600, so fractions 0.25 and 0.75 give 150 and 450. The shares need
    // not add up exactly, as QSplitter spreads any difference over the panes.
    const int length = (orientation() == Qt::Horizontal ? width() : height()) + 1;
    QList<int> shares;
    for (float fraction : fractions)
        shares.append(int(float(length) * fraction));
    return shares;
}

void StudioSplitter::restoreSizes(const QString &suffix)
{
    const QString text = sizesSetting(suffix)->propertyValue();
    const auto own = m_perspectiveFractions.find(suffix);
    // An entry for the suffix wins even when its list is empty; the defaults are then not used and
    // the sizes stay as they are.
    const QList<float> &fractions = own != m_perspectiveFractions.end() ? own->second : m_defaultFractions;
    if (!text.isEmpty())
        setSizes(storedSizes(text));
    else if (!fractions.isEmpty())
        setSizes(fractionSizes(fractions));
}

bool StudioSplitter::anyPaneVisible() const
{
    for (int index = 0; index < count(); ++index) {
        // A pane counts as visible only if all its ancestors are too, which is why event() first
        // checks that the splitter itself is visible.
        if (widget(index)->isVisible())
            return true;
    }
    return false;
}

bool StudioSplitter::event(QEvent *event)
{
    // A splitter without panes also meets this condition and hides on its next layout request.
    if (event->type() == QEvent::LayoutRequest && isVisible() && !anyPaneVisible()) {
        Q_EMIT allWidgetsHidden();
        hide();
    } else if (event->type() == QEvent::ShowToParent && !m_perPerspective) {
        // Runs before the base class handles the event.
        restoreSizes(QString());
    }
    return QSplitter::event(event);
}
