// TMarinerDatabase: the mariner database over the ".gds" files of one directory (the routes
// directory). It lists the data sets found there at construction, loads a set on first use and
// keeps it while the database lives, writes a set back when an editing bracket ends, answers
// the table of mariner classes, hands out queries and holds the presentation.
//
// Locks. A critical section guards the lists (names, loaded sets, queries, refused and unsaved
// names) and is never held while waiting for a file or a guard. The database's guard (named
// after the database, "MarinersDb") orders loading (writer), writing a file (reader) and the
// editing brackets (writer; nested brackets of one thread each take a level, so ending one of
// two sets edited together still leaves the other's bracket and file to its own end).
//
// Files that cannot be read are refused by name (LastLoadError tells why) and not read again;
// their names stay listed, so that no new set is ever saved over them. A set whose save failed
// is saved again when the database is destroyed.
#pragma once

#include "platform/classlib/TCriticalSection.h"
#include "src/SWMRG.h"
#include "src/mob/DataSetFile.h"
#include "src/mob/GeoDataQuery.h"
#include "src/mob/GeoDataSet.h"
#include "src/mob/GeoDatabase.h"

#include <atomic>
#include <string>

class TMarinerDatabase final : public TGeoDatabase {
public:
    // Count 1 for the caller. Creates a missing directory; throws "Error creating User database
    // directory\n Wrong path name" for an empty directory or one that is a file, and
    // "Error creating User database directory\n Error code: %ld" when it cannot be created.
    static TGeoDatabase* Create(const char* name, const char* directory);

    TGeoDataSet* GetDataSet(const char* name) override;
    void ReleaseDataSet(TGeoDataSet* dataSet) override;
    std::unique_ptr<TPVString::TList> GetDataSetNames(const GeoCover& cover, std::int32_t, std::int32_t,
                                                      std::int32_t, const TMarinerStopTest& stop) override;
    std::unique_ptr<TPVString::TList> SelectDataSetNames(const TPVString::TList& names) override;
    void ReleaseDataSets(const TPVString::TList& names) override;
    bool HasDataSet(const char* name) override;

    std::int32_t GetClassCount() override;
    std::int32_t GetClassName(std::int32_t classCode, char* buffer, std::size_t size) override;
    std::int32_t GetClassPrimitives(std::int32_t classCode, char* buffer, std::size_t size) override;
    std::int32_t GetClassCategory(std::int32_t classCode) override;
    std::int32_t GetPriorityCount() override;
    std::int32_t GetClassPriority(std::int32_t classCode) override;

    bool BeginEdit(const char* name) override;
    ErrorOr<void> EndEdit(TGeoDataSet* dataSet) override;
    void CancelEdit() override;
    bool CreateDataSet(const char* name) override;
    void RemoveDataSet(TGeoDataSet* dataSet) override;

    TGeoDataQuery* OpenQuery() override;
    void CloseQuery(TGeoDataQuery* query) override;

    TGeoPresentation* GetPresentation() override;
    TGeoPresentation* SetPresentation(TGeoPresentation* presentation) override;

    LONG AddRef() override;
    LONG Release() override;

    // The file's set (count 1, attached to this database) or null: a file that cannot be read,
    // or the database's lock not had in time.
    TGeoDataSet* LoadDataSet(const char* name);
    // Writes the set's file under the database's read lock.
    ErrorOr<void> SaveDataSet(TGeoDataSet* dataSet);

    // Why the last file was refused ("" when none was).
    std::string LastLoadError() const;
    const std::string& Directory() const { return m_directory; }

private:
    TMarinerDatabase(const char* name, const char* directory);
    ~TMarinerDatabase() override;
    std::string PathOf(const std::string& name) const { return m_directory + name + DataSetFile::kExtension; }
    void ScanDirectory();
    enum class LoadFailure { None, Refused, Locked, Stopped };
    TGeoDataSet* Load(const std::string& name, LoadFailure& failure, const TMarinerStopTest& stop = {});
    TGeoDataSet* GetDataSet(const char* name, const TMarinerStopTest& stop, LoadFailure& failure);

    TGeoDataSet::TList m_loaded;
    TGeoDataQuery::TList m_queries;
    TCriticalSection m_section;
    TPVString::TList m_names;
    TPVString::TList m_refused;
    TPVString::TList m_unsaved;
    std::string m_lastLoadError;
    LONG m_refCount = 1;
    TSWMRGuard m_guard;
    std::string m_name;
    std::string m_directory; // ends with "\"
    TGeoPresentation* m_presentation = nullptr;
    std::atomic<std::int32_t> m_editing = 0; // levels of editing held by the writer
};
