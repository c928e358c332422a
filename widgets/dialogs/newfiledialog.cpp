#include "widgets/dialogs/newfiledialog.h"

#include "project/projectsystem.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/gui/guihost.h"
#include "widgets/inputs/fileselectorcombobox.h"
#include "widgets/dialogs/newfiletemplate.h"
#include "widgets/controls/studioframe.h"
#include "widgets/inputs/studiolineedit.h"
#include "widgets/itemviews/studiolistview.h"
#include "widgets/itemviews/studiolistviewitem.h"
#include "widgets/inputs/validators.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QString newFileSolutionDirectory()
{
    if (!environmentSettings)
        return QString();
    const EnvironmentPropertyValue *value =
        environmentSettings->setting(QStringLiteral("Environment/General/Solution Directory"));
    return value ? value->propertyValue() : QString();
}

} // namespace

NewFileDialog::NewFileDialog(QWidget *parent, ProjectWindowItem *projectItem)
    : StudioDialog(parent, nullptr, true, "New File Dialog", QSize(600, 400),
                   Qt::WindowTitleHint | Qt::WindowSystemMenuHint),
      m_projectItem(projectItem)
{
    setCaption(QStringLiteral("New File"));
    ProjectSystem *system = guiHost()->projectSystem();
    if (m_projectItem && system && m_projectItem->projectElement())
        addTitle(QStringLiteral("New File in ") + system->elementName(m_projectItem->projectElement()));
    else
        addTitle(QStringLiteral("New File"));
    buildContents();
    setButtons(0x2101, 0x4202);
    connect(m_nameEdit, &QLineEdit::textChanged, this, &NewFileDialog::textChanged);
    connect(m_locationCombo->lineEdit(), &QLineEdit::textChanged, this, &NewFileDialog::textChanged);
    m_locationCombo->setFileName(Path(initialLocation()).toString());
    textChanged();
    m_nameEdit->setFocus();
}

NewFileDialog::~NewFileDialog()
{
    // The list clears itself when it dies, after this object's parts.
    disconnect(m_templateList, nullptr, this, nullptr);
}

void NewFileDialog::buildContents()
{
    StudioFrame *frame = mainFrame();
    frame->setBackgroundRole(QPalette::Base);
    frame->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(5);

    auto *templatesLabel = new QLabel(QStringLiteral("&Templates:"), frame);
    layout->addWidget(templatesLabel);
    m_templateList = new StudioListView(frame);
    m_templateList->addColumn(QString());
    m_templateList->setAllColumnsShowFocus(true);
    m_templateList->setItemMargin(4);
    m_templateList->header()->hide();
    m_templateList->header()->setStretchLastSection(true);
    m_templateList->setRootIsDecorated(false);
    templatesLabel->setBuddy(m_templateList);
    connect(m_templateList, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *current) { currentChanged(current); });
    layout->addWidget(m_templateList);

    layout->addSpacing(5);
    m_descriptionLabel = new QLabel(frame);
    m_descriptionLabel->setIndent(5);
    layout->addWidget(m_descriptionLabel);
    layout->addSpacing(15);

    auto *grid = new QGridLayout;
    grid->setSpacing(4);
    m_nameLabel = new QLabel(QStringLiteral("&Name:  "), frame);
    m_nameEdit = new StudioLineEdit(frame, "new-file-name-edit:flat");
    m_nameEdit->setHintText(QStringLiteral("Enter File Name"));
    m_nameEdit->setHintAlwaysShown(true);
    m_nameEdit->setValidator(new FileNameValidator(m_nameEdit));
    m_nameLabel->setBuddy(m_nameEdit);
    m_locationLabel = new QLabel(QStringLiteral("&Location:  "), frame);
    m_locationCombo = new FileSelectorComboBox(1, frame, "new-project-location:flat");
    m_locationCombo->lineEdit()->setHintText(QStringLiteral("Enter File Location"));
    m_locationLabel->setBuddy(m_locationCombo);
    grid->addWidget(m_nameLabel, 0, 0);
    grid->addWidget(m_nameEdit, 0, 1);
    grid->addWidget(m_locationLabel, 1, 0);
    grid->addWidget(m_locationCombo, 1, 1);
    layout->addLayout(grid);
    layout->addSpacing(6);
}

QString NewFileDialog::initialLocation() const
{
    if (!m_projectItem)
        return newFileSolutionDirectory();
    ProjectSystem *system = guiHost()->projectSystem();
    ProjectElement *element = m_projectItem->projectElement();
    if (system && element) {
        if (ProjectElement *project = system->enclosingProject(element))
            return system->projectDirectory(project);
    }
    return m_projectItem->path().dirPath();
}

void NewFileDialog::fillTemplateList()
{
    m_templateList->clear();
    m_templatesByItem.clear();
    QTreeWidgetItem *last = nullptr;
    QTreeWidgetItem *cFile = nullptr;
    for (NewFileTemplate *kind : std::as_const(m_templates)) {
        if (!kind || kind->category().isNull())
            continue;
        const QString extension = kind->extension();
        const QString text =
            extension.isEmpty() ? kind->title() : kind->title() + QStringLiteral(" (.") + extension + QLatin1Char(')');
        auto *row = new StudioListViewItem(m_templateList, last, text);
        row->setPixmap(0, kind->icon());
        m_templatesByItem.insert(row, kind);
        last = row;
        if (!cFile && text == QLatin1String("C File (.c)"))
            cFile = row;
    }
    QTreeWidgetItem *current = cFile ? cFile : m_templateList->topLevelItem(0);
    if (current)
        m_templateList->setCurrentItem(current);
    textChanged();
}

int NewFileDialog::chooseTemplate()
{
    fillTemplateList();
    return exec();
}

NewFileTemplate *NewFileDialog::currentTemplate() const
{
    return m_templatesByItem.value(m_templateList->currentItem());
}

void NewFileDialog::currentChanged(QTreeWidgetItem *item)
{
    if (NewFileTemplate *kind = m_templatesByItem.value(item))
        m_descriptionLabel->setText(kind->description());
    textChanged();
}

void NewFileDialog::textChanged()
{
    QString text = m_nameEdit->text();
    int pos = int(text.size());
    const QValidator *validator = m_nameEdit->validator();
    const bool complete = !validator || validator->validate(text, pos) == QValidator::Acceptable;
    if (QWidget *ok = button(Ok))
        ok->setEnabled(complete && currentTemplate());
}

void NewFileDialog::accept()
{
    NewFileTemplate *kind = currentTemplate();
    QString name = m_nameEdit->text();
    StudioDialog::accept();
    if (!kind)
        return;
    if (!name.contains(QLatin1Char('.')))
        name += QLatin1Char('.') + kind->extension();
    const QString path = m_locationCombo->lineEdit()->text() + QLatin1Char('/') + name;
    kind->create(m_projectItem, path, QMap<QString, QString>());
}
