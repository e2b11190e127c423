// The route and voyage files of the routes directory: an object stream holding a signature
// string and one object. Files are saved whole or not at all (temporary file, sync, rename), so
// a failure or a crash while saving keeps the previous file.
#pragma once

#include "platform/base/ErrorOr.h"

#include <memory>
#include <string>

class TRoute;
class TVoyagePlan;

namespace RouteFiles {

// "Route file corrupted" for a file that cannot be read, is not a route file or holds a route
// that is not one acyclic selected way from its first to its last way point, every way point on
// a leg, no two legs between the same way points, each half-width within 0 to
// TLeg::kMaxHalfWidthM. Every error but the first holds on its second line the cause, naming the
// file (and the byte where it was found), which is also logged.
ErrorOr<std::unique_ptr<TRoute>> ReadRoute(const std::string& path);
// The same from the bytes of a route file.
ErrorOr<std::unique_ptr<TRoute>> ParseRoute(std::string bytes);
// Fails ("Route file corrupted" for a route without way points, otherwise that text and on its
// second line the cause) leaving the previous file as it was.
ErrorOr<void> WriteRoute(const std::string& path, const TRoute& route);
// True when the file begins as a route file; an error ("cannot read", the file and the cause)
// when it cannot be opened, so that a route file the mariner cannot read is not mistaken for
// a foreign file.
ErrorOr<bool> IsRouteFile(const std::string& path);

// "Voyage file not found" or "Voyage file corrupted", then the cause on a line of its own; the
// plan has its stored fields only.
ErrorOr<std::unique_ptr<TVoyagePlan>> ReadVoyage(const std::string& path);
// "Voyage file not found" when the file cannot be made, "Voyage writing error" when it cannot
// be written, each followed by the cause on a line of its own.
ErrorOr<void> WriteVoyage(const std::string& path, const TVoyagePlan& plan);

} // namespace RouteFiles
