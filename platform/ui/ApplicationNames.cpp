#include "platform/ui/ApplicationNames.h"

#include <QCoreApplication>

namespace qk::platform {

void nameApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("quenlorkelvane"));
}

} // namespace qk::platform
