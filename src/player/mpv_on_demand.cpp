/*
 * Defines the mpv_* functions the player calls and passes each call on to the real libmpv, opened
 * with dlopen when first needed. A forwarder's first call finds its symbol through real(), which
 * gets the library from library(), and keeps the pointer in a local static for later calls. If the
 * library or the symbol is missing, that pointer stays null and the caller gets a null, an error
 * code, an empty event or no action. Both results last as long as the process, so a failed load is
 * not tried again.
 */
#include "player/mpv_on_demand.h"

#include <QLoggingCategory>

#include <dlfcn.h>
#include <mpv/client.h>
#include <mpv/render.h>

Q_LOGGING_CATEGORY(lcMpvLibrary, "ombrix.player.library")

namespace {

// Returns null after a failed load. The library is not closed again, so the function pointers
// taken from it stay valid.
void* library() {
    // A function's static: loaded once, whichever thread asks first, the others waiting.
    static void* const handle = [] {
        // RTLD_NOW resolves the library's functions here, so an unresolved one fails the load and
        // not a later call during playback. RTLD_LOCAL keeps its symbols from serving libraries
        // loaded afterwards.
        void* loaded = dlopen(OMBRIX_MPV_SONAME, RTLD_NOW | RTLD_LOCAL);
        if (!loaded)
            qCWarning(lcMpvLibrary) << "libmpv could not be loaded:" << dlerror();
        return loaded;
    }();
    return handle;
}

template <typename Function> Function* real(const char* name) {
    void* handle = library();
    // The null check matters: glibc reads a null handle as RTLD_DEFAULT, a search of the global
    // scope that could find the forwarder of the same name, which would then call itself without
    // end.
    return handle ? reinterpret_cast<Function*>(dlsym(handle, name)) : nullptr;
}

// Each forwarder looks its function up once; without the library it answers as a failed call.
#define OMBRIX_MPV_REAL(name) static auto* const realFunction = real<decltype(::name)>(#name)

// Zeroed, so its event_id is MPV_EVENT_NONE, mpv's sign for an empty queue.
mpv_event noEvent{};

} // namespace

bool MpvOnDemand::load() {
    return library() != nullptr;
}

extern "C" {

mpv_handle* mpv_create(void) {
    OMBRIX_MPV_REAL(mpv_create);
    return realFunction ? realFunction() : nullptr;
}

int mpv_initialize(mpv_handle* ctx) {
    OMBRIX_MPV_REAL(mpv_initialize);
    return realFunction ? realFunction(ctx) : MPV_ERROR_UNSUPPORTED;
}

mpv_handle* mpv_create_client(mpv_handle* ctx, const char* name) {
    OMBRIX_MPV_REAL(mpv_create_client);
    return realFunction ? realFunction(ctx, name) : nullptr;
}

void mpv_destroy(mpv_handle* ctx) {
    OMBRIX_MPV_REAL(mpv_destroy);
    if (realFunction)
        realFunction(ctx);
}

void mpv_free(void* data) {
    OMBRIX_MPV_REAL(mpv_free);
    if (realFunction)
        realFunction(data);
}

// Null is also mpv's own answer for a property it cannot read. A string that is returned belongs
// to the caller and goes back through mpv_free.
char* mpv_get_property_string(mpv_handle* ctx, const char* name) {
    OMBRIX_MPV_REAL(mpv_get_property_string);
    return realFunction ? realFunction(ctx, name) : nullptr;
}

void mpv_terminate_destroy(mpv_handle* ctx) {
    OMBRIX_MPV_REAL(mpv_terminate_destroy);
    if (realFunction)
        realFunction(ctx);
}

const char* mpv_error_string(int error) {
    OMBRIX_MPV_REAL(mpv_error_string);
    return realFunction ? realFunction(error) : "libmpv could not be loaded";
}

int mpv_set_option_string(mpv_handle* ctx, const char* name, const char* data) {
    OMBRIX_MPV_REAL(mpv_set_option_string);
    return realFunction ? realFunction(ctx, name, data) : MPV_ERROR_UNSUPPORTED;
}

void mpv_set_wakeup_callback(mpv_handle* ctx, void (*cb)(void* d), void* d) {
    OMBRIX_MPV_REAL(mpv_set_wakeup_callback);
    if (realFunction)
        realFunction(ctx, cb, d);
}

int mpv_observe_property(mpv_handle* mpv, uint64_t reply_userdata, const char* name,
                         mpv_format format) {
    OMBRIX_MPV_REAL(mpv_observe_property);
    return realFunction ? realFunction(mpv, reply_userdata, name, format) : MPV_ERROR_UNSUPPORTED;
}

int mpv_command_async(mpv_handle* ctx, uint64_t reply_userdata, const char** args) {
    OMBRIX_MPV_REAL(mpv_command_async);
    return realFunction ? realFunction(ctx, reply_userdata, args) : MPV_ERROR_UNSUPPORTED;
}

int mpv_set_property_async(mpv_handle* ctx, uint64_t reply_userdata, const char* name,
                           mpv_format format, void* data) {
    OMBRIX_MPV_REAL(mpv_set_property_async);
    return realFunction ? realFunction(ctx, reply_userdata, name, format, data)
                        : MPV_ERROR_UNSUPPORTED;
}

// Without the library the timeout is ignored and the empty event comes back at once, so a loop
// that drains until MPV_EVENT_NONE ends.
mpv_event* mpv_wait_event(mpv_handle* ctx, double timeout) {
    OMBRIX_MPV_REAL(mpv_wait_event);
    return realFunction ? realFunction(ctx, timeout) : &noEvent;
}

int mpv_request_log_messages(mpv_handle* ctx, const char* min_level) {
    OMBRIX_MPV_REAL(mpv_request_log_messages);
    return realFunction ? realFunction(ctx, min_level) : MPV_ERROR_UNSUPPORTED;
}

// Without the library *res is left untouched, so callers must go by the status and not by the
// pointer.
int mpv_render_context_create(mpv_render_context** res, mpv_handle* mpv, mpv_render_param* params) {
    OMBRIX_MPV_REAL(mpv_render_context_create);
    return realFunction ? realFunction(res, mpv, params) : MPV_ERROR_UNSUPPORTED;
}

void mpv_render_context_set_update_callback(mpv_render_context* ctx, mpv_render_update_fn callback,
                                            void* callback_ctx) {
    OMBRIX_MPV_REAL(mpv_render_context_set_update_callback);
    if (realFunction)
        realFunction(ctx, callback, callback_ctx);
}

int mpv_render_context_render(mpv_render_context* ctx, mpv_render_param* params) {
    OMBRIX_MPV_REAL(mpv_render_context_render);
    return realFunction ? realFunction(ctx, params) : MPV_ERROR_UNSUPPORTED;
}

void mpv_render_context_free(mpv_render_context* ctx) {
    OMBRIX_MPV_REAL(mpv_render_context_free);
    if (realFunction)
        realFunction(ctx);
}

} // extern "C"
