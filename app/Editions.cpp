#include "app/Editions.h"

#include <array>

namespace qk {

// The schools below are placeholders: real server addresses belong to each deployment's settings
// (deployment.ini), and the names and telephone numbers are made up for the sample table.
namespace {

const QString mediaServerHost = QStringLiteral("media.invalid");
const QString defaultTitle = QStringLiteral("QuenlorKelvane");
const QString inClassSuffix = QStringLiteral("(班內版)");
const QString telSeparator = QStringLiteral(" TEL: ");

struct ServerRow {
    const char16_t* code; // nullptr: the "W*" pattern
    const char16_t* host;
    int snLength;
    bool showFilter;
};

struct TitleRow {
    const char16_t* code;
    const char16_t* title;
    const char16_t* telephone;
    const char16_t* contactName;
    const char16_t* contactTelephone;
};

// Tested in this order; the first match wins. "W*" stands before the fallback row.
constexpr std::array serverRows{
    ServerRow{u"L001", u"l001.school.invalid:8080", 6, true}, ServerRow{u"L033", u"l033.school.invalid", 6, true},
    ServerRow{u"L059", u"l059.school.invalid", 6, true},      ServerRow{u"M127", u"m127.school.invalid", 6, true},
    ServerRow{u"L028", u"l028.school.invalid", 6, true},      ServerRow{u"L054", u"l054.school.invalid", 6, true},
    ServerRow{u"L006", u"l006.school.invalid", 6, true},
};
constexpr ServerRow webServerRow{nullptr, u"web.school.invalid", 7, false};
constexpr ServerRow defaultServerRow{nullptr, u"default.school.invalid", 6, true};

constexpr std::array titleRows{
    TitleRow{u"L001", u"明德文理補習班 QuenlorKelvane", u"(02) 2700-1001", u"明德文理補習班", u"(02) 2700-1001"},
    TitleRow{u"L033", u"青峰升學補習班 QuenlorKelvane", u"(03) 3300-3303", u"青峰升學補習班", u"(03) 3300-3303"},
    TitleRow{u"L059", u"啟航數理補習班 QuenlorKelvane", u"(04) 2259-0590", u"啟航數理補習班", u"(04) 2259-0590"},
    TitleRow{u"M127", u"書香美語補習班 QuenlorKelvane", u"(07) 3127-1270", u"書香美語補習班", u"(07) 3127-1270"},
    TitleRow{u"L028", u"博學升大學補習班 QuenlorKelvane", u"(06) 2028-2828", u"博學升大學補習班", u"(06) 2028-2828"},
    TitleRow{u"L054", u"育才文教補習班 QuenlorKelvane", u"(05) 2054-5454", u"育才文教補習班", u"(05) 2054-5454"},
    TitleRow{u"L006", u"日新補習班 QuenlorKelvane", u"(08) 7006-0606", u"日新補習班", u"(08) 7006-0606"},
    TitleRow{u"W1237", u"雲端學苑線上補課", u"(02) 8712-3700", u"雲端學苑", u"(02) 8712-3700"},
};
// The maker's own line, for codes without a title row of their own.
constexpr const char16_t* makerName = u"昆洛資訊股份有限公司";
constexpr const char16_t* makerTelephone = u"(02) 2345-6789";

bool matchesWebPattern(const QString& code)
{
    return code.startsWith(u'W'); // "W*": an upper-case W followed by anything, including nothing
}

const ServerRow& serverRowFor(const QString& code)
{
    for (const ServerRow& row : serverRows) {
        if (code == QStringView(row.code))
            return row;
    }
    return matchesWebPattern(code) ? webServerRow : defaultServerRow;
}

void applyBehaviour(const QString& code, Edition& edition)
{
    // Exact comparisons: "l001" is an ordinary school.
    if (code == u"L001") {
        edition.skin = EditionSkin::L001;
        edition.surveyAtClose = true;
        edition.mediaPlayerStartSeconds = 180;
        edition.flashStartSeconds = 150;
    } else if (code == u"L028") {
        edition.skin = EditionSkin::L028;
        edition.correctionLogin = true;
        edition.mkvFallback = true;
    } else if (code == u"L033") {
        edition.skin = EditionSkin::L033;
    } else if (code == u"Vask") {
        edition.mediaPlayerStartSeconds = 180;
    }
}

} // namespace

Edition editionFor(const QString& custCode, bool inClassEdition)
{
    Edition edition;
    edition.mediaHost = mediaServerHost;

    const ServerRow& server = serverRowFor(custCode);
    edition.serverHost = QString::fromUtf16(server.host);
    edition.snLength = server.snLength;
    edition.showFilter = server.showFilter;

    edition.title = defaultTitle;
    edition.statusLine = defaultTitle + telSeparator + QString::fromUtf16(makerTelephone);
    edition.contactLine = QString::fromUtf16(makerName) + telSeparator + QString::fromUtf16(makerTelephone);
    for (const TitleRow& row : titleRows) {
        if (custCode != QStringView(row.code))
            continue;
        edition.title = QString::fromUtf16(row.title);
        edition.statusLine = edition.title + telSeparator + QString::fromUtf16(row.telephone);
        edition.contactLine =
            QString::fromUtf16(row.contactName) + telSeparator + QString::fromUtf16(row.contactTelephone);
        break;
    }
    applyBehaviour(custCode, edition);
    // The status line keeps the plain title.
    if (inClassEdition)
        edition.title += inClassSuffix;
    return edition;
}

} // namespace qk
