/*
 * Implements the demo server fixture. Each test gets a temporary folder holding a small media
 * tree, a server built from a fixed seed and the test deployment's secrets, and two helpers that
 * send one GET to the school port or the media port. The digest and token helpers use Qt's MD5 to
 * compute the values a client sends, so tests can build valid and invalid requests.
 */
#include "DemoFixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

namespace qk::demo::test {

std::string md5(const QString& text)
{
    // The text is encoded as Latin-1 before hashing, and the digest is returned as hex.
    return QCryptographicHash::hash(text.toLatin1(), QCryptographicHash::Md5).toHex().toStdString();
}

std::string passwordDigest(const QString& password)
{
    // The salt is appended after the password before hashing.
    return md5(password + kSalt);
}

std::string playbackToken(const std::string& sn, const std::string& file, const std::string& rnd)
{
    // The token is the student number, a dash, the hex MD5 of both token words interleaved with
    // the student number and file name followed by the random part, a dash, and the random part
    // again.
    return sn + "-" +
           md5(kToken1 + QString::fromStdString(sn) + kToken2 + QString::fromStdString(file) +
               QString::fromStdString(rnd)) +
           "-" + rnd;
}

Seed DemoServerTest::smallSeed()
{
    // The first student has points and a status override in class C101 and no points in C102. The
    // second student has no classes at all.
    return parseSeed(R"({
      "freeRewatchHours": 3,
      "classes": [
        {"group": "G01", "class": "C101", "folder": "V101", "name": "數學", "lessons": [
          {"week": "第1週 甲", "movie": "M1", "status": "2", "disks": [101, 102]},
          {"week": "第2週 乙", "movie": "M2", "status": "4", "disks": [201]}]},
        {"group": "G01", "class": "C102", "name": "英文", "lessons": [
          {"week": "第1週 丙", "movie": "M3", "status": "3", "disks": [301]}]},
        {"group": "G02", "class": "C201", "name": "理化", "lessons": [
          {"week": "第1週 丁", "movie": "M4", "status": "2", "disks": [401]}]}
      ],
      "students": [
        {"sn": "123456", "password": "1234", "name": "王小明", "classes": [
          {"class": "C101", "points": 2, "statuses": {"M2": "5"}},
          {"class": "C102", "points": 0}]},
        {"sn": "234567", "password": "5678", "name": "陳美玲", "classes": []}
      ]})",
                     QStringLiteral("test seed"));
}

void DemoServerTest::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    m_mediaRoot = m_dir.filePath(QStringLiteral("media"));
    // The video is 1000 bytes repeating the alphabet, so the range bytes=0-3 reads back as abcd.
    QByteArray video(1000, '\0');
    for (int i = 0; i < video.size(); ++i)
        video[i] = static_cast<char>('a' + i % 26);
    writeFile(QStringLiteral("media/L059/V101/101.mp4"), video);
    writeFile(QStringLiteral("media/L059/301.mkv"), QByteArray("matroska"));
    writeFile(QStringLiteral("media/L059/empty.mp4"), QByteArray());
    // This file lies outside the media root, and its content is the word the hostile tests look
    // for in every answer. escape.mp4 links to it from inside the media folder, while inside.mp4
    // links to a video within the folder.
    writeFile(QStringLiteral("outside.mp4"), QByteArray("secret"));
    QFile::link(m_dir.filePath(QStringLiteral("outside.mp4")), m_mediaRoot + QStringLiteral("/L059/escape.mp4"));
    QFile::link(m_mediaRoot + QStringLiteral("/L059/V101/101.mp4"), m_mediaRoot + QStringLiteral("/L059/inside.mp4"));
    DemoServerOptions options;
    options.mediaDir = m_mediaRoot;
    startServer(options);
}

void DemoServerTest::startServer(DemoServerOptions options)
{
    Deployment d;
    d.passwordSalt = kSalt;
    d.tokenWord = kTokenWord;
    d.surveySalt = kSurveySalt;
    d.playbackToken1 = kToken1;
    d.playbackToken2 = kToken2;
    m_server.reset(); // one server at a time
    // The server keeps a reference to the fixture's clock.
    m_server = std::make_unique<DemoServer>(smallSeed(), d, std::move(options), m_clock);
    // Ports of 0 let the server take free ports, which the helpers read back through schoolPort
    // and mediaPort.
    m_server->start(0, 0);
}

void DemoServerTest::TearDown()
{
    // The server stops before the temporary folder it serves from is removed.
    m_server.reset();
}

void DemoServerTest::writeFile(const QString& relative, const QByteArray& bytes)
{
    const QString path = m_dir.filePath(relative);
    // Parent folders are created first, so nested relative paths work.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // On failure, ASSERT_TRUE returns only from this helper, and the test is marked failed.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

httplib::Result DemoServerTest::school(const std::string& target, const httplib::Headers& headers)
{
    // A new client for each call, so no connection is reused from one request to the next.
    httplib::Client client("127.0.0.1", m_server->schoolPort());
    client.set_url_encode(false); // targets are written as the client sends them
    return client.Get(target, headers);
}

httplib::Result DemoServerTest::media(const std::string& target, const httplib::Headers& headers)
{
    httplib::Client client("127.0.0.1", m_server->mediaPort());
    client.set_url_encode(false);
    return client.Get(target, headers);
}

} // namespace qk::demo::test
