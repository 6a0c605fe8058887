#pragma once

#include <QString>
#include <exception>

namespace qk {

// A failure that a handler reports to the student: its description is what the error box shows,
// so it is written for people (Traditional Chinese) and never carries a secret.
class Error : public std::exception {
public:
    explicit Error(QString description)
        : m_description(std::move(description))
        , m_utf8(m_description.toUtf8())
    {
    }
    const QString& description() const noexcept { return m_description; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_description;
    QByteArray m_utf8;
};

} // namespace qk
