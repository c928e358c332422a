/*
 * Turns typing, button clicks and keys into signals and keeps no search state beyond its two
 * controls. Whoever receives find() reads text() and matchCase() for the terms, so the bar must be
 * shown or hidden before that signal goes out. Opening, editing, the case button and closing all
 * end in find(), while Return, Enter and F3 step between hits.
 */
#include "help/help/helpfindwidget.h"

#include "icons/iconregistry.h"
#include "widgets/inputs/searchbox.h"
#include "widgets/inputs/studiolineedit.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QToolButton>

HelpFindWidget::HelpFindWidget(QWidget *parent)
    : QWidget(parent), m_search(new SearchBox(this, "help-find-line-edit", 2)), m_matchCase(new QToolButton(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    m_search->setHintText(tr("Find in page"));
    m_search->setFixedWidth(200);
    // With the field as focus proxy, setFocus() on the bar, as in start(), puts the cursor into
    // the field.
    setFocusProxy(m_search->lineEdit());
    layout->addWidget(m_search);
    m_matchCase->setText(tr("Mat&ch Case"));
    m_matchCase->setCheckable(true);
    // clicked comes from the user's action, so setChecked() from code starts no search.
    connect(m_matchCase, &QToolButton::clicked, this, &HelpFindWidget::settingChanged);
    layout->addWidget(m_matchCase);
    layout->addStretch();
    auto *close = new QToolButton(this);
    close->setObjectName(QStringLiteral("help-find-close"));
    if (QIcon *icon = iconForName(QStringLiteral("ActionDelete")))
        close->setIcon(*icon);
    connect(close, &QToolButton::clicked, this, &HelpFindWidget::cancelFind);
    layout->addWidget(close);
    connect(m_search->lineEdit(), &QLineEdit::textChanged, this, &HelpFindWidget::find);
    hide();
}

void HelpFindWidget::start()
{
    show();
    activateWindow();
    setFocus(Qt::OtherFocusReason);
    m_search->lineEdit()->selectAll();
    Q_EMIT find();
}

QString HelpFindWidget::text() const
{
    // isHidden() tells whether the bar itself was hidden, so its text still counts while a parent
    // window isn't shown.
    return !isHidden() ? m_search->lineEdit()->text() : QString();
}

bool HelpFindWidget::matchCase() const
{
    return m_matchCase->isChecked();
}

void HelpFindWidget::cancelFind()
{
    hide();
    if (QWidget *owner = parentWidget())
        owner->setFocus();
    Q_EMIT find();
}

void HelpFindWidget::keyPressEvent(QKeyEvent *event)
{
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    switch (event->key()) {
    case Qt::Key_Escape:
        cancelFind();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F3:
        if (shift)
            Q_EMIT findPrevious();
        else
            Q_EMIT findNext();
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}
