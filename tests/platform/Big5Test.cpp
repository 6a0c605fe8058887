/*
 * Checks the Big5 converter. Encoding must match the shared case table byte for byte, and the
 * table's bytes must decode back to their texts. requireBig5 must throw a qk::Error naming Big5
 * when the converter is absent.
 */
#include "platform/Big5.h"
#include "Big5Cases.h"
#include "platform/Error.h"

#include <gtest/gtest.h>

TEST(Big5, TheTableOfTextsGivesItsBytes)
{
    // Without a converter every case would fail, so the test stops here.
    ASSERT_TRUE(qk::platform::big5Available());
    for (const auto& c : qk::test::big5Cases) {
        SCOPED_TRACE(c.what);
        // The table's views are not null-terminated, so the size is passed explicitly.
        const QString text = QString::fromUtf16(c.text.data(), static_cast<qsizetype>(c.text.size()));
        const QByteArray expected(c.bytes.data(), static_cast<qsizetype>(c.bytes.size()));
        // Space-separated hex shows exactly which byte differs.
        EXPECT_EQ(qk::platform::big5Bytes(text).toHex(' '), expected.toHex(' '));
    }
}

// Every text of the table that has a form in the code page reads back from its bytes.
TEST(Big5, TheTablesBytesReadBackAsTheirText)
{
    for (const auto& c : qk::test::big5Cases) {
        // A '?' may stand for a character with no form, so such cases cannot read back; the ASCII
        // case is skipped too, because its text contains '?'.
        if (c.bytes.find('?') != std::string_view::npos)
            continue;
        const QByteArray bytes(c.bytes.data(), static_cast<qsizetype>(c.bytes.size()));
        EXPECT_EQ(qk::platform::big5Text(bytes), QString::fromStdU16String(std::u16string(c.text))) << c.what;
    }
}

TEST(Big5, AMissingConverterStopsTheStartWithAMessage)
{
    EXPECT_NO_THROW(qk::platform::requireBig5(true));
    try {
        // Passing false must throw; reaching the next line means it returned normally.
        qk::platform::requireBig5(false);
        ADD_FAILURE() << "a build without the converter must not start";
    } catch (const qk::Error& error) {
        EXPECT_TRUE(error.description().contains(QStringLiteral("Big5"))) << error.description().toStdString();
    }
}
