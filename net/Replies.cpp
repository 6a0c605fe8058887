#include "net/Replies.h"

#include <limits>

namespace qk::net {

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

} // namespace

QStringList SplitRecords(const QString& reply)
{
    return reply.split(QStringLiteral("<br/>"), Qt::SkipEmptyParts);
}

QStringList SplitFields(const QString& record)
{
    return record.split(u',');
}

bool IsNumeric(const QString& text)
{
    return ReplyInteger(text).has_value();
}

std::optional<int> ReplyInteger(const QString& text)
{
    qsizetype at = 0;
    qsizetype end = text.size();
    while (at < end && isBlank(text[at]))
        ++at;
    while (end > at && isBlank(text[end - 1]))
        --end;
    const auto digitAt = [&text, &end](qsizetype i) { return i < end && text[i] >= u'0' && text[i] <= u'9'; };

    bool negative = false;
    if (at < end && (text[at] == u'+' || text[at] == u'-')) {
        negative = text[at] == u'-';
        ++at;
    }
    // The number's digits without the point, and how many of them stand before it.
    QString digits;
    while (digitAt(at))
        digits += text[at++];
    qsizetype wholeDigits = digits.size();
    if (at < end && text[at] == u'.') {
        ++at;
        while (digitAt(at))
            digits += text[at++];
    }
    if (digits.isEmpty())
        return std::nullopt;
    if (at < end && (text[at] == u'e' || text[at] == u'E')) {
        ++at;
        bool negativeExponent = false;
        if (at < end && (text[at] == u'+' || text[at] == u'-')) {
            negativeExponent = text[at] == u'-';
            ++at;
        }
        if (!digitAt(at))
            return std::nullopt;
        // Beyond a few hundred the value is out of range or zero either way; the cap keeps the sum small.
        qint64 exponent = 0;
        while (digitAt(at))
            exponent = qMin<qint64>(exponent * 10 + (text[at++].unicode() - u'0'), 1000);
        wholeDigits += negativeExponent ? -exponent : exponent;
    }
    if (at != end)
        return std::nullopt;

    // The integer part, exactly: the digits before the (shifted) point, with zeros where the
    // exponent reaches past the written digits.
    QString whole = wholeDigits <= 0 ? QString() : digits.left(wholeDigits);
    if (wholeDigits > digits.size())
        whole += QString(wholeDigits - digits.size(), u'0');
    while (!whole.isEmpty() && whole.front() == u'0')
        whole.remove(0, 1);
    if (whole.size() > 10)
        return std::nullopt;
    const qint64 magnitude = whole.isEmpty() ? 0 : whole.toLongLong();
    const qint64 value = negative ? -magnitude : magnitude;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

} // namespace qk::net
