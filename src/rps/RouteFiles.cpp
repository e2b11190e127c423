/*
 * Reads and writes route and voyage files through shared templates and turns stream exceptions
 * into ErrorOr results. ReadSigned opens a file and passes it to ReadSignedStream, which checks
 * the signature and takes the object; ParseRoute enters at that second step with bytes in memory.
 * The public readers put a text for the user above the cause through WithCause, which also logs
 * it.
 */
#include "src/rps/RouteFiles.h"

#include "platform/classlib/FileObjectStream.h"
#include "src/rps/Route.h"
#include "src/rps/RouteText.h"
#include "src/rps/VoyagePlan.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>

namespace RouteFiles {

namespace {

constexpr const char* kRouteSignature = "PVROUTE";
constexpr const char* kVoyageSignature = "PVVOYAGE";

// Reads the signature and one owned object of the class; the error says what is wrong and where.
template <typename T>
ErrorOr<std::unique_ptr<T>> ReadSignedStream(ipstream& in, const char* signature, const std::string& name) {
    try {
        // The signature precedes the object in the stream, so a foreign file is refused here
        // before any object is built from it.
        if (in.readString() != signature)
            return Error(name + " does not begin with " + signature);
        std::unique_ptr<T> object = in.template readOwnedObject<T>();
        if (!object)
            return Error(name + " holds no object");
        return object;
    } catch (const std::exception& failure) {
        return Error(failure.what());
    }
}

template <typename T> ErrorOr<std::unique_ptr<T>> ReadSigned(const std::string& path, const char* signature, bool& opened) {
    ifpstream in(path.c_str(), fpbase::in | fpbase::binary);
    // Saved at once, because later library calls may change errno before strerror turns it into
    // text.
    const int openError = errno;
    opened = in.is_open();
    if (!opened)
        return Error("cannot read " + path + ": " + std::strerror(openError));
    return ReadSignedStream<T>(in, signature, path);
}

// The user's text, then on its own line the cause, which is also logged.
Error WithCause(const char* text, const std::string& cause) {
    std::fprintf(stderr, "%s: %s\n", text, cause.c_str());
    return Error(std::string(text) + "\n" + cause);
}

template <typename T> ErrorOr<void> WriteSigned(const std::string& path, const char* signature, const T& object,
                                                const char* openError, const char* writeError) {
    ofpstream out(path.c_str(), fpbase::out | fpbase::binary);
    if (!out.is_open())
        return WithCause(openError, "cannot create " + path);
    try {
        out.writeString(signature);
        out.writeObjectPointer(&object);
    } catch (const TRouteFailure& failure) {
        // This failure's own text goes to the caller without a heading or a log entry. Its handler
        // stands before the general one because handlers are tried in order.
        return Error(failure.what());
    } catch (const std::exception& failure) {
        return WithCause(writeError, failure.what());
    }
    // Writing can still fail while the file is being closed, so the save counts as done only when
    // close() succeeds.
    if (!out.close())
        return WithCause(writeError, out.LastError());
    return Ok{};
}

} // namespace

ErrorOr<std::unique_ptr<TRoute>> ReadRoute(const std::string& path) {
    bool opened = false;
    auto route = ReadSigned<TRoute>(path, kRouteSignature, opened);
    if (!route)
        return WithCause("Route file corrupted", route.ErrorMessage());
    return route;
}

ErrorOr<std::unique_ptr<TRoute>> ParseRoute(std::string bytes) {
    ipstream in(std::move(bytes), "route");
    auto route = ReadSignedStream<TRoute>(in, kRouteSignature, "route");
    if (!route)
        return WithCause("Route file corrupted", route.ErrorMessage());
    return route;
}

ErrorOr<void> WriteRoute(const std::string& path, const TRoute& route) {
    if (!route.m_first)
        return Error("Route file corrupted");
    return WriteSigned(path, kRouteSignature, route, "Route file corrupted", "Route file corrupted");
}

ErrorOr<bool> IsRouteFile(const std::string& path) {
    ifpstream in(path.c_str(), fpbase::in | fpbase::binary);
    const int openError = errno;
    if (!in.is_open())
        return Error("cannot read " + path + ": " + std::strerror(openError));
    try {
        // Only the signature is read, so a route file damaged further on still gives true. A
        // stream that yields no string throws, and that means a foreign file, not an error.
        return in.readString() == kRouteSignature;
    } catch (const std::exception&) {
        return false;
    }
}

ErrorOr<std::unique_ptr<TVoyagePlan>> ReadVoyage(const std::string& path) {
    bool opened = false;
    auto plan = ReadSigned<TVoyagePlan>(path, kVoyageSignature, opened);
    // opened picks the text: a path that cannot be opened gives "Voyage file not found", a wrong
    // signature "Voyage file corrupted".
    if (!plan)
        return WithCause(opened ? "Voyage file corrupted" : "Voyage file not found", plan.ErrorMessage());
    return plan;
}

ErrorOr<void> WriteVoyage(const std::string& path, const TVoyagePlan& plan) {
    return WriteSigned(path, kVoyageSignature, plan, "Voyage file not found", "Voyage writing error");
}

} // namespace RouteFiles
