import QtQml
import QtQuick.Controls

// The routes of the sign-in and account screens on the root navigator. A screen holds one,
// given its StackView; everything that moves between these screens goes through it.
QtObject {
    property StackView navigator: null

    readonly property url homeUrl: Qt.resolvedUrl("home/HomeScreen.qml")
    readonly property url loginUrl: Qt.resolvedUrl("LoginScreen.qml")
    readonly property url playlistsUrl: Qt.resolvedUrl("PlaylistsScreen.qml")
    readonly property url editPlaylistUrl: Qt.resolvedUrl("EditPlaylistScreen.qml")
    readonly property url accountUrl: Qt.resolvedUrl("AccountScreen.qml")
    readonly property url playerUrl: Qt.resolvedUrl("player/PlayerScreen.qml")
    readonly property url hiddenCategoriesUrl: Qt.resolvedUrl("settings/HiddenCategoriesScreen.qml")
    readonly property url speedTestUrl: Qt.resolvedUrl("settings/SpeedTestScreen.qml")
    readonly property url parentalControlUrl: Qt.resolvedUrl("settings/ParentalControlScreen.qml")
    readonly property url movieDetailUrl: Qt.resolvedUrl("vod/MovieDetailScreen.qml")
    readonly property url seriesDetailUrl: Qt.resolvedUrl("vod/SeriesDetailScreen.qml")
    readonly property url searchUrl: Qt.resolvedUrl("search/SearchScreen.qml")
    readonly property url guideUrl: Qt.resolvedUrl("guide/GuideScreen.qml")
    readonly property url programmesUrl: Qt.resolvedUrl("live/ProgrammeListScreen.qml")

    // The whole route stack becomes one fresh screen.
    function _replaceAll(url, properties) {
        if (navigator)
            navigator.replace(null, url, properties || {});
    }
    function _push(url, properties) {
        if (navigator)
            navigator.push(url, properties || {});
    }

    function home() { _replaceAll(homeUrl); }
    function firstRunLogin() { _replaceAll(loginUrl, { adding: false }); }
    function playlistsOnly() { _replaceAll(playlistsUrl); }
    function addAccount() { _push(loginUrl, { adding: true }); }
    function playlists() { _push(playlistsUrl); }
    function editPlaylist(accountId) { _push(editPlaylistUrl, { accountId: accountId }); }
    function account() { _push(accountUrl); }
    function hiddenCategories() { _push(hiddenCategoriesUrl); }
    function speedTest() { _push(speedTestUrl); }
    function parentalControl() { _push(parentalControlUrl); }
    // The detail pages take the record of the list they were opened from (a VodStream, a Series).
    function movieDetail(movie) { _push(movieDetailUrl, { movie: movie }); }
    function seriesDetail(series) { _push(seriesDetailUrl, { series: series }); }
    function search() { _push(searchUrl, { favoritesMode: false }); }
    function favorites() { _push(searchUrl, { favoritesMode: true }); }
    function guide() { _push(guideUrl); }
    // A channel's programmes; items and index: the zapping list it plays in.
    function programmes(streamId, items, index) {
        _push(programmesUrl, { streamId: streamId, items: items, index: index });
    }
    // The player opens and closes without a transition, over the screen that opened it.
    // start: resume position in milliseconds, below zero for none.
    function player(items, index, live, start) {
        if (navigator)
            navigator.push(playerUrl, { items: items, index: index || 0, live: !!live,
                                        start: start === undefined ? -1 : start },
                           StackView.Immediate);
    }
    function back() {
        if (navigator && navigator.depth > 1)
            navigator.pop();
    }
}
