// TGeoDataSet: a named set of mariner objects, stored as one file of the mariner database.
//
// The objects are kept in ascending display priority of their classes; objects of equal
// priority keep the order in which they were added. The cover is the union of the objects'
// bounds, rebuilt when an editing bracket ends (empty for a set without objects).
//
// Editing. Every change of the object list, and of an object's points or attributes, happens
// between BeginEdit and EndEdit, which hold the database's write lock and the set's own write
// lock (its guard, named after the set, so that every holder of a set of that name shares it).
// A BeginEdit that does not get both locks holds neither. EndEdit rebuilds the cover and has the
// database write the set's file; a save that fails is reported and the database tries again at
// the next bracket and when it is destroyed. TEditBracket holds a bracket for a scope, so that
// an exception inside it still ends the edit and frees the locks.
//
// Readers (TIterator) hold the set's read lock while attached.
//
// Reference counts: count 1 at creation (the creator's, then the database's). Every reference
// to one of the set's objects, metrics or attributes beyond their lists' own also holds the set.
#pragma once

#include "engine/core/DList.h"
#include "engine/geo/GeoCover.h"
#include "platform/base/ErrorOr.h"
#include "platform/classlib/StreamableClass.h"
#include "platform/win32/WinTypes.h"
#include "src/SWMRG.h"
#include "src/mob/GeoObject.h"
#include "src/mob/MarinerLockWait.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

class TGeoDatabase;

class TGeoDataSet : public TGDLink<TGeoDataSet>, public virtual TStreamableBase {
public:
    static constexpr std::size_t kMaxNameLength = 255;

    // Loaded sets, found by name (compared exactly). The list does not own its sets.
    class TList : public TGSDList<TGeoDataSet> {
    public:
        TGeoDataSet* Find(std::string_view name) const;
    };

    // Count 1, not editing, empty; the guard named after the set. Throws the guard's texts.
    static TGeoDataSet* Create(TGeoDatabase* database, std::string_view name);
    ~TGeoDataSet() override;

    // Copies at most size - 1 characters and a terminating zero; null for a missing buffer, a
    // size of 0 or an empty name.
    char* GetName(char* buffer, std::size_t size) const;
    const std::string& Name() const { return m_name; }
    // Read under the set's read lock, or while editing.
    const GeoCover& Cover() const { return m_cover; }
    std::int32_t ObjectCount() const { return m_objects.count(); }
    TGeoDatabase* GetDatabase() const { return m_database; }
    // True for the thread whose bracket put the set in editing mode: another thread's edit must
    // wait for the set's lock, not join that edit.
    bool IsEditing() const {
        return m_editing.load() != 0 && m_editor.load() == std::this_thread::get_id();
    }

    // Need editing mode (else throw "The Data Set is not in editing mode").
    // A new object of the class, in the list by priority (the list keeps its reference).
    TGeoObject* CreateObject(std::int32_t classCode, std::uint32_t geometryType);
    // The list takes over the caller's creation reference and the object joins this set. Null
    // (the caller keeping its reference) for a null object or one of another set.
    TGeoObject* AddObject(TGeoObject* object);
    // Unlinks the object and drops the list's reference; a holder's reference stays valid.
    void RemoveObject(TGeoObject* object);

    // True when editing (at once when already editing); false, holding nothing, when the
    // database or the set stayed locked for the wait.
    bool BeginEdit();
    // Only when editing: gives up the set's lock, rebuilds the cover and has the database save
    // the set and give up its lock. The error names why the file could not be written; the set
    // stays as edited, in memory, and leaves editing mode either way.
    ErrorOr<void> EndEdit();

    class TEditBracket {
    public:
        explicit TEditBracket(TGeoDataSet& dataSet);
        ~TEditBracket();
        TEditBracket(const TEditBracket&) = delete;
        TEditBracket& operator=(const TEditBracket&) = delete;
        // True when the set is in editing mode: begun here, or by an outer bracket, which
        // then ends it. False after a lock time-out.
        bool Editing() const { return m_dataSet.IsEditing(); }
        // Ends the edit this bracket began, saying whether the set was saved.
        ErrorOr<void> End();

    private:
        TGeoDataSet& m_dataSet;
        bool m_owns;
    };

    // Rebuilds the cover from the objects' bounds under the set's read lock; throws "The data
    // set is locked by another thread" when it is not had in time.
    void UpdateCover();

    LONG AddRef();
    LONG Release();
    LONG RefCount() const { return m_refCount; }

    // Walks the set's objects holding a reference to the set and its read lock.
    class TIterator {
    public:
        explicit TIterator(TGeoDataSet* dataSet = nullptr) { Attach(dataSet); }
        ~TIterator() { Attach(nullptr); }
        TIterator(const TIterator&) = delete;
        TIterator& operator=(const TIterator&) = delete;
        // Detaches (read lock, then reference), then for a set waits for its read lock (throws
        // "The data set is locked by another thread" after the wait), holds it and positions at
        // its first object. False, detached, when the stop test gave the wait up.
        bool Attach(TGeoDataSet* dataSet, const TMarinerStopTest& stop = {});
        TGeoDataSet* DataSet() const { return m_dataSet; }
        // The current object with a reference added (the caller releases it), stepping on;
        // null at the end.
        TGeoObject* Next();
        // Steps over objects of a priority below the level; true when the object reached has
        // exactly that priority (false at the end, for a negative level or without a database).
        bool SeekLevel(std::int32_t level);

    private:
        TGeoDataSet* m_dataSet = nullptr;
        TGeoObject* m_current = nullptr;
    };

    const char* streamableName() const override { return "TGeoDataSet"; }
    void Write(opstream& out) const override;
    void Read(ipstream& in, std::uint32_t version) override;
    static TStreamableBase* Build();

private:
    friend class TMarinerDatabase;
    TGeoDataSet() = default;
    void CheckEditing() const;
    void InsertByPriority(TGeoObject* object);
    std::int32_t PriorityOf(const TGeoObject* object) const;
    void RebuildCover();
    // Waits for the set's read lock as its readers do: true when had, false when the stop test
    // gave it up; throws "The data set is locked by another thread" after the wait.
    bool WaitToRead(const TMarinerStopTest& stop) const;
    // Whether the cover meets the other under the set's read lock (throws as UpdateCover); no
    // answer when the stop test gave the wait up.
    std::optional<bool> Meets(const GeoCover& cover, const TMarinerStopTest& stop) const;
    // Makes a set read from a file this database's, under its file's name, its objects in
    // display order.
    void AttachTo(TGeoDatabase* database, std::string_view name);

    std::string m_name;
    GeoCover m_cover;
    TGSDList<TGeoObject> m_objects; // holds the first reference of each
    TGeoDatabase* m_database = nullptr;
    LONG m_refCount = 1;
    std::atomic<std::int32_t> m_editing = 0;
    std::atomic<std::thread::id> m_editor{};
    std::unique_ptr<TSWMRGuard> m_guard;
};
