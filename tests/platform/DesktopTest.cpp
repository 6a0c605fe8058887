#include "platform/ui/QtDesktop.h"

#include <gtest/gtest.h>

// Addresses can come from a server; anything but a web page must be refused before the desktop sees it.
TEST(QtDesktop, RefusesEverythingButWebAddresses)
{
    qk::platform::QtDesktop desktop;
    for (const char16_t* url : {u"file:///etc/passwd", u"C:\\Windows\\system32\\cmd.exe", u"javascript:alert(1)",
                                u"ftp://support.invalid/tool.exe", u"http://", u"", u"mailto:a@b.invalid"})
        EXPECT_FALSE(desktop.openUrl(QString::fromUtf16(url))) << QString::fromUtf16(url).toStdString();
}
