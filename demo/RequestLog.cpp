/*
 * Builds one text line per request, keeps every line in memory and, once openFile has succeeded,
 * also appends each line to that file. A single mutex guards the list and the file, so openFile,
 * add and lines can be called from different threads. Before a line is stored, add passes the
 * target through redact.
 */
#include "demo/RequestLog.h"

namespace qk::demo {

bool RequestLog::openFile(const QString& path)
{
    const std::lock_guard lock(m_mutex);
    m_file.setFileName(path);
    return m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);
}

QString RequestLog::redact(const QString& target)
{
    // Only the part after the first '?' is examined; a target without one comes back unchanged.
    const qsizetype q = target.indexOf(u'?');
    if (q < 0)
        return target;
    const QString path = target.left(q);
    QStringList pairs = target.mid(q + 1).split(u'&');
    for (QString& pair : pairs) {
        const QString key = pair.section(u'=', 0, 0);
        // Keys are compared exactly, so "TOKEN" stays visible. "key" is masked only on the
        // feedback page, e.g. "/SaveFeedBack.aspx?key=abc&x=1" becomes
        // "/SaveFeedBack.aspx?key=***&x=1".
        const bool secret = key == u"StuPass" || key == u"Token" || key == u"token" ||
                            (key == u"key" && path.endsWith(QStringLiteral("/SaveFeedBack.aspx")));
        // A bare key with no '=' is left as written, so no value is added to it.
        if (secret && pair.contains(u'='))
            pair = key + QStringLiteral("=***");
    }
    return path + u'?' + pairs.join(u'&');
}

void RequestLog::add(const QString& site, const QString& target, int status, const QString& note)
{
    QString line = site + u' ' + redact(target) + u' ' + QString::number(status);
    if (!note.isEmpty())
        line += u' ' + note;
    const std::lock_guard lock(m_mutex);
    m_lines.append(line);
    if (m_file.isOpen()) {
        m_file.write(line.toUtf8() + '\n');
        m_file.flush();
    }
}

QStringList RequestLog::lines() const
{
    const std::lock_guard lock(m_mutex);
    return m_lines;
}

} // namespace qk::demo
