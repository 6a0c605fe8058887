/*
 * Reads the deployment INI into a Deployment, and writes a copy of such a file whose [servers]
 * school and media lines point at local ports. loadDeployment takes the host entries as they
 * stand, trimmed, and checks each shared secret against a fixed form. It throws on the first
 * secret that fails, naming the key but never the value. writeDeploymentFor works on the raw lines
 * and tracks the current section; it replaces the two host lines or adds them at the end of
 * [servers], then commits the whole result in one step.
 */
#include "demo/DemoDeployment.h"

#include "platform/Error.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSettings>

namespace qk::demo {

namespace {

QString required(const QSettings& ini, const QString& path, const QString& key, const QString& pattern,
                 const QString& form)
{
    const QString value = ini.value(key).toString().trimmed();
    // The pattern is wrapped as ^(?:pattern)$, so the whole trimmed value must match; for
    // "secrets/token_word" a failure reads "[secrets] token_word must be 8 ASCII letters".
    if (!QRegularExpression(QStringLiteral("^(?:%1)$").arg(pattern)).match(value).hasMatch())
        throw Error(QStringLiteral("deployment %1: [%2] %3 must be %4")
                        .arg(path, key.section(u'/', 0, 0), key.section(u'/', 1), form));
    return value;
}

} // namespace

Deployment loadDeployment(const QString& path)
{
    // Checked first so that a missing file is reported as such rather than as its first missing
    // secret.
    if (!QFile::exists(path))
        throw Error(QStringLiteral("deployment %1: file not found").arg(path));
    const QSettings ini(path, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError)
        throw Error(QStringLiteral("deployment %1: not a readable INI file").arg(path));

    const QString digits8 = QStringLiteral("[0-9]{8}");
    const QString digits4 = QStringLiteral("[0-9]{4}");
    Deployment d;
    d.schoolHost = ini.value(QStringLiteral("servers/school")).toString().trimmed();
    d.mediaHost = ini.value(QStringLiteral("servers/media")).toString().trimmed();
    d.supportFtpHost = ini.value(QStringLiteral("servers/support_ftp")).toString().trimmed();
    d.playerDownloadPage = ini.value(QStringLiteral("servers/player_download_page")).toString().trimmed();
    d.passwordSalt =
        required(ini, path, QStringLiteral("secrets/password_salt"), digits8, QStringLiteral("8 decimal digits"));
    d.tokenWord = required(ini, path, QStringLiteral("secrets/token_word"), QStringLiteral("[A-Za-z]{8}"),
                           QStringLiteral("8 ASCII letters"));
    d.surveySalt =
        required(ini, path, QStringLiteral("secrets/survey_salt"), digits8, QStringLiteral("8 decimal digits"));
    d.playbackToken1 =
        required(ini, path, QStringLiteral("secrets/playback_token_1"), digits4, QStringLiteral("4 decimal digits"));
    d.playbackToken2 =
        required(ini, path, QStringLiteral("secrets/playback_token_2"), digits4, QStringLiteral("4 decimal digits"));
    return d;
}

void writeDeploymentFor(const QString& sourcePath, const QString& targetPath, quint16 schoolPort, quint16 mediaPort)
{
    // Only the two host lines change: the rest of the file (comments, quoting, secrets) is copied
    // as it stands, because the client reads the file with its own strict parser.
    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("cannot read deployment %1").arg(sourcePath));
    // A trailing newline leaves an empty last element, which the loop turns into an extra blank
    // line that the chop below removes.
    const QList<QByteArray> lines = source.readAll().split('\n');
    const QByteArray school = "school=127.0.0.1:" + QByteArray::number(schoolPort);
    const QByteArray media = "media=127.0.0.1:" + QByteArray::number(mediaPort);

    QByteArray out;
    QByteArray section;
    bool wroteSchool = false;
    bool wroteMedia = false;
    // Runs when a section ends. If that section is [servers], the host lines it lacked are
    // appended before the next header, and both flags are set so a later [servers] section gets no
    // second copy.
    auto addMissingHosts = [&] {
        if (section != "servers")
            return;
        if (!wroteSchool)
            out += school + '\n';
        if (!wroteMedia)
            out += media + '\n';
        wroteSchool = wroteMedia = true;
    };
    for (const QByteArray& line : lines) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.startsWith('[')) {
            addMissingHosts();
            // Section names are trimmed and lower-cased, so "[ Servers ]" counts as servers.
            section = trimmed.mid(1, trimmed.indexOf(']') - 1).trimmed().toLower();
        } else if (section == "servers" && trimmed.startsWith("school") && trimmed.mid(6).trimmed().startsWith('=')) {
            // Only the key school itself, with optional spaces before "=", gets here: "school = x"
            // does, "school_ftp=x" does not.
            out += school + '\n';
            wroteSchool = true;
            continue;
        } else if (section == "servers" && trimmed.startsWith("media") && trimmed.mid(5).trimmed().startsWith('=')) {
            out += media + '\n';
            wroteMedia = true;
            continue;
        }
        // Kept lines go out unchanged, any carriage return included.
        out += line + '\n';
    }
    addMissingHosts();
    if (out.endsWith("\n\n"))
        out.chop(1);

    // QSaveFile replaces the target only on commit, so a failed write leaves an existing target as
    // it was.
    QSaveFile target(targetPath);
    if (!target.open(QIODevice::WriteOnly) || target.write(out) != out.size() || !target.commit())
        throw Error(QStringLiteral("cannot write deployment %1").arg(targetPath));
    QFile::setPermissions(targetPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace qk::demo
