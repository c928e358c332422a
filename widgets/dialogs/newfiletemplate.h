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
// null category keeps the kind out of the dialog), a title, a description,
// an extension without the dot and an icon; it creates a file of its kind.
class NewFileTemplate : public QObject
{
    Q_OBJECT

public:
    NewFileTemplate(QObject *parent, const QString &category, const QString &title, const QString &description,
                    const QString &extension, const QPixmap &icon);
    ~NewFileTemplate() override;

    virtual QString category() const { return m_category; }
    virtual QString title() const { return m_title; }
    virtual QString description() const { return m_description; }
    virtual QString extension() const { return m_extension; }
    virtual QPixmap icon() const { return m_icon; }
    // Creates the file at `path`, added under `folderItem` when there is
    // one; `values` are the dialog's further values. Answers the new file
    // element, or null when none was added.
    virtual ProjectElement *create(ProjectWindowItem *folderItem, const QString &path,
                                   const QMap<QString, QString> &values) = 0;

private:
    QString m_category;
    QString m_title;
    QString m_description;
    QString m_extension;
    QPixmap m_icon;
};
