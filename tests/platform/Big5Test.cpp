#include "platform/Big5.h"
#include "Big5Cases.h"
#include "platform/Error.h"

#include <gtest/gtest.h>

TEST(Big5, TheTableOfTextsGivesItsBytes)
{
    ASSERT_TRUE(qk::platform::big5Available());
    for (const auto& c : qk::test::big5Cases) {
        SCOPED_TRACE(c.what);
        const QString text = QString::fromUtf16(c.text.data(), static_cast<qsizetype>(c.text.size()));
        const QByteArray expected(c.bytes.data(), static_cast<qsizetype>(c.bytes.size()));
        EXPECT_EQ(qk::platform::big5Bytes(text).toHex(' '), expected.toHex(' '));
    }
}

TEST(Big5, AMissingConverterStopsTheStartWithAMessage)
{
    EXPECT_NO_THROW(qk::platform::requireBig5(true));
    try {
        qk::platform::requireBig5(false);
        ADD_FAILURE() << "a build without the converter must not start";
    } catch (const qk::Error& error) {
        EXPECT_TRUE(error.description().contains(QStringLiteral("Big5"))) << error.description().toStdString();
    }
}
