#pragma once
// A C library that only some commands need is opened by the first of them rather
// than mapped at start-up: the calls a file makes are taken from it then. Such a
// file lists its calls once (CALLS(X) below) and reaches them through a table:
//
//   #define TIFF_CALLS(X) X(TIFFClose) X(TIFFSetField)
//   QUARN_LATE_CALLS(TiffCalls, TIFF_CALLS)        // struct TiffCalls { ... }
//   const TiffCalls* calls = LoadLateCalls<TiffCalls>("libtiff.so.6", ...);
//
// The library's header is still included for its types; nothing links against it.
#include <QString>

#include <dlfcn.h>

#include <type_traits>

// The table of a library's calls, one pointer per call, each of the call's own type.
#define QUARN_LATE_CALL_MEMBER(f) decltype(&::f) f = nullptr;
#define QUARN_LATE_CALLS(Name, CALLS) \
    struct Name {                     \
        CALLS(QUARN_LATE_CALL_MEMBER) \
    };
#define QUARN_LATE_CALL_TAKE(f) take(calls.f, #f);

// Opens the library by its soname for the rest of the run and fills the table with
// fill(take) (take(member, name) for each call); false with error set when the
// library or one of the calls is missing.
template <class Calls, class Fill> bool OpenLateLibrary(const char* soname, Calls& calls, QString& error, Fill fill)
{
    void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        error = QString::fromLocal8Bit(why ? why : soname);
        return false;
    }
    bool all = true;
    auto take = [&](auto& call, const char* name) {
        call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(dlsym(library, name));
        if (!call && all) {
            all = false;
            error = QStringLiteral("%1 has no %2").arg(QLatin1String(soname), QLatin1String(name));
        }
    };
    fill(calls, take);
    return all;
}
