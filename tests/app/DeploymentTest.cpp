/*
 * Tests how loadDeployment reads a UTF-8 INI file with [servers] hosts and [secrets] values, and
 * how it refuses files that are missing, malformed, oversized, not regular or in another encoding.
 * A refusal must name the file path and the offending key, and must never echo a value. Each
 * fixture test writes text into its own temporary folder through write(). refusal() runs the
 * loader, requires a thrown qk::Error that names the path, and hands the message to further
 * checks; expectNoSecretIn then scans it for every sample value. The last test shows how
 * deploymentPath and deploymentPlaces choose among the environment, the executable's folder and a
 * system folder.
 */
#include "app/DeploymentSettings.h"
#include "platform/Error.h"
#include "support/FakeProcessServices.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <vector>

#if !defined(Q_OS_WIN)
#include <sys/stat.h> // mkfifo
#endif

namespace {

// The sample's values: none of them may ever appear in a message.
const QByteArray goodIni = R"(; deployment of one school
[servers]
school=10.20.30.40:8081              ; this build's school server
media=video.example.invalid
support_ftp=
player_download_page=https://example.invalid/player?lang=zh-TW
[secrets]
password_salt=31415926
token_word=QkTokenW
survey_salt=27182818
playback_token_1=1618
playback_token_2=1414
)";

class DeploymentFile : public ::testing::Test {
protected:
    // Every call writes to the same deployment.ini, so each loop case overwrites the one before;
    // WriteOnly truncates the old content. The QFile closes when the function returns, so the
    // bytes are on disk before the caller loads the path.
    QString write(const QByteArray& text)
    {
        const QString path = dir.filePath(QStringLiteral("deployment.ini"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }
    // Loads a file expected to be refused and returns the message.
    QString refusal(const QByteArray& text)
    {
        const QString path = write(text);
        try {
            qk::loadDeployment(path);
        } catch (const qk::Error& error) {
            // The path is compared in native separators, so on Windows the message must carry
            // backslashes.
            EXPECT_TRUE(error.description().contains(QDir::toNativeSeparators(path)))
                << error.description().toStdString();
            return error.description();
        }
        // Reached only when loadDeployment returned without throwing. The empty result makes the
        // caller's contains checks fail as well, instead of passing on stale text.
        ADD_FAILURE() << "accepted:\n" << text.toStdString();
        return {};
    }
    QTemporaryDir dir;
};

void expectNoSecretIn(const QString& message)
{
    // The list also holds the malformed salt tried in the form test, so a message that echoes a
    // refused value fails here too. Because the four-digit tokens are short, any message
    // containing those digit runs fails.
    for (const char* secret : {"31415926", "QkTokenW", "27182818", "1618", "1414", "10.20.30.40", "3141592x"})
        EXPECT_FALSE(message.contains(QLatin1String(secret))) << message.toStdString();
}

} // namespace

// The school line carries a trailing comment, yet its expected value has none, so text after ';'
// on a line is dropped. An empty support_ftp= is accepted as an empty string, not refused.
TEST_F(DeploymentFile, AGoodFileGivesEveryValue)
{
    const qk::Deployment d = qk::loadDeployment(write(goodIni));
    EXPECT_EQ(d.schoolHost, u"10.20.30.40:8081");
    EXPECT_EQ(d.mediaHost, u"video.example.invalid");
    EXPECT_EQ(d.supportFtpHost, u"");
    EXPECT_EQ(d.playerDownloadPage, u"https://example.invalid/player?lang=zh-TW");
    EXPECT_EQ(d.passwordSalt, u"31415926");
    EXPECT_EQ(d.tokenWord, u"QkTokenW");
    EXPECT_EQ(d.surveySalt, u"27182818");
    EXPECT_EQ(d.playbackToken1, u"1618");
    EXPECT_EQ(d.playbackToken2, u"1414");

    // Hosts replace the edition's defaults only when given.
    const qk::Edition edition = qk::applyDeployment(qk::editionFor(QStringLiteral("L059"), false), d);
    EXPECT_EQ(edition.serverHost, u"10.20.30.40:8081");
    EXPECT_EQ(edition.mediaHost, u"video.example.invalid");
    // A default-constructed Deployment has no hosts, so the edition's built-in hosts stay.
    const qk::Edition untouched = qk::applyDeployment(qk::editionFor(QStringLiteral("L059"), false), {});
    EXPECT_EQ(untouched.serverHost, u"l059.school.invalid");
    EXPECT_EQ(untouched.mediaHost, u"media.invalid");
}

TEST_F(DeploymentFile, AMissingFileIsNamed)
{
    const QString path = dir.filePath(QStringLiteral("nowhere.ini"));
    try {
        qk::loadDeployment(path);
        ADD_FAILURE() << "a missing file must be refused";
    } catch (const qk::Error& error) {
        EXPECT_TRUE(error.description().contains(QDir::toNativeSeparators(path)));
    }
}

// Each pass cuts one secret's line from the sample. The refusal must name section and key
// together, state the expected form (digit or letter count), and show none of the values still in
// the file.
TEST_F(DeploymentFile, EveryMissingSecretIsNamedWithItsForm)
{
    const QList<QPair<const char*, const char16_t*>> secrets{{"password_salt", u"8 位數字"},
                                                             {"token_word", u"8 個英文字母"},
                                                             {"survey_salt", u"8 位數字"},
                                                             {"playback_token_1", u"4 位數字"},
                                                             {"playback_token_2", u"4 位數字"}};
    for (const auto& [key, form] : secrets) {
        SCOPED_TRACE(key);
        QByteArray text = goodIni;
        // at points to the start of "key=". The removed length is from there to the newline, plus
        // one; for the playback_token_1 line that is 21 characters plus the newline, 22 bytes.
        const qsizetype at = text.indexOf(QByteArray(QByteArray(key) + '='));
        text.remove(at, text.indexOf('\n', at) - at + 1);
        const QString message = refusal(text);
        EXPECT_TRUE(message.contains(QStringLiteral("[secrets] ") + QLatin1String(key))) << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromUtf16(form))) << message.toStdString();
        expectNoSecretIn(message);
    }
    // A secret in the wrong section is as good as missing.
    QByteArray moved = goodIni;
    // Moving the line above the [secrets] header puts the salt under [servers], where it does not
    // count.
    moved.replace("[secrets]\npassword_salt=31415926\n", "password_salt=31415926\n[secrets]\n");
    EXPECT_TRUE(refusal(moved).contains(QStringLiteral("password_salt")));
}

TEST_F(DeploymentFile, ValuesOfTheWrongFormAreRefusedWithoutShowingThem)
{
    // Each pair swaps one good line for a malformed value: a wrong length, a non-digit or a space,
    // a port of 0 or above 65535, a scheme or path on a host, a leading hyphen, and a page that is
    // not https or has no host.
    const QList<QPair<QByteArray, QByteArray>> bad{
        {"password_salt=31415926", "password_salt=3141592x"},
        {"password_salt=31415926", "password_salt=314159260"},
        {"token_word=QkTokenW", "token_word=QkToken1"},
        {"token_word=QkTokenW", "token_word=QkTokenWW"},
        {"survey_salt=27182818", "survey_salt=2718281"},
        {"playback_token_1=1618", "playback_token_1=16180"},
        {"playback_token_2=1414", "playback_token_2=14 4"},
        {"school=10.20.30.40:8081", "school=10.20.30.40:0"},
        {"school=10.20.30.40:8081", "school=10.20.30.40:70000"},
        {"school=10.20.30.40:8081", "school=http://10.20.30.40"},
        {"school=10.20.30.40:8081", "school=host/path"},
        {"media=video.example.invalid", "media=-bad.invalid"},
        {"media=video.example.invalid", "media=video example"},
        {"player_download_page=https://example.invalid/player?lang=zh-TW", "player_download_page=file:///etc/x"},
        {"player_download_page=https://example.invalid/player?lang=zh-TW",
         "player_download_page=http://plain.invalid/"},
        {"player_download_page=https://example.invalid/player?lang=zh-TW", "player_download_page=host.invalid/path"},
        {"player_download_page=https://example.invalid/player?lang=zh-TW", "player_download_page=https:///nohost"},
    };
    for (const auto& [good, wrong] : bad) {
        SCOPED_TRACE(wrong.toStdString());
        QByteArray text = goodIni;
        text.replace(good, wrong);
        const QString message = refusal(text);
        // The key is the text before '=' and the value is the text after it. The message must name
        // the key and carry the form-mismatch words, but must not contain the value as written.
        const QByteArray key = wrong.left(wrong.indexOf('='));
        EXPECT_TRUE(message.contains(QLatin1String(key))) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("格式不符"))) << message.toStdString();
        EXPECT_FALSE(message.contains(QString::fromUtf8(wrong.mid(wrong.indexOf('=') + 1)))) << message.toStdString();
        expectNoSecretIn(message);
    }
}

// A bare host or host:port is turned into an https address with a fixed path and query appended; a
// full https address is kept as written.
TEST_F(DeploymentFile, ThePlayerDownloadPageIsRequiredAndAHostBecomesItsPage)
{
    const QByteArray line = "player_download_page=https://example.invalid/player?lang=zh-TW";
    const std::pair<const char*, const char16_t*> cases[] = {
        {"player_download_page=get.example.invalid", u"https://get.example.invalid/flashplayer/?loc=tw"},
        {"player_download_page=10.0.0.9:8443", u"https://10.0.0.9:8443/flashplayer/?loc=tw"},
        {"player_download_page=https://mirror.invalid/fp/", u"https://mirror.invalid/fp/"},
    };
    for (const auto& [setting, page] : cases) {
        SCOPED_TRACE(setting);
        QByteArray text = goodIni;
        text.replace(line, setting);
        EXPECT_EQ(qk::loadDeployment(write(text)).playerDownloadPage, QString::fromUtf16(page));
    }
    // An empty replacement removes the whole key and leaves a blank line, while
    // "player_download_page=" keeps the key with no value. Both must give the same not-set message
    // with an https example.
    for (const QByteArray& missing : {QByteArray(), QByteArray("player_download_page=")}) {
        QByteArray text = goodIni;
        text.replace(line, missing);
        const QString message = refusal(text);
        EXPECT_TRUE(message.contains(QStringLiteral("[servers] player_download_page 未設定"))) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("https://"))) << message.toStdString();
    }
}

// Each case must be refused by its type or size alone, before any content is parsed.
TEST_F(DeploymentFile, WhatCannotBeSettingsIsRefusedBeforeItIsRead)
{
    // Each of these hung the start or ate the memory when read to its end.
    const QString big = dir.filePath(QStringLiteral("big.ini"));
    {
        QFile file(big);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Valid settings followed by padding: only the size can be the reason.
        file.write(goodIni + QByteArray(64 * 1024 + 1 - goodIni.size(), ';'));
    }
    struct Case {
        QString path;
        const char16_t* reason;
    };
    // dir.path() is the temporary folder itself, so this case gives a directory path to the
    // loader.
    std::vector<Case> cases{{dir.path(), u"不是一般檔案"}, {big, u"超過 64 KiB"}};
#if !defined(Q_OS_WIN)
    const QString fifo = dir.filePath(QStringLiteral("nobody-writes.ini"));
    // Opening a FIFO for reading blocks until a writer appears, so the loader has to reject it by
    // its type first.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // /dev/zero is a character device that never reaches an end.
    cases.push_back({QStringLiteral("/dev/zero"), u"不是一般檔案"});
    cases.push_back({fifo, u"不是一般檔案"});
#endif
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        try {
            qk::loadDeployment(c.path);
            ADD_FAILURE() << "accepted";
        } catch (const qk::Error& error) {
            EXPECT_TRUE(error.description().contains(QDir::toNativeSeparators(c.path)))
                << error.description().toStdString();
            EXPECT_TRUE(error.description().contains(QString::fromUtf16(c.reason)))
                << error.description().toStdString();
        }
    }
    // The bound itself is still settings.
    QFile file(big);
    // Truncating to exactly 64 KiB drops one padding byte and leaves the settings whole, so the
    // limit itself is accepted.
    ASSERT_TRUE(file.resize(64 * 1024));
    EXPECT_EQ(qk::loadDeployment(big).passwordSalt, u"31415926");
}

// A file saved in another encoding is named as such, not reported as a file whose keys are missing.
TEST_F(DeploymentFile, AFileInAnotherEncodingIsNamedWithTheEncodingExpected)
{
    const QString text = QString::fromUtf8(goodIni);
    // Builds UTF-16 by hand from each QChar, low byte first for little-endian, and prepends the
    // matching byte order mark when bom is set. For example '[' (0x005B) becomes 5B 00 in LE and
    // 00 5B in BE.
    const auto utf16 = [&text](QSysInfo::Endian order, bool bom) {
        QByteArray bytes;
        for (const QChar c : text) {
            const char high = static_cast<char>(c.unicode() >> 8), low = static_cast<char>(c.unicode() & 0xff);
            const char pair[2] = {order == QSysInfo::LittleEndian ? low : high,
                                  order == QSysInfo::LittleEndian ? high : low};
            bytes.append(pair, 2);
        }
        return bom ? (order == QSysInfo::LittleEndian ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF")) + bytes
                   : bytes;
    };
    const struct {
        const char* name;
        QByteArray bytes;
        const char16_t* encoding;
    } cases[] = {
        {"UTF-16 LE with BOM (Notepad's Unicode)", utf16(QSysInfo::LittleEndian, true), u"UTF-16 LE"},
        {"UTF-16 BE with BOM", utf16(QSysInfo::BigEndian, true), u"UTF-16 BE"},
        {"UTF-16 LE without BOM", utf16(QSysInfo::LittleEndian, false), u"UTF-16 LE"},
        {"zero bytes at random", goodIni + QByteArray(8, '\0') + "x" + QByteArray(5, '\0'), u"不明的編碼"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString message = refusal(c.bytes);
        EXPECT_TRUE(message.contains(QString::fromUtf16(c.encoding))) << message.toStdString();
        EXPECT_TRUE(message.contains(u"應為 UTF-8")) << message.toStdString();
        // A key-by-key read of mis-encoded text would report every key as not set; this check
        // makes sure the encoding is named instead.
        EXPECT_FALSE(message.contains(u"未設定")) << message.toStdString();
        expectNoSecretIn(message);
    }
    // A UTF-8 file with its BOM, as Notepad saves "UTF-8", is settings.
    EXPECT_EQ(qk::loadDeployment(write("\xEF\xBB\xBF" + goodIni)).passwordSalt, u"31415926");
}

TEST(DeploymentPath, EnvironmentFirstThenBesideTheExecutableThenTheSystems)
{
    QTemporaryDir dir;
    const QString beside = dir.filePath(QStringLiteral("program/deployment.ini"));
    const QString system = dir.filePath(QStringLiteral("etc/deployment.ini"));
    const QString named = dir.filePath(QStringLiteral("site.ini"));
    QDir(dir.path()).mkpath(QStringLiteral("program"));
    QDir(dir.path()).mkpath(QStringLiteral("etc"));
    const auto put = [](const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(goodIni);
    };
    qk::test::FakeProcessServices process;
    // process.folder is taken as the executable's folder, so the beside-the-executable place is
    // program/deployment.ini under the temporary folder.
    process.folder = dir.filePath(QStringLiteral("program"));

    // Nothing anywhere: the message names both places looked.
    EXPECT_EQ(qk::deploymentPath(process, system), beside);
    try {
        qk::loadDeployment(process, system);
        ADD_FAILURE() << "no settings anywhere must be refused";
    } catch (const qk::Error& error) {
        EXPECT_TRUE(error.description().contains(QDir::toNativeSeparators(beside)))
            << error.description().toStdString();
        EXPECT_TRUE(error.description().contains(QDir::toNativeSeparators(system)))
            << error.description().toStdString();
    }
    put(system);
    EXPECT_EQ(qk::deploymentPath(process, system), system);
    EXPECT_EQ(qk::loadDeployment(process, system).passwordSalt, u"31415926");
    // Once a file also exists beside the executable, that file wins over the system one.
    put(beside);
    EXPECT_EQ(qk::deploymentPath(process, system), beside);
    // A named file is the only place looked, even when it is missing.
    process.environment[QStringLiteral("QK_DEPLOYMENT")] = named;
    EXPECT_EQ(qk::deploymentPath(process, system), named);
    EXPECT_EQ(qk::deploymentPlaces(process, system), QStringList{named});
    EXPECT_THROW(qk::loadDeployment(process, system), qk::Error);
    // A system without a system folder looks beside the executable alone.
    process.environment.clear();
    // An empty system path drops the system place from the list.
    EXPECT_EQ(qk::deploymentPlaces(process, QString()), QStringList{beside});
}
