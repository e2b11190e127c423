/*
 * Holds a named set of objects in display-priority order, with a cover made from their bounds, and
 * guards it with a lock for many readers or one writer. A change needs an edit: BeginEdit asks the
 * database, if there is one, and then takes the write lock; EndEdit rebuilds the cover, frees the
 * lock and tells the database. The iterator keeps the read lock and a reference while it is
 * attached. A set read from a stream needs AttachTo before use, which gives it a database, a name
 * and a created lock.
 */
#include "src/mob/GeoDataSet.h"

#include "platform/classlib/ObjectStream.h"
#include "platform/win32/kernel/Interlocked.h"
#include "src/mob/GeoDatabase.h"
#include "src/mob/GeoFileForm.h"
#include "src/mob/GeoMetrics.h"
#include "src/mob/MarinerFailure.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <vector>

namespace {

TStreamableClass s_registration("TGeoDataSet", &TGeoDataSet::Build, 1);

constexpr const char* kLockedText = "The data set is locked by another thread";

} // namespace

TStreamableBase* TGeoDataSet::Build() {
    auto* dataSet = new TGeoDataSet;
    // The name is not known yet, so the guard stays unnamed until AttachTo calls its Create.
    dataSet->m_guard = std::make_unique<TSWMRGuard>();
    return dataSet;
}

TGeoDataSet* TGeoDataSet::Create(TGeoDatabase* database, std::string_view name) {
    auto dataSet = std::unique_ptr<TGeoDataSet>(new TGeoDataSet);
    dataSet->m_name = std::string(name.substr(0, kMaxNameLength));
    dataSet->m_database = database;
    dataSet->m_guard = std::make_unique<TSWMRGuard>(dataSet->m_name.c_str());
    return dataSet.release();
}

void TGeoDataSet::AttachTo(TGeoDatabase* database, std::string_view name) {
    // The database must be set before the sort below: without one PriorityOf gives 0 for each
    // object and the order would not change.
    m_database = database;
    m_name = std::string(name.substr(0, kMaxNameLength));
    m_refCount = 1;
    m_guard->Create(m_name.c_str());
    // Files of ours are in display order already. One that is not would make the query pass
    // over the objects after a later level's, a danger highlight among them: put it in order,
    // keeping the file's order within a priority.
    std::vector<TGeoObject*> objects;
    objects.reserve(std::size_t(m_objects.count()));
    while (TGeoObject* object = m_objects.delHead())
        objects.push_back(object);
    std::stable_sort(objects.begin(), objects.end(),
                     [this](const TGeoObject* a, const TGeoObject* b) { return PriorityOf(a) < PriorityOf(b); });
    for (TGeoObject* object : objects)
        m_objects.addTail(object);
}

TGeoDataSet::~TGeoDataSet() {
    while (TGeoObject* object = m_objects.delHead()) {
        // Every other reference to an object would hold this set.
        assert(object->RefCount() == 1);
        // The list's reference does not count on the set, so it is dropped without a Release of a
        // set already being destroyed.
        object->DropContainerReference();
    }
}

char* TGeoDataSet::GetName(char* buffer, std::size_t size) const {
    if (!buffer || size == 0 || m_name.empty())
        return nullptr;
    const std::size_t length = std::min(m_name.size(), size - 1);
    std::memcpy(buffer, m_name.data(), length);
    buffer[length] = '\0';
    return buffer;
}

TGeoDataSet* TGeoDataSet::TList::Find(std::string_view name) const {
    for (TGeoDataSet* dataSet = head(); dataSet; dataSet = next(dataSet))
        if (dataSet->m_name == name)
            return dataSet;
    return nullptr;
}

void TGeoDataSet::CheckEditing() const {
    if (!IsEditing())
        ThrowMarinerText("The Data Set is not in editing mode");
}

std::int32_t TGeoDataSet::PriorityOf(const TGeoObject* object) const {
    return m_database ? m_database->GetClassPriority(object->m_class) : 0;
}

void TGeoDataSet::InsertByPriority(TGeoObject* object) {
    const std::int32_t priority = PriorityOf(object);
    TGeoObject* position = m_objects.head();
    // Equal priorities are passed, so a new object follows those of its own priority: with 0, 1,
    // 1, 2 in the list, a new 1 goes before the 2.
    while (position && PriorityOf(position) <= priority)
        position = TGSDList<TGeoObject>::next(position);
    m_objects.insertBefore(position, object);
}

TGeoObject* TGeoDataSet::CreateObject(std::int32_t classCode, std::uint32_t geometryType) {
    CheckEditing();
    return AddObject(TGeoObject::Create(this, classCode, geometryType));
}

TGeoObject* TGeoDataSet::AddObject(TGeoObject* object) {
    CheckEditing();
    if (!object || m_objects.isMember(object))
        return nullptr;
    // A reference taken while the object had no set does not hold this one.
    if (object->m_owner != this && (object->m_owner || object->RefCount() != 1))
        return nullptr;
    InsertByPriority(object);
    if (object->m_owner == this)
        Release(); // the creation reference's hold on this set: the list's does not count
    object->m_owner = this;
    return object;
}

void TGeoDataSet::RemoveObject(TGeoObject* object) {
    CheckEditing();
    if (!object || !m_objects.isMember(object))
        return;
    // Unlinking comes first because dropping the list's reference may delete the object.
    m_objects.remove(object);
    object->DropContainerReference();
}

bool TGeoDataSet::BeginEdit() {
    // Edits do not nest: a second call succeeds without a new lock, and the first EndEdit ends the
    // edit for both.
    if (IsEditing())
        return true;
    if (m_database && !m_database->BeginEdit(m_name.c_str()))
        return false;
    // The database has already agreed to the edit, so a lock not had in time must be undone there
    // with CancelEdit.
    if (m_guard->WaitToWrite(kMarinerLockWaitMs) != WAIT_OBJECT_0) {
        if (m_database)
            m_database->CancelEdit();
        return false;
    }
    m_editor = std::this_thread::get_id();
    m_editing = 1;
    return true;
}

ErrorOr<void> TGeoDataSet::EndEdit() {
    if (!IsEditing())
        return Ok{};
    // The cover is rebuilt while the write lock is still ours: no wait, and no reader sees the
    // new objects with the old cover.
    RebuildCover();
    // The editor marks are cleared while the lock is still held; cleared later, they could wipe
    // those of the next thread to edit.
    m_editing = 0;
    m_editor = std::thread::id();
    m_guard->DoneWriting();
    if (!m_database)
        return Ok{};
    // Runs after the lock is free, so readers may already be walking the set while the database
    // finishes the edit.
    return m_database->EndEdit(this);
}

// m_owns is false both inside an outer edit, which remains that caller's to end, and when
// BeginEdit failed.
TGeoDataSet::TEditBracket::TEditBracket(TGeoDataSet& dataSet)
    : m_dataSet(dataSet), m_owns(!dataSet.IsEditing() && dataSet.BeginEdit()) {}

TGeoDataSet::TEditBracket::~TEditBracket() {
    if (m_owns) {
        ErrorOr<void> ended = m_dataSet.EndEdit();
        // A failed save stays the database's to retry; a destructor cannot report it.
        (void)ended.HasValue();
    }
}

ErrorOr<void> TGeoDataSet::TEditBracket::End() {
    if (!m_owns)
        return Ok{};
    m_owns = false;
    return m_dataSet.EndEdit();
}

void TGeoDataSet::RebuildCover() {
    m_cover.clear();
    for (const TGeoObject* object = m_objects.head(); object; object = TGSDList<TGeoObject>::next(object))
        m_cover.add(object->m_metrics->GetBounds());
}

void TGeoDataSet::UpdateCover() {
    if (IsEditing()) {
        RebuildCover();
        return;
    }
    TSWMRReadLock lock(*m_guard, kMarinerLockWaitMs);
    if (!lock.Locked())
        ThrowMarinerText(kLockedText);
    RebuildCover();
}

// No value means the stop test ended the wait, which is not the same as false; a timeout throws.
std::optional<bool> TGeoDataSet::Meets(const GeoCover& cover, const TMarinerStopTest& stop) const {
    if (!WaitToRead(stop))
        return std::nullopt;
    const bool meets = m_cover & cover;
    m_guard->DoneReading();
    return meets;
}

// True leaves the caller with a read lock to give back through DoneReading; false means stopped,
// with no lock held.
bool TGeoDataSet::WaitToRead(const TMarinerStopTest& stop) const {
    switch (WaitForMarinerLock([this](DWORD ms) { return m_guard->WaitToRead(ms); }, stop)) {
    case TMarinerWait::Had: return true;
    case TMarinerWait::Stopped: return false;
    case TMarinerWait::TimedOut: break;
    }
    ThrowMarinerText(kLockedText);
}

LONG TGeoDataSet::AddRef() {
    return InterlockedIncrement(&m_refCount);
}

LONG TGeoDataSet::Release() {
    const LONG count = InterlockedDecrement(&m_refCount);
    if (count == 0)
        delete this;
    return count;
}

bool TGeoDataSet::TIterator::Attach(TGeoDataSet* dataSet, const TMarinerStopTest& stop) {
    if (m_dataSet) {
        TGeoDataSet* previous = m_dataSet;
        m_dataSet = nullptr;
        m_current = nullptr;
        // The old lock goes before the wait for the new one, so an iterator never holds two.
        // DoneReading precedes Release because Release may delete the set and its guard.
        previous->m_guard->DoneReading();
        previous->Release();
    }
    if (!dataSet)
        return true;
    if (!dataSet->WaitToRead(stop))
        return false;
    // The reference is added only after the wait, so the caller must hold the set until Attach
    // returns.
    dataSet->AddRef();
    m_dataSet = dataSet;
    m_current = dataSet->m_objects.head();
    return true;
}

TGeoObject* TGeoDataSet::TIterator::Next() {
    TGeoObject* object = m_current;
    if (!object)
        return nullptr;
    m_current = TGSDList<TGeoObject>::next(object);
    object->AddRef();
    return object;
}

bool TGeoDataSet::TIterator::SeekLevel(std::int32_t level) {
    if (!m_dataSet || level < 0 || !m_dataSet->m_database)
        return false;
    // Moves forward only and relies on priority order: in a list 0, 0, 2, level 1 stops at the 2
    // and returns false.
    while (m_current && m_dataSet->PriorityOf(m_current) < level)
        m_current = TGSDList<TGeoObject>::next(m_current);
    return m_current && m_dataSet->PriorityOf(m_current) == level;
}

void TGeoDataSet::Write(opstream& out) const {
    out.writeString(m_name);
    out.writeWord32(static_cast<std::uint32_t>(m_cover.count()));
    for (const GeoRect& rect : m_cover)
        GeoFileForm::WriteRect(out, rect);
    out.writeWord32(static_cast<std::uint32_t>(m_objects.count()));
    for (const TGeoObject* object = m_objects.head(); object; object = TGSDList<TGeoObject>::next(object))
        out.writeObjectPointer(object);
}

void TGeoDataSet::Read(ipstream& in, std::uint32_t) {
    m_name = in.readString();
    if (m_name.size() > kMaxNameLength)
        in.raise("data set name of " + std::to_string(m_name.size()) + " characters");
    const std::uint32_t rectCount = in.readCount(GeoFileForm::kRectBytes);
    m_cover.clear();
    for (std::uint32_t i = 0; i < rectCount; ++i)
        m_cover.add(GeoFileForm::ReadRect(in));
    // Each object is a record of at least its tag byte.
    const std::uint32_t objectCount = in.readCount(1);
    for (std::uint32_t i = 0; i < objectCount; ++i) {
        std::unique_ptr<TGeoObject> object = in.readOwnedObject<TGeoObject>();
        if (!object)
            in.raise("object " + std::to_string(i) + " missing");
        // The owner is set without a reference to the set, since the list's hold must not keep its
        // own set alive. The file's order stays until AttachTo sorts.
        object->m_owner = this;
        m_objects.addTail(object.release());
    }
}
