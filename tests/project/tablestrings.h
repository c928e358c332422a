#pragma once

// A string provider for tests: the texts of a table. A key the table does not
// hold answers a null QString (not defined); one that holds an empty text
// answers that empty text (defined as empty): callers tell the two apart.

#include "project/stringprovider.h"

#include <QHash>
#include <QString>

class TableStrings : public StringProvider
{
public:
    explicit TableStrings(QHash<QString, QString> texts = {}) : m_texts(std::move(texts)) {}

    QString string(const QString &key) const override
    {
        const auto found = m_texts.constFind(key);
        return found == m_texts.constEnd() ? QString() : *found;
    }

    void set(const QString &key, const QString &text) { m_texts.insert(key, text); }

private:
    QHash<QString, QString> m_texts;
};
