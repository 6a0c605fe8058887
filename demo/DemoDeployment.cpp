#include "demo/DemoDeployment.h"

#include "platform/Error.h"

#include <QFile>
#include <QRegularExpression>
#include <QSettings>

namespace qk::demo {

namespace {

QString required(const QSettings& ini, const QString& path, const QString& key, const QString& pattern,
                 const QString& form)
{
    const QString value = ini.value(key).toString().trimmed();
    if (!QRegularExpression(QStringLiteral("^(?:%1)$").arg(pattern)).match(value).hasMatch())
        throw Error(QStringLiteral("deployment %1: [%2] %3 must be %4")
                        .arg(path, key.section(u'/', 0, 0), key.section(u'/', 1), form));
    return value;
}

} // namespace

Deployment loadDeployment(const QString& path)
{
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
    QFile::remove(targetPath);
    if (!QFile::copy(sourcePath, targetPath))
        throw Error(QStringLiteral("cannot write deployment %1").arg(targetPath));
    QFile::setPermissions(targetPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QSettings ini(targetPath, QSettings::IniFormat);
    ini.setValue(QStringLiteral("servers/school"), QStringLiteral("127.0.0.1:%1").arg(schoolPort));
    ini.setValue(QStringLiteral("servers/media"), QStringLiteral("127.0.0.1:%1").arg(mediaPort));
    ini.sync();
    if (ini.status() != QSettings::NoError)
        throw Error(QStringLiteral("cannot write deployment %1").arg(targetPath));
}

} // namespace qk::demo
