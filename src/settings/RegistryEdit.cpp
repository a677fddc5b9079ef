/*
 * Collects saves and deletes as Change entries over a document it never modifies. Reads check the
 * newest matching change first and fall back to the document. The static helpers check names,
 * apply changes and compare values, and RegistryStore uses them under its lock. Text is cut at its
 * first NUL character, both when stored and when read.
 */
#include "settings/RegistryEdit.h"

// The root is ignored; a key or value name that is not allowed reads as "".
QString RegistryEdit::GetRegString(RegistryRoot, const QString &key, const QString &valueName) const
{
    const std::optional<QStringList> path = valuePath(key, valueName);
    return path ? valueNow(*path).value_or(QString()) : QString();
}

std::optional<QString> RegistryEdit::valueNow(const QStringList &path) const
{
    // The last change of the value made here, if any, says what it is now.
    const QString joined = path.join(u'/');
    // Changes are searched from newest to oldest, comparing joined paths without regard to case;
    // "software/x" matches "Software/X". A matching delete gives none.
    for (qsizetype i = m_changes.size() - 1; i >= 0; --i) {
        if (m_changes.at(i).path.join(u'/').compare(joined, Qt::CaseInsensitive) == 0)
            return m_changes.at(i).text;
    }
    const std::optional<IniSyntax::Value> value = m_document.value(joined);
    if (!value || !value->isText)
        return std::nullopt;
    return cutAtNul(value->text);
}

void RegistryEdit::SaveRegString(RegistryRoot, const QString &key, const QString &valueName, const QString &text)
{
    // The before value is read through valueNow, so it includes the earlier changes of this same
    // edit; a name that is not allowed is dropped without a trace.
    if (const std::optional<QStringList> path = valuePath(key, valueName))
        m_changes.append({*path, cutAtNul(text), valueNow(*path)});
}

void RegistryEdit::DeleteRegValue(RegistryRoot, const QString &key, const QString &valueName)
{
    if (const std::optional<QStringList> path = valuePath(key, valueName))
        m_changes.append({*path, std::nullopt, valueNow(*path)});
}

bool RegistryEdit::changesAnything() const
{
    // Where each change on its own leaves the document as it is, so do all of them together.
    for (const Change &change : m_changes) {
        const std::optional<IniSyntax::Value> value = m_document.value(change.path.join(u'/'));
        // A save counts as a change when the value is missing, is not text, or holds other text; a
        // delete counts as one whenever any value, text or not, is present.
        if (change.text ? !value || !value->isText || value->text != *change.text : value.has_value())
            return true;
    }
    return false;
}

QString RegistryEdit::textIn(const IniDocument &document, const QStringList &path)
{
    const std::optional<IniSyntax::Value> value = document.value(path.join(u'/'));
    if (!value || !value->isText)
        return QString();
    return cutAtNul(value->text);
}

bool RegistryEdit::apply(IniDocument &document, const Change &change)
{
    if (change.text)
        return document.setText(change.path, *change.text);
    return document.remove(change.path.join(u'/'));
}

bool RegistryEdit::stillAsDecided(const IniDocument &document, const Change &change)
{
    const std::optional<IniSyntax::Value> value = document.value(change.path.join(u'/'));
    // A missing value and a value that is not text both become none, so they match a change
    // decided when there was no text.
    const std::optional<QString> now = value && value->isText ? std::optional(cutAtNul(value->text)) : std::nullopt;
    return now == change.before;
}

std::optional<QStringList> RegistryEdit::valuePath(const QString &key, const QString &valueName)
{
    // The file keeps "/" between groups, so a name holding one is no name here.
    QStringList parts = key.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    // Empty parts are skipped, so "A\\\\B" gives A, B.
    for (const QString &part : parts) {
        if (part.contains(QLatin1Char('/')))
            return std::nullopt;
    }
    if (valueName.isEmpty() || valueName.contains(QLatin1Char('/')) || valueName.contains(QLatin1Char('\\')))
        return std::nullopt;
    parts.append(valueName);
    return parts;
}

QString RegistryEdit::cutAtNul(const QString &text)
{
    // For example, "ab\0c" becomes "ab"; text with no NUL is returned whole.
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    return nul < 0 ? text : text.left(nul);
}
