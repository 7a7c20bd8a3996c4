// The accessibility events the windows raise beyond Qt's own, recorded while
// one of these lives.
#pragma once

#include "gui/announce.h"

#include <QList>
#include <QPointer>
#include <QString>

class RecordedAccessibleEvents {
public:
    struct Event {
        QAccessible::Event type;
        QPointer<QObject> object;
        QString name;  // the object's name as the event was raised
    };

    RecordedAccessibleEvents()
    {
        Recorder() = this;
        SetAccessibleEventObserver(Record);
    }
    ~RecordedAccessibleEvents()
    {
        SetAccessibleEventObserver(nullptr);
        Recorder() = nullptr;
    }
    RecordedAccessibleEvents(const RecordedAccessibleEvents &) = delete;
    RecordedAccessibleEvents &operator=(const RecordedAccessibleEvents &) = delete;

    // The names an object had at its events of one type, in order.
    QStringList Names(QAccessible::Event type, const QObject *object) const
    {
        QStringList names;
        for (const Event &event : events)
            if (event.type == type && event.object == object)
                names << event.name;
        return names;
    }

    QList<Event> events;

private:
    static RecordedAccessibleEvents *&Recorder()
    {
        static RecordedAccessibleEvents *recorder = nullptr;
        return recorder;
    }
    static void Record(QObject *object, QAccessible::Event type)
    {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(object);
        if (Recorder() != nullptr)
            Recorder()->events.append({type, object, accessible ? accessible->text(QAccessible::Name) : QString()});
    }
};
