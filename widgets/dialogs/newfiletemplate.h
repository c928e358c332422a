#pragma once

// What the new-file dialog needs of the project explorer, which implements
// it: the kinds of new file it offers and the Project-window item under
// which a file is added.

#include "support/path.h"

#include <QMap>
#include <QObject>
#include <QPixmap>
#include <QString>

class ProjectElement;

// A Project-window item: the project element it shows and that element's
// path.
class ProjectWindowItem
{
public:
    virtual ~ProjectWindowItem() = default;
    virtual ProjectElement *projectElement() const = 0;
    virtual Path path() const = 0;
};

// One kind of new file: a category ("C", "Assembly", "Miscellaneous"; a
// null category keeps the kind out of the dialog), a name, a description,
// an extension without the dot and a pixmap; it creates a file of its kind.
class NewFileTemplate : public QObject
{
    Q_OBJECT

public:
    NewFileTemplate(QObject *parent, const QString &category, const QString &name, const QString &description,
                    const QString &extension, const QPixmap &pixmap);
    ~NewFileTemplate() override;

    virtual QString category() const { return m_category; }
    virtual QString name() const { return m_name; }
    virtual QString description() const { return m_description; }
    virtual QString extension() const { return m_extension; }
    virtual QPixmap pixmap() const { return m_pixmap; }
    // Creates the file at `path` for `projectItem` (null for none) with the
    // macro map.
    virtual void createFile(ProjectWindowItem *projectItem, const QString &path,
                            const QMap<QString, QString> &macros) = 0;

private:
    QString m_category;
    QString m_name;
    QString m_description;
    QString m_extension;
    QPixmap m_pixmap;
};
