/*
 * Draws one property value as a list row, badges it, sorts it and stores edits back into it. The
 * shared state is m_value, which painting, badges, sorting and the tool tip read afresh on each
 * call. Edits come from the line edit, the choice popup or the editor dialog and end in
 * setValue(PropertyValue *, const QString &), which may ask first, then stores, repaints and tells
 * the list. showAdornment() and editsWithDialog() classify the property by matching rules, so the
 * button shown and what editProperty() does with it have to be changed together.
 */
#include "properties/propertylistviewitem.h"

#include "properties/propertyeditorhost.h"
#include "properties/propertylistview.h"

#include "icons/images.h"
#include "project/projectelement.h"
#include "project/projectpropertyvalue.h"
#include "project/projectsystem.h"
#include "project/propertyclass.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/logwarning.h"
#include "support/numberformat.h"
#include "widgets/dialogs/studiomessagebox.h"
#include "widgets/kernel/badge.h"
#include "widgets/kernel/studiolineargradient.h"
#include "widgets/itemviews/studiolistview.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <memory>

namespace {

// A type() value that showAdornment() handles like the file name types: a line edit plus the
// button.
constexpr int writtenFileType = 18;
// Storing into a configuration of this name is never questioned, see asksBeforeStoring().
const QString commonName = QStringLiteral("Common");
const QString publicSettingCheckKey = QStringLiteral("Environment/Properties Windows/Public Setting Check");

// Null for a null pointer as well as for a value of another kind, since dynamic_cast passes null
// through. Callers rely on this and hand over m_value unchecked.
const ProjectPropertyValue *asProjectValue(const PropertyValue *value)
{
    return dynamic_cast<const ProjectPropertyValue *>(value);
}

// A list made up only of empty strings counts as having no display texts, so such a property still
// gets the plain drop-down.
bool hasDisplayTexts(const PropertyClass *definition)
{
    for (const QString &text : definition->choiceDisplayTexts()) {
        if (!text.isEmpty())
            return true;
    }
    return false;
}

bool isChoiceType(int type)
{
    return type == PropertyClass::Boolean || type == PropertyClass::Enumeration;
}

// "Family, 10pt" with ", Bold", ", Italic" or ", Bold Italic".
QString fontDisplayText(const QString &description)
{
    // The description is in the format QFont::fromString() reads. A bold 10 point Courier comes
    // out as "Courier, 10pt, Bold".
    QFont font;
    font.fromString(description);
    QString text = QStringLiteral("%1, %2pt").arg(font.family()).arg(font.pointSize());
    // Any weight above Normal counts, so a Medium font is also labelled Bold; likewise an oblique
    // style is labelled Italic below.
    const bool bold = font.weight() > QFont::Normal;
    const bool italic = font.style() != QFont::StyleNormal;
    if (bold && italic)
        text += QStringLiteral(", Bold Italic");
    else if (bold)
        text += QStringLiteral(", Bold");
    else if (italic)
        text += QStringLiteral(", Italic");
    return text;
}

// Each word carries its own trailing blank, so inheritsText() can join the pieces directly and an
// element of another kind adds nothing.
QString elementKindWord(const ProjectElement *element)
{
    if (element->isKind(ProjectElement::Solution))
        return QStringLiteral("solution ");
    if (element->isKind(ProjectElement::Project))
        return QStringLiteral("project ");
    if (element->isKind(ProjectElement::Folder))
        return QStringLiteral("folder ");
    return QString();
}

} // namespace

PropertyListViewItem::PropertyListViewItem(QTx::ListView *view, QTreeWidgetItem *after, PropertyValue *value,
                                           bool showBadges)
    : AdornedListViewItem(view, after), m_value(value), m_showBadges(showBadges)
{
    // Called from the body, where m_value is set and virtual calls already reach this class's
    // width() and data(); during the base constructor they would not.
    widthChanged(-1);
}

PropertyListViewItem::PropertyListViewItem(QTreeWidgetItem *parent, QTreeWidgetItem *after, PropertyValue *value,
                                           bool showBadges)
    : AdornedListViewItem(parent, after), m_value(value), m_showBadges(showBadges)
{
    widthChanged(-1);
}

PropertyListViewItem::~PropertyListViewItem()
{
    // The value belongs to the list's owner.
    m_value = nullptr;
}

// The old value is read before it is replaced, so it must still be alive at this call. A null
// value counts as empty text. Only the texts are compared: a change that affects just the badge
// causes no repaint here, and updatePropertyRows() covers that with its closing triggerUpdate().
void PropertyListViewItem::setPropertyValue(PropertyValue *value)
{
    const QString before = m_value ? m_value->stringValue() : QString();
    m_value = value;
    if ((value ? value->stringValue() : QString()) != before)
        repaint();
}

QVariant PropertyListViewItem::data(int column, int role) const
{
    // The title is looked up on each call and not stored in the item, so it follows m_value when
    // setPropertyValue() swaps the value.
    if (column <= 0 && role == Qt::DisplayRole) {
        const PropertyClass *definition = m_value ? m_value->propertyClass() : nullptr;
        return definition ? definition->shortDescription() : QString();
    }
    return AdornedListViewItem::data(column, role);
}

void PropertyListViewItem::setData(int column, int role, const QVariant &value)
{
    // Only the text roles are refused; other roles of column 0, such as an icon, still reach the
    // base class.
    if (column <= 0 && (role == Qt::DisplayRole || role == Qt::EditRole)) {
        if (warningsEnabled())
            logWarning(QStringLiteral("Can't set text of column 0 in PropertyListViewItem::setText()"));
        return;
    }
    AdornedListViewItem::setData(column, role, value);
}

// Works from the raw string, then adjusts by type. An integer 64 with the suffix "KB" gives "64
// KB"; an integer 0 with the special value "Default" gives "Default", without the suffix. A value
// without a property class is treated as a string and gets neither suffix nor special value.
PropertyListViewItem::ValueDisplay PropertyListViewItem::displayValue(const PropertyValue &value)
{
    const PropertyClass *definition = value.propertyClass();
    const int type = definition ? definition->type() : PropertyClass::String;
    const QString raw = value.stringValue();
    // An empty string list shows nothing, while any other empty value shows "None". This comes
    // before the type switch, so an empty font is not parsed and an empty integer never reaches
    // the special value.
    if (raw.isEmpty())
        return type == PropertyClass::StringList ? ValueDisplay{} : ValueDisplay{QStringLiteral("None"), true};
    QString shown;
    switch (type) {
    case PropertyClass::Font:
    case PropertyClass::FixedPitchFont:
        return {fontDisplayText(raw), false};
    case PropertyClass::Integer:
    case PropertyClass::IntegerRange:
        shown = formatNumber(value.intValue());
        break;
    case PropertyClass::String:
        // Line breaks are dropped without a blank in their place, "a\nb" becoming "ab", because
        // the row has a single line.
        shown = QString(raw).remove(QLatin1Char('\n'));
        break;
    default:
        shown = raw;
        break;
    }
    if (!definition)
        return {shown, false};
    if (!definition->suffix().isEmpty())
        shown += QLatin1Char(' ') + definition->suffix();
    const bool integer = type == PropertyClass::Integer || type == PropertyClass::IntegerHex
                      || type == PropertyClass::IntegerRange;
    // Replaces the whole text, so it has to follow the step that adds the suffix.
    if (integer && value.intValue() == 0 && !definition->specialValue().isEmpty())
        shown = definition->specialValue();
    return {shown, false};
}

// Walks the sources in their given order and returns at the first one that is not the value's own
// element and configuration. The own source therefore counts as "modified" only if it is listed
// before that one: own then foreign gives "modified;inherits", foreign first gives "inherits".
QString PropertyListViewItem::badgeText(int column, int index) const
{
    const ProjectPropertyValue *value = asProjectValue(m_value);
    if (column != 1 || index != 0 || !m_showBadges || !value)
        return QString();
    QString text;
    for (const PropertyValueSource &source : value->sources()) {
        if (!source.element)
            continue;
        if (source.element == value->element() && source.configuration == value->configuration()) {
            text = QStringLiteral("modified");
            continue;
        }
        return text.isEmpty() ? QStringLiteral("inherits") : text + QStringLiteral(";inherits");
    }
    return text;
}

// Uses the same test as badgeText() to leave out the value's own source, but goes through the
// whole list. A value yes set on a project in Release gives the line: "yes" from project in
// Release configuration.
QString PropertyListViewItem::inheritsText() const
{
    const ProjectPropertyValue *value = asProjectValue(m_value);
    if (!value)
        return QString();
    // The texts go into rich text as the user typed them.
    QString lines;
    for (const PropertyValueSource &source : value->sources()) {
        if (!source.element)
            continue;
        if (source.element == value->element() && source.configuration == value->configuration())
            continue;
        lines += QLatin1Char('"') + source.value.toHtmlEscaped() + QStringLiteral("\" from ")
               + elementKindWord(source.element).toHtmlEscaped() + QStringLiteral("in ")
               + source.configuration.toHtmlEscaped() + QStringLiteral(" configuration<br/>");
    }
    return lines;
}

int PropertyListViewItem::width(const QFontMetrics &metrics, const QTx::ListView *view, int column) const
{
    const int base = AdornedListViewItem::width(metrics, view, column);
    // The qualified call is QTreeWidgetItem's parent item, which is null for a top-level row.
    return column == 0 && QTreeWidgetItem::parent() ? base + 20 : base;
}

// Only the checks in the value column are decided here; ties and the other columns go to the base
// class. Results of these checks do not depend on the direction passed in.
int PropertyListViewItem::compare(const QTx::ListViewItem *other, int column, bool ascending) const
{
    // The kind is tested before the static_cast because the other row may be a group row, which
    // has no m_value.
    if (column == 1 && other->rtti() == Rtti) {
        const PropertyValue *otherValue = static_cast<const PropertyListViewItem *>(other)->m_value;
        const ProjectPropertyValue *mine = asProjectValue(m_value);
        const ProjectPropertyValue *theirs = asProjectValue(otherValue);
        if (mine || theirs) {
            // With exactly one project value, that one sorts after the other, so the rows of other
            // kinds come first.
            if (!mine || !theirs)
                return mine ? 1 : -1;
            const bool mineSet = mine->isSet();
            if (mineSet != theirs->isSet())
                return mineSet ? -1 : 1;
        }
    }
    // Equal values sort by name.
    return AdornedListViewItem::compare(other, column == 1 ? 0 : column, ascending);
}

// Paints background, icon, text and grid lines in that order, each over the one before. The x
// position moves along: a child row starts at 15, and a 16 pixel wide icon puts its text at 15 +
// 16 + 4 = 35.
void PropertyListViewItem::paintCell(QPainter *painter, const QPalette &palette, int column, int width,
                                     int /*alignment*/)
{
    followRowAfterPaint();
    const int h = height();
    QTx::ListView *view = listView();
    if (view && view->currentItem() == this)
        paintSelection(painter, palette, QRect(0, 0, width, h));
    else
        painter->fillRect(QRect(0, 0, width, h), palette.color(QPalette::Base));

    const auto *studioView = qobject_cast<const StudioListView *>(view);
    painter->setFont(studioView ? StudioListView::cellFont(studioView, column, bold(), underline(), monospace())
                                : (view ? view->font() : QFont()));
    int x = column == 0 && QTreeWidgetItem::parent() ? 15 : 4;
    QPixmap icon = pixmap(column);
    if (icon.isNull() && column == 0)
        icon = *grayDotPixmap();
    if (!icon.isNull()) {
        // Pixmap sizes are in device pixels while the painter works in logical ones: a 32 pixel
        // icon with ratio 2 takes up 16. Without the division, icons on high-density screens would
        // be misplaced and the text pushed too far right.
        const qreal ratio = icon.devicePixelRatio();
        const int iconHeight = int(icon.height() / ratio);
        painter->drawPixmap(x, (h - iconHeight) / 2, icon);
        x += int(icon.width() / ratio) + 4;
    }
    if (column == 1) {
        painter->setPen(palette.color(QPalette::Text));
        paintValue(painter, palette, x, h);
    } else {
        painter->setPen(palette.color(QPalette::Text));
        // A name wider than its column ends in an ellipsis: cut, it would
        // read as another name.
        const int room = qMax(0, width - x);
        painter->drawText(QRect(x, 0, room, h), Qt::AlignLeft | Qt::AlignVCenter,
                          painter->fontMetrics().elidedText(text(column), Qt::ElideRight, room));
    }
    painter->setPen(QColor(0xE0E0E0));
    painter->drawLine(-99, h - 1, width - 1, h - 1);
    if (column >= 1)
        painter->drawLine(0, 0, 0, h - 1);
}

// Expects the font and text pen already set by paintCell(); an editable "None" keeps that pen and
// changes only the font.
void PropertyListViewItem::paintValue(QPainter *painter, const QPalette &palette, int x, int h)
{
    if (!m_value)
        return;
    const bool readOnly = m_value->isReadOnly();
    const ValueDisplay shown = displayValue(*m_value);
    if (shown.none) {
        QFont italic = painter->font();
        italic.setItalic(true);
        painter->setFont(italic);
        if (readOnly)
            painter->setPen(palette.color(QPalette::Mid));
    } else {
        painter->setPen(readOnly ? palette.color(QPalette::Mid) : QColor(Qt::black));
    }
    // The rectangle is far wider than any column, so a long value is not elided, unlike the name
    // in column 0.
    const QRect textRect(x, 0, 32767, h);
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, shown.text);
    // Measured with the painter's current font, after the switch to italics for "None", so that
    // the badge lines up with what was drawn.
    const int textWidth = QFontMetrics(painter->font()).horizontalAdvance(shown.text);
    for (int index = 0; index < 3; ++index) {
        const QString badge = badgeText(1, index);
        if (badge.isEmpty())
            continue;
        // The badge starts 8 pixels after the text: with x at 4 and a text 50 wide, at 62. With no
        // text, as for an empty string list, it takes the text's place.
        const int left = index == 0 && shown.text.isEmpty() ? x : x + textWidth + 8;
        const bool focused = listView() && listView()->hasFocus();
        paintBadge(StudioLinearGradient::selectionGradient(focused, true, false), painter, badge, badgeFont(),
                   QRect(left, 0, 32767, h - 1), Qt::AlignLeft | Qt::AlignVCenter, -1, 5, 0, 7, 0);
        break;
    }
}

// False only for a Boolean or Enumeration that has no editor in the host and no display texts, or
// when there is no property class. Those choices use the popup in editProperty().
bool PropertyListViewItem::editsWithDialog() const
{
    const PropertyClass *definition = m_value ? m_value->propertyClass() : nullptr;
    if (!definition)
        return false;
    return propertyEditorHost()->hasPropertyEditor(definition) || !isChoiceType(definition->type())
        || hasDisplayTexts(definition);
}

// Read-only values get no editor at all. An editor known to the host wins over the type, so a
// String property with one gets just the button and no line edit.
void PropertyListViewItem::showAdornment()
{
    const PropertyClass *definition = m_value ? m_value->propertyClass() : nullptr;
    if (!definition || m_value->isReadOnly())
        return;
    const int type = definition->type();
    if (propertyEditorHost()->hasPropertyEditor(definition)) {
        addEllipsisButton();
    } else if (type == PropertyClass::IntegerHex || type == PropertyClass::String || type == PropertyClass::FileName
               || type == PropertyClass::ProjFileName || type == PropertyClass::DirPath
               || type == writtenFileType) {
        addLineEditAndEllipsis();
        // Filling in the stored text is not an edit; with signals on, it would be reported as
        // typed text and could be stored again.
        const QSignalBlocker quiet(lineEdit());
        lineEdit()->setText(m_value->stringValue());
    } else if (isChoiceType(type) && !hasDisplayTexts(definition)) {
        addDropDownButton();
    } else {
        addEllipsisButton();
    }
    layoutAdornment();
}

void PropertyListViewItem::editProperty()
{
    if (editsWithDialog()) {
        editPropertyUsingDialog();
        return;
    }
    // A press that closed the open popup never reaches here: the base
    // swallows it on the button.
    const QStringList choices = m_value->propertyClass()->choices();
    // indexOf() gives -1 when the stored text is not among the choices, and the list then opens
    // without a matching entry.
    if (!choices.isEmpty())
        showChoiceList(choices, int(choices.indexOf(m_value->stringValue())));
}

void PropertyListViewItem::setValue()
{
    if (StudioListBox *list = choiceList()) {
        // The text is copied out of the list before the popup closes, so nothing is read from the
        // list afterwards.
        const QString chosen = list->text(list->currentItem());
        closePopups();
        setValue(m_value, chosen);
    }
}

void PropertyListViewItem::setValue(const QString &text)
{
    setValue(m_value, text);
}

void PropertyListViewItem::editPropertyUsingDialog()
{
    if (!m_value)
        return;
    // A project value's clone addresses the same setting: storing into it
    // changes the project.
    std::unique_ptr<PropertyValue> clone = m_value->clone();
    // Without a clone the dialog works on the row's own value.
    PropertyValue *edited = clone ? clone.get() : m_value;
    QString text;
    bool accepted = false;
    propertyEditorHost()->editPropertyValue(edited, &text, &accepted);
    if (!accepted)
        return;
    setValue(edited, text);
    // Reads back from m_value instead of using the dialog's text, so the line edit shows what is
    // really stored, also after the public configuration question was answered with No.
    if (lineEdit()) {
        const QSignalBlocker quiet(lineEdit());
        lineEdit()->setText(m_value->stringValue());
    }
}

// True only for a project value with an element whose configuration is public and not yet exempt.
// The exemptions are tested first, so the project system is asked for its names only when they all
// fail.
bool PropertyListViewItem::asksBeforeStoring(const PropertyValue *value) const
{
    const ProjectPropertyValue *project = asProjectValue(value);
    ProjectElement *element = project ? project->element() : nullptr;
    if (!element)
        return false;
    const QString configuration = project->configuration();
    // Only the last confirmed configuration is remembered, per row: after agreeing to Debug and
    // then to Release, storing into Debug asks again.
    if (element->configuration(configuration) || configuration == commonName
        || configuration == m_confirmedConfiguration)
        return false;
    const QStringList publicNames =
        project->projectSystem()->configurationNames(element, ProjectSystem::PublicConfigurations);
    return publicNames.contains(configuration, Qt::CaseSensitive);
}

// The value must be a project value, as the cast is used unchecked; asksBeforeStoring() returning
// true guarantees that.
bool PropertyListViewItem::confirmPublicSetting(const PropertyValue *value)
{
    const QString configuration = asProjectValue(value)->configuration();
    const PropertyClass *definition = value->propertyClass();
    const QString title = definition ? definition->shortDescription() : QString();
    // The three texts go into one arg() call, which replaces all markers in a single pass; chained
    // calls would also replace a "%2" occurring inside a title.
    const QString text =
        QStringLiteral("<p>You are setting the property <b>%1</b> in the configuration <b>%2</b> which is a public "
                       "configuration.</p><p>We strongly recommend that you only set properties in private "
                       "configurations so they are correctly inherited by other public configurations.</p><p>Are "
                       "you sure you wish to set this property in the <b>%3</b> configuration?</p>")
            .arg(title.toHtmlEscaped(), configuration.toHtmlEscaped(), configuration.toHtmlEscaped());
    // With the check box unticked the setting is off and "&Yes" answers
    // without showing the box.
    PropertyValue *showAgain = environmentSetting(publicSettingCheckKey);
    const int yes = int(StudioDialog::Yes) | int(StudioMessageBox::SkipWhenFalse);
    // Escape counts as No, so dismissing the box stores nothing.
    const int no = int(StudioDialog::No) | int(StudioDialog::EscapeButton);
    const int answer = StudioMessageBox::message(StudioMessageBox::Question, listView(), QString(),
                                                 QStringLiteral("Setting property in public configuration"), text,
                                                 yes, no, 0, showAgain);
    return answer == StudioDialog::Yes;
}

// Puts the stored text back after a refusal, so the cell does not go on showing typed text that
// was never stored.
void PropertyListViewItem::restoreLineEdit(const PropertyValue *value)
{
    if (!lineEdit())
        return;
    const QSignalBlocker quiet(lineEdit());
    lineEdit()->setText(value->stringValue());
}

// The question comes before anything is changed, so a No leaves the value untouched and the list
// uninformed. The text is not compared with the old one: storing the same text again also notifies
// the list.
void PropertyListViewItem::setValue(PropertyValue *value, const QString &text)
{
    if (!value)
        return;
    if (asksBeforeStoring(value)) {
        if (!confirmPublicSetting(value)) {
            restoreLineEdit(value);
            return;
        }
        m_confirmedConfiguration = asProjectValue(value)->configuration();
    }
    value->setStringValue(text);
    repaint();
    // The list is given the row's own value even if `value` is a clone made for the dialog.
    if (auto *list = qobject_cast<PropertyListView *>(listView()))
        list->valueChanged(m_value);
}

PropertyListViewDynamicTip::PropertyListViewDynamicTip(QWidget *viewport)
    : QTx::ToolTip(viewport)
{
}

void PropertyListViewDynamicTip::maybeTip(const QPoint &position)
{
    // The tip is created on the viewport, so the list is the parent of its parent.
    auto *list = parentWidget() ? qobject_cast<PropertyListView *>(parentWidget()->parentWidget()) : nullptr;
    if (!list)
        return;
    QTx::ListViewItem *row = list->rowAt(position);
    // Group rows also live in this list and are of another class, so the kind is tested before the
    // cast.
    if (!row || row->rtti() != PropertyListViewItem::Rtti)
        return;
    const QString text = static_cast<PropertyListViewItem *>(row)->inheritsText();
    if (!text.isEmpty())
        tip(list->visualItemRect(row), text);
}
