/*
 * Supplies the defaults for objects without printed text, geometry, attributes or parts. The
 * answers are zero, false or null, so a loop over attributes or children ends at once.
 */
#include "engine/gdb/GdbObject.h"

int TGdbObject::Print(char* buffer, int size, int) const {
    // Terminates the buffer even without a text, so a caller that ignores the 0 reads no stale
    // characters.
    if (buffer && size > 0)
        buffer[0] = '\0';
    return 0;
}
int TGdbObject::PrintName(char* buffer, int size, int) const {
    if (buffer && size > 0)
        buffer[0] = '\0';
    return 0;
}
int TGdbObject::GetMetrics(TGeoPolygone&) const { return 0; }
uint32_t TGdbObject::GetPriority() const { return 0; }
uint32_t TGdbObject::GetDispFlags() const { return 0; }
uint32_t TGdbObject::GetInfoPages() const { return 0; }
const TGdbAttribute* TGdbObject::GetAttr(uint32_t) const { return nullptr; }
const TGdbAttribute* TGdbObject::FirstAttr() const { return nullptr; }
const TGdbAttribute* TGdbObject::NextAttr() const { return nullptr; }
bool TGdbObject::HasParent() const { return false; }
const TGdbObject* TGdbObject::FirstChild() const { return nullptr; }
const TGdbObject* TGdbObject::NextChild() const { return nullptr; }
