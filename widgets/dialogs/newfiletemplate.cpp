#include "widgets/dialogs/newfiletemplate.h"

NewFileTemplate::NewFileTemplate(QObject *parent, const QString &category, const QString &name,
                                 const QString &description, const QString &extension, const QPixmap &pixmap)
    : QObject(parent), m_category(category), m_name(name), m_description(description), m_extension(extension),
      m_pixmap(pixmap)
{
}

NewFileTemplate::~NewFileTemplate() = default;
