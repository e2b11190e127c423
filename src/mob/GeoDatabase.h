// TGeoDatabase: the interface through which the system reaches the mariner's objects: the data
// sets of a directory, the fixed table of object classes, the queries and the presentation.
// Its one implementation is TMarinerDatabase.
//
// Name lists returned by GetDataSetNames and SelectDataSetNames carry one reference on each
// named set for the caller, which ReleaseDataSets gives back.
#pragma once

#include "platform/base/ErrorOr.h"
#include "platform/win32/WinTypes.h"
#include "src/mob/MarinerLockWait.h"
#include "src/mob/PVString.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class GeoCover;
class TGeoDataQuery;
class TGeoDataSet;
class TGeoPresentation;

class TGeoDatabase {
public:
    virtual ~TGeoDatabase() = default;

    // The set with a reference added, loaded from its file on first use; null for a name that
    // is not one of the sets or a file that cannot be read.
    virtual TGeoDataSet* GetDataSet(const char* name) = 0;
    // Drops a reference taken by GetDataSet (only for a set of this database).
    virtual void ReleaseDataSet(TGeoDataSet* dataSet) = 0;
    // The names of the sets whose cover meets the cover; the words are not used. Null, holding
    // nothing, when the stop test gave up a wait for a lock (see MarinerLockWait.h).
    virtual std::unique_ptr<TPVString::TList> GetDataSetNames(const GeoCover& cover, std::int32_t, std::int32_t,
                                                              std::int32_t, const TMarinerStopTest& stop) = 0;
    // Those names of the list that yield a set.
    virtual std::unique_ptr<TPVString::TList> SelectDataSetNames(const TPVString::TList& names) = 0;
    virtual void ReleaseDataSets(const TPVString::TList& names) = 0;
    virtual bool HasDataSet(const char* name) = 0;

    virtual std::int32_t GetClassCount() = 0;
    // Copies at most size - 1 characters and a terminating zero; returns the characters copied.
    virtual std::int32_t GetClassName(std::int32_t classCode, char* buffer, std::size_t size) = 0;
    // The allowed geometries as the letters "A", "L", "P" ("N" for an unknown class), copied as
    // GetClassName.
    virtual std::int32_t GetClassPrimitives(std::int32_t classCode, char* buffer, std::size_t size) = 0;
    virtual std::int32_t GetClassCategory(std::int32_t classCode) = 0;
    virtual std::int32_t GetPriorityCount() = 0;
    virtual std::int32_t GetClassPriority(std::int32_t classCode) = 0;

    // The database's write lock for an editing bracket of the named set (nested brackets of
    // one thread each take a level); false when it was not had in time.
    virtual bool BeginEdit(const char* name) = 0;
    // Ends one level of editing and writes the set's file; the error says why it could not be
    // written.
    virtual ErrorOr<void> EndEdit(TGeoDataSet* dataSet) = 0;
    // Ends one level of editing without writing: a set that did not get its own lock.
    virtual void CancelEdit() = 0;
    // False for a name that exists or cannot name a file; else writes an empty set's file.
    virtual bool CreateDataSet(const char* name) = 0;
    // Forgets the set's name (its file stays) and drops the caller's reference.
    virtual void RemoveDataSet(TGeoDataSet* dataSet) = 0;

    // A new query kept in the query list, holding a reference to the database.
    virtual TGeoDataQuery* OpenQuery() = 0;
    // Ends a query of the list; any other (null included) is ignored.
    virtual void CloseQuery(TGeoDataQuery* query) = 0;

    // Without a reference added.
    virtual TGeoPresentation* GetPresentation() = 0;
    // Releases the old presentation, holds the new one; returns the old pointer.
    virtual TGeoPresentation* SetPresentation(TGeoPresentation* presentation) = 0;

    virtual LONG AddRef() = 0;
    // At 0 the database is destroyed; returns the new count.
    virtual LONG Release() = 0;
};
