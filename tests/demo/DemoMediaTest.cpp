/*
 * Checks how the demo media server answers requests for video files. A signed token decides
 * access, the path must lead to a regular file inside the customer's folder, and byte ranges are
 * served or refused against the file's size. The parameterized cases pair a request target with
 * the expected status, and a refusal must not show the word "secret" in its body. The range tests
 * compare bodies with a generated byte pattern, so the fixture's 101.mp4 must hold exactly 1000
 * bytes of that pattern.
 */
#include "DemoFixture.h"

namespace qk::demo::test {
namespace {

// One access case: name becomes the test's name suffix, target is the path with its query, and
// status is the HTTP status expected.
struct VideoCase {
    const char* name;
    std::string target;
    int status;
};

// Lets gtest print a failing parameter by its name instead of dumping the struct's bytes.
std::ostream& operator<<(std::ostream& os, const VideoCase& c)
{
    return os << c.name;
}

class VideoAccessTest : public DemoServerTest, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(VideoAccessTest, TokenAndPathDecide)
{
    // media() returns an httplib result that is empty when the request itself failed, so it is
    // asserted before it is dereferenced.
    const auto result = media(GetParam().target);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, GetParam().status);
    // Only refusals are searched for "secret", so a denied request cannot pass while still
    // carrying the file's content.
    if (GetParam().status != 200) {
        EXPECT_EQ(result->body.find("secret"), std::string::npos);
    }
}

// A good token for student 123456, file 101.mp4 and random number 4711. The WrongDigest case shows
// its form, number-digest-random. Cases below forge tokens from it by replacing the first six
// characters (the student) or the last four (the random number).
const std::string kGood = playbackToken("123456", "101.mp4", "4711");

// The name lambda turns each case name into the test name, so the names must stay unique and be
// valid identifiers.
INSTANTIATE_TEST_SUITE_P(
    Media, VideoAccessTest,
    ::testing::Values(
        VideoCase{"SignedInFolder", "/LocalUser/L059/V101/101.mp4?token=" + kGood, 200},
        VideoCase{"RandomNumberZero", "/LocalUser/L059/V101/101.mp4?token=" + playbackToken("123456", "101.mp4", "0"),
                  200},
        VideoCase{"SignedWithoutFolder", "/LocalUser/L059/301.mkv?token=" + playbackToken("1237001", "301.mkv", "5"),
                  200},
        VideoCase{"LinkInsideRoot", "/LocalUser/L059/inside.mp4?token=" + playbackToken("123456", "inside.mp4", "5"),
                  200},
        VideoCase{"WrongDigest", "/LocalUser/L059/V101/101.mp4?token=123456-" + std::string(32, 'a') + "-4711", 403},
        VideoCase{"TokenOfAnotherFile", "/LocalUser/L059/301.mkv?token=" + kGood, 403},
        VideoCase{"TokenOfAnotherStudent", "/LocalUser/L059/V101/101.mp4?token=234567" + kGood.substr(6), 403},
        VideoCase{"OtherRandomNumber",
                  "/LocalUser/L059/V101/101.mp4?token=" + kGood.substr(0, kGood.size() - 4) + "4712", 403},
        VideoCase{"NoToken", "/LocalUser/L059/V101/101.mp4", 403},
        VideoCase{"TokenWithoutParts", "/LocalUser/L059/V101/101.mp4?token=123456", 403},
        VideoCase{"MissingFile", "/LocalUser/L059/V101/102.mp4?token=" + playbackToken("123456", "102.mp4", "1"), 404},
        VideoCase{"TraversalOutOfRoot",
                  "/LocalUser/L059/%2E%2E/outside.mp4?token=" + playbackToken("123456", "outside.mp4", "1"), 404},
        VideoCase{"EncodedSlashTraversal",
                  "/LocalUser/L059/V101/..%2F..%2F..%2Foutside.mp4?token=" + playbackToken("123456", "..", "1"), 404},
        VideoCase{"LinkOutOfRoot", "/LocalUser/L059/escape.mp4?token=" + playbackToken("123456", "escape.mp4", "1"),
                  404},
        VideoCase{"TooDeep", "/LocalUser/L059/V101/x/101.mp4?token=" + kGood, 404},
        VideoCase{"FolderIsNoFile", "/LocalUser/L059/V101?token=" + playbackToken("123456", "V101", "1"), 404}),
    [](const ::testing::TestParamInfo<VideoCase>& info) { return std::string(info.param.name); });

// Returns the inclusive byte range [from, to] of the pattern in which byte i is 'a' + i % 26. For
// example, (990, 992) gives "cde", because 990 % 26 = 2. If from > to, the result is empty.
std::string expectedBytes(size_t from, size_t to)
{
    std::string s;
    for (size_t i = from; i <= to; ++i)
        s.push_back(static_cast<char>('a' + i % 26));
    return s;
}

// A request without Range gets the whole file, and Accept-Ranges tells the client that byte ranges
// may be asked for.
TEST_F(DemoServerTest, WholeVideoAnnouncesRanges)
{
    const auto result = media("/LocalUser/L059/V101/101.mp4?token=" + kGood);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->body, expectedBytes(0, 999));
    EXPECT_EQ(result->get_header_value("Content-Type"), "video/mp4");
    EXPECT_EQ(result->get_header_value("Accept-Ranges"), "bytes");
}

struct RangeCase {
    const char* range;
    int status;
    std::string contentRange;
    size_t from, to; // bytes expected when the status is 206
};

TEST_F(DemoServerTest, RangesAreServedInsideTheFile)
{
    const RangeCase cases[] = {
        {"bytes=2-4", 206, "bytes 2-4/1000", 2, 4},
        {"bytes=990-", 206, "bytes 990-999/1000", 990, 999},
        {"bytes=990-5000", 206, "bytes 990-999/1000", 990, 999},
        {"bytes=-10", 206, "bytes 990-999/1000", 990, 999},
        {"bytes=-5000", 206, "bytes 0-999/1000", 0, 999},
        {"bytes=0-0", 206, "bytes 0-0/1000", 0, 0},
        {"bytes=1000-", 416, "bytes */1000", 0, 0},
        {"bytes=2000-3000", 416, "bytes */1000", 0, 0},
    };
    for (const RangeCase& c : cases) {
        // Tags each failure with the Range header that caused it, since all cases share one test.
        SCOPED_TRACE(c.range);
        const auto result = media("/LocalUser/L059/V101/101.mp4?token=" + kGood, {{"Range", c.range}});
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, c.status);
        // Content-Range is compared for 416 too, where it carries the full size.
        EXPECT_EQ(result->get_header_value("Content-Range"), c.contentRange);
        if (c.status == 206) {
            EXPECT_EQ(result->body, expectedBytes(c.from, c.to));
        }
    }
}

// An empty file has no first byte, so even "bytes=0-" cannot be satisfied.
TEST_F(DemoServerTest, RangeOfAnEmptyFileIsNotSatisfiable)
{
    const auto result =
        media("/LocalUser/L059/empty.mp4?token=" + playbackToken("123456", "empty.mp4", "1"), {{"Range", "bytes=0-"}});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 416);
}

} // namespace
} // namespace qk::demo::test
