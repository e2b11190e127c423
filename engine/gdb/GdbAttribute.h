// TGdbAttribute: one attribute of a geodatabase object: its code, its value and its texts.
#pragma once

#include "engine/gdb/GdbValueType.h"

#include <cstdint>

// How GetValue hands the value over.
enum EGdbValueMode : int {
    kGdbValueRaw = 0,    // out receives a pointer to the stored value (a list: count byte, then
                         // the codes; a text: its zero-terminated characters)
    kGdbValueCopy = 1,   // out receives the value: as a float when size is 4, as one unsigned
                         // byte when size is 1 (a number is truncated into 0..255, a list gives
                         // its first element); a text is copied, zero-terminated, into size bytes
};

class TGdbAttribute {
public:
    virtual ~TGdbAttribute() = default;

    virtual uint32_t GetCode() const = 0;
    // Returns the value type (EGdbValueType; 4 for a number), or 0 when out or size cannot take
    // the value.
    virtual int GetValue(void* out, int size, int mode) const = 0;
    // The attribute's label (form -3: its name). Texts are fetched in two steps: with no buffer
    // the length is returned; then the text is copied into a buffer of length + 1. A shorter
    // buffer receives what fits, zero-terminated. The return value is always the full length.
    virtual int GetLabel(char* buffer, int size, int form) const = 0;
    // The value as text: a number in decimal, a code or list by its dictionary texts (a list's
    // one per line), a text as it is. Two-step sizing as GetLabel.
    virtual int GetValueText(char* buffer, int size) const = 0;
};

// Copies text into buffer (two-step sizing, see TGdbAttribute::GetLabel); returns its length.
int CopyGdbText(const char* text, int length, char* buffer, int size);
