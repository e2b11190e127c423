/*
 * Creates, changes, streams and walks one mariner object: a class code, a geometry and a list of
 * attributes. Each change first passes CheckEditing, which asks the owning set. The object owns
 * its metrics and attributes through their first references; FindAttribute and GetMetrics hand out
 * further ones that the caller must give back, while the iterators hold the object itself. Write
 * and Read must keep the same field order.
 */
#include "src/mob/GeoObject.h"

#include "platform/classlib/ObjectStream.h"
#include "platform/win32/kernel/Interlocked.h"
#include "src/mob/GeoDataSet.h"
#include "src/mob/GeoDatabase.h"
#include "src/mob/GeoMetrics.h"
#include "src/mob/MarinerFailure.h"

#include <cassert>
#include <cstring>
#include <memory>

namespace {

TStreamableClass s_registration("TGeoObject", &TGeoObject::Build, 1);

} // namespace

TStreamableBase* TGeoObject::Build() {
    return new TGeoObject;
}

// The unique_ptr frees the half-made object if creating the metrics throws; the destructor allows
// for missing metrics. The set's reference is taken last, so such a throw leaves its count alone.
TGeoObject* TGeoObject::Create(TGeoDataSet* dataSet, std::int32_t classCode, std::uint32_t geometryType) {
    auto object = std::unique_ptr<TGeoObject>(new TGeoObject);
    object->m_class = classCode;
    object->m_metrics = new TGeoMetrics(object.get(), geometryType);
    object->m_owner = dataSet;
    if (dataSet)
        dataSet->AddRef();
    return object.release();
}

TGeoObject::~TGeoObject() {
    m_attributes.Clear();
    if (m_metrics) {
        // Every other reference would hold this object.
        assert(m_metrics->RefCount() == 1);
        m_metrics->DropContainerReference();
    }
}

// Called before anything is touched, so a refused change leaves the object as it was.
void TGeoObject::CheckEditing() const {
    if (m_owner && !m_owner->IsEditing())
        ThrowMarinerText("The corresponding Data Set is not in editing mode");
}

void TGeoObject::SetClass(std::int32_t classCode) {
    CheckEditing();
    m_class = classCode;
}

void TGeoObject::SetGeometryType(std::uint32_t geometryType) {
    CheckEditing();
    m_metrics->m_type = geometryType;
}

// The bounds are recomputed so that they match the points after every change. The other point
// operations do the same, even when they refuse the node.
TLGeoPoint* TGeoObject::AppendPoint(const GeoPoint& position) {
    CheckEditing();
    TLGeoPoint* node = m_metrics->AppendPoint(position);
    m_metrics->UpdateBounds();
    return node;
}

TLGeoPoint* TGeoObject::InsertPoint(const GeoPoint& position, TLGeoPoint* after) {
    CheckEditing();
    TLGeoPoint* node = m_metrics->InsertPoint(position, after);
    m_metrics->UpdateBounds();
    return node;
}

bool TGeoObject::RemovePoint(TLGeoPoint* node) {
    CheckEditing();
    const bool removed = m_metrics->RemovePoint(node);
    m_metrics->UpdateBounds();
    return removed;
}

bool TGeoObject::MovePoint(TLGeoPoint* node, const GeoPoint& position) {
    CheckEditing();
    const bool moved = m_metrics->MovePoint(node, position);
    m_metrics->UpdateBounds();
    return moved;
}

// The list holds the new attribute's first reference, so the caller must not release the returned
// pointer. To replace a value, call RemoveAttribute first, as TGeoObjDlg::Apply does.
TGeoAttribute* TGeoObject::AddAttribute(std::uint32_t code, const void* bytes, std::int32_t length) {
    CheckEditing();
    if (m_attributes.Find(code))
        return nullptr;
    auto* attribute = new TGeoAttribute(this, code, bytes, length);
    m_attributes.addTail(attribute);
    return attribute;
}

bool TGeoObject::RemoveAttribute(std::uint32_t code) {
    CheckEditing();
    TGeoAttribute* attribute = m_attributes.Find(code);
    if (!attribute)
        return false;
    // Unlinked before the reference is dropped, because the drop may free the attribute and its
    // links with it.
    m_attributes.remove(attribute);
    attribute->DropContainerReference();
    return true;
}

TGeoAttribute* TGeoObject::FindAttribute(std::uint32_t code) {
    TGeoAttribute* attribute = m_attributes.Find(code);
    if (attribute)
        attribute->AddRef();
    return attribute;
}

void TGeoObject::ReleaseAttribute(TGeoAttribute* attribute) {
    if (attribute)
        attribute->Release();
}

TGeoMetrics* TGeoObject::GetMetrics() {
    m_metrics->AddRef();
    return m_metrics;
}

void TGeoObject::ReleaseMetrics(TGeoMetrics* metrics) {
    if (metrics)
        metrics->Release();
}

std::int32_t TGeoObject::ScaleLimit(std::uint32_t code) const {
    const TGeoAttribute* attribute = m_attributes.Find(code);
    if (!attribute)
        return -1;
    if (attribute->GetLength() < 4 || !attribute->GetValue())
        return 0;
    std::int32_t value = 0;
    std::memcpy(&value, attribute->GetValue(), sizeof value);
    return value;
}

std::int32_t TGeoObject::Priority() const {
    TGeoDatabase* database = m_owner ? m_owner->GetDatabase() : nullptr;
    return database ? database->GetClassPriority(m_class) : 0;
}

// A strict order: priority 3 comes before 5, and two objects of priority 3 are not before each
// other in either direction.
bool TGeoObject::IsBefore(const TGeoObject& other) const {
    TGeoDatabase* database = m_owner ? m_owner->GetDatabase() : nullptr;
    TGeoDatabase* otherDatabase = other.m_owner ? other.m_owner->GetDatabase() : nullptr;
    if (!database || !otherDatabase)
        return false;
    return database->GetClassPriority(m_class) < otherDatabase->GetClassPriority(other.m_class);
}

void TGeoObject::Write(opstream& out) const {
    out.writeWord32(static_cast<std::uint32_t>(m_class));
    out.writeObjectPointer(m_metrics);
    out.writeWord32(static_cast<std::uint32_t>(m_attributes.count()));
    for (const TGeoAttribute* attribute = m_attributes.head(); attribute; attribute = TGeoAttribute::TList::next(attribute))
        out.writeObjectPointer(attribute);
}

// Meant for a fresh object from Build: m_metrics is set without releasing an earlier one, and the
// attributes read join those already in the list.
void TGeoObject::Read(ipstream& in, std::uint32_t) {
    m_class = static_cast<std::int32_t>(in.readWord32());
    std::unique_ptr<TGeoMetrics> metrics = in.readOwnedObject<TGeoMetrics>();
    if (!metrics)
        in.raise("object without its geometry");
    metrics->m_owner = this;
    m_metrics = metrics.release();
    // Each attribute is a record of at least its tag byte.
    const std::uint32_t count = in.readCount(1);
    // Codes 1, 2, 1 give a count of 3 but two attributes; the third is freed with its unique_ptr.
    for (std::uint32_t i = 0; i < count; ++i) {
        std::unique_ptr<TGeoAttribute> attribute = in.readOwnedObject<TGeoAttribute>();
        if (!attribute)
            in.raise("attribute " + std::to_string(i) + " missing");
        // An object holds one attribute of each code: a repeated code keeps the first value.
        if (m_attributes.Find(attribute->GetCode()))
            continue;
        attribute->m_owner = this;
        m_attributes.addTail(attribute.release());
    }
}

TGeoAttribute* TGeoObject::TAttributesIterator::Next() {
    if (m_current)
        m_current = TGeoAttribute::TList::next(m_current);
    return m_current;
}

// The new object is referenced before the old one is released, so attaching the same object again
// cannot drop its count to zero. The attribute itself is not held: step on with Next before
// removing the current one.
void TGeoObject::TAttributesIterator::Attach(TGeoObject* object) {
    if (object)
        object->AddRef();
    if (m_object)
        m_object->Release();
    m_object = object;
    m_current = object ? object->m_attributes.head() : nullptr;
}

// Holds and releases as the attributes iterator does. An area's closing point is visited too, so a
// triangle gives four points.
void TGeoObject::TPointsIterator::Attach(TGeoObject* object) {
    if (object)
        object->AddRef();
    if (m_object)
        m_object->Release();
    m_object = object;
    m_current = object ? object->m_metrics->GetPoints().head() : nullptr;
}

TLGeoPoint* TGeoObject::TPointsIterator::Next() {
    if (m_current)
        m_current = TGeoPolygone::next(m_current);
    return m_current;
}

