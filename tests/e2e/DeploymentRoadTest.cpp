// What the roads run with: the deployment file the demo server writes for a client, and the test's
// environment.

#include "RoadFixture.h"

#include "app/DeploymentSettings.h"
#include "demo/DemoDeployment.h"

#include <QTemporaryDir>

namespace qk::test {
namespace {

TEST(DeploymentRoad, TheCopyWrittenForAClientIsOneTheClientReads)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString copy = dir.filePath(QStringLiteral("deployment.ini"));
    demo::writeDeploymentFor(sampleDeploymentPath(), copy, 41234, 41235);

    const Deployment sample = loadDeployment(sampleDeploymentPath());
    Deployment written;
    ASSERT_NO_THROW(written = loadDeployment(copy));
    EXPECT_EQ(written.schoolHost, QStringLiteral("127.0.0.1:41234"));
    EXPECT_EQ(written.mediaHost, QStringLiteral("127.0.0.1:41235"));
    EXPECT_EQ(written.playerDownloadPage, sample.playerDownloadPage);
    EXPECT_EQ(written.passwordSalt, sample.passwordSalt);
    EXPECT_EQ(written.playbackToken1, sample.playbackToken1);
    EXPECT_EQ(written.playbackToken2, sample.playbackToken2);
}

// The roads find the seed and the sample deployment without it, but other areas read it.
TEST(TestEnvironment, CtestHandsTheSourceFolderToTheTest)
{
    EXPECT_EQ(qEnvironmentVariable("QK_TEST_SOURCE_DIR"), QStringLiteral(QK_E2E_SOURCE_DIR));
}

} // namespace
} // namespace qk::test
