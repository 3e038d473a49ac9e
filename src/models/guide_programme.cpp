/*
 * Turns the programme's UTC seconds into local date-times for display.
 */
#include "models/guide_programme.h"

EpgEntry GuideProgramme::toEpgEntry() const {
    return {title, QDateTime::fromSecsSinceEpoch(start), QDateTime::fromSecsSinceEpoch(stop)};
}
