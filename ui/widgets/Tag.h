#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

namespace qk::ui {

// Several handlers hand values to each other through a free text attached to a widget (the
// points of lblPoint, the page count of lblPages, a disk's file name, a row's lesson record).
inline QString tagOf(const QObject* object)
{
    return object->property("tag").toString();
}

inline void setTag(QObject* object, const QString& tag)
{
    object->setProperty("tag", tag);
}

} // namespace qk::ui
