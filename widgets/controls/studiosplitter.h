#pragma once

#include <QList>
#include <QSplitter>
#include <QString>

#include <map>
#include <memory>

class EnvironmentPropertyValue;
class PropertyClass;
class PropertyValue;

// The framework's splitter: panes resize live while a handle is dragged,
// none collapses, and the pane sizes are kept in the environment setting
// "Environment/<window>/Splitters/<name>" (with "/<suffix>" added for
// splitters that follow perspectives). <window> is the object name of the
// nearest dialog or floating frame above the splitter, else of its top-level
// window (the splitter itself when it has no parent). A splitter made
// without default fractions restores its sizes whenever it is shown and
// saves them when destroyed; one made with default fractions is saved and
// restored per perspective by the main window and uses the fractions while
// nothing is stored. With all panes hidden it hides itself and says so.
class StudioSplitter : public QSplitter
{
    Q_OBJECT

public:
    explicit StudioSplitter(Qt::Orientation orientation, QWidget *parent = nullptr, const char *name = nullptr);
    StudioSplitter(const QList<float> &defaultFractions, Qt::Orientation orientation, QWidget *parent = nullptr,
                   const char *name = nullptr);
    StudioSplitter(const QList<float> &defaultFractions, QWidget *parent = nullptr, const char *name = nullptr);
    ~StudioSplitter() override;

    void setPerPerspective(bool on) { m_perPerspective = on; }
    bool perPerspective() const { return m_perPerspective; }
    QList<float> defaultFractions() const { return m_defaultFractions; }
    // Default fractions of one perspective (the suffix restoreSizes is
    // given), in place of the splitter's own while nothing is stored for it.
    void setPerspectiveFractions(const QString &suffix, const QList<float> &fractions);

    // The setting of the suffix, made on first use and kept.
    PropertyValue *sizesSetting(const QString &suffix);
    // The key the setting of the suffix has (or would have).
    QString settingKey(const QString &suffix) const;

    void saveSizes(const QString &suffix);
    // The stored sizes (a part that is no number gives 0); else the default
    // fractions of the length; else nothing changes.
    void restoreSizes(const QString &suffix);

    // The pane sizes a stored text gives: empty parts dropped, a part that
    // is no number 0.
    static QList<int> storedSizes(const QString &text);
    // The default fractions of the splitter's length plus one pixel, each
    // truncated; empty without fractions.
    QList<int> fractionSizes() const { return fractionSizes(m_defaultFractions); }
    QList<int> fractionSizes(const QList<float> &fractions) const;

Q_SIGNALS:
    void allWidgetsHidden();

protected:
    bool event(QEvent *event) override;

private:
    void setUp();
    bool anyPaneVisible() const;

    struct SizeSetting
    {
        // The value refers to its definition: declared after it, it dies first.
        std::unique_ptr<PropertyClass> definition;
        std::unique_ptr<EnvironmentPropertyValue> value;
    };
    std::map<QString, SizeSetting> m_sizeSettings;
    QList<float> m_defaultFractions;
    std::map<QString, QList<float>> m_perspectiveFractions;
    bool m_perPerspective = false;
};
