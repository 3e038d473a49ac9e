#pragma once

#include <QLoggingCategory>

// The sign-in and account screens' controllers.
Q_DECLARE_LOGGING_CATEGORY(lcScreens)
