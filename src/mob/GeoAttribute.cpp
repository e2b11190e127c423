/*
 * Stores a code with its own copy of some value bytes. The constructor and Read both keep length
 * and pointer in step: no value means length 0 and a null pointer. Write puts out code, length and
 * bytes in the order Read takes them, and the list looks attributes up by code and drops its
 * reference to each when cleared.
 */
#include "src/mob/GeoAttribute.h"

#include "platform/classlib/ObjectStream.h"
#include "platform/win32/kernel/Interlocked.h"
#include "src/mob/GeoObject.h"

#include <cassert>
#include <cstring>

namespace {

TStreamableClass s_registration("TGeoAttribute", &TGeoAttribute::Build, 1);

} // namespace

TStreamableBase* TGeoAttribute::Build() {
    return new TGeoAttribute;
}

TGeoAttribute::TGeoAttribute(TGeoObject* owner, std::uint32_t code, const void* bytes, std::int32_t length)
    : TOwnedReference(owner), m_code(code) {
    if (bytes && length > 0) {
        m_value = std::make_unique<std::uint8_t[]>(std::size_t(length));
        std::memcpy(m_value.get(), bytes, std::size_t(length));
        m_length = length;
    }
}

void TGeoAttribute::Write(opstream& out) const {
    out.writeWord32(m_code);
    out.writeWord32(static_cast<std::uint32_t>(m_length));
    if (m_length > 0)
        out.writeBytes(m_value.get(), std::size_t(m_length));
}

void TGeoAttribute::Read(ipstream& in, std::uint32_t) {
    m_code = in.readWord32();
    const auto length = static_cast<std::int32_t>(in.readWord32());
    m_value.reset();
    m_length = 0;
    // The length is taken as signed: a stored 0xFFFFFFFF becomes -1 and means no value.
    if (length <= 0)
        return;
    // Testing against the bytes left keeps a corrupt length from causing a huge allocation.
    if (std::size_t(length) > in.remaining())
        in.raise("attribute value of " + std::to_string(length) + " bytes is longer than its record");
    m_value = std::make_unique<std::uint8_t[]>(std::size_t(length));
    in.readBytes(m_value.get(), std::size_t(length));
    m_length = length;
}

TGeoAttribute* TGeoAttribute::TList::Find(std::uint32_t code) const {
    for (TGeoAttribute* attribute = head(); attribute; attribute = next(attribute))
        if (attribute->m_code == code)
            return attribute;
    return nullptr;
}

void TGeoAttribute::TList::Clear() {
    while (TGeoAttribute* attribute = delHead()) {
        // Every other reference would hold the object that is going.
        assert(attribute->RefCount() == 1);
        // delHead has already unlinked the attribute, so it may be deleted here without breaking
        // the loop.
        attribute->DropContainerReference();
    }
}
