// TGeoDataQuery: a walk over the mariner objects of the data sets whose cover meets a cover,
// level by level of display priority: every object of priority 0 of every set (in name order),
// then priority 1, then 2; within a set in list order. Each object comes with a reference that
// the caller gives back with TGeoObject::Release.
//
// The category word (the fifth word of Open) selects the classes by their display category:
// -1 takes every class; otherwise a class goes through when its category is not 0 and all its
// bits are in the word (8 the danger highlights, 16 the notes, 24 both). So a danger search
// sees only the objects of the category it asked for. The other words and the filter text are
// kept and read by nothing: scale limits apply when drawing, and a scale filter here would
// hide danger highlights from the safety searches.
//
// While its iterator is attached to a set the query holds that set's read lock, so an editing
// bracket on the set waits until the query has moved on or been closed. A query belongs to the
// thread that opened it. A query with a stop test (a painter's, whose frame may be aborted while
// an edit holds a set) asks it between short slices of every wait for a lock: true ends the
// walk there, as if the sets had no more objects, and the query holds nothing.
//
// Created by TGeoDatabase::OpenQuery (closed, level 0) and ended by TGeoDatabase::CloseQuery.
#pragma once

#include "engine/core/DList.h"
#include "engine/geo/GeoCover.h"
#include "platform/win32/WinTypes.h"
#include "src/mob/GeoDataSet.h"
#include "src/mob/PVString.h"

#include <cstdint>
#include <memory>
#include <string>

class TGeoDatabase;

class TGeoDataQuery : public TGDLink<TGeoDataQuery> {
public:
    // The database's open queries; the database holds the first reference of each.
    class TList : public TGSDList<TGeoDataQuery> {};

    static constexpr std::int32_t kAllCategories = -1;

    explicit TGeoDataQuery(TGeoDatabase* database) : m_database(database) {}
    ~TGeoDataQuery();
    TGeoDataQuery(const TGeoDataQuery&) = delete;
    TGeoDataQuery& operator=(const TGeoDataQuery&) = delete;

    // Takes over the cover (leaving the caller's empty), selects the sets whose cover meets it
    // and positions on the first object; an open query is closed first. False, holding nothing,
    // when no set can be walked. Throws "The data set is locked by another thread" when a
    // set's read lock is not had in time, holding nothing either.
    bool Open(GeoCover* cover, std::int32_t scale, std::int32_t word2, std::int32_t word3, std::int32_t word4,
              std::int32_t category, const char* filter);
    // The same walk over the named sets, with an empty cover and words 1 and 2 zero.
    bool OpenByNames(const TPVString::TList& names, std::int32_t word3, std::int32_t word4, std::int32_t category,
                     const char* filter);
    // The next object with a reference added; null at the end or when not open.
    TGeoObject* Next();
    // Releases the selected sets and resets the query (only when open).
    void Close();
    bool IsOpen() const { return m_open; }
    // Asked while the walk waits for a lock (see MarinerLockWait.h); set before Open.
    void SetStopTest(TMarinerStopTest stop) { m_stop = std::move(stop); }
    std::int32_t Level() const { return m_level; }

    LONG AddRef();
    LONG Release();

private:
    bool Start(std::unique_ptr<TPVString::TList> names, std::int32_t word3, std::int32_t word4, std::int32_t category,
               const char* filter);
    // Attaches the iterator to the first set from the cursor on that holds an object of the
    // level, leaving the cursor after it. False also when the stop test ended a wait (m_stopped).
    bool Position();
    bool Accepts(const TGeoObject& object) const;
    void ReleaseNames();

    TGeoDatabase* m_database;
    LONG m_refCount = 1;
    TPVString* m_cursor = nullptr; // the next name to try
    TGeoDataSet::TIterator m_iterator;
    std::int32_t m_level = 0;
    TPVString::TList m_names; // each named set holds one reference for the query
    bool m_open = false;
    TMarinerStopTest m_stop;
    bool m_stopped = false; // the stop test ended a wait: the walk is over
    GeoCover m_cover;
    std::int32_t m_words[5] = {};
    std::string m_filter;
    bool m_hasFilter = false;
};
