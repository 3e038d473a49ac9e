/*
 * Registers the C++ services with the QML engine, through one small struct for each service, so
 * the service classes themselves need no singleton registration of their own. When QML first uses
 * a name, the engine calls that struct's create(), which finds the Startup belonging to the engine
 * and takes the service from it, directly or through its AppState. hand() then marks the object as
 * owned by C++. SupportChat is the exception: it is built anew for each engine and left for that
 * engine to delete.
 */
#pragma once

// The services as QML singletons. Each create() returns the instance start-up made for that
// engine, so QML never builds a service of its own and the C++ side keeps ownership.

#include "app/crash_notice.h"
#include "app/startup.h"
#include "controllers/screen_options.h"
#include "controllers/settings/support_chat.h"
#include "l10n/translator.h"
#include "services/accounts/account_session.h"
#include "services/accounts/app_state.h"
#include "services/downloads/downloads.h"
#include "services/faults/fault_reporter.h"
#include "services/guide/xtream_guide.h"
#include "services/links/link_opener.h"
#include "services/panel/panel_sync.h"
#include "services/parental/locked_categories.h"
#include "services/parental/parental_lock.h"
#include "services/reminders/reminders.h"
#include "services/recording/recordings.h"
#include "services/settings/settings.h"
#include "services/update/update_gate.h"
#include "ui/system_appearance.h"
#include "ui/theme_controller.h"

#include <QJSEngine>
#include <QQmlEngine>

namespace ServiceSingleton {
// Every service that outlives the engine's use of it passes through here on its way to QML. The
// engine has to be tied to its Startup before any QML that names one of these singletons is
// loaded, since create() looks the start-up up by engine and has no other source for the instance.
template <typename T> T* hand(T* instance) {
    Q_ASSERT_X(instance, "ServiceSingleton", "the engine was not registered with a start-up");
    // Without this the engine would treat the object returned by create() as its own and delete it
    // when the engine goes, while Startup still holds it.
    QJSEngine::setObjectOwnership(instance, QJSEngine::CppOwnership);
    return instance;
}
} // namespace ServiceSingleton

// The pattern the structs below follow. Q_GADGET lets moc read the registration macros without
// making the struct a QObject, and QML_FOREIGN points the registration at the real service class.
// Q_GADGET ends in a private section, so the "public:" after the macros is needed for the engine
// to reach create().
struct SettingsSingleton {
    Q_GADGET
    QML_FOREIGN(Settings)
    QML_NAMED_ELEMENT(Settings)
    QML_SINGLETON
public:
    // The engine finds this function by its name, its two parameters and its return type, which
    // must be the class named in QML_FOREIGN; with another signature it would not be used as the
    // factory.
    static Settings* create(QQmlEngine* engine, QJSEngine*) {
        return ServiceSingleton::hand(Startup::of(engine)->settings());
    }
};

// The session, the panel sync and the fault reporter come from the same AppState, so QML sees the
// very objects that work together there.
struct AccountSessionSingleton {
    Q_GADGET
    QML_FOREIGN(AccountSession)
    QML_NAMED_ELEMENT(AccountSession)
    QML_SINGLETON
public:
    static AccountSession* create(QQmlEngine* engine, QJSEngine*) {
        return ServiceSingleton::hand(Startup::of(engine)->appState()->session());
    }
};

struct PanelSyncSingleton {
    Q_GADGET
    QML_FOREIGN(PanelSync)
    QML_NAMED_ELEMENT(PanelSync)
    QML_SINGLETON
public:
    static PanelSync* create(QQmlEngine* engine, QJSEngine*) {
        return ServiceSingleton::hand(Startup::of(engine)->appState()->panel());
    }
};

struct FaultReporterSingleton {
    Q_GADGET
    QML_FOREIGN(FaultReporter)
    QML_NAMED_ELEMENT(FaultReporter)
    QML_SINGLETON
public:
    static FaultReporter* create(QQmlEngine* engine, QJSEngine*) {
        return ServiceSingleton::hand(Startup::of(engine)->appState()->faults());
    }
};

struct SystemAppearanceSingleton {
    Q_GADGET
    QML_FOREIGN(SystemAppearance)
    QML_NAMED_ELEMENT(SystemAppearance)
    QML_SINGLETON
public:
    static SystemAppearance* create(QQmlEngine* engine, QJSEngine*) {
        return ServiceSingleton::hand(Startup::of(engine)->appearance());
    }
};

struct TranslatorSingleton {
    Q_GADGET
    QML_FOREIGN(Translator)
    QML_NAMED_ELEMENT(Translator)
    QML_SINGLETON
public:
    static Translator* create(QQmlEngine* engine, QJSEngine*) {
        return ServiceSingleton::hand(Startup::of(engine)->translator());
    }
};

// The one service whose QML name differs from its class: QML writes Theme, C++ says
// ThemeController.
struct ThemeSingleton {
    Q_GADGET
    QML_FOREIGN(ThemeController)
    QML_NAMED_ELEMENT(Theme)
    QML_SINGLETON
public:
    static ThemeController* create(QQmlEngine* engine, QJSEngine*) {
        return ServiceSingleton::hand(Startup::of(engine)->theme());
    }
};

struct UpdateGateSingleton {
    Q_GADGET
    QML_FOREIGN(UpdateGate)
    QML_NAMED_ELEMENT(UpdateGate)
    QML_SINGLETON
public:
    static UpdateGate* create(QQmlEngine* engine, QJSEngine*) {
        return ServiceSingleton::hand(Startup::of(engine)->updateGate());
    }
};

struct DownloadsSingleton {
    Q_GADGET
    QML_FOREIGN(Downloads)
    QML_NAMED_ELEMENT(Downloads)
    QML_SINGLETON
public:
    static Downloads* create(QQmlEngine* engine, QJSEngine*) {
        return ServiceSingleton::hand(Startup::of(engine)->downloads());
    }
};

struct RecordingsSingleton {
    Q_GADGET
    QML_FOREIGN(Recordings)
    QML_NAMED_ELEMENT(Recordings)
    QML_SINGLETON
public:
    static Recordings* create(QQmlEngine* engine, QJSEngine*) {
        return ServiceSingleton::hand(Startup::of(engine)->recordings());
    }
};

struct XtreamGuideSingleton {
    Q_GADGET
    QML_FOREIGN(XtreamGuide)
    QML_NAMED_ELEMENT(XtreamGuide)
    QML_SINGLETON
public:
    static XtreamGuide* create(QQmlEngine* engine, QJSEngine*) {
        return ServiceSingleton::hand(Startup::of(engine)->xtreamGuide());
    }
};

struct RemindersSingleton {
    Q_GADGET
    QML_FOREIGN(Reminders)
    QML_NAMED_ELEMENT(Reminders)
    QML_SINGLETON
public:
    static Reminders* create(QQmlEngine* engine, QJSEngine*) {
        return ServiceSingleton::hand(Startup::of(engine)->reminders());
    }
};

// It must be the instance start-up raised, because the pending flag lives in the object: a second
// CrashNotice would stay at pending = false, and a dismiss() from QML would not lower the first
// one.
struct CrashNoticeSingleton {
    Q_GADGET
    QML_FOREIGN(CrashNotice)
    QML_NAMED_ELEMENT(CrashNotice)
    QML_SINGLETON
public:
    static CrashNotice* create(QQmlEngine* engine, QJSEngine*) {
        return ServiceSingleton::hand(Startup::of(engine)->crashNotice());
    }
};

struct LinkOpenerSingleton {
    Q_GADGET
    QML_FOREIGN(LinkOpener)
    QML_NAMED_ELEMENT(LinkOpener)
    QML_SINGLETON
public:
    static LinkOpener* create(QQmlEngine* engine, QJSEngine*) {
        return ServiceSingleton::hand(Startup::of(engine)->links());
    }
};

struct ScreenOptionsSingleton {
    Q_GADGET
    QML_FOREIGN(ScreenOptions)
    QML_NAMED_ELEMENT(ScreenOptions)
    QML_SINGLETON
public:
    static ScreenOptions* create(QQmlEngine* engine, QJSEngine*) {
        return ServiceSingleton::hand(Startup::of(engine)->screenOptions());
    }
};

struct ParentalLockSingleton {
    Q_GADGET
    QML_FOREIGN(ParentalLock)
    QML_NAMED_ELEMENT(ParentalLock)
    QML_SINGLETON
public:
    static ParentalLock* create(QQmlEngine* engine, QJSEngine*) {
        return ServiceSingleton::hand(Startup::of(engine)->parental());
    }
};

// Taken from Startup separately from ParentalLock, not reached through it.
struct LockedCategoriesSingleton {
    Q_GADGET
    QML_FOREIGN(LockedCategories)
    QML_NAMED_ELEMENT(LockedCategories)
    QML_SINGLETON
public:
    static LockedCategories* create(QQmlEngine* engine, QJSEngine*) {
        return ServiceSingleton::hand(Startup::of(engine)->lockedCategories());
    }
};

// One per engine, which owns it; a foreign engine gets one that opens nothing.
struct SupportChatSingleton {
    Q_GADGET
    QML_FOREIGN(SupportChat)
    QML_NAMED_ELEMENT(SupportChat)
    QML_SINGLETON
public:
    // Does not go through hand(): the object is made here and no C++ code keeps it, so the
    // engine's default ownership is what frees it.
    static SupportChat* create(QQmlEngine* engine, QJSEngine*) {
        const Startup* startup = Startup::of(engine);
        // Unlike the other factories, this one accepts an engine that has no start-up, and the
        // chat then gets an empty function in place of a link opener.
        if (!startup)
            return new SupportChat(QString(), {});
        const LinkOpener* links = startup->links();
        // The lambda keeps a bare pointer to the start-up's LinkOpener, so that object must stay
        // alive until the engine has deleted this chat. Its result goes back to the chat as the
        // answer of the call.
        return new SupportChat(startup->deployment().supportUrl,
                               [links](const QUrl& url) { return links->open(url); });
    }
};
