#include "src/rps/RouteFiles.h"

#include "platform/classlib/FileObjectStream.h"
#include "src/rps/Route.h"
#include "src/rps/RouteText.h"
#include "src/rps/VoyagePlan.h"

#include <exception>

namespace RouteFiles {

namespace {

constexpr const char* kRouteSignature = "PVROUTE";
constexpr const char* kVoyageSignature = "PVVOYAGE";

// Reads the signature and one owned object of the class; null on any failure.
template <typename T> std::unique_ptr<T> ReadSignedStream(ipstream& in, const char* signature) {
    try {
        if (in.readString() != signature)
            return nullptr;
        return in.template readOwnedObject<T>();
    } catch (const std::exception&) {
        return nullptr;
    }
}

template <typename T> std::unique_ptr<T> ReadSigned(const std::string& path, const char* signature, bool& opened) {
    ifpstream in(path.c_str(), fpbase::in | fpbase::binary);
    opened = in.is_open();
    return opened ? ReadSignedStream<T>(in, signature) : nullptr;
}

template <typename T> ErrorOr<void> WriteSigned(const std::string& path, const char* signature, const T& object,
                                                const char* openError, const char* writeError) {
    ofpstream out(path.c_str(), fpbase::out | fpbase::binary);
    if (!out.is_open())
        return Error(openError);
    try {
        out.writeString(signature);
        out.writeObjectPointer(&object);
    } catch (const TRouteFailure& failure) {
        return Error(failure.what());
    } catch (const std::exception&) {
        return Error(writeError);
    }
    if (!out.close())
        return Error(std::string(writeError) + ": " + out.LastError());
    return Ok{};
}

} // namespace

ErrorOr<std::unique_ptr<TRoute>> ReadRoute(const std::string& path) {
    bool opened = false;
    std::unique_ptr<TRoute> route = ReadSigned<TRoute>(path, kRouteSignature, opened);
    if (!route)
        return Error("Route file corrupted");
    return route;
}

ErrorOr<std::unique_ptr<TRoute>> ParseRoute(std::string bytes) {
    ipstream in(std::move(bytes), "route");
    std::unique_ptr<TRoute> route = ReadSignedStream<TRoute>(in, kRouteSignature);
    if (!route)
        return Error("Route file corrupted");
    return route;
}

ErrorOr<void> WriteRoute(const std::string& path, const TRoute& route) {
    if (!route.m_first)
        return Error("Route file corrupted");
    return WriteSigned(path, kRouteSignature, route, "Route file corrupted", "Route file corrupted");
}

bool IsRouteFile(const std::string& path) {
    ifpstream in(path.c_str(), fpbase::in | fpbase::binary);
    if (!in.is_open())
        return false;
    try {
        return in.readString() == kRouteSignature;
    } catch (const std::exception&) {
        return false;
    }
}

ErrorOr<std::unique_ptr<TVoyagePlan>> ReadVoyage(const std::string& path) {
    bool opened = false;
    std::unique_ptr<TVoyagePlan> plan = ReadSigned<TVoyagePlan>(path, kVoyageSignature, opened);
    if (!opened)
        return Error("Voyage file not found");
    if (!plan)
        return Error("Voyage file corrupted");
    return plan;
}

ErrorOr<void> WriteVoyage(const std::string& path, const TVoyagePlan& plan) {
    return WriteSigned(path, kVoyageSignature, plan, "Voyage file not found", "Voyage writing error");
}

} // namespace RouteFiles
