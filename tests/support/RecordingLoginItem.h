/*
 * Logs each request by name and succeeds until a test sets fails.
 */
#pragma once

#include "model/LoginItem.h"

#include <QStringList>

class RecordingLoginItem final : public LoginItem
{
public:
    bool registerItem(QString *error) override { return answer(u"register", error); }
    bool unregisterItem(QString *error) override { return answer(u"unregister", error); }

    QStringList calls;
    bool fails = false;

private:
    bool answer(const char16_t *call, QString *error)
    {
        /* Logged before the outcome is decided, so refused requests appear too. */
        calls.append(QString::fromUtf16(call));
        /* With fails set, the caller must pass a valid error pointer. */
        if (fails)
            *error = QStringLiteral("the session refused it");
        return !fails;
    }
};
