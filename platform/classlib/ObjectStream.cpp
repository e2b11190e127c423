/*
 * Writes object graphs into a byte buffer and rebuilds them from one. On output, a map from object
 * address to number turns a repeated pointer into a short reference. On input, a list of objects
 * by number resolves those references, and a stack of record ends bounds each read. Every
 * primitive read passes through Need before it touches the buffer, so a short or failed stream
 * throws instead of reading past the end. Both sides look up classes by name in TStreamableClass,
 * so a class must be registered before its objects are streamed.
 */
#include "platform/classlib/ObjectStream.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char kMagic[4] = {'Z', 'O', 'S', 0x1A};
constexpr std::size_t kHeaderBytes = 8;
// Lies above kMaxString, so it cannot be mistaken for the length of a real string.
constexpr std::uint32_t kNullString = 0xFFFFFFFF;
constexpr std::uint32_t kMaxClassName = 255;

enum Tag : std::uint8_t { NullTag = 0, NewTag = 1, ReferenceTag = 2 };

// Shifts make the layout independent of the host's byte order: 0x0102 in two bytes is stored as 02
// 01.
void PutLittleEndian(std::string& data, std::uint64_t value, unsigned bytes) {
    for (unsigned i = 0; i < bytes; ++i)
        data.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Overwrites four bytes that must already be in the buffer; nothing is appended.
void PatchWord32(std::string& data, std::size_t at, std::uint32_t value) {
    for (unsigned i = 0; i < 4; ++i)
        data[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Restores the limit stack however a record's read ends.
class LimitScope {
public:
    // Holds a reference to the caller's stack, which must outlive the scope. Scopes nest, so the
    // end popped is the one pushed here.
    LimitScope(std::vector<std::size_t>& limits, std::size_t end) : m_limits(limits) { m_limits.push_back(end); }
    ~LimitScope() { m_limits.pop_back(); }

private:
    std::vector<std::size_t>& m_limits;
};

} // namespace

// ---- output ----

opstream::opstream() { Reset(); }

void opstream::Reset() {
    m_data.assign(kMagic, sizeof kMagic);
    PutLittleEndian(m_data, kStreamVersion, 4);
    // Object numbers hold for one stream only. An entry kept from before would produce a reference
    // to a record that is no longer in the buffer.
    m_written.clear();
    m_state = goodbit;
}

void opstream::writeByte(std::uint8_t value) { m_data.push_back(static_cast<char>(value)); }
void opstream::writeWord16(std::uint16_t value) { PutLittleEndian(m_data, value, 2); }
void opstream::writeWord32(std::uint32_t value) { PutLittleEndian(m_data, value, 4); }

void opstream::writeBytes(const void* data, std::size_t count) {
    m_data.append(static_cast<const char*>(data), count);
}

void opstream::writeString(std::string_view text) {
    // Checked before the length goes out, so a refused string leaves no bytes behind. A string of
    // exactly kMaxString bytes is accepted.
    if (text.size() > kMaxString) {
        setstate(badbit);
        throw TStreamError("object stream: a string of " + std::to_string(text.size()) + " bytes is longer than " +
                           std::to_string(kMaxString));
    }
    writeWord32(static_cast<std::uint32_t>(text.size()));
    m_data.append(text);
}

void opstream::writeString(const char* text) {
    if (!text)
        writeWord32(kNullString);
    else
        writeString(std::string_view(text));
}

void opstream::writeObjectPointer(const TStreamableBase* object) {
    if (!object) {
        writeByte(NullTag);
        return;
    }
    // Identity is the address, so objects must stay alive while the stream is being written: a new
    // object at a freed address would be taken for the old one.
    auto it = m_written.find(object);
    if (it != m_written.end()) {
        writeByte(ReferenceTag);
        writeWord32(it->second);
        return;
    }
    WriteRecord(*object);
}

void opstream::writeObject(const TStreamableBase& object) { WriteRecord(object); }

void opstream::WriteRecord(const TStreamableBase& object) {
    std::string name = object.streamableName();
    // Looked up before the tag is written, so an unregistered class adds nothing of its own record
    // to the buffer.
    auto entry = TStreamableClass::Find(name);
    if (!entry) {
        setstate(badbit);
        throw TStreamError("object stream: class " + name + " is not registered for streaming");
    }
    writeByte(NewTag);
    writeString(name);
    writeWord32(entry->version);
    // The body's length is unknown until the object has written itself, so a zero holds its place
    // and is patched afterwards. With lengthAt 40 and a final size of 56, the body is 56 - 40 - 4
    // = 12 bytes.
    std::size_t lengthAt = m_data.size();
    writeWord32(0);
    // Entered before the body is written, so a pointer inside it that leads back to this object
    // becomes a reference instead of an endless recursion.
    m_written.emplace(&object, static_cast<std::uint32_t>(m_written.size()));
    object.Write(*this);
    std::size_t body = m_data.size() - lengthAt - 4;
    if (body > 0xFFFFFFFFu) {
        setstate(badbit);
        throw TStreamError("object stream: the record of " + name + " is larger than 4 GiB");
    }
    PatchWord32(m_data, lengthAt, static_cast<std::uint32_t>(body));
}

// ---- input ----

ipstream::ipstream(std::string data, std::string name) { Assign(std::move(data), std::move(name)); }

void ipstream::Assign(std::string data, std::string name) {
    m_data = std::move(data);
    m_name = std::move(name);
    // Position, limits and state must be reset before the version is read below, because
    // readWord32 checks all three. A bad header is only recorded here, so making a stream from
    // foreign bytes does not throw.
    m_position = 0;
    m_limits.clear();
    m_objects.clear();
    m_state = goodbit;
    if (m_data.size() < kHeaderBytes || std::memcmp(m_data.data(), kMagic, sizeof kMagic) != 0) {
        m_state = badbit; // not one of our streams; the first read tells why
        return;
    }
    m_position = sizeof kMagic;
    m_version = readWord32();
    if (m_version == 0 || m_version > kStreamVersion)
        m_state = badbit;
}

// The message gives m_position, so callers that want to point at the start of a record move the
// position back first.
void ipstream::raise(const std::string& cause) {
    setstate(badbit);
    throw TStreamError("object stream " + m_name + ", byte " + std::to_string(m_position) + ": " + cause);
}

void ipstream::CheckUsable() {
    if (!bad())
        return;
    // The state holds only a bit, so the cause is worked out again from the data. The header comes
    // first because the version means something only when the header is valid.
    if (m_data.size() < kHeaderBytes || std::memcmp(m_data.data(), kMagic, sizeof kMagic) != 0)
        raise("not an object stream (no header)");
    if (m_version == 0 || m_version > kStreamVersion)
        raise("stream version " + std::to_string(m_version) + " is not one this program reads (up to " +
              std::to_string(kStreamVersion) + ")");
    raise("the stream failed before");
}

void ipstream::Need(std::size_t count) {
    CheckUsable();
    // Compares with what remains instead of adding to the position, so a huge count cannot
    // overflow. Inside a record, the limit is that record's end, which keeps a body from reading
    // into its parent's fields.
    if (count > remaining()) {
        setstate(eofbit);
        raise("needs " + std::to_string(count) + " bytes, " + std::to_string(remaining()) +
              (m_limits.empty() ? " remain in the stream" : " remain in the object record"));
    }
}

std::uint32_t ipstream::readVersion() {
    CheckUsable();
    return m_version;
}

std::uint8_t ipstream::readByte() {
    Need(1);
    return static_cast<std::uint8_t>(m_data[m_position++]);
}

std::uint16_t ipstream::readWord16() {
    Need(2);
    auto* p = reinterpret_cast<const unsigned char*>(m_data.data() + m_position);
    m_position += 2;
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t ipstream::readWord32() {
    Need(4);
    // Unsigned bytes avoid sign extension, and each is widened before its shift so that a high top
    // byte does not land in a signed int.
    auto* p = reinterpret_cast<const unsigned char*>(m_data.data() + m_position);
    m_position += 4;
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

void ipstream::readBytes(void* data, std::size_t count) {
    Need(count);
    std::memcpy(data, m_data.data() + m_position, count);
    m_position += count;
}

std::string ipstream::readString() {
    std::uint32_t length = readWord32();
    // Null and empty strings both come back as an empty string; the difference survives only in
    // the stream.
    if (length == kNullString)
        return {};
    if (length > kMaxString)
        raise("a string length of " + std::to_string(length) + " bytes is beyond the limit of " +
              std::to_string(kMaxString));
    Need(length);
    std::string text = m_data.substr(m_position, length);
    m_position += length;
    return text;
}

void ipstream::readString(char* buffer, std::size_t size) {
    // The whole string is consumed even if the buffer is too small or has size 0, so the next
    // field is read from the right place. A buffer of 4 gets "har" from "harbor".
    std::string text = readString();
    if (size == 0)
        return;
    std::size_t count = std::min(text.size(), size - 1);
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
}

std::uint32_t ipstream::readCount(std::size_t minItemBytes) {
    std::uint32_t count = readWord32();
    if (minItemBytes == 0)
        minItemBytes = 1;
    // Dividing avoids the overflow a product could have: with 100 bytes left and 8 per item, 12
    // items pass and 13 are refused.
    if (count > remaining() / minItemBytes)
        raise("a count of " + std::to_string(count) + " items cannot fit in the " + std::to_string(remaining()) +
              " bytes that remain");
    return count;
}

TStreamableBase* ipstream::readObjectPointer() {
    bool fresh = false;
    return ReadRecord(Accept::Any, fresh);
}

void ipstream::readObject(TStreamableBase& object) {
    std::uint8_t tag = readByte();
    // Null and references are refused, because the caller's object has to be filled from a body.
    if (tag != NewTag)
        raise("expected the record of a " + std::string(object.streamableName()) + " object, found tag " +
              std::to_string(tag));
    ReadNewRecord(&object);
}

// Sets fresh only for a new record. Checked relies on it when the type does not fit: a fresh
// object is discarded, while one that was only referred to is left alone.
TStreamableBase* ipstream::ReadRecord(Accept accept, bool& fresh) {
    fresh = false;
    std::size_t start = m_position;
    std::uint8_t tag = readByte();
    switch (tag) {
    case NullTag:
        return nullptr;
    case ReferenceTag: {
        std::uint32_t number = readWord32();
        if (accept == Accept::New) {
            m_position = start;
            raise("object #" + std::to_string(number) + " is referred to again where a new object is expected");
        }
        // Numbers start at 0, so a number equal to the count is already out of range.
        if (number >= m_objects.size()) {
            m_position = start;
            raise("refers to object #" + std::to_string(number) + ", but only " + std::to_string(m_objects.size()) +
                  " were read");
        }
        if (!m_objects[number]) {
            m_position = start;
            raise("refers to object #" + std::to_string(number) + ", which was discarded");
        }
        return m_objects[number];
    }
    case NewTag:
        if (accept == Accept::Reference) {
            m_position = start;
            raise("a new object where only a reference to one read before is expected");
        }
        fresh = true;
        return ReadNewRecord(nullptr);
    default:
        m_position = start;
        raise("unknown object record tag " + std::to_string(tag));
    }
}

TStreamableBase* ipstream::ReadNewRecord(TStreamableBase* into) {
    // The stack has one entry for each record still open, so its size is the current depth: with
    // 64 open, one more is refused.
    if (m_limits.size() >= kMaxDepth)
        raise("object records nest deeper than " + std::to_string(kMaxDepth));
    std::size_t start = m_position;
    std::uint32_t nameLength = readWord32();
    if (nameLength > kMaxClassName)
        raise("a class name of " + std::to_string(nameLength) + " bytes");
    // The length was read ahead to apply the tighter limit for class names, which also refuses the
    // null marker. The position goes back so that readString can read the length again.
    m_position = start;
    std::string name = readString();
    std::uint32_t version = readWord32();
    std::uint32_t length = readWord32();
    // Keeps the record's end within the enclosing record, so an inner limit never reaches beyond
    // an outer one.
    if (length > remaining())
        raise("the record of " + name + " claims " + std::to_string(length) + " bytes, " +
              std::to_string(remaining()) + " remain");
    auto entry = TStreamableClass::Find(name);
    if (!entry)
        raise("unknown class " + name);
    // Older versions are accepted and passed on to Read, which has to cope with the fields they
    // hold.
    if (version == 0 || version > entry->version)
        raise("class " + name + " version " + std::to_string(version) + " is not one this program reads (up to " +
              std::to_string(entry->version) + ")");
    if (into && name != into->streamableName())
        raise("expected a " + std::string(into->streamableName()) + " object, found " + name);

    // Owns the object only if it is built here. An object passed in stays the caller's, even when
    // reading fails.
    std::unique_ptr<TStreamableBase> built;
    TStreamableBase* object = into;
    if (!object) {
        built.reset(entry->build());
        if (!built)
            raise("class " + name + " could not be built");
        object = built.get();
    }
    // The object gets its number before its body is read, so references inside the body can
    // already find it.
    std::size_t number = m_objects.size();
    m_objects.push_back(object);
    std::size_t end = m_position + length;
    try {
        // The limit ends with the try block, before the position is moved to the record's end, and
        // is removed on an exception too.
        LimitScope scope(m_limits, end);
        object->Read(*this, version);
    } catch (...) {
        // The object and whatever was read inside it go with `built`.
        std::fill(m_objects.begin() + static_cast<std::ptrdiff_t>(number), m_objects.end(), nullptr);
        // By now the slots from this object on are null, so a later lookup cannot return an object
        // that is destroyed as the exception leaves.
        throw;
    }
    m_position = end; // fields of a newer writer that this version does not know
    // Hands a newly built object to the caller; does nothing when an existing one was filled.
    built.release();
    return object;
}

// Only called right after the object's record was read: every object numbered after it was
// read inside it and may go with it.
void ipstream::Discard(TStreamableBase* object) {
    for (std::size_t i = 0; i < m_objects.size(); ++i)
        if (m_objects[i] == object) {
            // Null slots make a later reference fail as discarded instead of returning a deleted
            // object.
            std::fill(m_objects.begin() + static_cast<std::ptrdiff_t>(i), m_objects.end(), nullptr);
            break;
        }
    delete object;
}

// ---- element operators ----

opstream& operator<<(opstream& out, std::uint8_t value) {
    out.writeByte(value);
    return out;
}
opstream& operator<<(opstream& out, std::uint32_t value) {
    out.writeWord32(value);
    return out;
}
opstream& operator<<(opstream& out, std::int32_t value) {
    // Negative values travel as two's complement: -1 is stored as 0xFFFFFFFF and turns back into
    // -1 on reading.
    out.writeWord32(static_cast<std::uint32_t>(value));
    return out;
}
opstream& operator<<(opstream& out, double value) {
    // Copies the double's bytes as they lie in memory, so they match the framing on a
    // little-endian IEEE 754 host.
    out.writeBytes(&value, sizeof value);
    return out;
}
opstream& operator<<(opstream& out, const std::string& text) {
    out.writeString(std::string_view(text));
    return out;
}
opstream& operator<<(opstream& out, const char* text) {
    // Keeps a null pointer distinct from "" in the stream, which the std::string overload cannot
    // express.
    out.writeString(text);
    return out;
}
opstream& operator<<(opstream& out, const TTime& time) {
    out.writeWord32(time.Seconds());
    return out;
}

ipstream& operator>>(ipstream& in, std::uint8_t& value) {
    // If the read throws, value keeps what it had, as the assignment is not reached.
    value = in.readByte();
    return in;
}
ipstream& operator>>(ipstream& in, std::uint32_t& value) {
    value = in.readWord32();
    return in;
}
ipstream& operator>>(ipstream& in, std::int32_t& value) {
    value = static_cast<std::int32_t>(in.readWord32());
    return in;
}
ipstream& operator>>(ipstream& in, double& value) {
    in.readBytes(&value, sizeof value);
    return in;
}
ipstream& operator>>(ipstream& in, std::string& text) {
    text = in.readString();
    return in;
}
ipstream& operator>>(ipstream& in, TTime& time) {
    time = TTime(in.readWord32());
    return in;
}
