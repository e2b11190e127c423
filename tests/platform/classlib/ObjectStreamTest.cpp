/*
 * Checks the object-stream format from both sides: charts and points are written and read back,
 * and streams put together byte by byte are given to the reader. The small builders spell out the
 * encoding without using opstream, so a changed layout fails a test even if writer and reader
 * still agree. The fixture registers the streamable classes before each test, since a record of an
 * unknown class is an error.
 */
#include "platform/classlib/ObjectStream.h"

#include "StreamFixtures.h"

#include <gtest/gtest.h>

namespace {

// Low byte first: U32(1000) gives the bytes E8 03 00 00.
std::string U32(std::uint32_t value) {
    std::string bytes;
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    return bytes;
}
std::string Str(const std::string& text) { return U32(static_cast<std::uint32_t>(text.size())) + text; }
std::string Header(std::uint32_t version = 1) { return std::string("ZOS\x1A", 4) + U32(version); }
// Tag 1, class name, class version, body size, body. The size is computed from the body, so a case
// that needs a false size has to put its record together by hand.
std::string Record(const std::string& name, std::uint32_t version, const std::string& body) {
    return std::string(1, '\x01') + Str(name) + U32(version) + U32(static_cast<std::uint32_t>(body.size())) + body;
}
std::string PointBody(const std::string& name) { return Str(name) + U32(0) + U32(0); }
std::string Reference(std::uint32_t number) { return std::string(1, '\x02') + U32(number); }
// The count constructor is needed: a plain "\x00" literal would convert to an empty string.
const std::string kNull(1, '\x00');

class ObjectStream : public ::testing::Test {
protected:
    void SetUp() override { RegisterStreamFixtures(); }
};

TEST_F(ObjectStream, RoundTripKeepsValuesClassesAndSharing) {
    auto chart = MakeChart();
    ipstream in(WriteChartStream(*chart));
    EXPECT_EQ(in.readVersion(), pstream::kStreamVersion);
    auto back = ReadChartStream(in);
    EXPECT_TRUE(SameChart(*chart, *back));
    EXPECT_EQ(back->legs[0]->to, back->legs[1]->from); // one object, written once
    EXPECT_EQ(back->home, back->points[0].get());
    EXPECT_NE(dynamic_cast<WayPoint*>(back->points[1].get()), nullptr);
    EXPECT_EQ(in.remaining(), 0u);

    chart->home = nullptr;
    ipstream again(WriteChartStream(*chart));
    EXPECT_EQ(ReadChartStream(again)->home, nullptr);
}

TEST_F(ObjectStream, ASecondPointerToAnObjectIsABackReference) {
    Point point;
    point.name = "x";
    opstream out;
    out.writeObjectPointer(&point);
    std::size_t first = out.Data().size();
    out.writeObjectPointer(&point);
    out.writeObjectPointer(nullptr);
    EXPECT_EQ(out.Data().substr(first), Reference(0) + kNull);
    EXPECT_EQ(out.Data(), Header() + Record("TestPoint", 1, PointBody("x")) + Reference(0) + kNull);

    ipstream in(out.Data());
    Point* a = in.readObjectPointerAs<Point>();
    EXPECT_EQ(in.readObjectPointerAs<Point>(), a);
    EXPECT_EQ(in.readObjectPointer(), nullptr);
    // The caller owns what was read; both reads gave the same object, so it is deleted once.
    delete a;
}

TEST_F(ObjectStream, ElementsAndTheirEncoding) {
    opstream out;
    out.writeByte(0xAB);
    out.writeWord16(0x1234);
    out.writeWord32(0xDFFFFFFF);
    out << std::string("\xe9t\xe9") << static_cast<const char*>(nullptr) << TTime(TTime::Passed) << -2 << 0.5;
    // Skips the 8 header bytes and covers 1 + 2 + 4 bytes: AB, then 0x1234 as 34 12, then
    // 0xDFFFFFFF as FF FF FF DF.
    EXPECT_EQ(out.Data().substr(8, 7), std::string("\xAB\x34\x12\xFF\xFF\xFF\xDF", 7));
    ipstream in(out.Data());
    EXPECT_EQ(in.readByte(), 0xAB);
    EXPECT_EQ(in.readWord16(), 0x1234);
    EXPECT_EQ(in.readWord(), 0xDFFFFFFFu);
    std::string text;
    TTime time;
    std::int32_t number = 0;
    double half = 0;
    char small[3];
    in >> text;
    in.readString(small, sizeof small); // the null string reads as empty
    in >> time >> number >> half;
    EXPECT_EQ(text, "\xe9t\xe9");
    EXPECT_STREQ(small, "");
    EXPECT_EQ(time.Seconds(), TTime::Passed);
    EXPECT_EQ(number, -2);
    EXPECT_EQ(half, 0.5);
    EXPECT_THROW(in.readByte(), TStreamError);
}

TEST_F(ObjectStream, VersionsOfClassesAreGivenToTheReader) {
    // A version 1 way point ends after eta. The class is registered as version 2, but Read is
    // given the record's 1 and leaves remark at its default.
    std::string wayV1 = Str("old") + U32(1) + U32(2) + U32(1797501900);
    ipstream v1(Header() + Record("TestWayPoint", 1, wayV1));
    auto old = v1.readOwnedObject<WayPoint>();
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->name, "old");
    EXPECT_EQ(old->eta.Seconds(), 1797501900u);
    EXPECT_EQ(old->remark, "");

    // A body with fields this version does not know is read to its end.
    ipstream longer(Header() + Record("TestPoint", 1, PointBody("p") + "more") + Record("TestPoint", 1, PointBody("q")));
    // The first body has 17 bytes and Point::Read takes 13; "q" is found only if the reader skips
    // the other 4.
    EXPECT_EQ(longer.readOwnedObject<Point>()->name, "p");
    EXPECT_EQ(longer.readOwnedObject<Point>()->name, "q");
}

TEST_F(ObjectStream, ReadingIntoAnExistingObjectAndByValue) {
    Point point;
    point.name = "by value";
    opstream out;
    out << point;
    ipstream in(out.Data());
    Point back;
    in >> back;
    EXPECT_EQ(back.name, "by value");
    // The record names TestPoint, so reading it into a Leg must throw. Read by pointer, the same
    // mismatch gives null, as the next test shows.
    ipstream wrong(out.Data());
    Leg leg;
    EXPECT_THROW(wrong >> leg, TStreamError);
}

TEST_F(ObjectStream, ARecordOfAnotherClassGivesNull) {
    Point point;
    opstream out;
    out.writeObjectPointer(&point);
    out.writeObjectPointer(&point);
    ipstream in(out.Data());
    EXPECT_EQ(in.readObjectPointerAs<Leg>(), nullptr); // the new point is discarded, not leaked
    EXPECT_THROW(in.readObjectPointerAs<Point>(), TStreamError); // and cannot be referred to
}

// The name also labels the stream and the failure messages; the cause is matched as a substring,
// so the wording around it may change.
struct CorruptCase {
    const char* name;
    std::string bytes;
    const char* cause; // part of the error text
};

TEST_F(ObjectStream, CorruptStreamsGiveACleanError) {
    const std::string point = Record("TestPoint", 1, PointBody("p"));
    // A null wrapped in 100 boxes, built from the inside out, to exceed the nesting limit of 64.
    std::string deep = kNull;
    for (int i = 0; i < 100; ++i)
        deep = Record("TestBox", 1, deep);
    // The chart takes number 0 before its body is read. So Reference(5) finds only 1 object read,
    // and Reference(0) in a point's place names an existing object where a new one is due. For the
    // field read past its record, the missing counts do follow in the stream, but the body ends
    // after "c" and the reader must stop there.
    const CorruptCase cases[] = {
        {"no header", "PVTEST", "not an object stream"},
        {"stream version from the future", Header(9) + Str("PVTEST"), "stream version 9"},
        {"string longer than the stream", Header() + U32(1000) + "PVTEST", "needs 1000 bytes"},
        {"string beyond the limit", Header() + U32(0x7FFFFFFF), "beyond the limit"},
        {"body longer than the stream", Header() + Str("PVTEST") + "\x01" + Str("TestChart") + U32(1) + U32(0x10000000),
         "claims 268435456 bytes"},
        {"count larger than the input", Header() + Str("PVTEST") + Record("TestChart", 1, Str("c") + U32(0x40000000)),
         "a count of 1073741824"},
        {"unknown class", Header() + Str("PVTEST") + Record("TRocket", 1, ""), "unknown class TRocket"},
        {"class name too long", Header() + Str("PVTEST") + "\x01" + Str(std::string(300, 'A')), "a class name of 300"},
        {"class version from the future", Header() + Str("PVTEST") + Record("TestChart", 7, ""), "version 7"},
        {"wrong class", Header() + Str("PVTEST") + Record("TestChart", 1, Str("c") + U32(1) + Record("TestLeg", 1, kNull + kNull + std::string(8, '\0'))),
         "point 0 of the chart is missing"},
        {"reference to an object not read", Header() + Str("PVTEST") + Record("TestChart", 1, Str("c") + U32(0) + U32(0) + Reference(5)),
         "only 1 were read"},
        {"reference where an owner is expected", Header() + Str("PVTEST") + Record("TestChart", 1, Str("c") + U32(1) + Reference(0)),
         "where a new object is expected"},
        {"new object where a reference is expected",
         Header() + Str("PVTEST") + Record("TestChart", 1, Str("c") + U32(0) + U32(0) + point),
         "only a reference"},
        {"unknown tag", Header() + Str("PVTEST") + "\x07", "unknown object record tag 7"},
        {"field read past its record", Header() + Str("PVTEST") + Record("TestChart", 1, Str("c")) + U32(0) + U32(0) + kNull,
         "remain in the object record"},
        {"records nested too deep", Header() + Str("PVTEST") + Record("TestChart", 1, Str("c") + U32(1) + deep),
         "nest deeper than 64"},
    };
    for (const CorruptCase& c : cases) {
        // Built outside the try block: a bad header has to be reported by the first read, not by
        // the constructor.
        ipstream in(c.bytes, c.name);
        try {
            ReadChartStream(in);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const TStreamError& error) {
            EXPECT_NE(std::string(error.what()).find(c.cause), std::string::npos) << c.name << ": " << error.what();
            EXPECT_TRUE(in.bad()) << c.name;
            EXPECT_THROW(in.readByte(), TStreamError) << c.name; // a failed stream stays failed
        }
    }
}

// The length stops one short of the whole, so even the longest prefix lacks the last byte of the
// home reference, which ReadChartStream reads last.
TEST_F(ObjectStream, EveryTruncationOfAValidStreamFailsCleanly) {
    const std::string whole = WriteChartStream(*MakeChart());
    for (std::size_t length = 0; length < whole.size(); ++length) {
        ipstream in(whole.substr(0, length));
        EXPECT_THROW(ReadChartStream(in), TStreamError) << length;
    }
}

} // namespace
