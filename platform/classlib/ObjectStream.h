// Persistent object streams: the fields of objects and whole graphs of objects written by
// pointer, in a framing of our own.
//
// Framing (all numbers little-endian):
//
//   stream header   4 bytes "ZOS", 0x1A; u32 stream version (kStreamVersion). Written when an
//                   output stream is made; read and checked when an input stream is made.
//   byte            1 byte                        writeByte / readByte
//   word16          2 bytes                       writeWord16 / readWord16
//   word32          4 bytes                       writeWord32 / readWord32, readWord
//   bytes           n raw bytes, n known to both  writeBytes / readBytes
//   string          u32 length, then the bytes without terminator; the length 0xFFFFFFFF is
//                   a null char pointer           writeString / readString, << and >>
//   double          8 bytes IEEE 754              << and >>
//   time            u32 seconds since 1970 UTC    << and >> of TTime
//   object record   u8 tag, then by tag:          writeObjectPointer / readObjectPointer...
//                   0  a null pointer
//                   1  a new object: string class name, u32 class version, u32 body length,
//                      the body (the class's own fields, objects inside it nested). The object
//                      takes the next object number (0, 1, 2... in the order records begin)
//                      before its body, so fields inside may refer back to it.
//                   2  an object already in this stream: u32 object number.
//
// Reading never trusts a length: every string, count, body and raw read is checked against
// the bytes that remain (in the whole stream and in the object record being read), strings are
// at most kMaxString bytes, records nest at most kMaxDepth deep. A malformed stream throws
// TStreamError naming the stream, the byte offset and the cause; the stream is then bad and
// every later read throws too. A body shorter than its length (a writer of a newer version with
// more fields) is skipped to its end.
//
// Objects read by pointer belong to the caller. Where a reader owns what it reads, it uses
// readOwnedObject (a new record or null: a back-reference there would give one object two
// owners); where it only refers to an object owned elsewhere, readReference (a back-reference
// or null: a new record there would have no owner). Both give null for a record of another
// class than expected, discarding a new object.
#pragma once

#include "platform/classlib/StreamableClass.h"
#include "platform/classlib/TTime.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

class TStreamError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class pstream {
public:
    static constexpr std::uint32_t kStreamVersion = 1;
    static constexpr std::uint32_t kMaxString = 1u << 20;
    static constexpr unsigned kMaxDepth = 64;

    enum { goodbit = 0, eofbit = 1, failbit = 2, badbit = 4 };

    virtual ~pstream() = default;
    int rdstate() const { return m_state; }
    bool good() const { return m_state == goodbit; }
    bool eof() const { return (m_state & eofbit) != 0; }
    bool fail() const { return (m_state & (failbit | badbit)) != 0; }
    bool bad() const { return (m_state & badbit) != 0; }
    explicit operator bool() const { return !fail(); }
    bool operator!() const { return fail(); }
    void clear(int state = goodbit) { m_state = state; }
    void setstate(int state) { m_state |= state; }

protected:
    int m_state = goodbit;
};

class opstream : public pstream {
public:
    // An output stream in memory, its header already written.
    opstream();

    void writeByte(std::uint8_t value);
    void writeWord16(std::uint16_t value);
    void writeWord32(std::uint32_t value);
    void writeWord(std::uint32_t value) { writeWord32(value); }
    void writeBytes(const void* data, std::size_t count);
    void writeString(std::string_view text);
    void writeString(const char* text); // null is kept as null
    // A null pointer, a back-reference to an object already written, or a new record.
    // Throws TStreamError when the object's class is not registered.
    void writeObjectPointer(const TStreamableBase* object);
    // A new record of the object, which later pointers to it refer back to.
    void writeObject(const TStreamableBase& object);

    // Everything written, header included.
    const std::string& Data() const { return m_data; }

protected:
    void Reset();

private:
    void WriteRecord(const TStreamableBase& object);

    std::string m_data;
    std::unordered_map<const TStreamableBase*, std::uint32_t> m_written;
};

class ipstream : public pstream {
public:
    // An input stream over bytes in memory (header first); `name` is told in errors.
    explicit ipstream(std::string data, std::string name = "memory");

    // The stream version of the header.
    std::uint32_t readVersion();
    std::uint8_t readByte();
    std::uint16_t readWord16();
    std::uint32_t readWord32();
    std::uint32_t readWord() { return readWord32(); }
    void readBytes(void* data, std::size_t count);
    std::string readString();
    // Copies the string cut to size - 1 bytes and 0-terminated; a null string gives "".
    void readString(char* buffer, std::size_t size);
    // A count of items that each take at least `minItemBytes` bytes: refused when they cannot
    // all be in what remains, so no caller sizes a container from a forged count.
    std::uint32_t readCount(std::size_t minItemBytes = 1);

    // Any record (the caller knows what to do with it).
    TStreamableBase* readObjectPointer();
    template <typename T> T* readObjectPointerAs() {
        bool fresh = false;
        TStreamableBase* object = ReadRecord(Accept::Any, fresh);
        return Checked<T>(object, fresh);
    }
    // A new record or null (see above).
    template <typename T> std::unique_ptr<T> readOwnedObject() {
        bool fresh = false;
        TStreamableBase* object = ReadRecord(Accept::New, fresh);
        return std::unique_ptr<T>(Checked<T>(object, fresh));
    }
    // A back-reference or null (see above).
    template <typename T> T* readReference() {
        bool fresh = false;
        TStreamableBase* object = ReadRecord(Accept::Reference, fresh);
        return Checked<T>(object, fresh);
    }
    // Reads a new record into an existing object, which must be of the record's class.
    void readObject(TStreamableBase& object);

    // Bytes left in the innermost record being read (or in the stream).
    std::size_t remaining() const { return Limit() - m_position; }
    std::size_t position() const { return m_position; }
    const std::string& name() const { return m_name; }

    // Throws TStreamError at the current offset, making the stream bad.
    [[noreturn]] void raise(const std::string& cause);

protected:
    ipstream() = default;
    void Assign(std::string data, std::string name);

private:
    enum class Accept { Any, New, Reference };
    TStreamableBase* ReadRecord(Accept accept, bool& fresh);
    TStreamableBase* ReadNewRecord(TStreamableBase* into);
    template <typename T> T* Checked(TStreamableBase* object, bool fresh) {
        static_assert(std::is_base_of_v<TStreamableBase, T>);
        if (!object)
            return nullptr;
        if (T* typed = dynamic_cast<T*>(object))
            return typed;
        if (fresh)
            Discard(object);
        return nullptr;
    }
    void Discard(TStreamableBase* object);
    void Need(std::size_t count);
    std::size_t Limit() const { return m_limits.empty() ? m_data.size() : m_limits.back(); }
    void CheckUsable();

    std::string m_data;
    std::string m_name;
    std::size_t m_position = 0;
    std::uint32_t m_version = 0;
    std::vector<std::size_t> m_limits; // ends of the records being read, innermost last
    std::vector<TStreamableBase*> m_objects; // by object number; null once discarded
};

opstream& operator<<(opstream& out, std::uint8_t value);
opstream& operator<<(opstream& out, std::uint32_t value);
opstream& operator<<(opstream& out, std::int32_t value);
opstream& operator<<(opstream& out, double value);
opstream& operator<<(opstream& out, const std::string& text);
opstream& operator<<(opstream& out, const char* text);
opstream& operator<<(opstream& out, const TTime& time);
ipstream& operator>>(ipstream& in, std::uint8_t& value);
ipstream& operator>>(ipstream& in, std::uint32_t& value);
ipstream& operator>>(ipstream& in, std::int32_t& value);
ipstream& operator>>(ipstream& in, double& value);
ipstream& operator>>(ipstream& in, std::string& text);
ipstream& operator>>(ipstream& in, TTime& time);

template <typename T, typename = std::enable_if_t<std::is_base_of_v<TStreamableBase, T>>>
opstream& operator<<(opstream& out, const T* object) {
    out.writeObjectPointer(object);
    return out;
}
template <typename T, typename = std::enable_if_t<std::is_base_of_v<TStreamableBase, T>>>
opstream& operator<<(opstream& out, const T& object) {
    out.writeObject(object);
    return out;
}
template <typename T, typename = std::enable_if_t<std::is_base_of_v<TStreamableBase, T>>>
ipstream& operator>>(ipstream& in, T*& object) {
    object = in.readObjectPointerAs<T>();
    return in;
}
template <typename T, typename = std::enable_if_t<std::is_base_of_v<TStreamableBase, T>>>
ipstream& operator>>(ipstream& in, T& object) {
    in.readObject(object);
    return in;
}
