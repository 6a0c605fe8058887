#pragma once

#include <QHash>
#include <QString>
#include <optional>

namespace qk::demo {

// A page's query, decoded; the first value of each key. Keys are case-sensitive, as the servers'.
class PageQuery final {
public:
    PageQuery() = default;
    explicit PageQuery(QHash<QString, QString> values)
        : m_values(std::move(values))
    {
    }

    bool has(const QString& key) const { return m_values.contains(key); }
    QString value(const QString& key) const { return m_values.value(key); }
    // Present and not empty.
    bool filled(const QString& key) const { return !m_values.value(key).isEmpty(); }
    // The random request key: 0 to 999999 in plain decimal, no sign, no leading zero.
    bool hasRequestKey(const QString& key) const;

private:
    QHash<QString, QString> m_values;
};

} // namespace qk::demo
