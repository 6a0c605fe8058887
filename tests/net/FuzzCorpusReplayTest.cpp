/*
 * Replays every committed seed file of three fuzz corpora through its matching check, so the
 * fuzzers' properties are tested in each ordinary build. A Target pairs a corpus subdirectory with
 * an entry that takes the seed's raw bytes and returns a string: empty when the seed keeps the
 * properties, otherwise the failure text, which the assertion prints beside the seed's name.
 */
#include "fuzz/FuzzEntries.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

using Entry = std::string (*)(const std::uint8_t*, std::size_t);

struct Target {
    const char* corpus;
    Entry entry;
};

void PrintTo(const Target& target, std::ostream* os)
{
    *os << target.corpus;
}

class FuzzCorpusReplay : public ::testing::TestWithParam<Target> {};

// The fuzzers' committed seeds run through the same checks in every ordinary build.
TEST_P(FuzzCorpusReplay, EverySeedKeepsTheProperties)
{
    const QDir dir(QStringLiteral(QK_FUZZ_CORPUS_DIR "/") + QString::fromLatin1(GetParam().corpus));
    // Sorted by name, so failures come out in the same order on every run.
    const QStringList seeds = dir.entryList(QDir::Files, QDir::Name);
    // A missing or empty corpus directory fails the test instead of passing with nothing checked.
    ASSERT_FALSE(seeds.isEmpty()) << dir.path().toStdString();
    for (const QString& seed : seeds) {
        QFile file(dir.filePath(seed));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << seed.toStdString();
        const QByteArray bytes = file.readAll();
        EXPECT_EQ(GetParam().entry(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                   static_cast<std::size_t>(bytes.size())),
                  std::string())
            << seed.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, FuzzCorpusReplay,
                         ::testing::Values(Target{"reply_decoding", &qk::fuzz::CheckReplyDecoding},
                                           Target{"reply_splitting", &qk::fuzz::CheckReplySplitting},
                                           Target{"url_encoding", &qk::fuzz::CheckUrlEncoding}),
                         [](const ::testing::TestParamInfo<Target>& info) { return std::string(info.param.corpus); });

} // namespace
