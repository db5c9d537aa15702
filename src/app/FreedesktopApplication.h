#pragma once

#include "app/SingleInstance.h"

#include <QDBusAbstractAdaptor>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

// The desktops' own convention for a program with one instance (org.freedesktop.Application, on the
// instance's object): Activate opens the panel, ActivateAction takes "toggle", "show" and "hide", as
// `gapplication action app.horalune.Horalune toggle` and the desktop entry's action send them.
class FreedesktopApplicationAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

public:
    explicit FreedesktopApplicationAdaptor(SingleInstance *instance)
        : QDBusAbstractAdaptor(instance)
        , m_instance(instance)
    {
    }

public Q_SLOTS:
    void Activate(const QVariantMap &) { Q_EMIT m_instance->commandReceived(InstanceCommand::show); }
    void Open(const QStringList &, const QVariantMap &) { Q_EMIT m_instance->commandReceived(InstanceCommand::show); }
    void ActivateAction(const QString &name, const QVariantList &, const QVariantMap &)
    {
        if (const auto command = SingleInstance::commandNamed(name, Qt::CaseInsensitive))
            Q_EMIT m_instance->commandReceived(*command);
    }

private:
    SingleInstance *m_instance;
};
