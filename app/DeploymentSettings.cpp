/*
 * Reads the deployment settings file, checks every value against its expected form and turns it
 * into a Deployment; it also lays the deployment's hosts over an edition's defaults. The file is
 * found through deploymentPlaces and deploymentPath, size-checked and read by
 * loadDeployment(path), refused early by foreignEncoding when it is not UTF-8, split into sections
 * by parseIni, and then walked key by key through the keys table in parseDeployment. Every error
 * is thrown as qk::Error with a message built only from the path, the section, the key and the
 * form's description, so a secret's value never reaches a message.
 */
#include "app/DeploymentSettings.h"

#include "platform/Error.h"
#include "platform/ProcessServices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QUrl>

namespace qk {

namespace {

using Sections = QHash<QString, QHash<QString, QString>>;

// The shape a value must have; describe gives the message text for each shape and matchesForm
// tests it.
enum class Form { Host, PageHostOrUrl, Digits8, Letters8, Digits4 };

// One expected setting: where it sits in the file, its form, whether an empty or absent value is
// an error, and the Deployment member it is written to through the member pointer.
struct Key {
    const char16_t* section;
    const char16_t* name;
    Form form;
    bool required;
    QString Deployment::*field;
};

// Checked in table order, so when several values are wrong only the first one here is reported;
// the player download page comes last, after every secret.
const Key keys[] = {
    {u"servers", u"school", Form::Host, false, &Deployment::schoolHost},
    {u"servers", u"media", Form::Host, false, &Deployment::mediaHost},
    {u"servers", u"support_ftp", Form::Host, false, &Deployment::supportFtpHost},
    {u"secrets", u"password_salt", Form::Digits8, true, &Deployment::passwordSalt},
    {u"secrets", u"token_word", Form::Letters8, true, &Deployment::tokenWord},
    {u"secrets", u"survey_salt", Form::Digits8, true, &Deployment::surveySalt},
    {u"secrets", u"playback_token_1", Form::Digits4, true, &Deployment::playbackToken1},
    {u"secrets", u"playback_token_2", Form::Digits4, true, &Deployment::playbackToken2},
    {u"servers", u"player_download_page", Form::PageHostOrUrl, true, &Deployment::playerDownloadPage},
};

// Only used in error messages, so the expected form is named and the rejected value is not.
QString describe(Form form)
{
    switch (form) {
    case Form::Host:
        return QStringLiteral("HOST[:PORT]（主機名稱或 IPv4 位址，可加冒號與 1 至 65535 的連接埠）");
    case Form::PageHostOrUrl:
        return QStringLiteral("HOST[:PORT]（主機名稱或 IPv4 位址）或以 https:// 開頭的完整網址");
    case Form::Digits8:
        return QStringLiteral("8 位數字");
    case Form::Letters8:
        return QStringLiteral("8 個英文字母");
    case Form::Digits4:
        return QStringLiteral("4 位數字");
    }
    // Reached only for a value outside the enum.
    return {};
}

// Each dot-separated label is 1 to 63 characters of letters, digits and hyphens, with no hyphen at
// either end; "a-b.example" passes and "a-.example" fails.
bool isHost(const QString& value)
{
    static const QRegularExpression pattern(QStringLiteral(
        "^([A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?)*)"
        "(?::([0-9]{1,5}))?$"));
    const auto match = pattern.match(value);
    // 253 is the length limit for the name without its port; the regex alone would allow any
    // number of labels.
    if (!match.hasMatch() || match.captured(1).size() > 253)
        return false;
    // The regex lets up to five digits through, so the range is checked here: "host:8080" passes,
    // while "host:0" and "host:99999" fail.
    if (match.hasCaptured(2)) {
        const int port = match.captured(2).toInt();
        return port >= 1 && port <= 65535;
    }
    return true;
}

bool isSecureWebUrl(const QString& value)
{
    // Strict parsing rejects loosely formed addresses; the whitespace test covers the whole text,
    // because QUrl may accept or trim some whitespace.
    const QUrl url(value, QUrl::StrictMode);
    return url.isValid() && url.scheme() == u"https" && !url.host().isEmpty() &&
           !value.contains(QRegularExpression(QStringLiteral("\\s")));
}

bool matchesForm(const QString& value, Form form)
{
    static const QRegularExpression digits8(QStringLiteral("^[0-9]{8}$"));
    static const QRegularExpression letters8(QStringLiteral("^[A-Za-z]{8}$"));
    static const QRegularExpression digits4(QStringLiteral("^[0-9]{4}$"));
    switch (form) {
    case Form::Host:
        return isHost(value);
    case Form::PageHostOrUrl:
        // A bare host is tried first, so parseDeployment can tell it apart from a full address and
        // expand it.
        return isHost(value) || isSecureWebUrl(value);
    case Form::Digits8:
        return digits8.match(value).hasMatch();
    case Form::Letters8:
        return letters8.match(value).hasMatch();
    case Form::Digits4:
        return digits4.match(value).hasMatch();
    }
    return false;
}

// The INI dialect of the documented sample: [section], key=value, whole-line comments with ";" or
// "#", and trailing comments after whitespace. Values are taken literally, unlike QSettings, which
// splits at commas and unescapes.
Sections parseIni(const QByteArray& text)
{
    // The current section; key lines that come before the first header leave it empty and are
    // skipped.
    Sections sections;
    QString section;
    // The comment mark needs whitespace in front: "key=a#b" keeps "a#b", while "key=a #b" gives
    // "a", and "key= ;x" gives an empty value.
    static const QRegularExpression trailingComment(QStringLiteral("\\s[;#].*$"));
    for (QString line : QString::fromUtf8(text).split(u'\n')) {
        line = line.trimmed();
        // A byte-order mark that survives the UTF-8 decoding would otherwise stick to the first
        // section name or key.
        if (line.startsWith(QChar(0xFEFF)))
            line = line.mid(1).trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            const auto close = line.indexOf(u']');
            // A header with no closing bracket still names a section: "[servers" gives "servers".
            section = (close > 0 ? line.mid(1, close - 1) : line.mid(1)).trimmed();
            continue;
        }
        const auto equals = line.indexOf(u'=');
        // A line with no "=" or with nothing before it is ignored rather than rejected.
        if (equals <= 0 || section.isEmpty())
            continue;
        QString value = line.mid(equals + 1);
        value.remove(trailingComment);
        // A key given twice keeps its last value.
        sections[section][line.left(equals).trimmed()] = value.trimmed();
    }
    return sections;
}

// Notepad saves "Unicode" as UTF-16: read as UTF-8 every key would seem missing, so the file's own
// encoding is named instead. Text in UTF-8 never holds a zero byte. Empty when the text may be UTF-8.
QString foreignEncoding(const QByteArray& text)
{
    // Sized: the marks hold zero bytes.
    if (text.startsWith(QByteArrayView("\xFF\xFE\x00\x00", 4)) ||
        text.startsWith(QByteArrayView("\x00\x00\xFE\xFF", 4)))
        return QStringLiteral("UTF-32 編碼");
    // The four-byte UTF-32 LE mark begins with these two bytes, which is why UTF-32 is tested
    // first.
    if (text.startsWith("\xFF\xFE"))
        return QStringLiteral("UTF-16 LE 編碼");
    if (text.startsWith("\xFE\xFF"))
        return QStringLiteral("UTF-16 BE 編碼");
    // Without a mark, zeros are counted by position. UTF-16 text that is mostly ASCII puts its
    // zero bytes at odd offsets in LE and at even offsets in BE: "a=b" in LE is 61 00 3D 00 62 00,
    // which gives 3 odd and 0 even.
    qsizetype zerosAtEven = 0;
    qsizetype zerosAtOdd = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '\0')
            ++(i % 2 == 0 ? zerosAtEven : zerosAtOdd);
    }
    if (zerosAtEven + zerosAtOdd == 0)
        return {};
    // A position must hold more than four times the zeros of the other before the text is called
    // UTF-16; zeros spread over both positions give the unknown-encoding message.
    if (zerosAtOdd > zerosAtEven * 4)
        return QStringLiteral("UTF-16 LE 編碼");
    if (zerosAtEven > zerosAtOdd * 4)
        return QStringLiteral("UTF-16 BE 編碼");
    return QStringLiteral("不明的編碼（含有零位元組）");
}

// Names the file and the key for a message, never the value.
QString where(const QString& path, const Key& key)
{
    return QStringLiteral("部署設定檔「") + QDir::toNativeSeparators(path) + QStringLiteral("」的 [") +
           QString::fromUtf16(key.section) + QStringLiteral("] ") + QString::fromUtf16(key.name);
}

} // namespace

QStringList deploymentPlaces(const platform::ProcessServices& process, const QString& systemPath)
{
    // When set, the variable is the only place looked at, whether or not that file exists.
    const QString fromEnvironment = process.environmentVariable(QStringLiteral("QK_DEPLOYMENT"));
    if (!fromEnvironment.isEmpty())
        return {fromEnvironment};
    QStringList places{process.programFolder() + QStringLiteral("/deployment.ini")};
    // The system path is empty on Windows, so only the file beside the executable is tried there.
    if (!systemPath.isEmpty())
        places << systemPath;
    return places;
}

QString deploymentPath(const platform::ProcessServices& process, const QString& systemPath)
{
    const QStringList places = deploymentPlaces(process, systemPath);
    for (const QString& place : places) {
        if (QFileInfo::exists(place))
            return place;
    }
    // Even when no place exists, a path is returned, so callers such as the diagnosis can still
    // show one.
    return places.front();
}

Deployment loadDeployment(const platform::ProcessServices& process, const QString& systemPath)
{
    const QStringList places = deploymentPlaces(process, systemPath);
    const QString path = deploymentPath(process, systemPath);
    // With a single place, the not-found message is left to loadDeployment(path), which names that
    // one file.
    if (places.size() > 1 && !QFileInfo::exists(path)) {
        QStringList shown;
        for (const QString& place : places)
            shown << QStringLiteral("「") + QDir::toNativeSeparators(place) + QStringLiteral("」");
        throw Error(QStringLiteral("找不到部署設定檔，找過：") + shown.join(u'、') + u'。');
    }
    return loadDeployment(path);
}

Deployment parseDeployment(const QByteArray& iniText, const QString& pathForMessages)
{
    // Checked before parsing: a UTF-16 file decoded as UTF-8 would parse without error but report
    // a required key as missing.
    const QString encoding = foreignEncoding(iniText);
    if (!encoding.isEmpty())
        throw Error(QStringLiteral("部署設定檔「") + QDir::toNativeSeparators(pathForMessages) +
                    QStringLiteral("」是 ") + encoding +
                    QStringLiteral("，無法讀取；部署設定檔應為 UTF-8 編碼的文字檔，請以 UTF-8 重新儲存。"));
    const Sections sections = parseIni(iniText);
    Deployment deployment;
    for (const Key& key : keys) {
        const auto section = sections.constFind(QString::fromUtf16(key.section));
        // A key that is written but left empty counts as missing, exactly like an absent one.
        const bool present = section != sections.cend() && section->contains(QString::fromUtf16(key.name));
        const QString value = present ? section->value(QString::fromUtf16(key.name)) : QString();
        if (value.isEmpty()) {
            if (key.required)
                throw Error(where(pathForMessages, key) + QStringLiteral(" 未設定，應為 ") + describe(key.form) +
                            u'。');
            // An optional host left empty stays empty in the Deployment, and applyDeployment then
            // keeps the edition's default.
            continue;
        }
        if (!matchesForm(value, key.form))
            throw Error(where(pathForMessages, key) + QStringLiteral(" 格式不符，應為 ") + describe(key.form) + u'。');
        // The page's maker keeps it at one path on whatever host serves the students' region.
        deployment.*key.field = key.form == Form::PageHostOrUrl && isHost(value)
                                    ? QStringLiteral("https://") + value + QStringLiteral("/flashplayer/?loc=tw")
                                    : value;
    }
    return deployment;
}

// The order of the steps matters: existence, then kind, then measured size, then opening, then a
// bounded read.
Deployment loadDeployment(const QString& path)
{
    // The settings are a few hundred bytes. Anything that is not a plain file (a device, a pipe nobody
    // writes to) or is far larger than settings can be would hang the start or eat the memory before
    // any window shows, so it is refused before it is opened.
    constexpr qint64 maxBytes = 64 * 1024;
    const QString shown = QDir::toNativeSeparators(path);
    const QFileInfo info(path);
    if (!info.exists())
        throw Error(QStringLiteral("找不到部署設定檔「") + shown + QStringLiteral("」。"));
    if (!info.isFile())
        throw Error(QStringLiteral("部署設定檔「") + shown + QStringLiteral("」不是一般檔案，無法讀取。"));
    const auto tooLarge = [&shown] {
        return Error(QStringLiteral("部署設定檔「") + shown + QStringLiteral("」超過 64 KiB，不是部署設定檔。"));
    };
    if (info.size() > maxBytes)
        throw tooLarge();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("無法讀取部署設定檔「") + shown + QStringLiteral("」。"));
    // The file may have grown since it was measured.
    const QByteArray text = file.read(maxBytes + 1);
    if (text.size() > maxBytes)
        throw tooLarge();
    return parseDeployment(text, path);
}

// Works on its own copy of the edition and changes only the hosts the deployment actually set.
Edition applyDeployment(Edition edition, const Deployment& deployment)
{
    if (!deployment.schoolHost.isEmpty())
        edition.serverHost = deployment.schoolHost;
    if (!deployment.mediaHost.isEmpty())
        edition.mediaHost = deployment.mediaHost;
    return edition;
}

} // namespace qk
