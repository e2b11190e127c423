/*
 * Keeps the mariner data sets of one directory, a file for each set. The constructor lists the
 * names; GetDataSet reads a file when its set is first asked for and keeps the set loaded until
 * the database goes. The lists are guarded by m_section, while reading, saving and editing go
 * through the read-write lock m_guard. A loaded set carries two references of the database and one
 * for each GetDataSet call, given back with ReleaseDataSet. EndEdit saves the set, and one that
 * could not be saved is tried again in the destructor.
 */
#include "src/mob/MarinerDatabase.h"

#include "platform/win32/kernel/Files.h"
#include "platform/win32/kernel/FindFile.h"
#include "platform/win32/kernel/Interlocked.h"
#include "platform/win32/kernel/LastError.h"
#include "src/mob/GeoPresentation.h"
#include "src/mob/MarinerClasses.h"
#include "src/mob/MarinerFailure.h"

#include <cstdio>
#include <cstring>

namespace {

bool Named(const char* name) {
    return name && *name;
}

// Cuts the text to fit and always ends it with a zero; the result is the number of characters
// copied without that zero. "Unknown" into a buffer of 4 gives "Unk" and 3.
std::int32_t CopyText(const char* text, char* buffer, std::size_t size) {
    if (!buffer || size == 0)
        return 0;
    const std::size_t length = std::min(std::strlen(text), size - 1);
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
    return static_cast<std::int32_t>(length);
}

} // namespace

TGeoDatabase* TMarinerDatabase::Create(const char* name, const char* directory) {
    return new TMarinerDatabase(name, directory);
}

TMarinerDatabase::TMarinerDatabase(const char* name, const char* directory)
    : m_guard(name), m_name(name ? name : ""), m_directory(directory ? directory : "") {
    if (m_directory.empty())
        ThrowMarinerText("Error creating User database directory\n Wrong path name");
    if (m_directory.back() != '\\' && m_directory.back() != '/')
        m_directory += '\\';
    // m_directory keeps its closing separator so that file names can be appended directly; the
    // directory calls get the path without it.
    const std::string bare = m_directory.substr(0, m_directory.size() - 1);
    const DWORD attributes = GetFileAttributes(bare.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        // CreateDirectory makes the last part of the path only, so a missing parent ends in the
        // error below.
        if (!CreateDirectory(bare.c_str(), nullptr)) {
            char text[96];
            std::snprintf(text, sizeof text, "Error creating User database directory\n Error code: %ld",
                          long(GetLastError()));
            ThrowMarinerText(text);
        }
    } else if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        ThrowMarinerText("Error creating User database directory\n Wrong path name");
    }
    ScanDirectory();
}

TMarinerDatabase::~TMarinerDatabase() {
    while (TGeoDataQuery* query = m_queries.delHead())
        query->Release();
    while (TGeoDataSet* dataSet = m_loaded.delHead()) {
        // Only sets whose last save failed are written here; the others were saved when their edit
        // ended.
        if (m_unsaved.Contains(dataSet->Name())) {
            ErrorOr<void> saved = SaveDataSet(dataSet);
            (void)saved.HasValue(); // nothing is left to tell at shut-down
        }
        // A holder that outlives the database finds no database behind the set.
        dataSet->m_database = nullptr;
        dataSet->Release(); // the loaded list's reference
        dataSet->Release(); // the creation reference
    }
    SetPresentation(nullptr);
}

// Needs no lock, as it runs from the constructor, before another thread can know the database.
void TMarinerDatabase::ScanDirectory() {
    WIN32_FIND_DATA found;
    const std::string pattern = m_directory + "*" + DataSetFile::kExtension;
    HANDLE search = FindFirstFile(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        const std::string file = found.cFileName;
        // The name ends at the first dot, not the last: a file "a.b.c" would be listed as "a".
        const std::string name = file.substr(0, file.find('.'));
        if (!name.empty() && DataSetFile::IsDataSetFile(m_directory + file))
            m_names.Add(name);
    } while (FindNextFile(search, &found));
    FindClose(search);
}

// The set comes back with its creation reference alone and in no list; the caller decides whether
// it is kept. On null, failure tells a stop, a lock not had in time and a file that could not be
// read apart.
TGeoDataSet* TMarinerDatabase::Load(const std::string& name, LoadFailure& failure, const TMarinerStopTest& stop) {
    failure = LoadFailure::None;
    switch (WaitForMarinerLock([this](DWORD ms) { return m_guard.WaitToWrite(ms); }, stop)) {
    case TMarinerWait::Had: break;
    case TMarinerWait::Stopped: failure = LoadFailure::Stopped; return nullptr;
    case TMarinerWait::TimedOut: failure = LoadFailure::Locked; return nullptr;
    }
    // The wait's write access, given back however the read ends.
    const std::unique_ptr<TSWMRGuard, void (*)(TSWMRGuard*)> lock(&m_guard,
                                                                 [](TSWMRGuard* guard) { guard->DoneWriting(); });
    ErrorOr<std::unique_ptr<TGeoDataSet>> read = DataSetFile::Read(PathOf(name));
    if (read.IsError()) {
        failure = LoadFailure::Refused;
        // The guard is held already and the list lock comes second. No method here waits for the
        // guard while it holds m_section; the opposite order would let two threads block each
        // other.
        TCriticalSection::Lock listLock(m_section);
        m_lastLoadError = read.ErrorMessage();
        return nullptr;
    }
    std::unique_ptr<TGeoDataSet> dataSet = read.ReleaseValue();
    // The file's name names the set, whatever name the file holds inside.
    dataSet->AttachTo(this, name);
    return dataSet.release();
}

// Reads the file anew at each call, past the lists of names and refused files. The set does not
// join m_loaded, so ReleaseDataSet ignores it and the caller drops it with its own Release.
TGeoDataSet* TMarinerDatabase::LoadDataSet(const char* name) {
    if (!Named(name))
        return nullptr;
    LoadFailure failure;
    return Load(name, failure);
}

std::string TMarinerDatabase::LastLoadError() const {
    TCriticalSection::Lock lock(m_section);
    return m_lastLoadError;
}

TGeoDataSet* TMarinerDatabase::GetDataSet(const char* name) {
    LoadFailure failure;
    return GetDataSet(name, {}, failure);
}

TGeoDataSet* TMarinerDatabase::GetDataSet(const char* name, const TMarinerStopTest& stop, LoadFailure& failure) {
    failure = LoadFailure::None;
    if (!Named(name))
        return nullptr;
    {
        TCriticalSection::Lock lock(m_section);
        // A refused name is not read again for the life of the database, which spares repeated
        // reads of the same bad file.
        if (!m_names.Contains(name) || m_refused.Contains(name))
            return nullptr;
        if (TGeoDataSet* dataSet = m_loaded.Find(name)) {
            dataSet->AddRef();
            return dataSet;
        }
    }
    // Read without the lists' lock, so that other threads go on meanwhile.
    TGeoDataSet* dataSet = Load(name, failure, stop);
    TCriticalSection::Lock lock(m_section);
    if (!dataSet) {
        // Only an unreadable file is barred. After a stop or a lock not had in time a later call
        // may still succeed.
        if (failure == LoadFailure::Refused)
            m_refused.Add(name);
        return nullptr;
    }
    // The lock was off during the read, so the list must be searched again, or one name could be
    // loaded twice and its edits split between two copies.
    if (TGeoDataSet* loaded = m_loaded.Find(name)) {
        // Another thread loaded it first.
        dataSet->Release();
        loaded->AddRef();
        return loaded;
    }
    // With the creation reference the set now counts 3: two of the database and one of the caller.
    // The caller's release leaves 2, which the destructor drops.
    m_loaded.addTail(dataSet);
    dataSet->AddRef(); // the loaded list's
    dataSet->AddRef(); // the caller's
    return dataSet;
}

void TMarinerDatabase::ReleaseDataSet(TGeoDataSet* dataSet) {
    if (!dataSet)
        return;
    TCriticalSection::Lock lock(m_section);
    if (m_loaded.isMember(dataSet))
        dataSet->Release();
}

// Each name returned carries one reference to its loaded set, to be given back with
// ReleaseDataSets. Null means that the search was stopped; an empty list means that no set meets
// the cover.
std::unique_ptr<TPVString::TList> TMarinerDatabase::GetDataSetNames(const GeoCover& cover, std::int32_t, std::int32_t,
                                                                    std::int32_t, const TMarinerStopTest& stop) {
    TPVString::TList candidates;
    {
        TCriticalSection::Lock lock(m_section);
        // Works on a copy of the names, as the lock cannot be held while GetDataSet reads files.
        candidates.Assign(m_names);
    }
    auto names = std::make_unique<TPVString::TList>();
    try {
        for (TPVString* name = candidates.head(); name; name = TPVString::TList::next(name)) {
            LoadFailure failure;
            TGeoDataSet* dataSet = GetDataSet(name->Text().c_str(), stop, failure);
            // A set that cannot be had is passed over; a stop goes on to the clean-up below.
            if (!dataSet && failure != LoadFailure::Stopped)
                continue;
            // An empty result stands for a stop, whether it came during the load or during the
            // test of the cover.
            const std::optional<bool> meets = dataSet ? dataSet->Meets(cover, stop) : std::nullopt;
            if (!meets) {
                ReleaseDataSet(dataSet);
                ReleaseDataSets(*names);
                return nullptr;
            }
            if (*meets && names->Add(name->Text()))
                continue; // the reference stays for the caller
            ReleaseDataSet(dataSet);
        }
    } catch (...) {
        ReleaseDataSets(*names);
        throw;
    }
    return names;
}

std::unique_ptr<TPVString::TList> TMarinerDatabase::SelectDataSetNames(const TPVString::TList& names) {
    auto selected = std::make_unique<TPVString::TList>();
    for (TPVString* name = names.head(); name; name = TPVString::TList::next(name)) {
        TGeoDataSet* dataSet = GetDataSet(name->Text().c_str());
        if (!dataSet)
            continue;
        // A name given twice has taken two references but is listed once, so the second is dropped
        // here and ReleaseDataSets, with one release for each name, comes out even.
        if (!selected->Add(name->Text()))
            ReleaseDataSet(dataSet);
    }
    return selected;
}

void TMarinerDatabase::ReleaseDataSets(const TPVString::TList& names) {
    TCriticalSection::Lock lock(m_section);
    for (TPVString* name = names.head(); name; name = TPVString::TList::next(name))
        if (TGeoDataSet* dataSet = m_loaded.Find(name->Text()))
            dataSet->Release();
}

// Tells that the name is listed, not that the set can be loaded: a refused file keeps its name in
// the list.
bool TMarinerDatabase::HasDataSet(const char* name) {
    if (!Named(name))
        return false;
    TCriticalSection::Lock lock(m_section);
    return m_names.Contains(name);
}

std::int32_t TMarinerDatabase::GetClassCount() {
    return MarinerClasses::kClassCount;
}

std::int32_t TMarinerDatabase::GetClassName(std::int32_t classCode, char* buffer, std::size_t size) {
    return CopyText(MarinerClasses::Name(classCode), buffer, size);
}

std::int32_t TMarinerDatabase::GetClassPrimitives(std::int32_t classCode, char* buffer, std::size_t size) {
    return CopyText(MarinerClasses::Primitives(classCode), buffer, size);
}

std::int32_t TMarinerDatabase::GetClassCategory(std::int32_t classCode) {
    return MarinerClasses::Category(classCode);
}

std::int32_t TMarinerDatabase::GetPriorityCount() {
    return MarinerClasses::kPriorityCount;
}

std::int32_t TMarinerDatabase::GetClassPriority(std::int32_t classCode) {
    return MarinerClasses::Priority(classCode);
}

bool TMarinerDatabase::BeginEdit(const char*) {
    // Each bracket takes its own level of the (per-thread recursive) write lock: a second set
    // edited by the same thread enters at once, another thread waits.
    if (m_guard.WaitToWrite(kMarinerLockWaitMs) != WAIT_OBJECT_0)
        return false;
    ++m_editing;
    return true;
}

// Gives back one level of write access without saving. It does not restore the data set's
// contents, and without an open bracket it does nothing.
void TMarinerDatabase::CancelEdit() {
    if (m_editing.load() == 0)
        return;
    --m_editing;
    m_guard.DoneWriting();
}

// Without a set the bracket is closed and nothing is saved. The error of a failed save goes back
// to the caller, but the edit itself stays in memory.
ErrorOr<void> TMarinerDatabase::EndEdit(TGeoDataSet* dataSet) {
    if (m_editing.load() == 0)
        return Ok{};
    --m_editing;
    // Write access ends before the save, which asks for read access of its own.
    m_guard.DoneWriting();
    if (!dataSet)
        return Ok{};
    ErrorOr<void> saved = SaveDataSet(dataSet);
    TCriticalSection::Lock lock(m_section);
    // A later successful save clears the mark, so the destructor does not write the set again.
    if (saved.HasValue())
        m_unsaved.Remove(dataSet->Name());
    else
        m_unsaved.Add(dataSet->Name());
    return saved;
}

ErrorOr<void> TMarinerDatabase::SaveDataSet(TGeoDataSet* dataSet) {
    if (!dataSet)
        return Error("No data set to save");
    // The database lock is taken before the set's own; both are held until Write has returned.
    TSWMRReadLock lock(m_guard, kMarinerLockWaitMs);
    if (!lock.Locked())
        return Error("The data set " + dataSet->Name() + " was not saved: the mariner database is locked by another thread");
    // The set's read lock, so that no editor changes it while it is written.
    TGeoDataSet::TIterator reading(dataSet);
    return DataSetFile::Write(PathOf(dataSet->Name()), *dataSet);
}

bool TMarinerDatabase::CreateDataSet(const char* name) {
    if (!Named(name) || DataSetFile::CheckName(name).IsError())
        return false;
    {
        TCriticalSection::Lock lock(m_section);
        if (m_names.Contains(name))
            return false;
    }
    // A file of that name that is not listed could not be read: it is kept, not replaced.
    if (GetFileAttributes(PathOf(name).c_str()) != INVALID_FILE_ATTRIBUTES)
        return false;
    // The empty set serves only to write the file and is dropped at once; the first GetDataSet
    // reads it back like any other.
    TGeoDataSet* empty = TGeoDataSet::Create(this, name);
    ErrorOr<void> saved = SaveDataSet(empty);
    empty->Release();
    if (saved.IsError())
        return false;
    TCriticalSection::Lock lock(m_section);
    return m_names.Add(name);
}

// Takes the name off the list, so GetDataSet no longer finds the set, and drops the caller's
// reference. The file stays on disk, and a loaded set stays in m_loaded for those who still hold
// it.
void TMarinerDatabase::RemoveDataSet(TGeoDataSet* dataSet) {
    if (!dataSet || dataSet->GetDatabase() != this)
        return;
    {
        TCriticalSection::Lock lock(m_section);
        m_names.Remove(dataSet->Name());
    }
    ReleaseDataSet(dataSet);
}

// An open query holds a reference to the database, which CloseQuery gives back.
TGeoDataQuery* TMarinerDatabase::OpenQuery() {
    auto* query = new TGeoDataQuery(this);
    AddRef();
    TCriticalSection::Lock lock(m_section);
    m_queries.addTail(query);
    return query;
}

void TMarinerDatabase::CloseQuery(TGeoDataQuery* query) {
    {
        TCriticalSection::Lock lock(m_section);
        // Membership is tested and ended under one lock, so closing a query a second time drops no
        // reference twice.
        if (!query || !m_queries.isMember(query))
            return;
        m_queries.remove(query);
    }
    query->Release();
    // This may delete the database, so it must come last and outside the lock, which is a member.
    Release();
}

TGeoPresentation* TMarinerDatabase::GetPresentation() {
    return m_presentation;
}

TGeoPresentation* TMarinerDatabase::SetPresentation(TGeoPresentation* presentation) {
    // The new reference is taken before the old one is dropped; setting the same presentation
    // again could otherwise destroy it in between.
    if (presentation)
        presentation->AddRef();
    TGeoPresentation* old = m_presentation;
    m_presentation = presentation;
    if (old)
        old->Release();
    return old;
}

LONG TMarinerDatabase::AddRef() {
    return InterlockedIncrement(&m_refCount);
}

LONG TMarinerDatabase::Release() {
    // The count is kept in a local variable because no member may be read after the delete.
    const LONG count = InterlockedDecrement(&m_refCount);
    if (count == 0)
        delete this;
    return count;
}
