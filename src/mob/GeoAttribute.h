// TGeoAttribute: one attribute of a mariner object, a code and a few value bytes.
//
// Codes: 1 scale minimum, 2 scale maximum (4 bytes each, an int32 scale denominator; 0 or less
// sets no limit), 3 remark (the text's characters without a terminating zero, at most 255).
//
// Reference counts: the first reference is the object's attribute list's and does not count on
// the object; every further reference (AddRef, TGeoObject::FindAttribute) also holds the object,
// so the object outlives it.
#pragma once

#include "engine/core/DList.h"
#include "platform/classlib/StreamableClass.h"
#include "platform/win32/WinTypes.h"
#include "src/mob/OwnedReference.h"

#include <cstdint>
#include <memory>

class TGeoObject;

class TGeoAttribute : public TGDLink<TGeoAttribute>,
                      public TOwnedReference<TGeoAttribute, TGeoObject>,
                      public virtual TStreamableBase {
public:
    enum : std::uint32_t { CodeScaleMinimum = 1, CodeScaleMaximum = 2, CodeRemark = 3 };
    static constexpr std::int32_t kMaxRemarkLength = 255;

    // The attributes of one object: owns the list's reference of each.
    class TList : public TGSDList<TGeoAttribute> {
    public:
        TList() = default;
        ~TList() { Clear(); }
        TList(const TList&) = delete;
        TList& operator=(const TList&) = delete;
        TGeoAttribute* Find(std::uint32_t code) const;
        void Clear();
    };

    // A copy of the bytes; no value when length is below 1 or bytes is null. Count 1.
    TGeoAttribute(TGeoObject* owner, std::uint32_t code, const void* bytes, std::int32_t length);
    ~TGeoAttribute() override = default;

    std::uint32_t GetCode() const { return m_code; }
    // Number of value bytes, 0 without a value.
    std::int32_t GetLength() const { return m_length; }
    // The value bytes (may be overwritten in place), null without a value.
    std::uint8_t* GetValue() const { return m_value.get(); }
    TGeoObject* GetOwner() const { return m_owner; }

    const char* streamableName() const override { return "TGeoAttribute"; }
    void Write(opstream& out) const override;
    void Read(ipstream& in, std::uint32_t version) override;
    static TStreamableBase* Build();

private:
    friend class TGeoObject;
    TGeoAttribute() = default;

    std::uint32_t m_code = 0;
    std::int32_t m_length = 0;
    std::unique_ptr<std::uint8_t[]> m_value;
};
