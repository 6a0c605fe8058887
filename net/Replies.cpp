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
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;

    bool negative = false;
    if (begin < end && (text[begin] == u'+' || text[begin] == u'-')) {
        negative = text[begin] == u'-';
        ++begin;
    }
    if (begin == end)
        return std::nullopt;

    // One past INT_MAX, so that INT_MIN is still accepted.
    constexpr qint64 limit = qint64{std::numeric_limits<int>::max()} + 1;
    qint64 magnitude = 0;
    for (qsizetype i = begin; i < end; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        magnitude = magnitude * 10 + (c - u'0');
        if (magnitude > limit)
            return std::nullopt;
    }
    if (!negative && magnitude == limit)
        return std::nullopt;
    return static_cast<int>(negative ? -magnitude : magnitude);
}

} // namespace qk::net
