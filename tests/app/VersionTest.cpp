/*
 * Both version accessors must give the same version number, 1.1.6.
 */
#include "app/Version.h"

#include <gtest/gtest.h>

TEST(Version, LabelCarriesTheProjectVersion)
{
    EXPECT_EQ(qk::versionLabel(), QStringLiteral("版本: 1.1.6"));
    EXPECT_EQ(qk::versionText(), QStringLiteral("1.1.6"));
}
