/*
 * Keeps the routes of one directory, one file per route, and the active voyage with its own file.
 * The names come from a scan at construction; GetRoute reads a route when it is first asked for
 * and shares it through a counted handle, until ReleaseHandle brings the count to zero, saves the
 * route and unloads it. A route deleted while in use moves to a second list and lives on until its
 * last release. The voyage holds a counted reference to its route like any other user. Methods
 * call each other with the one lock held, so that lock has to be re-entrant.
 */
#include "src/rps/RouteDb.h"

#include "platform/win32/kernel/Files.h"
#include "platform/win32/kernel/FindFile.h"
#include "platform/win32/kernel/Interlocked.h"
#include "platform/win32/kernel/LastError.h"
#include "src/rps/Route.h"
#include "src/rps/RouteDbDictionary.h"
#include "src/rps/RouteFiles.h"
#include "src/rps/RouteNames.h"
#include "src/rps/RouteText.h"
#include "src/rps/VoyagePlan.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <utility>

TRouteDb* g_routeDb = nullptr;

namespace {

// Null and empty names are turned away before a std::string is made from the pointer, which must
// not be done with null.
bool Named(const char* name) {
    return name && *name;
}

} // namespace

TRouteDb::TRouteDb(TRouteDbDictionary& dictionary, const char* directory)
    : TGeoDb(dictionary), m_dictionary(dictionary), m_directory(directory ? directory : "") {
    // Checked first because back() on an empty string is undefined.
    if (m_directory.empty())
        ThrowRouteText("Error creating Routes directory\n Wrong path name");
    if (m_directory.back() != '\\' && m_directory.back() != '/')
        m_directory += '\\';
    // The path is kept with a separator for joining file names but looked up without it:
    // "C:\Routes\" is asked for as "C:\Routes".
    const std::string bare = m_directory.substr(0, m_directory.size() - 1);
    const DWORD attributes = GetFileAttributes(bare.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        // CreateDirectory makes the last level alone; a missing parent directory ends in the error
        // below.
        if (!CreateDirectory(bare.c_str(), nullptr)) {
            char text[96];
            std::snprintf(text, sizeof text, "Error creating Routes directory\n Error code: %ld", long(GetLastError()));
            ThrowRouteText(text);
        }
    } else if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        ThrowRouteText("Error creating Routes directory\n Wrong path name");
    }
    ScanDirectory();
}

TRouteDb::~TRouteDb() {
    TCriticalSection::Lock lock(m_lock);
    // The voyage file stays, so that the voyage can be restored at the next start.
    if (m_voyage) {
        // The voyage's reference goes back while its route is still in the lists; the loops below
        // then free what remains without regard to counts.
        ReleaseHandle(m_voyageHandle);
        delete m_voyage;
        m_voyage = nullptr;
        m_voyageHandle = nullptr;
    }
    // Shut-down saves as it finds: a route still being edited is kept in state 0.
    for (TRouteHandle* handle : m_loaded) {
        if (handle->route->m_modified && handle->route->m_first)
            Save(*handle, Completion::Keep);
        delete handle->route;
        delete handle;
    }
    for (TRouteHandle* handle : m_deleted) {
        delete handle->route;
        delete handle;
    }
}

void TRouteDb::ScanDirectory() {
    WIN32_FIND_DATA found;
    const std::string pattern = m_directory + "*.*";
    HANDLE search = FindFirstFile(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::string name = found.cFileName;
        // Only names a route could have: not the voyage file, a data set or a save left by a crash.
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !RouteNames::Check(name).HasValue())
            continue;
        // A foreign file is left out unsaid; a route file that cannot be read is told of.
        const std::string path = RoutePath(name);
        auto isRoute = RouteFiles::IsRouteFile(path);
        if (isRoute.IsError()) {
            NoteUnreadable(name, isRoute.ErrorMessage());
            continue;
        }
        if (!isRoute.Value())
            continue;
        // The name is listed even when the full read below fails, so the route can still be
        // deleted by name. The route read here serves as a test and is dropped at once; GetRoute
        // reads it again on demand.
        m_names.push_back(name);
        if (auto read = RouteFiles::ReadRoute(path); read.IsError())
            NoteUnreadable(name, read.ErrorMessage());
    } while (FindNextFile(search, &found));
    FindClose(search);
    // IsRouteName and DeleteRoute search by bisection and need sorted names. A name listed twice
    // would survive DeleteRoute, which erases one entry.
    std::sort(m_names.begin(), m_names.end());
    m_names.erase(std::unique(m_names.begin(), m_names.end()), m_names.end());
}

void TRouteDb::NoteUnreadable(const std::string& name, const std::string& reason) {
    TCriticalSection::Lock lock(m_lock);
    const auto named = [&](const TUnreadableRoute& noted) { return noted.name == name; };
    // A name is noted once, whether it still waits to be fetched or was handed out before, so
    // repeated GetRoute calls on a bad file do not repeat the message.
    if (std::find(m_toldUnreadable.begin(), m_toldUnreadable.end(), name) != m_toldUnreadable.end() ||
        std::find_if(m_unreadable.begin(), m_unreadable.end(), named) != m_unreadable.end())
        return;
    m_unreadable.push_back({name, reason});
}

std::vector<TRouteDb::TUnreadableRoute> TRouteDb::TakeUnreadableRoutes() {
    TCriticalSection::Lock lock(m_lock);
    for (const TUnreadableRoute& noted : m_unreadable)
        m_toldUnreadable.push_back(noted.name);
    return std::exchange(m_unreadable, {});
}

// The caller holds m_lock. Routes are matched by their own m_name, which therefore has to equal
// the name listed in m_names.
TRouteHandle* TRouteDb::Loaded(const std::string& name) const {
    for (TRouteHandle* handle : m_loaded)
        if (handle->route->m_name == name)
            return handle;
    return nullptr;
}

bool TRouteDb::IsRouteName(const char* name) const {
    if (!Named(name))
        return false;
    TCriticalSection::Lock lock(m_lock);
    return std::binary_search(m_names.begin(), m_names.end(), std::string(name));
}

std::vector<std::string> TRouteDb::GetRouteNames() const {
    TCriticalSection::Lock lock(m_lock);
    return m_names;
}

// Takes no reference: the handle stays good only while another reference keeps the route loaded. A
// listed route that is not in memory gives null.
TRouteHandle* TRouteDb::FindHandle(const char* name) const {
    if (!Named(name))
        return nullptr;
    TCriticalSection::Lock lock(m_lock);
    return Loaded(name);
}

TRouteHandle* TRouteDb::CreateRoute(const char* name) {
    if (!Named(name))
        return nullptr;
    if (auto checked = RouteNames::Check(name); checked.IsError())
        ThrowRouteText(checked.ErrorMessage().c_str());
    TCriticalSection::Lock lock(m_lock);
    if (IsRouteName(name))
        return nullptr;
    m_names.reserve(m_names.size() + 1);
    // Room is had first, so the push_back after handle.release() cannot fail and lose the handle.
    m_loaded.reserve(m_loaded.size() + 1);
    auto handle = std::make_unique<TRouteHandle>();
    handle->route = new TRoute(name);
    handle->count = 1;
    m_names.insert(std::upper_bound(m_names.begin(), m_names.end(), std::string(name)), name);
    m_loaded.push_back(handle.release());
    // GetRoute adds its reference to the 1 set above, so a new route comes back with count 2 and a
    // single release leaves it loaded.
    return GetRoute(name);
}

TRouteHandle* TRouteDb::GetRoute(const char* name) {
    if (!Named(name))
        return nullptr;
    TCriticalSection::Lock lock(m_lock);
    m_lastFileError.clear(); // says why this call found no route, when it was the file
    if (!IsRouteName(name))
        return nullptr;
    // A loaded route is shared: a further caller gets the same handle and sees edits that are not
    // yet saved.
    if (TRouteHandle* handle = Loaded(name)) {
        InterlockedIncrement(&handle->count);
        return handle;
    }
    auto read = RouteFiles::ReadRoute(RoutePath(name));
    if (read.IsError()) {
        m_lastFileError = read.ErrorMessage();
        NoteUnreadable(name, m_lastFileError);
        return nullptr;
    }
    std::unique_ptr<TRoute> route = read.ReleaseValue();
    // The file names the route: a file renamed by hand still loads under its file name.
    route->m_name = name;
    route->Guard().Create("Route");
    // Memory and file agree at this point, so a release without edits skips the write in Save.
    route->m_modified = false;
    m_loaded.reserve(m_loaded.size() + 1);
    auto* handle = new TRouteHandle{route.release(), 1, false};
    m_loaded.push_back(handle);
    return handle;
}

bool TRouteDb::ReleaseRoute(const char* name) {
    if (!Named(name))
        return false;
    TCriticalSection::Lock lock(m_lock);
    TRouteHandle* handle = Loaded(name);
    if (!handle) {
        // A route deleted while in use can still be released by name; this list is searched when
        // no loaded route has that name.
        auto it = std::find_if(m_deleted.begin(), m_deleted.end(),
                               [&](const TRouteHandle* h) { return h->route->m_name == name; });
        handle = it == m_deleted.end() ? nullptr : *it;
    }
    return handle && ReleaseHandle(handle);
}

// Gives one reference back. False means an unknown handle or a failed save; after a failed save
// the route stays loaded with count 0 and its edits, and GetRoute can raise it to 1 again.
bool TRouteDb::ReleaseHandle(TRouteHandle* handle) {
    if (!handle)
        return false;
    TCriticalSection::Lock lock(m_lock);
    // The pointer is looked for in both lists before it is dereferenced, so a handle in neither is
    // refused without being touched.
    const bool loaded = std::find(m_loaded.begin(), m_loaded.end(), handle) != m_loaded.end();
    const bool deleted = std::find(m_deleted.begin(), m_deleted.end(), handle) != m_deleted.end();
    if (!loaded && !deleted)
        return false;
    if (InterlockedDecrement(&handle->count) > 0)
        return true;
    if (deleted) {
        m_deleted.erase(std::find(m_deleted.begin(), m_deleted.end(), handle));
        delete handle->route;
        delete handle;
        return true;
    }
    // An empty route has nothing to keep; anything else is unloaded only once it is saved.
    if (handle->route->m_first && !Save(*handle, Completion::Keep))
        return false;
    Unload(handle);
    return true;
}

// The caller holds m_lock and has saved what is to be kept. The name stays in m_names, so GetRoute
// can read the file again.
void TRouteDb::Unload(TRouteHandle* handle) {
    m_loaded.erase(std::find(m_loaded.begin(), m_loaded.end(), handle));
    delete handle->route;
    delete handle;
}

bool TRouteDb::SaveRoute(const char* name) {
    if (!Named(name))
        return false;
    TCriticalSection::Lock lock(m_lock);
    TRouteHandle* handle = Loaded(name);
    // Saving by name also completes the route, unlike the save on release, which keeps its state.
    return handle && Save(*handle, Completion::Complete);
}

// An unmodified route whose state needs no change counts as saved without a write. Completing a
// route in state 0 sets state 2 and the modified flag; if the write fails, state 0 comes back but
// the flag stays, so a later save tries again.
bool TRouteDb::Save(TRouteHandle& handle, Completion completion) {
    TRoute& route = *handle.route;
    if (!route.m_first)
        return false;
    // A route whose file could not be written is still being edited: the completed state goes
    // only into a file that was written.
    const std::uint32_t previousState = route.m_state;
    if (completion == Completion::Complete && route.m_state != TRoute::StateCompleted) {
        route.m_state = TRoute::StateCompleted;
        route.m_modified = true;
    }
    if (!route.m_modified)
        return true;
    // Written under the route's read lock, so that an edit cannot change it half-way.
    try {
        // Waits up to TRoute::LockTimeoutMs, 10 seconds, with the database lock held. A timeout
        // throws and ends in the handler below as a failed save.
        TRouteReadAccess access(route);
        if (auto written = RouteFiles::WriteRoute(RoutePath(route.m_name), route); written.IsError()) {
            m_lastFileError = written.ErrorMessage();
            route.m_state = previousState;
            return false;
        }
    } catch (const std::exception& failure) {
        m_lastFileError = failure.what();
        route.m_state = previousState;
        return false;
    }
    route.m_modified = false;
    return true;
}

bool TRouteDb::DeleteRoute(const char* name) {
    if (!Named(name))
        return false;
    TCriticalSection::Lock lock(m_lock);
    auto listed = std::lower_bound(m_names.begin(), m_names.end(), std::string(name));
    if (listed == m_names.end() || *listed != name)
        return false;
    if (TRouteHandle* handle = Loaded(name)) {
        // Room is had before the handle leaves m_loaded, so that it cannot drop out of both lists.
        m_deleted.reserve(m_deleted.size() + 1);
        m_loaded.erase(std::find(m_loaded.begin(), m_loaded.end(), handle));
        // Holders keep a working route until they release it. Count 0 occurs here when the last
        // release could not save.
        if (handle->count > 0) {
            handle->deleted = true;
            m_deleted.push_back(handle);
        } else {
            delete handle->route;
            delete handle;
        }
    }
    m_names.erase(listed);
    const std::string path = RoutePath(name);
    // A route that was never saved has no file, which counts as deleted too. The name is off the
    // list whatever happens to the file.
    return DeleteFile(path.c_str()) || GetFileAttributes(path.c_str()) == INVALID_FILE_ATTRIBUTES;
}

TVoyagePlan* TRouteDb::GetVoyageOfRoute(const char* name) const {
    TCriticalSection::Lock lock(m_lock);
    return m_voyage && name && m_voyage->m_routeName == name ? m_voyage : nullptr;
}

// Looks at the file, not at m_voyage, so it also tells of a voyage left from an earlier run.
bool TRouteDb::IsVoyageStored() const {
    return GetFileAttributes(VoyagePath().c_str()) != INVALID_FILE_ATTRIBUTES;
}

void TRouteDb::DeleteVoyageFile() {
    const std::string path = VoyagePath();
    // A voyage file that is already gone is as good as deleted: a voyage can always be ended.
    if (!DeleteFile(path.c_str()) && GetFileAttributes(path.c_str()) != INVALID_FILE_ATTRIBUTES)
        ThrowRouteText("Cannot delete the voyage file");
}

// Makes plan the voyage; null ends the current one. While the route cannot be had or the old file
// cannot be deleted, the plan stays the caller's. Once m_voyage is set it belongs to the database,
// even if StoreVoyage then throws.
void TRouteDb::SetVoyage(TVoyagePlan* plan) {
    TCriticalSection::Lock lock(m_lock);
    if (plan && plan == m_voyage) {
        StoreVoyage();
        return;
    }
    // Everything that can refuse the new plan is checked before the old one is let go.
    TRouteHandle* handle = nullptr;
    if (plan) {
        const std::string& name = plan->m_routeName.empty() && plan->m_route ? plan->m_route->m_name
                                                                               : plan->m_routeName;
        // Taken before the old voyage's reference goes back: if both use the same route and nobody
        // else does, its count runs 1, 2, 1 and it is not unloaded in between.
        handle = GetRoute(name.c_str());
        if (!handle)
            ThrowRouteNotFound();
    }
    if (m_voyage) {
        try {
            DeleteVoyageFile();
        } catch (...) {
            ReleaseHandle(handle);
            throw;
        }
        ReleaseHandle(m_voyageHandle);
        delete m_voyage;
    }
    m_voyage = plan;
    m_voyageHandle = handle;
    if (plan)
        StoreVoyage();
}

void TRouteDb::DropVoyage() {
    // Unlike SetVoyage(nullptr), this leaves the voyage file in place.
    delete GiveBackVoyage();
}

TVoyagePlan* TRouteDb::GiveBackVoyage() {
    TCriticalSection::Lock lock(m_lock);
    if (!m_voyage)
        return nullptr;
    // The plan goes to the caller but the reference does not. This release may unload the route,
    // so a caller that goes on using the plan's route needs a reference of its own.
    ReleaseHandle(std::exchange(m_voyageHandle, nullptr));
    return std::exchange(m_voyage, nullptr);
}

void TRouteDb::StoreVoyage() {
    TCriticalSection::Lock lock(m_lock);
    if (!m_voyage)
        ThrowRouteText("There is not any voyage active");
    try {
        WriteVoyageFile();
    } catch (const TRouteFailure&) {
        throw;
    } catch (const std::exception&) {
        ThrowRouteText("Cannot store the voyage");
    }
}

// The caller holds m_lock and m_voyage is set. The route and end way point are pointers, so the
// plan's name and list index stand for them in the file; they are filled in here when missing, and
// ReadVoyageFile turns them back.
void TRouteDb::WriteVoyageFile() {
    TVoyagePlan& plan = *m_voyage;
    if (!plan.m_route)
        ThrowRouteText("Route not defined");
    if (!IsRouteName(plan.m_route->m_name.c_str()))
        ThrowRouteText("Route not found");
    if (plan.m_routeName.empty())
        plan.m_routeName = plan.m_route->m_name;
    if (plan.m_endIndex < 0)
        plan.m_endIndex = plan.m_route->IndexOf(plan.m_endWayPoint);
    if (plan.m_endIndex < 0)
        ThrowRouteText("Incorrect end way point");
    if (auto written = RouteFiles::WriteVoyage(VoyagePath(), plan); written.IsError())
        ThrowRouteText(written.ErrorMessage().c_str());
}

// Belongs right after a GetRoute that found nothing: m_lastFileError then holds the file's reason,
// or is empty when the name is not listed.
void TRouteDb::ThrowRouteNotFound() const {
    if (m_lastFileError.empty())
        ThrowRouteText("Route not found");
    ThrowRouteText(("Route not found\n" + m_lastFileError).c_str());
}

// On success handle carries a reference that the caller has to release.
std::unique_ptr<TVoyagePlan> TRouteDb::ReadVoyageFile(TRouteHandle*& handle) {
    auto read = RouteFiles::ReadVoyage(VoyagePath());
    if (read.IsError())
        ThrowRouteText(read.ErrorMessage().c_str());
    std::unique_ptr<TVoyagePlan> plan = read.ReleaseValue();
    if (plan->m_routeName.empty())
        ThrowRouteText("Route name not defined");
    handle = GetRoute(plan->m_routeName.c_str());
    if (!handle)
        ThrowRouteNotFound();
    plan->m_route = handle->route;
    if (plan->m_endIndex >= 0) {
        plan->m_endWayPoint = handle->route->WayPointAt(plan->m_endIndex);
        if (!plan->m_endWayPoint) {
            // RestoreVoyage releases nothing when reading fails, so the reference goes back here.
            ReleaseHandle(handle);
            handle = nullptr;
            ThrowRouteText("Incorrect end way point");
        }
    } else {
        // Without a stored index the voyage runs to the end of the way: the last way point, or the
        // first when reversed.
        plan->m_endWayPoint = handle->route->WayEnd(plan->IsReversed());
    }
    return plan;
}

void TRouteDb::RestoreVoyage() {
    TCriticalSection::Lock lock(m_lock);
    TRouteHandle* handle = nullptr;
    std::unique_ptr<TVoyagePlan> plan;
    try {
        plan = ReadVoyageFile(handle);
    } catch (const TRouteFailure&) {
        throw;
    } catch (const std::exception&) {
        ThrowRouteText("Cannot restore the voyage");
    }
    // The plan's own reference is taken by SetVoyage; the one taken for reading goes back.
    try {
        TRoute& route = *plan->m_route;
        // Numbers and channel limits depend on the travel direction, so they are set for this plan
        // before its current leg is located.
        route.Renumber(plan->IsReversed());
        route.CalcChannelLimits(plan->IsReversed());
        plan->LocateCurrentLeg(nullptr);
    } catch (const TRouteFailure&) {
        ReleaseHandle(handle);
        throw;
    } catch (const std::exception&) {
        ReleaseHandle(handle);
        ThrowRouteText("Cannot start the voyage");
    }
    try {
        // For a route not loaded before, the count is 1 after reading, 2 after SetVoyage and 1
        // again after the release below, held by m_voyageHandle.
        SetVoyage(plan.get());
    } catch (...) {
        // A plan that became the voyage belongs to the database even when storing it failed.
        if (m_voyage == plan.get())
            plan.release();
        ReleaseHandle(handle);
        throw;
    }
    plan.release();
    ReleaseHandle(handle);
}
