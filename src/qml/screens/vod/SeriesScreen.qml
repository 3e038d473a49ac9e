import QtQuick
import Ombrix

// The series section of home: the movies section's screen on the series lists.
VodScreen {
    objectName: "seriesScreen"
    section: "series"
}
