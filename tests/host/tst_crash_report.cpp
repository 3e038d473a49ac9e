/*
 * Runs the real program four times on one set of folders, against a fake panel and a fake playlist
 * server. The first run stores an account, the next is made to crash, the one after must send that
 * crash to the panel, and the last must send nothing. What one run leaves on disk is what the next
 * one finds, so their order matters. The children are watched from outside, through their exit,
 * their files and the panel's list of requests.
 */
#include "fakes/fake_panel.h"
#include "fakes/fake_xtream_server.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <memory>
#include <vector>

namespace {
constexpr const char* kAppKey = "crash-report-key";
// Distinctive enough that any trace of it in a report is a leak.
constexpr const char* kPassword = "Qx7-crash-s3cret";
constexpr int kDeadline = 60'000;
} // namespace

// The real program, crashed on purpose through its developer switch, then started again: the
// crash reaches the provider's panel once, without credentials, and never again.
class TestCrashReport : public QObject {
    Q_OBJECT
    QTemporaryDir _dir;
    FakePanel _panel{kAppKey};
    FakeXtreamServer _server;
    // Owns the processes to the end, so the raw pointers from _start() stay valid while the vector
    // grows, and cleanupTestCase() can stop what a failed check left running.
    std::vector<std::unique_ptr<QProcess>> _children;

    QString _path(const QString& name) const { return _dir.filePath(name); }

    // Points the config, data and cache folders into the temporary directory, so a run does not
    // touch the user's own. The two OMBRIX variables are removed because a developer's shell may
    // have them set, and a stray OMBRIX_CRASH would reach the plain runs too.
    QProcess* _start(const QString& crash = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", _path("xdg-config"));
        env.insert("XDG_DATA_HOME", _path("xdg-data"));
        env.insert("XDG_CACHE_HOME", _path("xdg-cache"));
        env.insert("OMBRIX_CONFIG_DIR", _path("config"));
        env.remove("OMBRIX_DEPLOYMENT");
        env.remove("OMBRIX_CRASH");
        if (!crash.isEmpty())
            env.insert("OMBRIX_CRASH", crash);
        auto child = std::make_unique<QProcess>();
        child->setProcessEnvironment(env);
        child->setProcessChannelMode(QProcess::ForwardedChannels);
        child->start(OMBRIX_PROGRAM, {"--deployment", _path("deployment.json")});
        _children.push_back(std::move(child));
        return _children.back().get();
    }
    // Asks with terminate() first, so the program can end in its normal way; kill() follows after
    // ten seconds. The last wait returns at once if the child is already gone.
    static void _stop(QProcess* child) {
        if (child->state() == QProcess::NotRunning)
            return;
        child->terminate();
        if (!child->waitForFinished(10'000))
            child->kill();
        child->waitForFinished(10'000);
    }
    // Searches the data folder with its subfolders, so the test need not know where below it the
    // program puts the files.
    QStringList _crashFiles() const {
        QStringList found;
        QDirIterator it(_path("xdg-data"), {"crash-*.txt"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            found << it.next();
        return found;
    }
    QList<FakePanel::Request> _faults() const {
        QList<FakePanel::Request> faults;
        for (const auto& request : _panel.requests())
            if (request.field("action") == "fault")
                faults << request;
        return faults;
    }
    int _asked(const QString& action) const {
        int n = 0;
        for (const auto& request : _panel.requests())
            n += request.field("action") == action;
        return n;
    }
    // False while the file is missing, so it can be polled from the start. The pattern asks for a
    // value: currentAccount=abc matches, a bare currentAccount= at the end of its line does not.
    bool _hasCurrentAccount() const {
        QFile file(_path("config/ombrix.ini"));
        return file.open(QIODevice::ReadOnly) &&
               QRegularExpression("(?m)^currentAccount=\\S").match(file.readAll()).hasMatch();
    }

private slots:
    void initTestCase() {
        QVERIFY(_dir.isValid());
        for (const char* folder : {"xdg-config", "xdg-data", "xdg-cache", "config"})
            QVERIFY(QDir().mkpath(_path(folder)));
        _server.addAccount("viewer", kPassword);
        // The panel hands out the same user name and password the server knows, so the first run
        // gets its account without anyone typing it.
        _panel.setAnswer(
            "device",
            QJsonObject{{"playlists", QJsonArray{QJsonObject{{"id", "crash-list"},
                                                             {"title", "Crash list"},
                                                             {"server", _server.address()},
                                                             {"username", "viewer"},
                                                             {"password", kPassword},
                                                             {"backups", QJsonArray{}}}}}});
        const QJsonObject deployment{{"panelUrls", QJsonArray{_panel.base(0)}},
                                     {"panelAppKey", kAppKey},
                                     {"connectivityCheckUrl", _panel.connectivityUrl()}};
        QFile file(_path("deployment.json"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(deployment).toJson());
    }

    void cleanupTestCase() {
        for (const auto& child : _children)
            _stop(child.get());
    }

    void aCrashIsReportedOnceAtTheNextStartWithoutCredentials() {
        // A first run takes the panel's playlist, so the crash below has a current account.
        QProcess* first = _start();
        QTRY_VERIFY_WITH_TIMEOUT(_hasCurrentAccount(), kDeadline);
        _stop(first);
        QVERIFY(_crashFiles().isEmpty()); // a plain stop is no crash

        QProcess* crashing = _start("segv");
        QVERIFY(crashing->waitForFinished(kDeadline));
        QCOMPARE(crashing->exitStatus(), QProcess::CrashExit);
        QCOMPARE(crashing->exitCode(), SIGSEGV);
        QCOMPARE(_crashFiles().size(), 1);

        // Drops what the first two runs sent, so that the count of one belongs to the run started
        // here.
        _panel.clearRequests();
        QProcess* second = _start();
        QTRY_COMPARE_WITH_TIMEOUT(_faults().size(), 1, kDeadline);
        const FakePanel::Request fault = _faults().first();
        QCOMPARE(fault.field("kind"), QString("crash"));
        const QString error = fault.field("error");
        QVERIFY2(error.startsWith("SIGSEGV: "), qPrintable(error));
        QVERIFY2(!error.contains("://"), qPrintable(error));
        // Fails on password= followed by a character other than the ellipsis: password=abc is
        // caught, password=… passes.
        QVERIFY2(!QRegularExpression("password=[^…]").match(error).hasMatch(), qPrintable(error));
        QCOMPARE(fault.field("server"), _server.address());
        for (const auto& [name, value] : fault.fields)
            QVERIFY2(!value.contains(kPassword), qPrintable(name));
        QVERIFY(_crashFiles().isEmpty());
        // The run goes on to its panel synchronisation; the crash is not sent a second time.
        QTRY_VERIFY_WITH_TIMEOUT(_asked("device") >= 1, kDeadline);
        _stop(second);
        QCOMPARE(_faults().size(), 1);

        _panel.clearRequests();
        QProcess* third = _start();
        // Absence needs a sign of life: the device request shows that this run has reached its
        // panel before the zero is checked.
        QTRY_VERIFY_WITH_TIMEOUT(_asked("device") >= 1, kDeadline);
        _stop(third);
        QCOMPARE(_faults().size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestCrashReport)
#include "tst_crash_report.moc"
