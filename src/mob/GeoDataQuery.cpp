/*
 * Walks the objects of selected data sets once per priority level, holding at most one set's read
 * lock at a time. Both open methods get referenced names from the database and hand them to Start,
 * which looks for the first level with an object. Next then drains the attached set, lets Position
 * move to a following set, and goes back to the first name for each higher level. ReleaseNames
 * ends the walk by dropping the iterator's lock before the sets' references.
 */
#include "src/mob/GeoDataQuery.h"

#include "platform/win32/kernel/Interlocked.h"
#include "src/mob/GeoDatabase.h"

#include <exception>

TGeoDataQuery::~TGeoDataQuery() {
    Close();
    m_iterator.Attach(nullptr);
}

LONG TGeoDataQuery::AddRef() {
    return InterlockedIncrement(&m_refCount);
}

LONG TGeoDataQuery::Release() {
    const LONG count = InterlockedDecrement(&m_refCount);
    if (count == 0)
        delete this;
    return count;
}

bool TGeoDataQuery::Open(GeoCover* cover, std::int32_t scale, std::int32_t word2, std::int32_t word3,
                         std::int32_t word4, std::int32_t category, const char* filter) {
    if (!m_database || !cover)
        return false;
    std::unique_ptr<TPVString::TList> names = m_database->GetDataSetNames(*cover, word3, word4, category, m_stop);
    // The new references are taken before Close gives up the old ones, so a set in both selections
    // stays held throughout.
    Close();
    if (!Start(std::move(names), word3, word4, category, filter))
        return false;
    // The cover moves only once the walk has started; after a false return the caller still has
    // it.
    m_cover = std::move(*cover);
    cover->clear();
    m_words[0] = scale;
    m_words[1] = word2;
    return true;
}

bool TGeoDataQuery::OpenByNames(const TPVString::TList& names, std::int32_t word3, std::int32_t word4,
                                std::int32_t category, const char* filter) {
    if (!m_database)
        return false;
    std::unique_ptr<TPVString::TList> selected = m_database->SelectDataSetNames(names);
    Close();
    if (!Start(std::move(selected), word3, word4, category, filter))
        return false;
    m_cover.clear();
    m_words[0] = 0;
    m_words[1] = 0;
    return true;
}

bool TGeoDataQuery::Start(std::unique_ptr<TPVString::TList> names, std::int32_t word3, std::int32_t word4,
                          std::int32_t category, const char* filter) {
    m_stopped = false;
    if (!names)
        return false;
    m_names.Assign(*names);
    if (m_names.isEmpty())
        return false;
    m_words[2] = word3;
    m_words[3] = word4;
    m_words[4] = category;
    m_filter = filter ? filter : "";
    m_hasFilter = !m_filter.empty();
    try {
        // Levels without an object in the sets are skipped: if the sets hold only priority 2, the
        // walk opens with m_level at 2.
        for (m_level = 0; m_level < m_database->GetPriorityCount() && !m_stopped; ++m_level) {
            m_cursor = m_names.head();
            if (Position()) {
                m_open = true;
                return true;
            }
        }
    } catch (...) {
        ReleaseNames();
        throw;
    }
    // The sets were selected with a reference each: a walk that cannot start gives them back.
    ReleaseNames();
    return false;
}

void TGeoDataQuery::ReleaseNames() {
    m_iterator.Attach(nullptr);
    m_cursor = nullptr;
    if (!m_names.isEmpty())
        m_database->ReleaseDataSets(m_names);
    m_names.Clear();
    m_level = 0;
}

bool TGeoDataQuery::Position() {
    m_iterator.Attach(nullptr);
    while (m_cursor && !m_stopped) {
        const std::string& name = m_cursor->Text();
        // The cursor moves on before the set is tried, so a missing set is skipped and the next
        // call starts after an attached one.
        m_cursor = TPVString::TList::next(m_cursor);
        TGeoDataSet* dataSet = m_database->GetDataSet(name.c_str());
        if (!dataSet)
            continue;
        bool found = false;
        try {
            m_stopped = !m_iterator.Attach(dataSet, m_stop);
            found = !m_stopped && m_iterator.SeekLevel(m_level);
        } catch (...) {
            m_database->ReleaseDataSet(dataSet);
            throw;
        }
        // The iterator holds its own reference.
        m_database->ReleaseDataSet(dataSet);
        if (found)
            return true;
        m_iterator.Attach(nullptr);
    }
    return false;
}

bool TGeoDataQuery::Accepts(const TGeoObject& object) const {
    const std::int32_t wanted = m_words[4];
    if (wanted == kAllCategories)
        return true;
    const std::int32_t category = m_database->GetClassCategory(object.GetClass());
    // With 8 wanted, a class of category 24 fails (24 & 8 is 8, not 24); with 24 wanted, a class
    // of category 8 passes.
    return category != 0 && (category & wanted) == category;
}

TGeoObject* TGeoDataQuery::Next() {
    if (!m_open)
        return nullptr;
    const std::int32_t levels = m_database->GetPriorityCount();
    for (;;) {
        while (TGeoObject* object = m_iterator.Next()) {
            if (m_database->GetClassPriority(object->GetClass()) != m_level) {
                // The set's list is in priority order: the rest of it is for later levels.
                object->Release();
                break;
            }
            if (Accepts(*object))
                return object;
            object->Release();
        }
        if (Position())
            continue;
        for (;;) {
            if (m_level >= levels - 1 || m_stopped) {
                // Later calls end here again: the iterator is detached, Position finds nothing,
                // and the level is already past the last.
                m_level = levels;
                m_iterator.Attach(nullptr);
                return nullptr;
            }
            ++m_level;
            // The sets are walked anew on the higher level; SeekLevel passes over their objects of
            // lower priority.
            m_cursor = m_names.head();
            if (Position())
                break;
        }
    }
}

void TGeoDataQuery::Close() {
    if (!m_open)
        return;
    ReleaseNames();
    m_open = false;
}
