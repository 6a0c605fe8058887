#pragma once

#include "demo/DemoServer.h"
#include "platform/Clock.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <httplib.h>
#include <memory>

namespace qk::demo::test {

class FakeClock final : public platform::Clock {
public:
    double monotonicSeconds() const override { return 0; }
    QDateTime localNow() const override { return now; }
    QDateTime now{QDate(2024, 3, 9), QTime(10, 0)};
};

// Secrets of the test deployment.
inline const QString kSalt = QStringLiteral("31415926");
inline const QString kTokenWord = QStringLiteral("Quenlork");
inline const QString kSurveySalt = QStringLiteral("27182818");
inline const QString kToken1 = QStringLiteral("4711");
inline const QString kToken2 = QStringLiteral("0815");

// MD5 by Qt: a third implementation, so the test checks the server rather than restating it.
std::string md5(const QString& text);
// The client's password value for the student of the small seed.
std::string passwordDigest(const QString& password = QStringLiteral("1234"));
std::string playbackToken(const std::string& sn, const std::string& file, const std::string& rnd);

// One demo server on free ports with a small seed and a media folder of its own.
class DemoServerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    httplib::Result school(const std::string& target, const httplib::Headers& headers = {});
    httplib::Result media(const std::string& target, const httplib::Headers& headers = {});
    void startServer(DemoServerOptions options);
    void writeFile(const QString& relative, const QByteArray& bytes);

    static Seed smallSeed();

    QTemporaryDir m_dir;
    QString m_mediaRoot;
    FakeClock m_clock;
    std::unique_ptr<DemoServer> m_server;
};

} // namespace qk::demo::test
