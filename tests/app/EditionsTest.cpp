/*
 * Checks that editionFor maps an edition code and an in-class flag to a server host, serial number
 * length, filter flag, title, status line and contact line. A table drives the first test. Exact
 * school codes select their own rows, codes starting with upper-case W take the web row, and every
 * other code falls back to the defaults. The second test checks that the school rows differ from
 * each other and that each title fits a 79-byte Big5 bound.
 */
#include "app/Editions.h"

#include <QStringEncoder>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// One expected outcome; the UTF-16 literals are turned into QString only at comparison time.
struct EditionCase {
    const char16_t* code;
    bool inClass;
    const char16_t* serverHost;
    int snLength;
    bool showFilter;
    const char16_t* title;
    const char16_t* statusLine;
    const char16_t* contactLine;
};

// Results expected from any code that matches no title row.
const char16_t* const defaultTitle = u"QuenlorKelvane";
const char16_t* const defaultStatus = u"QuenlorKelvane TEL: (02) 2345-6789";
const char16_t* const makerContact = u"昆洛資訊股份有限公司 TEL: (02) 2345-6789";

const EditionCase cases[] = {
    {u"L059", false, u"l059.school.invalid", 6, true, u"啟航數理補習班 QuenlorKelvane",
     u"啟航數理補習班 QuenlorKelvane TEL: (04) 2259-0590", u"啟航數理補習班 TEL: (04) 2259-0590"},
    {u"L001", false, u"l001.school.invalid:8080", 6, true, u"明德文理補習班 QuenlorKelvane",
     u"明德文理補習班 QuenlorKelvane TEL: (02) 2700-1001", u"明德文理補習班 TEL: (02) 2700-1001"},
    {u"L028", false, u"l028.school.invalid", 6, true, u"博學升大學補習班 QuenlorKelvane",
     u"博學升大學補習班 QuenlorKelvane TEL: (06) 2028-2828", u"博學升大學補習班 TEL: (06) 2028-2828"},
    // Every W code takes the web server row; only W1237 has a title row of its own.
    {u"W1237", false, u"web.school.invalid", 7, false, u"雲端學苑線上補課", u"雲端學苑線上補課 TEL: (02) 8712-3700",
     u"雲端學苑 TEL: (02) 8712-3700"},
    {u"W55", false, u"web.school.invalid", 7, false, defaultTitle, defaultStatus, makerContact},
    {u"W", false, u"web.school.invalid", 7, false, defaultTitle, defaultStatus, makerContact},
    {u"L999", false, u"default.school.invalid", 6, true, defaultTitle, defaultStatus, makerContact},
    // Matching is case-sensitive: neither row nor pattern takes lower-case codes.
    {u"l001", false, u"default.school.invalid", 6, true, defaultTitle, defaultStatus, makerContact},
    {u"w55", false, u"default.school.invalid", 6, true, defaultTitle, defaultStatus, makerContact},
    {u"", false, u"default.school.invalid", 6, true, defaultTitle, defaultStatus, makerContact},
    // The in-class suffix goes on the window title only.
    {u"L059", true, u"l059.school.invalid", 6, true, u"啟航數理補習班 QuenlorKelvane(班內版)",
     u"啟航數理補習班 QuenlorKelvane TEL: (04) 2259-0590", u"啟航數理補習班 TEL: (04) 2259-0590"},
    {u"W55", true, u"web.school.invalid", 7, false, u"QuenlorKelvane(班內版)", defaultStatus, makerContact},
};

} // namespace

TEST(Editions, EachCodeSelectsItsServerAndTitleRows)
{
    for (const EditionCase& c : cases) {
        const QString code = QString::fromUtf16(c.code);
        SCOPED_TRACE(code.toStdString() + (c.inClass ? " in-class" : ""));
        const qk::Edition e = qk::editionFor(code, c.inClass);
        EXPECT_EQ(e.serverHost, QString::fromUtf16(c.serverHost));
        EXPECT_EQ(e.snLength, c.snLength);
        EXPECT_EQ(e.showFilter, c.showFilter);
        EXPECT_EQ(e.title, QString::fromUtf16(c.title));
        EXPECT_EQ(e.statusLine, QString::fromUtf16(c.statusLine));
        EXPECT_EQ(e.contactLine, QString::fromUtf16(c.contactLine));
        // Every row of the table expects the same media host, so no code changes it.
        EXPECT_EQ(e.mediaHost, u"media.invalid");
    }
}

TEST(Editions, EverySchoolRowHasItsOwnHostAndTitleThatFitTheTitleBuffer)
{
    QStringList hosts, titles;
    // The in-class flag is set so each title is measured with its suffix, its longest form.
    for (const char16_t* code : {u"L001", u"L033", u"L059", u"M127", u"L028", u"L054", u"L006"}) {
        const qk::Edition e = qk::editionFor(QString::fromUtf16(code), true);
        hosts.append(e.serverHost);
        titles.append(e.title);
        // Other copies are found by title read into 80 bytes of Big5; a longer title would be cut.
        QStringEncoder big5("Big5");
        // Each title must encode to at most 79 bytes of Big5.
        EXPECT_LE(QByteArray(big5.encode(e.title)).size(), 79) << e.title.toStdString();
    }
    hosts.removeDuplicates();
    titles.removeDuplicates();
    // After duplicates are removed, seven entries must remain, so no two codes share a host or a
    // title.
    EXPECT_EQ(hosts.size(), 7);
    EXPECT_EQ(titles.size(), 7);
}
