#include "widgets/dialogs/newfiletemplate.h"

NewFileTemplate::NewFileTemplate(QObject *parent, const QString &category, const QString &title,
                                 const QString &description, const QString &extension, const QPixmap &icon)
    : QObject(parent), m_category(category), m_title(title), m_description(description), m_extension(extension),
      m_icon(icon)
{
}

NewFileTemplate::~NewFileTemplate() = default;
