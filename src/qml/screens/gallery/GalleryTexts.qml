import QtQuick
import Ombrix

// Looked-up texts in the current language: placeholders, a missing key, dates and durations.
Column {
    id: texts

    spacing: 6

    component Line: Text {
        textFormat: Text.PlainText
        width: texts.width
        color: Theme.fg
        font.pixelSize: 14
        wrapMode: Text.Wrap
    }

    Line {
        text: Tr.tr("whatToWatch")
        font.pixelSize: 20
        font.bold: true
    }
    Line {
        text: Tr.tr("perr_limit").replace(/\{active\}/g, "2").replace(/\{max\}/g, "2")
    }
    Line {
        text: Tr.tr("nextEpisodeIn").replace(/\{n\}/g, Tr.count("seconds", 9)) + "   ·   "
              + Tr.tr("pairOr").replace("{url}", "ombrix.tv/pair")
    }
    Line {
        color: Theme.muted
        text: Tr.tr("expires") + ": " + Tr.formatDate(new Date(2024, 2, 5)) + "   ·   "
              + Tr.tr("resumeFrom") + " " + Tr.formatDuration(3723000) + "   ·   "
              + Tr.formatDuration(3545000) + "   ·   " + Tr.tr("engineHint_vlc")
    }
}
