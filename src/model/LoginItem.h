#pragma once

#include <QString>

// Starting the program when the user logs in.
class LoginItem
{
public:
    virtual ~LoginItem() = default;
    // Each returns false and sets error to a readable description when it fails.
    virtual bool registerItem(QString *error) = 0;
    virtual bool unregisterItem(QString *error) = 0;
};
