// The value types of geodatabase attributes, as an attribute's value read reports them.
#pragma once

enum class EGdbValueType : int {
    None = 0,
    Code = 1,     // one unsigned byte
    List = 2,     // a count byte, then that many code bytes
    Text = 3,     // zero-terminated text
    Number = 4,   // 4-byte IEEE float
};
