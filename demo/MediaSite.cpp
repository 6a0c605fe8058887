/*
 * Answers the media server's pages and video addresses over the shared DemoState. answer looks the
 * path up in a table of member functions, and each one checks its query fields and replies "1" or
 * "0". The record pages append to DemoState, and the survey page also checks a salted digest.
 * video checks the address shape, then the playback token, then resolves the file under the media
 * root, and maps each failure to 404 or 403.
 */
#include "demo/MediaSite.h"

#include "demo/DemoDigest.h"
#include "demo/DemoState.h"
#include "demo/MediaFiles.h"

#include <QHash>
#include <QRegularExpression>
#include <functional>
#include <openssl/crypto.h>

namespace qk::demo {

namespace {

const QString kYes = QStringLiteral("1");
const QString kNo = QStringLiteral("0");

bool matches(const QString& pattern, const QString& text)
{
    // The pattern is wrapped so the whole text must match, not just a part: "123" fails
    // "[0-9]{1,2}". The expression is compiled again on each call.
    return QRegularExpression(QStringLiteral("^(?:%1)$").arg(pattern)).match(text).hasMatch();
}

bool isFlag(const QString& flag)
{
    // Accepts "0" to "99", including "07"; an empty flag fails.
    return matches(QStringLiteral("[0-9]{1,2}"), flag);
}

// Both digests are 32 ASCII hex digits by the time they are compared.
bool sameDigest(const QString& a, const QString& b)
{
    const QByteArray x = a.toLatin1();
    const QByteArray y = b.toLatin1();
    // Unequal lengths return at once; equal lengths are compared in a time that does not depend on
    // where the bytes differ.
    return x.size() == y.size() && CRYPTO_memcmp(x.constData(), y.constData(), static_cast<size_t>(x.size())) == 0;
}

} // namespace

MediaSite::MediaSite(DemoState& state, QString mediaRoot)
    : m_state(state)
    , m_mediaRoot(std::move(mediaRoot))
{
}

std::optional<QString> MediaSite::answer(const QString& path, const PageQuery& query) const
{
    using Page = QString (MediaSite::*)(const PageQuery&) const;
    // Built once, on first use. A path must match exactly and with the same case, so
    // "/keepsession.aspx" gets nothing.
    static const QHash<QString, Page> pages{
        {QStringLiteral("/KeepSession.aspx"), &MediaSite::keepSession},
        {QStringLiteral("/CheckFile.aspx"), &MediaSite::checkFile},
        {QStringLiteral("/SaveStuLogin.aspx"), &MediaSite::saveStuLogin},
        {QStringLiteral("/SaveStuLogout.aspx"), &MediaSite::saveStuLogout},
        {QStringLiteral("/SaveFeedBack.aspx"), &MediaSite::saveFeedBack},
    };
    const auto page = pages.constFind(path);
    if (page == pages.constEnd())
        return std::nullopt;
    return std::invoke(page.value(), this, query);
}

QString MediaSite::keepSession(const PageQuery& q) const
{
    return q.hasRequestKey(QStringLiteral("key")) ? kYes : kNo;
}

QString MediaSite::checkFile(const PageQuery& q) const
{
    const QString id = q.value(QStringLiteral("ID"));
    if (!q.hasRequestKey(QStringLiteral("key")) || !q.filled(QStringLiteral("Cust")) ||
        !matches(QStringLiteral("[A-Za-z0-9_-]+(?:\\.mkv)?"), id))
        return kNo;
    // The first check sends the bare file number of an ".mp4" file, the second the whole ".mkv" name.
    QStringList segments{q.value(QStringLiteral("Cust"))};
    if (q.filled(QStringLiteral("GroupID")))
        segments.append(q.value(QStringLiteral("GroupID")));
    // Example: Cust=c1, GroupID=g, ID=42 gives c1/g/42.mp4, and ID=42.mkv gives c1/g/42.mkv. Cust
    // and GroupID are checked as segments by resolveMediaFile, not by a pattern here.
    segments.append(id.endsWith(QStringLiteral(".mkv")) ? id : id + QStringLiteral(".mp4"));
    return resolveMediaFile(m_mediaRoot, segments) ? kYes : kNo;
}

QString MediaSite::saveStuLogin(const PageQuery& q) const
{
    // Every field must be present, and Version needs three dot-separated numbers such as 1.2.3.
    if (!q.filled(QStringLiteral("StuSN")) || !q.filled(QStringLiteral("MovieID")) ||
        !q.filled(QStringLiteral("ClassID")) || !isFlag(q.value(QStringLiteral("Flag"))) ||
        !matches(QStringLiteral("[0-9]+\\.[0-9]+\\.[0-9]+"), q.value(QStringLiteral("Version"))) ||
        !q.filled(QStringLiteral("CustID")) || !q.hasRequestKey(QStringLiteral("key")))
        return kNo;
    ViewingRecord r;
    r.site = QStringLiteral("media");
    r.page = QStringLiteral("/SaveStuLogin.aspx");
    r.stuSN = q.value(QStringLiteral("StuSN"));
    r.movieId = q.value(QStringLiteral("MovieID"));
    r.classId = q.value(QStringLiteral("ClassID"));
    r.flag = q.value(QStringLiteral("Flag"));
    r.version = q.value(QStringLiteral("Version"));
    r.custID = q.value(QStringLiteral("CustID"));
    // Media starts go through addRecord, so they spend no point and do not count toward the
    // free-rewatch window, which looks only at school starts.
    m_state.addRecord(std::move(r));
    return kYes;
}

QString MediaSite::saveStuLogout(const PageQuery& q) const
{
    // The school's end record with the host replaced: the media server keeps no passwords, so the
    // password value is carried but not checked.
    if (!q.has(QStringLiteral("Code")) || !q.filled(QStringLiteral("StuSN")) || !q.has(QStringLiteral("StuPass")) ||
        !q.filled(QStringLiteral("MovieID")) || !q.filled(QStringLiteral("ClassID")) ||
        !isFlag(q.value(QStringLiteral("Flag"))) || !q.hasRequestKey(QStringLiteral("key")))
        return kNo;
    ViewingRecord r;
    r.site = QStringLiteral("media");
    r.page = QStringLiteral("/SaveStuLogout.aspx");
    r.stuSN = q.value(QStringLiteral("StuSN"));
    r.movieId = q.value(QStringLiteral("MovieID"));
    r.classId = q.value(QStringLiteral("ClassID"));
    r.flag = q.value(QStringLiteral("Flag"));
    m_state.addRecord(std::move(r));
    return kYes;
}

QString MediaSite::saveFeedBack(const PageQuery& q) const
{
    const QString sn = q.value(QStringLiteral("StuSN"));
    bool numeric = false;
    const int option = q.value(QStringLiteral("Option")).toInt(&numeric);
    // Option must parse as an integer from 0 to 7. MoreText and WinVer may be empty but must be
    // present. key2 is the request key, while key is the digest of the student number with the
    // survey salt.
    if (sn.isEmpty() || !numeric || option < 0 || option > 7 || !q.has(QStringLiteral("MoreText")) ||
        !q.filled(QStringLiteral("CustID")) || !q.has(QStringLiteral("WinVer")) ||
        !q.hasRequestKey(QStringLiteral("key2")) ||
        !sameDigest(q.value(QStringLiteral("key")), md5Hex(sn + m_state.secrets().surveySalt)))
        return kNo;
    FeedbackRecord r;
    r.stuSN = sn;
    r.option = option;
    r.moreText = q.value(QStringLiteral("MoreText"));
    r.custID = q.value(QStringLiteral("CustID"));
    r.winVer = q.value(QStringLiteral("WinVer"));
    m_state.addFeedback(std::move(r));
    return kYes;
}

bool MediaSite::tokenValid(const QString& token, const QString& fileName) const
{
    // Student number, digest and random number joined by "-"; the number may itself hold no "-".
    static const QRegularExpression form(QStringLiteral("^([^-]+)-([0-9a-f]{32})-(0|[1-9][0-9]{0,5})$"));
    const QRegularExpressionMatch m = form.match(token);
    if (!m.hasMatch())
        return false;
    const Deployment& d = m_state.secrets();
    // The digest covers the student number and random number from the token and the file name from
    // the address, so a token made for one file fails for any other.
    const QString expected = md5Hex(d.playbackToken1 + m.captured(1) + d.playbackToken2 + fileName + m.captured(3));
    return sameDigest(m.captured(2), expected);
}

VideoAccess MediaSite::video(const QString& pathAfterPrefix, const PageQuery& query) const
{
    const QStringList segments = pathAfterPrefix.split(u'/');
    // customer / file, or customer / folder / file
    if (segments.size() < 2 || segments.size() > 3)
        return {};
    // A bad token answers 403 even when the file would not exist, since the file is resolved only
    // after this check.
    if (!tokenValid(query.value(QStringLiteral("token")), segments.last()))
        return {403, {}};
    const std::optional<QString> file = resolveMediaFile(m_mediaRoot, segments);
    if (!file)
        return {};
    return {200, *file};
}

QByteArray MediaSite::playerMovie()
{
    // "FWS", version 10, file length 17, an empty frame rectangle, 24 frames per second, one frame,
    // then ShowFrame and End.
    static const char bytes[] = {'F',    'W',    'S',    '\x0a', '\x11', '\x00', '\x00', '\x00', '\x00',
                                 '\x00', '\x18', '\x01', '\x00', '\x40', '\x00', '\x00', '\x00'};
    return QByteArray(bytes, sizeof bytes);
}

} // namespace qk::demo
