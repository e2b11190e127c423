// TRouteDb: the routes of the routes directory. It knows every route file by name, loads a
// route on first use and keeps it while references are held, saves it when the last one goes,
// creates and deletes routes, and holds the one active voyage with its voyage file.
//
// A route's file is the directory followed by the route's name; the voyage file is "VOYAGE".
// Every operation holds the database's critical section (recursive) for its whole run; route
// reference counts change with interlocked operations.
//
// Lifetime of a handle: created with a route (count 1 for the database's own creation, plus
// one for the caller) or on first GetRoute; each GetRoute adds a reference and each
// ReleaseRoute drops one; at 0 the route is saved and unloaded. A route deleted while
// referenced is taken off the names and its file removed, but its handle stays valid, marked
// deleted, until the last reference is given back; it is never saved again.
#pragma once

#include "engine/gdb/GeoDb.h"
#include "platform/classlib/TCriticalSection.h"
#include "platform/win32/WinTypes.h"

#include <memory>
#include <string>
#include <vector>

class TRoute;
class TRouteDbDictionary;
class TVoyagePlan;

struct TRouteHandle {
    TRoute* route = nullptr;
    LONG count = 0;
    bool deleted = false;
};

class TRouteDb : public TGeoDb {
public:
    // The routes as chart-engine objects (RouteDbObjects.h).
    class TObject;
    class TIterator;

    // Creates a missing directory; throws "Error creating Routes directory\n Wrong path name"
    // or "Error creating Routes directory\n Error code: %ld".
    TRouteDb(TRouteDbDictionary& dictionary, const char* directory);
    ~TRouteDb() override;

    // Makes the query's iterator over the routes its TRouteQueryParam names; 0.
    int openGdbQuery(TGdbQuery& query) override;
    TRouteDb(const TRouteDb&) = delete;
    TRouteDb& operator=(const TRouteDb&) = delete;

    // A new empty route in state 0 with a reference for the caller; null for a null, empty or
    // taken name. A name that cannot be a file name is refused with a text telling why.
    TRouteHandle* CreateRoute(const char* name);
    // One more reference to the route, loading it on first use; null for an unknown name or a
    // file that cannot be read.
    TRouteHandle* GetRoute(const char* name);
    // Drops one reference (of the loaded route of that name, else of a deleted one); at 0 saves
    // the route as it is (a route being edited stays in state 0) and unloads it. False when the
    // route is not held or the save failed; a route that could not be saved stays loaded, so
    // that nothing is lost.
    bool ReleaseRoute(const char* name);
    bool ReleaseHandle(TRouteHandle* handle);
    // Completes the editing (state 2) and writes the file when the route was modified. False
    // for a route that is not loaded or has no way points, or when the file cannot be written
    // (the route then stays modified).
    bool SaveRoute(const char* name);
    // Why the last route file that could not be read or written failed ("Route file corrupted",
    // then the file and the cause); empty before any failure.
    const std::string& LastFileError() const { return m_lastFileError; }
    // A route file of the directory that could not be read: its name, and why ("Route file
    // corrupted" or "cannot read", then the file and the cause).
    struct TUnreadableRoute {
        std::string name;
        std::string reason;
    };
    // The route files found unreadable, at the scan or when loaded, that nobody was told of yet;
    // each is handed out once, so that the mariner is told once. A damaged route file stays
    // listed (when it begins as one) and untouched.
    std::vector<TUnreadableRoute> TakeUnreadableRoutes();
    // Removes the route, its name and its file; false for an unlisted name or when the file
    // could not be deleted.
    bool DeleteRoute(const char* name);
    bool IsRouteName(const char* name) const;
    TRouteHandle* FindHandle(const char* name) const;
    // Every listed route name in ascending order.
    std::vector<std::string> GetRouteNames() const;
    const std::string& GetDirectory() const { return m_directory; }

    // Makes the plan the active voyage and writes the voyage file, or with null ends the voyage,
    // deleting the file (a file already gone counts as deleted). The database owns the plan
    // once it is the active voyage, also when writing its file then fails (thrown); a plan
    // refused before ("Route not found", "Cannot delete the voyage file") stays the caller's.
    void SetVoyage(TVoyagePlan* plan);
    void StoreVoyage();
    // Ends the active voyage and keeps its file, so that RestoreVoyage takes it back (a voyage
    // suspended for the loss of the fix).
    void DropVoyage();
    // Ends the active voyage as DropVoyage does but hands its plan back instead of deleting it:
    // a plan the database took and could not store goes back to the one who offered it.
    [[nodiscard]] TVoyagePlan* GiveBackVoyage();
    void RestoreVoyage();
    bool IsVoyageStored() const;
    void DeleteVoyageFile();
    TVoyagePlan* GetVoyageOfRoute(const char* name) const;
    TVoyagePlan* GetVoyage() const { return m_voyage; }

private:
    enum class Completion { Complete, Keep };
    std::string RoutePath(const std::string& name) const { return m_directory + name; }
    std::string VoyagePath() const { return m_directory + "VOYAGE"; }
    void ScanDirectory();
    void NoteUnreadable(const std::string& name, const std::string& reason);
    TRouteHandle* Loaded(const std::string& name) const;
    bool Save(TRouteHandle& handle, Completion completion);
    void Unload(TRouteHandle* handle);
    void WriteVoyageFile();
    std::unique_ptr<TVoyagePlan> ReadVoyageFile(TRouteHandle*& handle);
    // "Route not found", with why the route's file could not be read when it was there.
    [[noreturn]] void ThrowRouteNotFound() const;

    TRouteDbDictionary& m_dictionary;
    std::string m_directory; // ends with "\"
    std::vector<TRouteHandle*> m_loaded;
    std::vector<TRouteHandle*> m_deleted;
    std::vector<std::string> m_names; // sorted
    TVoyagePlan* m_voyage = nullptr;
    TRouteHandle* m_voyageHandle = nullptr;
    TCriticalSection m_lock;
    std::string m_lastFileError; // why the last route file read or write that failed did
    std::vector<TUnreadableRoute> m_unreadable; // not yet handed out
    std::vector<std::string> m_toldUnreadable;  // names handed out by TakeUnreadableRoutes
};

// The one route database of the application (null before start-up and after shut-down).
extern TRouteDb* g_routeDb;
