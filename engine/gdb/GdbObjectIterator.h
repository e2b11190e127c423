// TGdbObjectIterator: walks the objects of one query for its database. A database makes one
// per query (TGeoDb::newGdbObjectIterator) and the query drives it: init, SetParam and Reset
// when it opens, Next for each object, Done when it closes. Virtual operations in this order:
// destructor, Reset, init, Done, SetParam, Current, firstGdbObject, Next, resetPriorityLayers,
// unreadDataSets.
#pragma once

#include <string>
#include <vector>

class TGdbQuery;
class TGdbObject;

class TGdbObjectIterator {
public:
    explicit TGdbObjectIterator(TGdbQuery& query) : m_query(&query) {}
    virtual ~TGdbObjectIterator() = default;
    TGdbObjectIterator(const TGdbObjectIterator&) = delete;
    TGdbObjectIterator& operator=(const TGdbObjectIterator&) = delete;

    // Starts the walk over; 0 when objects may follow, -1 when none can.
    virtual int Reset();
    // Binds the iterator to its query (the query calls it once it is open); 0.
    virtual int init(TGdbQuery& query);
    // Ends the walk and gives back what it holds; 0.
    virtual int Done();
    // Takes the query's parameter (a formula for chart databases); 0, or -1 when refused.
    virtual int SetParam(const void* param);
    // The object last returned, or null.
    virtual TGdbObject* Current();
    // Reset, then the first object.
    virtual TGdbObject* firstGdbObject();
    // The next object, null at the end.
    virtual TGdbObject* Next() = 0;
    // Forgets the priority layer hooks already called, so the next object calls them anew.
    virtual void resetPriorityLayers();
    // The data sets (chart cells) the walk should have read and could not, in the order met:
    // their objects are missing, so a search cannot call their area clear. Set by Reset.
    virtual const std::vector<std::string>& unreadDataSets() const;

    TGdbQuery& Query() const { return *m_query; }

private:
    TGdbQuery* m_query;
};
