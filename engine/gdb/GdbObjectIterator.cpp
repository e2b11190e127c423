/*
 * Supplies the defaults of a walk that holds nothing and accepts any parameter; a database's
 * iterator has to add at least Next.
 */
#include "engine/gdb/GdbObjectIterator.h"

int TGdbObjectIterator::Reset() { return 0; }
int TGdbObjectIterator::init(TGdbQuery& query) {
    m_query = &query;
    return 0;
}
int TGdbObjectIterator::Done() { return 0; }
int TGdbObjectIterator::SetParam(const void*) { return 0; }
TGdbObject* TGdbObjectIterator::Current() { return nullptr; }
TGdbObject* TGdbObjectIterator::firstGdbObject() {
    // Non-zero means no object can follow, so Next is not called.
    if (Reset() != 0)
        return nullptr;
    return Next();
}
void TGdbObjectIterator::resetPriorityLayers() {}
const std::vector<std::string>& TGdbObjectIterator::unreadDataSets() const {
    static const std::vector<std::string> kNone;
    return kNone;
}
