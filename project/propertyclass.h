#pragma once

#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

class QDomElement;
class StringProvider;

// The definition of one setting: its key, type, texts for editors, default,
// choices, numeric limits and sort order. Owners create definitions on the
// heap and delete them through the virtual destructor; property values refer
// to a definition and never own it.
class PropertyClass
{
public:
    // Type codes, stored in files and compared as numbers: do not renumber.
    enum Type : int {
        Boolean = 0,
        Integer = 1,
        IntegerHex = 2,
        IntegerRange = 3,
        String = 4,
        FileName = 5,
        ProjFileName = 6,
        StringList = 7,
        DirPath = 8,
        DirPathList = 9,
        Enumeration = 10,
        Color = 11,
        Font = 12,
        FixedPitchFont = 13,
        Custom = 14,
        JavaScript = 15,
        CommandLine = 16,
        COMPort = 17,
    };

    // Option flag bits.
    enum OptionFlag : quint32 {
        // Changing a value makes the property dialog re-read the configuration.
        RereadConfigurationFlag = 0x1,
        // String-list editors keep each line as typed instead of trimming it.
        KeepListItemsFlag = 0x2,
    };

    // The general definition. A Boolean without a default gets "No".
    PropertyClass(const QString &name, Type type, const QString &page, const QString &group,
                  const QString &shortDescription, const QString &longDescription,
                  const QString &defaultValue, int order);
    // From the GUI string table (texts under name + ".page", ".group", ...).
    PropertyClass(const QString &name, Type type, int order);
    // A numeric range from the GUI string table: the limits are the arguments.
    PropertyClass(const QString &name, Type type, int minimum, int maximum, int order);
    // The two above with the given string table instead of the installed one
    // (null: no texts at all, as before any table is installed).
    PropertyClass(const QString &name, Type type, int order, const StringProvider *strings);
    PropertyClass(const QString &name, Type type, int minimum, int maximum, int order,
                  const StringProvider *strings);
    // Numeric; the default text is hexText(defaultNumber, maximum) for
    // IntegerHex and the signed decimal number otherwise.
    PropertyClass(const QString &name, Type type, int minimum, int maximum, const QString &page,
                  const QString &group, const QString &shortDescription, const QString &longDescription,
                  int defaultNumber, const QString &suffix, const QString &specialValue, int order);
    // Boolean with the choices "No", "Yes".
    PropertyClass(const QString &name, const QString &page, const QString &group,
                  const QString &shortDescription, const QString &longDescription, bool defaultFlag,
                  int order);
    // Choice type: entries "value~~display" split as setChoices does.
    PropertyClass(const QString &name, Type type, const QStringList &choices, const QString &page,
                  const QString &group, const QString &shortDescription, const QString &longDescription,
                  const QString &defaultValue, int order, quint8 optionFlags);
    // From the attributes of an XML element ("name", "type", "group", "short",
    // "long", "default", "minimum", "maximum", "singlestep", "enumeration",
    // "specialvalue", "order"). Unknown types give Boolean; nothing is reported.
    explicit PropertyClass(const QDomElement &element);
    // Every field; no normalisation.
    PropertyClass(const PropertyClass &other);
    PropertyClass &operator=(const PropertyClass &) = delete;
    virtual ~PropertyClass();

    // The help text of values of this property.
    virtual QString description() const;
    // The accepted values; a Boolean without choices answers "No", "Yes".
    virtual QStringList choices() const;

    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    QString group() const { return m_group; }
    void setGroup(const QString &group);
    QString page() const { return m_page; }
    void setPage(const QString &page);
    QString shortDescription() const { return m_shortDescription; }
    void setShortDescription(const QString &text) { m_shortDescription = text; }
    void setLongDescription(const QString &text)
    {
        m_longDescription = text;
        m_staticLongDescription = nullptr;
    }
    // Help texts from static tables stay as their Latin-1 characters until
    // asked for: most are never shown, and thousands are defined at start-up.
    void setStaticLongDescription(const char *latin1)
    {
        m_longDescription = QString();
        m_staticLongDescription = latin1;
    }
    QString suffix() const { return m_suffix; }
    void setSuffix(const QString &suffix) { m_suffix = suffix; }
    QString extraText() const { return m_extraText; }
    void setExtraText(const QString &text) { m_extraText = text; }
    QString defaultValue() const { return m_defaultValue; }
    void setDefaultValue(const QString &value) { m_defaultValue = value; }
    QString specialValue() const { return m_specialValue; }
    void setSpecialValue(const QString &text) { m_specialValue = text; }

    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    // Clear for properties whose values live in the configuration "Common" only.
    bool isConfigurable() const { return m_configurable; }
    void setConfigurable(bool configurable) { m_configurable = configurable; }

    int type() const { return m_type; }
    QString typeName() const { return typeName(m_type); }
    static QString typeName(int type);

    // Clears both lists; when the first entry holds "~~", every entry splits
    // into a value (before) and a display text (after).
    void setChoices(const QStringList &choices);
    QStringList choiceValues() const { return m_choices; }
    QStringList choiceDisplayTexts() const { return m_choiceDisplayTexts; }
    // The choice editor also accepts texts outside the choices.
    bool enumerationFlag() const { return m_enumerationFlag; }
    void setEnumerationFlag(bool flag) { m_enumerationFlag = flag; }

    int minimum() const { return m_minimum; }
    void setMinimum(int minimum) { m_minimum = minimum; }
    int maximum() const { return m_maximum; }
    void setMaximum(int maximum) { m_maximum = maximum; }
    int singleStep() const { return m_singleStep; }
    void setSingleStep(int step) { m_singleStep = step; }
    int order() const { return m_order; }
    void setOrder(int order) { m_order = order; }

    quint32 optionFlags() const { return m_optionFlags; }
    void setOptionFlag(bool flag);
    bool trimsListItems() const { return !(m_optionFlags & KeepListItemsFlag); }
    void setTrimsListItems(bool trims);

    // Lower-case text by which property lists filter.
    QString searchText() const;

    // "0x" and the value in lower-case hexadecimal, padded to the digits the
    // maximum needs (1 to 8); a longer value is not cut.
    static QString hexText(quint32 value, quint32 maximum);

private:
    void readStringTable(const StringProvider *strings, const QString &name, bool readLimits);
    void readXmlAttributes(const QDomElement &element);
    // Cuts the group before " Options" (else " Settings"); folds the pages
    // "General", "C/C++" and "Linker" into "Code" and "Debugging" into "Debug".
    void normaliseCategory();

    QString m_name;
    QString m_group;
    QString m_shortDescription;
    QString m_longDescription;
    const char *m_staticLongDescription = nullptr; // when set, in place of m_longDescription
    QString m_suffix;
    QString m_extraText;
    QString m_defaultValue;
    QString m_specialValue;
    QString m_page;
    bool m_readOnly = false;
    bool m_configurable = true;
    int m_type = Boolean;
    QStringList m_choices;
    QStringList m_choiceDisplayTexts;
    bool m_enumerationFlag = false;
    int m_minimum = 0;
    int m_maximum = 0;
    int m_singleStep = 0;
    int m_order = 0;
    quint32 m_optionFlags = 0;
};

// A choice-type definition that also knows which command-line option stands
// for which choice, so that arguments can be turned back into values.
class ProjectPropertyClass : public PropertyClass
{
public:
    ProjectPropertyClass(const QString &name, Type type, const QStringList &choices, const QString &page,
                         const QString &group, const QString &shortDescription,
                         const QString &longDescription, const QString &defaultValue, int order,
                         quint8 optionFlags);

    // An option already recorded keeps its first choice.
    void addChoiceOption(const QString &option, const QString &choice);
    // The choice an option stands for, or a null text.
    QString choiceForOption(const QString &option) const { return m_optionMap.value(option); }
    const QMap<QString, QString> &optionMap() const { return m_optionMap; }

private:
    QMap<QString, QString> m_optionMap;
};

// A tool option read from a "property" element of a tool-options file, with
// the option texts (arguments joined by ';') of its values.
class GenericPropertyClass : public PropertyClass
{
public:
    using OptionList = QList<QPair<QString, QString>>; // (value, option text)

    explicit GenericPropertyClass(const QDomElement &element);

    // The values of the value options, in order.
    QStringList choices() const override;

    const OptionList &valueOptions() const { return m_valueOptions; }
    const OptionList &aliasOptions() const { return m_aliasOptions; }
    // Empty when the option applies to every variant (every tool).
    QString variant() const { return m_variant; }
    // The "option" attribute: what stands before each item of a value that
    // is not chosen from the option tables.
    QString optionText() const { return m_optionText; }

private:
    OptionList m_valueOptions;
    OptionList m_aliasOptions;
    QString m_variant;
    QString m_optionText;
};

// Reads a C integer literal: decimal, "0x" hexadecimal or octal with a leading
// "0", with an optional sign. The whole text must convert (surrounding white
// space aside); values up to 0xFFFFFFFF wrap into the int range, as hex
// addresses and masks are written. 0 and *ok false when it does not convert.
int cIntegerValue(const QString &text, bool *ok = nullptr);
