/*
 * Defines the single lcScreens category object that the including files log through.
 */
#include "controllers/screens_log.h"

Q_LOGGING_CATEGORY(lcScreens, "ombrix.screens")
