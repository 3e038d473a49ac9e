/*
 * Backs one download button by looking up the request's key in the manager whenever a property is
 * read, so it keeps no copy of the download that could go stale. Another manager, request or
 * language, like a change inside the manager, ends in stateChanged, which has QML read the label,
 * icon, progress and flags again. activate() asks DownloadLook with the same inputs as label() and
 * icon(), so the button does what it shows.
 */
#include "controllers/downloads/download_button_controller.h"

#include "controllers/downloads/download_look.h"
#include "controllers/downloads/language_link.h"
#include "l10n/translator.h"
#include "services/downloads/download_request.h"
#include "services/downloads/downloads.h"

DownloadButtonController::DownloadButtonController(QObject* parent) : QObject(parent) {}

void DownloadButtonController::setDownloads(Downloads* downloads) {
    if (_downloads == downloads)
        return;
    // Otherwise a former manager that lives on would keep raising stateChanged for a button that
    // has left it.
    if (_downloads)
        disconnect(_downloads, nullptr, this, nullptr);
    _downloads = downloads;
    if (_downloads)
        connect(_downloads, &Downloads::changed, this, &DownloadButtonController::stateChanged);
    emit downloadsChanged();
    emit stateChanged();
}

void DownloadButtonController::setRequest(const QVariantMap& request) {
    if (_request == request)
        return;
    _request = request;
    emit requestChanged();
    emit stateChanged();
}

void DownloadButtonController::setTranslator(Translator* translator) {
    // followLanguage() calls setLang() itself, so langChanged and stateChanged come before
    // translatorChanged. A null translator leaves the last language in place.
    if (followLanguage(this, _translator, translator))
        emit translatorChanged();
}

void DownloadButtonController::setLang(const QString& lang) {
    if (_lang == lang)
        return;
    _lang = lang;
    emit langChanged();
    emit stateChanged();
}

std::optional<Download> DownloadButtonController::_download() const {
    const QString key = _request.value(QStringLiteral("key")).toString();
    // A request without a "key" entry reads as an empty string here, so it counts as having no
    // download.
    if (!_downloads || key.isEmpty())
        return std::nullopt;
    return _downloads->byKey(key);
}

QString DownloadButtonController::label() const {
    return DownloadLook::button(_download(), _lang).label;
}

QString DownloadButtonController::icon() const {
    return DownloadLook::button(_download(), _lang).icon;
}

bool DownloadButtonController::actionable() const {
    // The address is asked for whatever the action is, so a request without a url also turns off
    // pause and resume.
    return DownloadLook::button(_download(), _lang).action != DownloadLook::Button::Action::None &&
           !_request.value(QStringLiteral("url")).toString().isEmpty();
}

bool DownloadButtonController::inProgress() const {
    const std::optional<Download> d = _download();
    return d && d->status != DownloadState::Complete && !DownloadStates::isFailedGroup(d->status);
}

bool DownloadButtonController::complete() const {
    const std::optional<Download> d = _download();
    return d && d->status == DownloadState::Complete;
}

double DownloadButtonController::progress() const {
    const std::optional<Download> d = _download();
    return d ? d->progress : 0.0;
}

void DownloadButtonController::activate() {
    if (!actionable())
        return;
    // One lookup serves both the choice of action and the call below, so both mean the same
    // download.
    const std::optional<Download> d = _download();
    switch (DownloadLook::button(d, _lang).action) {
    case DownloadLook::Button::Action::Start:
        DownloadRequest::fromVariant(_request).start(_downloads);
        break;
    case DownloadLook::Button::Action::Resume:
        _downloads->resume(*d);
        break;
    case DownloadLook::Button::Action::Pause:
        _downloads->pause(*d);
        break;
    case DownloadLook::Button::Action::None:
        break;
    }
}
