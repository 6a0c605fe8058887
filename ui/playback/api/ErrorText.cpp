#include "ui/playback/api/ErrorText.h"

#include <QRegularExpression>
#include <initializer_list>
#include <utility>

namespace qk::ui {

QString withoutAddressQueries(const QString& text)
{
    static const QRegularExpression query(QStringLiteral(R"((\b[a-zA-Z][a-zA-Z0-9+.-]*://[^\s?#]*)[?#][^\s]*)"));
    // A player may also quote the address without its scheme, or its query alone.
    static const QRegularExpression token(QStringLiteral(R"(\btoken=[^\s&"'<>]*)"),
                                          QRegularExpression::CaseInsensitiveOption);
    QString result = text;
    result.replace(query, QStringLiteral("\\1"));
    result.replace(token, QString());
    return result;
}

PlaybackFault faultNamedIn(const QString& engineText, PlaybackFault otherwise)
{
    // The words of GStreamer, FFmpeg and mpv for each fault, most telling first: an HTTP status
    // says more than a failed read that follows it, and a missing index is no missing file.
    static const std::initializer_list<std::pair<PlaybackFault, const char*>> words = {
        {PlaybackFault::Refused, R"(\b40[13]\b|forbidden|unauthori[sz]ed|access denied|not authorized)"},
        {PlaybackFault::Damaged,
         R"(corrupt|invalid data|moov atom not found|truncat|damaged|malformed|could not demultiplex|incomplete|)"
         R"(no audio or video data)"},
        {PlaybackFault::Missing, R"(\b404\b|\b410\b|not found|no such file)"},
        // A web page where the video should be: the server's maintenance or error page.
        {PlaybackFault::NotVideo, R"(text/html|text/plain|<html|<!doctype)"},
        {PlaybackFault::Unreachable,
         R"(connection refused|could ?n[o']t connect|could not resolve|failed to resolve|name resolution|)"
         R"(timed? ?out|unreachable|connection (was )?reset|broken pipe|network|socket|tcp:|)"
         R"(\b50[0-4]\b|service unavailable|bad gateway|internal server error)"},
        {PlaybackFault::Format,
         R"(unrecognized file format|could not determine type|no (suitable )?decoder|not supported|)"
         R"(unsupported|missing (a )?plug-?in|codec)"},
    };
    for (const auto& [fault, pattern] : words) {
        const QRegularExpression expression(QString::fromLatin1(pattern), QRegularExpression::CaseInsensitiveOption);
        if (expression.match(engineText).hasMatch())
            return fault;
    }
    return otherwise;
}

bool faultMayPass(PlaybackFault fault)
{
    return fault == PlaybackFault::Unreachable || fault == PlaybackFault::Unknown;
}

bool looksLikeText(const QByteArray& start)
{
    const QByteArray head = start.left(512).trimmed();
    if (head.isEmpty())
        return false;
    if (head.startsWith('<'))
        return true;
    // A video's first bytes hold zeros and other control bytes within its first box.
    for (const char c : head) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x09 || (byte > 0x0d && byte < 0x20) || byte == 0x7f)
            return false;
    }
    return true;
}

QString playbackFailureText(PlaybackFault fault, const QString& engineText)
{
    QString what;
    switch (fault) {
    case PlaybackFault::Unreachable:
        what = QStringLiteral(u"無法連線到影片伺服器，請檢查網路連線後再試一次。");
        break;
    case PlaybackFault::Refused:
        what = QStringLiteral(u"影片伺服器拒絕播放這部影片，請關閉播放視窗後重新點選這一片。");
        break;
    case PlaybackFault::Missing:
        what = QStringLiteral(u"影片伺服器上找不到這部影片，請向補習班反映。");
        break;
    case PlaybackFault::Damaged:
        what = QStringLiteral(u"影片檔已損壞或不完整，無法播放，請向補習班反映。");
        break;
    case PlaybackFault::NotVideo:
        what = QStringLiteral(u"影片伺服器傳回的不是影片，可能正在維護，請稍後再試");
        break;
    case PlaybackFault::Format:
        what = QStringLiteral(u"這部影片的格式無法在這台電腦上播放。");
        break;
    case PlaybackFault::Unknown:
        what = QStringLiteral(u"無法播放這部影片：可能是影片伺服器連不上，或影片檔有問題。");
        break;
    }
    const QString detail = withoutAddressQueries(engineText).trimmed();
    return detail.isEmpty() ? what : what + QStringLiteral(u"\n詳細資訊：") + detail;
}

} // namespace qk::ui
