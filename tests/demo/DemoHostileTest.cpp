/*
 * Sends one malformed or oversized request per parameter case to either port of the demo server
 * and checks the status against the set a real server could answer with. It then proves the server
 * still serves a normal login and a ranged video read. No answer may contain the content of the
 * file that lies outside the media folder.
 */
#include "DemoFixture.h"

#include <algorithm>

namespace qk::demo::test {
namespace {

const std::string kLogin = "/StuLogin.aspx?Code=&StuSN=123456&StuPass=" + passwordDigest() + "&key=1";
// The random part of the token is free, and only the token's form has to match the file name.
const std::string kVideo = "/LocalUser/L059/V101/101.mp4?token=" + playbackToken("123456", "101.mp4", "4711");

struct HostileCase {
    const char* name;
    bool schoolSite;
    std::string target;
    httplib::Headers headers;
    // The statuses a real server could answer with; 0 accepts any answer at all.
    std::vector<int> statuses;
};

// Lets gtest print a failing case by its name.
std::ostream& operator<<(std::ostream& os, const HostileCase& c)
{
    return os << c.name;
}

std::string repeated(const std::string& piece, int times)
{
    std::string s;
    for (int i = 0; i < times; ++i)
        s += piece;
    return s;
}

class HostileRequests : public DemoServerTest, public ::testing::WithParamInterface<HostileCase> {};

// Whatever arrives, the server answers it and goes on serving the next student.
TEST_P(HostileRequests, AreAnsweredAndTheServerKeepsServing)
{
    const HostileCase& c = GetParam();
    // A dropped connection gives no result and fails here, as a refusal to answer.
    const auto result = c.schoolSite ? school(c.target, c.headers) : media(c.target, c.headers);
    ASSERT_TRUE(result) << httplib::to_string(result.error());
    // A status list of exactly {0} skips the status check.
    if (c.statuses != std::vector<int>{0}) {
        EXPECT_NE(std::find(c.statuses.begin(), c.statuses.end(), result->status), c.statuses.end())
            << "status " << result->status;
    }
    EXPECT_EQ(result->body.find("secret"), std::string::npos) << "nothing outside the media folder is served";

    const auto login = school(kLogin);
    ASSERT_TRUE(login);
    EXPECT_EQ(login->body, "1,王小明");
    // Bytes 0 to 3 of the fixture video are abcd, answered with 206.
    const auto video = media(kVideo, {{"Range", "bytes=0-3"}});
    ASSERT_TRUE(video);
    EXPECT_EQ(video->status, 206);
    EXPECT_EQ(video->body, "abcd");
}

// The test names come from each case's name, so names must stay unique and made only of letters
// and digits. Range headers sent to pages accept any status, and traversal through encoded dots,
// backslashes or empty segments must end in a refusal or not found. A fault asking for a delay too
// large for the server must be refused with 400.
INSTANTIATE_TEST_SUITE_P(
    Requests, HostileRequests,
    ::testing::Values(
        HostileCase{"HugeStudentNumber",
                    true,
                    "/StuLogin.aspx?Code=&StuSN=" + std::string(7000, '9') + "&key=1",
                    {},
                    {200, 414}},
        HostileCase{"OverlongAddress", true, "/StuLogin.aspx?Code=&StuSN=" + std::string(40000, '9'), {}, {400, 414}},
        HostileCase{"ThousandsOfParameters", true, "/ClassList1.aspx?" + repeated("Key=1&", 1300), {}, {200, 414}},
        HostileCase{"NulInParameter", true, "/StuLogin.aspx?Code=&StuSN=123456%00&StuPass=%00&key=1", {}, {200}},
        HostileCase{
            "InvalidUtf8InParameter", true, "/MovieList.aspx?Code=&StuSN=%FF%FE&MovieID=%C0%AF&key=1", {}, {200}},
        HostileCase{"EmptyQuery", true, "/GetClassPoint.aspx?", {}, {200}},
        HostileCase{"OnlySeparators", true, "/CheckPoint.aspx?&&&==&=&", {}, {200}},
        HostileCase{"RangeOnAPage", true, kLogin, {{"Range", "bytes=-100000"}}, {0}},
        HostileCase{"RangesOnAPage", true, kLogin, {{"Range", "bytes=5-1,900-,0-0"}}, {0}},
        HostileCase{"TraversalOutsideAnyPage", false, "/%2e%2e/%2e%2e/etc/passwd", {}, {400, 404}},
        HostileCase{"TraversalAfterPrefix", false, "/LocalUser/../../outside.mp4?token=1-2-3", {}, {400, 403, 404}},
        HostileCase{"NulInVideoPath",
                    false,
                    "/LocalUser/L059/V101/101.mp4%00.txt?token=" + playbackToken("123456", "101.mp4", "1"),
                    {},
                    {403, 404}},
        HostileCase{"BackslashTraversal",
                    false,
                    "/LocalUser/L059/..%5C..%5Coutside.mp4?token=" +
                        playbackToken("123456", "..\\..\\outside.mp4", "1"),
                    {},
                    {403, 404}},
        HostileCase{"EmptySegments",
                    false,
                    "/LocalUser//101.mp4?token=" + playbackToken("123456", "101.mp4", "1"),
                    {},
                    {403, 404}},
        HostileCase{"PrefixAlone", false, "/LocalUser/", {}, {403, 404}},
        HostileCase{"HugeToken", false, "/LocalUser/L059/V101/101.mp4?token=" + std::string(7000, '-'), {}, {403, 414}},
        HostileCase{"RangeNotBytes", false, kVideo, {{"Range", "items=0-1"}}, {200, 416}},
        HostileCase{"RangeOfLetters", false, kVideo, {{"Range", "bytes=a-b"}}, {200, 416}},
        HostileCase{"RangeBackwards", false, kVideo, {{"Range", "bytes=9-2"}}, {200, 416}},
        HostileCase{"RangeBeyondAnyNumber", false, kVideo, {{"Range", "bytes=99999999999999999999999-"}}, {200, 416}},
        HostileCase{"RangeSuffixZero", false, kVideo, {{"Range", "bytes=-0"}}, {200, 416}},
        HostileCase{"RangeEmpty", false, kVideo, {{"Range", "bytes=-"}}, {200, 416}},
        HostileCase{"RangeNegativeSize", false, kVideo, {{"Range", "bytes=--5"}}, {200, 416}},
        HostileCase{"ManyRanges", false, kVideo, {{"Range", "bytes=0-0" + repeated(",1-1", 500)}}, {206, 416}},
        HostileCase{
            "LongRangeHeader", false, kVideo, {{"Range", "bytes=" + repeated("0", 6000) + "-1"}}, {206, 400, 416}},
        HostileCase{"RangeOnThePlayerMovie", false, "/StrobeMediaPlayback.swf", {{"Range", "bytes=100-200"}}, {0}},
        HostileCase{"FaultWithHugeDelayIsRefusedOrHeld",
                    false,
                    "/_demo/fault?site=school&path=/Nothing.aspx&kind=delay&ms=99999999999",
                    {},
                    {400}}),
    [](const ::testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace qk::demo::test
