/*
 * Checks WindowsVersionName: given numbers, it maps known major and minor pairs to names and falls
 * back to "major.minor" for anything else; outside Windows, called with no arguments, it names the
 * running kernel and its release.
 */
#include "app/WindowsVersion.h"

#include <QSysInfo>
#include <gtest/gtest.h>

namespace {

TEST(WindowsVersionName, NamesEachVersionFromItsNumbers)
{
    struct Row {
        unsigned long major;
        unsigned long minor;
        const char16_t* name;
    };
    // A major of 4 is Win98 whatever the minor; pairs not in the table, such as 5.3 or 10.0, come
    // back as plain numbers.
    const Row rows[] = {
        {4, 0, u"Win98"}, {4, 90, u"Win98"}, {5, 0, u"Win2000"}, {5, 1, u"WinXP"}, {5, 2, u"Win2003"},
        {5, 3, u"5.3"},   {6, 0, u"Vista"},  {6, 1, u"Win7"},    {6, 2, u"Win8"},  {6, 3, u"Win8.1"},
        {6, 4, u"6.4"},   {10, 0, u"10.0"},  {0, 0, u"0.0"},     {3, 51, u"3.51"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(qk::WindowsVersionName(row.major, row.minor), QString::fromUtf16(row.name))
            << row.major << '.' << row.minor;
}

#if !defined(Q_OS_WIN)
TEST(WindowsVersionName, ElsewhereNamesTheRunningSystemAndItsRelease)
{
    const QString name = qk::WindowsVersionName();
    EXPECT_FALSE(name.startsWith(u"Win"));
    // "Linux 6.1": the kernel's name, then its leading version numbers.
    EXPECT_TRUE(name.startsWith(QSysInfo::kernelType(), Qt::CaseInsensitive)) << name.toStdString();
    // section() takes everything after the first space, which must be a leading part of the kernel
    // version.
    const QString release = name.section(u' ', 1);
    EXPECT_FALSE(release.isEmpty());
    EXPECT_TRUE(QSysInfo::kernelVersion().startsWith(release)) << name.toStdString();
}
#endif

} // namespace
