/*
 * Follows a string from outside on its way to a file on disk: ids and extensions become plain
 * names, a path is accepted only when it resolves inside the guarded folder, and what gets created
 * is readable by its owner alone. The name tests work on text only, while the guard and permission
 * tests use real files and links. init gives each test, and each table row, a new temporary
 * folder, so they can link, move and delete freely. The "victim" file lies beside the guarded
 * folder but still within the temporary one, so an escape shows up without touching anything else.
 */
#include "services/files/folder_guard.h"
#include "services/files/private_files.h"
#include "services/files/safe_file_name.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Creates missing parent folders first, since opening a file does not. A failure there is not
// checked separately because it makes the open fail as well. An existing file is emptied.
bool touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly);
}

} // namespace

// File names from outside data, and file work kept inside its folder.
class TestSafeFiles : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> _dir;
    QString _folder; // the guarded folder, inside _dir
    // Joins the text without resolving "..", so the guard receives paths such as files/x/../a.mkv
    // exactly as written.
    QString at(const QString& relative) const { return _dir->filePath(relative); }

private slots:
    // Qt Test calls this before every test function and every data row. Assigning the new folder
    // destroys the previous one together with its contents.
    void init() {
        _dir = std::make_unique<QTemporaryDir>();
        _folder = at(QStringLiteral("files"));
        QVERIFY(QDir().mkpath(_folder));
    }

    // A known container name is kept, trimmed and in lower case. Anything else becomes "mp4", so
    // the result is never empty.
    void extensions_data() {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("kept");
        QTest::newRow("container") << "mkv"
                                   << "mkv";
        QTest::newRow("upper case") << "MP4"
                                    << "mp4";
        QTest::newRow("short") << "ts"
                               << "ts";
        QTest::newRow("spaces around") << " webm "
                                       << "webm";
        // A bad value is replaced as a whole and not repaired: the leading "mkv" is not salvaged
        // from it.
        QTest::newRow("climbs out") << "mkv/../../.bashrc"
                                    << "mp4";
        QTest::newRow("dot dot") << ".."
                                 << "mp4";
        QTest::newRow("dot and container") << ".mkv"
                                           << "mp4";
        QTest::newRow("empty") << ""
                               << "mp4";
        QTest::newRow("unknown word") << "exe"
                                      << "mp4";
        QTest::newRow("very long") << QString(5000, 'a') << "mp4";
        // These letters look like mkv but are other code points. They must not be folded into the
        // ASCII word.
        QTest::newRow("full-width letters") << QString::fromUtf8("ｍｋｖ") << "mp4";
        // The mark is invisible but is not white space, so trimming leaves it in place and the
        // comparison with "mkv" has to fail.
        QTest::newRow("right-to-left mark") << QString::fromUtf8("mkv\u200f") << "mp4";
        // The explicit length of 4 keeps the NUL and the "v" in the string. Without it the text
        // would end at "mk".
        QTest::newRow("nul inside") << QString::fromLatin1("mk\0v", 4) << "mp4";
        QTest::newRow("backslash") << "mkv\\..\\x"
                                   << "mp4";
    }
    void extensions() {
        QFETCH(QString, given);
        QFETCH(QString, kept);
        QCOMPARE(SafeFileName::extension(given), kept);
        // The full name must go through the same filter, so that of() cannot let through an
        // extension that extension() refuses.
        QVERIFY(SafeFileName::of(QStringLiteral("id"), given).endsWith('.' + kept));
    }

    // Every id gives a plain name, and no two ids the same one: ids that would clean to the same
    // characters, that differ only past the kept length, only in letters outside ASCII, or that
    // look like another id's name.
    void idsBecomeDistinctPlainNames() {
        // The two ids built from this differ only in their 201st character, so merely cutting them
        // to 200 or fewer would merge them.
        const QString longBase(200, 'x');
        // Several entries are aimed at particular shortcuts. 5F is the hexadecimal code of the
        // underscore, so "a-5Fb" would clash with "a_b" if underscores were escaped that way and
        // hyphens were not. The two lone surrogates are not valid text and would turn into the
        // same substitute in a UTF-8 conversion. The last entry needs its length of 3 to keep the
        // NUL.
        const QStringList ids{"7",
                              "a/b",
                              "a_b",
                              "a b",
                              "a:b",
                              "a\\b",
                              "",
                              ".",
                              "..",
                              "../..",
                              "/etc/passwd",
                              longBase + "1",
                              longBase + "2",
                              QString::fromUtf8("é"),
                              QString::fromUtf8("è"),
                              QString::fromUtf8("فيلم"),
                              "a-5Fb",
                              "-empty",
                              "-h",
                              QString(1, QChar(0xD800)),
                              QString(1, QChar(0xDC00)),
                              QString::fromLatin1("n\0l", 3)};
        // No dot or slash is allowed, so a name can be neither ".." nor a path of several parts.
        // The "+" also demands a non-empty name for the empty id.
        static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-]+$"));
        QSet<QString> names;
        for (const QString& id : ids) {
            const QString name = SafeFileName::fromId(id);
            QVERIFY2(plain.match(name).hasMatch(), qPrintable(name));
            QVERIFY(name.size() <= SafeFileName::kMaxName);
            QCOMPARE(SafeFileName::fromId(id), name); // the same id, the same name
            names.insert(name);
        }
        // The ids are all different, so a single collision would leave the set smaller than the
        // list.
        QCOMPARE(names.size(), ids.size());
        // An ordinary id stays readable, with its colons turned into underscores and nothing
        // added. An id that already contains an underscore, such as "a_b" above, therefore needs a
        // different form from "a:b".
        QCOMPARE(SafeFileName::fromId("acc1:movie:7"), QString("acc1_movie_7"));
    }

    void contains_data() {
        QTest::addColumn<QString>("path"); // relative to the temporary folder
        QTest::addColumn<bool>("inside");
        QTest::newRow("a file") << "files/a.mkv" << true;
        QTest::newRow("a file not there yet, deeper") << "files/new/b.mkv" << true;
        QTest::newRow("dot dot staying in") << "files/x/../a.mkv" << true;
        // The folder is not inside itself. Inside means strictly below it, with or without a
        // trailing slash.
        QTest::newRow("the folder itself") << "files" << false;
        QTest::newRow("the folder with a slash") << "files/" << false;
        QTest::newRow("climbs out") << "files/a.mkv/../../victim" << false;
        // "no" does not exist, so the file system cannot resolve this path. Taken as text, the two
        // ".." cancel "no" and "files", which leaves x/.bashrc beside the folder.
        QTest::newRow("climbs out of a missing folder") << "files/no/../../x/.bashrc" << false;
        // "files2" begins with "files", so comparing prefixes without the separator would accept
        // it.
        QTest::newRow("a sibling sharing the prefix") << "files2/a.mkv" << false;
        QTest::newRow("the parent") << "victim" << false;
        QTest::newRow("a link to outside") << "files/out/victim" << false;
        QTest::newRow("a link to a file outside") << "files/victim-link" << false;
        // The target does not exist, so this can pass for a file not yet created. Writing to it
        // would follow the link and create the target outside.
        QTest::newRow("a dangling link to outside") << "files/dangling" << false;
        QTest::newRow("a link to inside") << "files/in/a.mkv" << true;
    }
    void contains() {
        QFETCH(QString, path);
        QFETCH(bool, inside);
        QVERIFY(touch(at("files/a.mkv")));
        QVERIFY(touch(at("victim")));
        // QFile::link takes the target first and the name of the link second. This one leads to
        // the parent of the guarded folder.
        QVERIFY(QFile::link(_dir->path(), at("files/out")));
        QVERIFY(QFile::link(at("victim"), at("files/victim-link")));
        QVERIFY(QFile::link(at("nothing-here"), at("files/dangling")));
        QVERIFY(QDir().mkpath(at("files/real")));
        QVERIFY(QFile::link(_folder, at("files/in")));
        QCOMPARE(FolderGuard(_folder).contains(at(path)), inside);
        // A trailing slash in the guard's own folder must not change any answer.
        QCOMPARE(FolderGuard(_folder + '/').contains(at(path)), inside);
    }

    void nothingOutsideIsWrittenMovedOrDeleted() {
        const FolderGuard guard(_folder);
        const QString victim = at("victim");
        QVERIFY(touch(victim));
        QVERIFY(QFile::link(victim, at("files/victim-link")));

        QVERIFY(!guard.remove(_folder + "/a.mkv/../../victim"));
        QVERIFY(QFile::exists(victim));
        // A link that leads out is not touched at all.
        QVERIFY(!guard.remove(at("files/victim-link")));
        QVERIFY(QFile::exists(victim));

        // The path resolves to x/.bashrc beside the folder. Since open also creates missing
        // parents, the refusal has to come first, which is why x itself must not exist afterwards.
        QFile file(_folder + "/sub/../../x/.bashrc");
        QVERIFY(!guard.open(file, QIODevice::WriteOnly));
        QVERIFY(!QFile::exists(at("x/.bashrc")) && !QDir(at("x")).exists());

        QVERIFY(touch(_folder + "/a.part"));
        // Both ends of a move are checked: here the destination lies outside, and in the next call
        // the source does. Both files must still be in place afterwards.
        QVERIFY(!guard.rename(_folder + "/a.part", at("victim")));
        QVERIFY(!guard.rename(victim, _folder + "/stolen"));
        QVERIFY(QFile::exists(victim) && QFile::exists(_folder + "/a.part"));
        QVERIFY(guard.rename(_folder + "/a.part", _folder + "/a.mkv"));
        QVERIFY(guard.remove(_folder + "/a.mkv") && !QFile::exists(_folder + "/a.mkv"));
        // Removing a file that is already gone counts as success, as long as its path lies inside.
        QVERIFY(guard.remove(_folder + "/never-there"));
    }

    // Made by the guard or by hand, folders are 0700 and files 0600 whatever the umask.
    void privateModes() {
        const FolderGuard guard(_folder);
        // Neither "deep" nor "er" exists yet, so opening the file has to create both, each with
        // the private mode.
        QFile file(_folder + "/deep/er/a.mkv");
        QVERIFY(guard.open(file, QIODevice::WriteOnly));
        file.close();
        // On Unix Qt reports the current user's rights in addition to the owner's. Those User
        // flags are masked out, or a 0600 file would compare unequal to kFile.
        const auto mode = [](const QString& path) {
            return QFile::permissions(path) &
                   ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
        };
        QCOMPARE(mode(file.fileName()), PrivateFiles::kFile);
        QCOMPARE(mode(_folder + "/deep"), PrivateFiles::kFolder);
        QCOMPARE(mode(_folder + "/deep/er"), PrivateFiles::kFolder);

        // Opens the folder to others, 0705, to tell the two calls below apart: makeFolder does not
        // touch an existing folder's mode, while restrict tightens it.
        QVERIFY(QFile::setPermissions(_folder, PrivateFiles::kFolder | QFileDevice::ReadOther |
                                                   QFileDevice::ExeOther));
        QVERIFY(PrivateFiles::makeFolder(_folder)); // there already: left as it is
        QVERIFY(mode(_folder) & QFileDevice::ReadOther);
        QVERIFY(PrivateFiles::restrict(_folder));
        QCOMPARE(mode(_folder), PrivateFiles::kFolder);
        // A missing path is no error, so a caller need not check that it exists first.
        QVERIFY(PrivateFiles::restrict(_folder + "/nothing"));
    }
};

QTEST_GUILESS_MAIN(TestSafeFiles)
#include "tst_safe_files.moc"
