/*
 * Reads QML as plain text, without loading it, and reports each place that breaks the rules on
 * text formats and outside links. The source first goes through code(), which blanks comments and
 * string contents but keeps the length and the line breaks, so a position found in the result
 * gives the line in the source. offences() then makes three searches over that blanked copy and
 * gathers what they find in one list. The table test holds this check to small snippets with a
 * known number of offences, and the last test runs it over every .qml file below the program's QML
 * directory.
 */
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

// What the program's QML may do with outside data: every text element shows its text as plain
// text (a title holding "<img src=…>" would otherwise make the program fetch that address), and
// nothing opens an address outside the program but the C++ link gate.
class TestQmlSources : public QObject {
    Q_OBJECT

    struct Offence {
        // Counted from 1, as editors do; lineAt() sets it.
        int line = 0;
        QString what;
    };

    // The source with comments and the insides of string literals blanked out, and escaped
    // characters (in regular expressions) too; line breaks stay where they are.
    static QString code(const QString& qml) {
        // Characters are read from qml and blanked in out, so text already blanked can still be
        // examined. Nothing is inserted or removed, which keeps every index valid in both strings.
        QString out = qml;
        const auto blank = [&out](qsizetype i) {
            if (out[i] != '\n')
                out[i] = ' ';
        };
        // Null outside a string; inside one, the character that opened it. Only that same
        // character closes the string, so the apostrophe in "it's" does not.
        QChar quote;
        for (qsizetype i = 0; i < out.size(); ++i) {
            const QChar c = qml[i];
            const QChar next = i + 1 < qml.size() ? qml[i + 1] : QChar();
            if (!quote.isNull()) {
                // An escape takes two characters at once, so the quote in \" does not end the
                // string.
                if (c == '\\' && i + 1 < qml.size()) {
                    blank(i);
                    blank(++i);
                } else if (c == quote) {
                    quote = QChar();
                } else {
                    blank(i);
                }
            } else if (c == '"' || c == '\'' || c == '`') {
                quote = c;
            } else if (c == '\\' && i + 1 < qml.size()) {
                // Outside strings this covers regular expressions: the brace in /\{/ must not
                // count as the start of a block, nor the quote in /\"/ as the start of a string.
                blank(i);
                blank(++i);
            } else if (c == '/' && next == '/') {
                while (i < qml.size() && qml[i] != '\n')
                    blank(i++);
            } else if (c == '/' && next == '*') {
                const qsizetype end = qml.indexOf(QLatin1String("*/"), i + 2);
                // A comment that is never closed runs to the end of the source.
                const qsizetype stop = end < 0 ? qml.size() : end + 2;
                while (i < stop)
                    blank(i++);
                // The loop's own ++i follows; without this step back, the character right after
                // the comment would be skipped, and it may be a quote or a brace.
                --i;
            }
        }
        return out;
    }

    // Accepts Text.PlainText and TextEdit.PlainText alike. Anything else fails, including a bare
    // name or the start of a conditional expression, because the patterns capture only the first
    // word after the colon.
    static bool plain(const QString& format) {
        return format.endsWith(QLatin1String(".PlainText"));
    }

    static QList<Offence> offences(const QString& qml) {
        const QString c = code(qml);
        // One more than the line breaks before the position, so a match on the first line gives 1.
        const auto lineAt = [&c](qsizetype at) { return int(c.left(at).count('\n')) + 1; };
        QList<Offence> found;

        // Text elements, whichever module they come from, including inline components.
        static const QRegularExpression element(
            QStringLiteral(R"((?<![\w.])((?:\w+\.)*(?:Text|Label|TextEdit|TextArea))\s*\{)"));
        // Accepts a colon only: an element must declare its format in its own body, and an
        // assignment from script does not count here.
        static const QRegularExpression format(QStringLiteral(R"(\btextFormat\s*:\s*([\w.]+))"));
        for (auto it = element.globalMatch(c); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            // The element's own lines, without those of the elements inside it.
            QString own;
            // The match already took the opening brace, so the walk starts inside the element and
            // stops when the depth is back at 0. For "Text { text: a; Item { x: 1 } }" the depth
            // goes 1, 2, 1, 0 and own keeps the text binding and the word Item, but not x.
            int depth = 1;
            for (qsizetype i = m.capturedEnd(); i < c.size() && depth > 0; ++i) {
                depth += c[i] == '{' ? 1 : c[i] == '}' ? -1 : 0;
                if (depth == 1 && c[i] != '}')
                    own += c[i];
            }
            // An element inside this one is not lost: the search goes on right after the outer
            // opening brace and meets it as a match of its own.
            const QRegularExpressionMatch f = format.match(own);
            if (!f.hasMatch() || !plain(f.captured(1)))
                found.append(
                    {lineAt(m.capturedStart(1)), m.captured(1) + " without a plain-text format"});
        }
        // Nor may a component built on a text element be turned to markup where it is used.
        static const QRegularExpression anyFormat(
            QStringLiteral(R"(\btextFormat\s*[:=]\s*([\w.]+))"));
        // Takes a binding as well as an assignment from script. A comparison with == is not
        // matched, since a second equals sign follows where the pattern needs a word.
        for (auto it = anyFormat.globalMatch(c); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            if (!plain(m.captured(1)))
                found.append({lineAt(m.capturedStart()), "textFormat " + m.captured(1)});
        }
        static const QRegularExpression opener(QStringLiteral(R"(\bopenUrlExternally\b)"));
        for (auto it = opener.globalMatch(c); it.hasNext();)
            found.append({lineAt(it.next().capturedStart()), "Qt.openUrlExternally"});
        return found;
    }

private slots:
    void theCheckFindsWhatItShould_data() {
        QTest::addColumn<QString>("qml");
        QTest::addColumn<int>("found");
        QTest::newRow("plain")
            << "Item {\n Text {\n  textFormat: Text.PlainText\n  text: name\n }\n}" << 0;
        QTest::newRow("no format") << "Item {\n Text { text: name }\n}" << 1;
        // Two offences for one mistake: the element has no plain-text format, and the format it
        // does set is caught by the search over all formats.
        QTest::newRow("styled") << "Text {\n textFormat: Text.StyledText\n text: name\n}" << 2;
        QTest::newRow("a label, qualified")
            << "import QtQuick.Controls as C\nC.Label {\n text: name\n}" << 1;
        QTest::newRow("an inline component")
            << "Item {\n component Line: Text {\n  text: name\n }\n}" << 1;
        // The inner Text is in order, so the one offence is the outer element's.
        QTest::newRow("the format of an element inside does not count")
            << "Text {\n text: name\n Item { Text { textFormat: Text.PlainText } }\n}" << 1;
        // The string also holds a closing brace, which would end the element early if it were not
        // blanked.
        QTest::newRow("a format in a comment or a string does not count")
            << "Text {\n // textFormat: Text.PlainText\n text: \"textFormat: Text.PlainText }\"\n}"
            << 1;
        // Of the braces in the text binding, two are in strings and two are escaped in a regular
        // expression. All four are blanked, so the depth is still 1 at textFormat.
        QTest::newRow("braces in strings and expressions")
            << "Text {\n text: \"{\" + s.replace(/\\{n\\}/g, '}')\n textFormat: Text.PlainText\n}"
            << 0;
        // MaterialIcon is not among the element names searched for, so only the search over all
        // formats can find this one.
        QTest::newRow("a text-based component turned to markup")
            << "MaterialIcon {\n textFormat: Text.RichText\n}" << 1;
        QTest::newRow("set from script") << "Item {\n Component.onCompleted: t.textFormat = "
                                            "Text.AutoText\n}"
                                         << 1;
        QTest::newRow("opened outside the program")
            << "Item {\n function go() { Qt.openUrlExternally(url) }\n}" << 1;
        QTest::newRow("no text element") << "Item {\n property string textLabel\n}" << 0;
    }
    void theCheckFindsWhatItShould() {
        QFETCH(QString, qml);
        // QTEST compares with the column of the current row and needs the same type on both sides,
        // hence the cast from the list's size type to int.
        QTEST(int(offences(qml).size()), "found");
    }

    void everyQmlTextOfTheProgramIsPlain() {
        // Offences are gathered over all files and printed before the test fails, so one run shows
        // every place to correct.
        QStringList found;
        int files = 0;
        for (QDirIterator it(QStringLiteral(OMBRIX_QML_DIR), {QStringLiteral("*.qml")}, QDir::Files,
                             QDirIterator::Subdirectories);
             it.hasNext();) {
            QFile file(it.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            ++files;
            for (const Offence& o : offences(QString::fromUtf8(file.readAll())))
                found << QStringLiteral("%1:%2: %3")
                             .arg(QDir(QStringLiteral(OMBRIX_QML_DIR))
                                      .relativeFilePath(file.fileName()))
                             .arg(o.line)
                             .arg(o.what);
        }
        // A wrong or empty directory would give no offences and pass without having checked
        // anything.
        QVERIFY(files > 0);
        for (const QString& offence : std::as_const(found))
            qWarning().noquote() << offence;
        QVERIFY2(found.isEmpty(), qPrintable(QString("%1 places above").arg(found.size())));
    }
};

// The sources are only read as text, so a core application is enough and no display is needed.
QTEST_GUILESS_MAIN(TestQmlSources)
#include "tst_qml_sources.moc"
