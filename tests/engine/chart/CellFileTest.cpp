/*
 * Checks the chart cell writer and reader against each other in memory, without files. MakeCell
 * builds a repeatable cell, Bytes serializes it and Read opens the result; the tests compare what
 * comes back, or damage the data and expect a refusal. Damage is done at three depths: to the raw
 * bytes, to bytes whose checksums are then made right so that the checks behind them are reached,
 * and to the cell before it is written.
 */
#include "engine/chart/CellFile.h"
#include "engine/chart/CellWriter.h"
#include "engine/chart/Crc32c.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <cstring>
#include <random>

namespace {

// A cell of n objects scattered over a square: points, lines and areas, some with parts.
TCellData MakeCell(uint32_t n, uint32_t seed) {
    // The C++ standard fixes the sequence of mt19937, so one seed gives the same cell in each run.
    std::mt19937 random(seed);
    TCellData cell;
    cell.Name = "TESTCELL";
    cell.Level = 6;
    cell.Scale = 12000;
    cell.Bounds = {0, 0, 1000000, 1000000};
    for (uint32_t i = 0; i < n; ++i) {
        TCellObject o;
        // Classes run from 1 to 150, so 187 marks the complex object alone.
        o.Class = static_cast<uint16_t>(1 + random() % 150);
        o.Priority = random() % 10;
        int32_t x = random() % 1000000, y = random() % 1000000;
        // The index decides the shape: object 0 is a point, 1 a line of three points, 2 an area,
        // and so on in turn. Tests that damage an object by its index count on this.
        switch (i % 3) {
        case 0:
            o.Geometry = CellFormat::kPoint;
            o.Points = {{x, y}};
            o.Parts = {1};
            break;
        case 1:
            o.Geometry = CellFormat::kLine;
            o.Points = {{x, y}, {x + 500, y + 20}, {x + 900, y - 300}};
            o.Parts = {3};
            break;
        default:
            o.Geometry = CellFormat::kArea;
            o.Points = {{x, y}, {x + 3000, y}, {x + 3000, y + 2000}, {x, y}};
            o.Parts = {4};
        }
        // Grows by half a metre per object: 4999, the last index of the largest cell here, gives
        // 2499.5, well inside the depth range that the reader accepts for attribute 116. The four
        // attributes go in out of code order, which lets the round trip see them sorted.
        o.Attrs.push_back(TCellAttr::Number(116, 0.5f * i));
        o.Attrs.push_back(TCellAttr::Text(80, "Object " + std::to_string(i)));
        o.Attrs.push_back(TCellAttr::Code8(124, static_cast<uint8_t>(i % 7)));
        o.Attrs.push_back(TCellAttr::List(59, {1, 3}));
        cell.Objects.push_back(std::move(o));
    }
    // One complex object with two parts and no geometry of its own.
    if (n >= 2) {
        TCellObject complex;
        complex.Class = 187;
        complex.Priority = 5;
        complex.Children = {0, 1};
        // n is the index the complex object gets when it is pushed below: with 300 objects, 0 and
        // 1 name 300 as their parent.
        cell.Objects[0].Parent = static_cast<int32_t>(n);
        cell.Objects[1].Parent = static_cast<int32_t>(n);
        cell.Objects.push_back(std::move(complex));
    }
    return cell;
}

std::string Bytes(const TCellData& cell) {
    auto bytes = TCellWriter::Serialize(cell);
    // Reports a failure without stopping, as a function that returns a value cannot use ASSERT;
    // the empty string then fails in the caller's Read.
    EXPECT_TRUE(bytes) << (bytes ? "" : bytes.ErrorMessage());
    return bytes ? bytes.ReleaseValue() : std::string();
}

ErrorOr<std::unique_ptr<TCellFile>> Read(const std::string& bytes) {
    return TCellFile::FromBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), "test");
}

TEST(CellFile, RoundTripKeepsHeaderObjectsAttributesAndPartsInPriorityOrder) {
    TCellData data = MakeCell(300, 1);
    std::string bytes = Bytes(data);
    auto cell = Read(bytes);
    ASSERT_TRUE(cell) << cell.ErrorMessage();
    const TCellFile& file = *cell.Value();
    EXPECT_EQ(file.Name(), "TESTCELL");
    EXPECT_EQ(file.Level(), 6);
    EXPECT_EQ(file.Scale(), 12000u);
    EXPECT_EQ(file.Bounds(), data.Bounds);
    ASSERT_EQ(file.ObjectCount(), data.Objects.size());
    uint32_t previous = 0;
    int complexes = 0;
    for (uint32_t i = 0; i < file.ObjectCount(); ++i) {
        // Objects come back sorted by priority, so index i is not the index in data; the checks
        // below rest on class and content instead.
        EXPECT_GE(file.Priority(i), previous);
        previous = file.Priority(i);
        if (file.Class(i) == 187) {
            ++complexes;
            ASSERT_EQ(file.ChildCount(i), 2u);
            for (uint32_t c = 0; c < 2; ++c)
                EXPECT_EQ(file.Parent(file.Child(i, c)), static_cast<int32_t>(i));
            EXPECT_FALSE(file.ObjectBounds(i).IsEmpty()) << "a complex object covers its parts";
            continue;
        }
        TCellAttrRef attrs[8];
        ASSERT_EQ(file.Attributes(i, attrs, 8), 4u);
        EXPECT_EQ(attrs[0].Code, 59);   // ascending code order
        EXPECT_EQ(attrs[0].Type, EGdbValueType::List);
        // A list starts with its length: {1, 3} is stored with 2 in front.
        EXPECT_EQ(attrs[0].Value[0], 2);
        EXPECT_EQ(attrs[1].Code, 80);
        // rfind from position 0 tests for the prefix; the number after it is left out because the
        // order has changed.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(attrs[1].Value)).rfind("Object ", 0), 0u);
        uint32_t sum = 0;
        for (uint32_t p = 0; p < file.PartCount(i); ++p)
            sum += file.PartPointCount(i, p);
        EXPECT_EQ(sum, file.PointCount(i));
    }
    EXPECT_EQ(complexes, 1);
}

TEST(CellFile, SearchFindsExactlyTheObjectsThatMeetTheArea) {
    for (uint32_t n : {0u, 1u, 15u, 16u, 17u, 1000u, 5000u}) {
        std::string bytes = Bytes(MakeCell(n, n));
        auto cell = Read(bytes);
        ASSERT_TRUE(cell) << cell.ErrorMessage();
        const TCellFile& file = *cell.Value();
        std::mt19937 random(n);
        for (int round = 0; round < 20; ++round) {
            int32_t x = random() % 1000000, y = random() % 1000000, w = random() % 200000, h = random() % 200000;
            TPlaneRect area{x, y, x + w, y + h};
            std::vector<uint32_t> hits;
            file.Search(area, hits);
            // The duplicate check compares neighbours and the expected list is ascending, so the
            // hits are sorted first.
            std::sort(hits.begin(), hits.end());
            EXPECT_TRUE(std::adjacent_find(hits.begin(), hits.end()) == hits.end()) << "an object came back twice";
            std::vector<uint32_t> expected;
            for (uint32_t i = 0; i < file.ObjectCount(); ++i)
                if (file.ObjectBounds(i).Meets(area))
                    expected.push_back(i);
            EXPECT_EQ(hits, expected) << n << " objects, round " << round;
        }
    }
}

// Fuzz entry point of the cell reader: any bytes are refused or read without a fault.
void FuzzCell(const std::string& bytes) {
    auto cell = Read(bytes);
    if (!cell)
        return;
    const TCellFile& file = *cell.Value();
    std::vector<uint32_t> hits;
    file.Search({INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, hits);
    TCellAttrRef attrs[CellFormat::kMaxAttributesPerObject];
    for (uint32_t i = 0; i < file.ObjectCount(); ++i) {
        file.Attributes(i, attrs, CellFormat::kMaxAttributesPerObject);
        for (uint32_t p = 0; p < file.PointCount(i); ++p)
            (void)file.Point(i, p);
    }
}

TEST(CellFile, TruncatedFilesAreRefusedAtEveryKilobyte) {
    std::string bytes = Bytes(MakeCell(400, 3));
    for (size_t size = 0; size < bytes.size(); size += 1024) {
        auto cell = Read(bytes.substr(0, size));
        ASSERT_FALSE(cell) << size;
        EXPECT_NE(cell.ErrorMessage().find("chart cell test"), std::string::npos);
    }
}

TEST(CellFile, FlippedBytesAreRefusedByTheChecksums) {
    std::string bytes = Bytes(MakeCell(200, 4));
    std::mt19937 random(4);
    for (int round = 0; round < 300; ++round) {
        std::string damaged = bytes;
        // XOR with 1 to 255 changes the byte for certain; 0 would leave the file whole and the
        // test would fail.
        damaged[random() % damaged.size()] ^= static_cast<char>(1 + random() % 255);
        EXPECT_FALSE(Read(damaged)) << round;
    }
}

// Structure checks behind the checksums: damage with the checksums made right again.
TEST(CellFile, DamageWithValidChecksumsNeverCrashes) {
    std::string bytes = Bytes(MakeCell(200, 5));
    std::mt19937 random(5);
    for (int round = 0; round < 2000; ++round) {
        std::string damaged = bytes;
        // Up to four payload bytes change per round, and each tenth round also hits one of 40
        // header bytes from Sections on.
        for (int k = 0; k < 4; ++k)
            damaged[CellFormat::kHeaderSize + random() % (damaged.size() - CellFormat::kHeaderSize)] =
                static_cast<char>(random());
        if (round % 10 == 0)
            damaged[CellFormat::Header::Sections + random() % 40] = static_cast<char>(random());
        // The payload checksum goes in first because the header checksum covers it, and that one
        // is computed with its own field zeroed. In another order the reader would stop at a
        // checksum and the structure checks would go untested.
        uint32_t payload = Crc32c(damaged.data() + CellFormat::kHeaderSize, damaged.size() - CellFormat::kHeaderSize);
        std::memcpy(damaged.data() + CellFormat::Header::PayloadCrc, &payload, 4);
        std::memset(damaged.data() + CellFormat::Header::HeaderCrc, 0, 4);
        uint32_t header = Crc32c(damaged.data(), CellFormat::kHeaderSize);
        std::memcpy(damaged.data() + CellFormat::Header::HeaderCrc, &header, 4);
        // There is no expectation: a refusal and a full read are both fine, and the test fails by
        // crashing.
        FuzzCell(damaged);
    }
}

TEST(CellFile, WriterRefusesInconsistentObjects) {
    TCellData cell = MakeCell(3, 6);
    // Object 1 is a line of three points, so a single part of two leaves one point unaccounted
    // for.
    cell.Objects[1].Parts = {2};
    auto bytes = TCellWriter::Serialize(cell);
    ASSERT_FALSE(bytes);
    EXPECT_NE(bytes.ErrorMessage().find("object 1"), std::string::npos);
}

// Cells the writer stores but a reader must refuse at open: parts that do not belong to their
// object or come back to it (drawing such a cell recursed until the stack overflowed), and
// numbers that no rule can compare (NaN reached an undefined conversion to a byte).
TEST(CellFile, OpenRefusesPartCyclesAndNonFiniteNumbers) {
    struct Case {
        const char* name;
        void (*damage)(TCellData&);
        const char* message;
    };
    const Case cases[] = {
        {"a part listed by two objects",
         [](TCellData& c) {
             // Object 1 names 0 as its parent but is listed by 2 as well, which closes the loop 1,
             // 2, 1.
             c.Objects[0].Children = {1};
             c.Objects[1].Parent = 0;
             c.Objects[1].Children = {2};
             c.Objects[2].Parent = 1;
             c.Objects[2].Children = {1};
         },
         "as its parent"},
        {"parents in a ring",
         [](TCellData& c) {
             // Each of the two names the other as parent and as child, so the links agree pairwise
             // and the ring itself has to be found.
             c.Objects[0].Children = {1};
             c.Objects[1].Parent = 0;
             c.Objects[1].Children = {0};
             c.Objects[0].Parent = 1;
         },
         "is a part of itself"},
        {"a part naming another parent",
         [](TCellData& c) {
             c.Objects[0].Children = {2};
             c.Objects[2].Parent = 1;
         },
         "as its parent"},
        {"NaN", [](TCellData& c) { c.Objects[2].SetAttr(TCellAttr::Number(116, std::nanf(""))); }, "has a bad value"},
        {"infinity",
         [](TCellData& c) { c.Objects[2].SetAttr(TCellAttr::Number(116, -std::numeric_limits<float>::infinity())); },
         "has a bad value"},
        // Depths of no sea on earth: drawn, their whole metres overflowed an integer.
        {"sounding of 12000 m", [](TCellData& c) { c.Objects[2].SetAttr(TCellAttr::Number(116, 12000)); },
         "attribute 116 has a bad value (depths lie between -100 m and 12000 m)"},
        {"drying height of -100 m", [](TCellData& c) { c.Objects[2].SetAttr(TCellAttr::Number(116, -100)); },
         "attribute 116 has a bad value"},
        {"depth area of 1e33 m", [](TCellData& c) { c.Objects[1].SetAttr(TCellAttr::Number(67, 1e33f)); },
         "attribute 67 has a bad value"},
        {"contour of -1e11 m", [](TCellData& c) { c.Objects[0].SetAttr(TCellAttr::Number(113, -1e11f)); },
         "attribute 113 has a bad value"},
    };
    for (const Case& c : cases) {
        TCellData cell = MakeCell(3, 7); // three objects, none complex
        // MakeCell(3) appends a complex object at index 3; it is cut off here, and the parents
        // that pointed at it are cleared so that the case's damage is the sole fault.
        cell.Objects.resize(3);
        for (TCellObject& object : cell.Objects)
            object.Parent = -1;
        c.damage(cell);
        auto bytes = TCellWriter::Serialize(cell);
        // The writer has to accept the cell, or the refusal would not come from the reader.
        ASSERT_TRUE(bytes) << c.name << ": " << bytes.ErrorMessage();
        auto opened = Read(bytes.Value());
        ASSERT_FALSE(opened) << c.name;
        EXPECT_NE(opened.ErrorMessage().find("chart cell test"), std::string::npos) << opened.ErrorMessage();
        EXPECT_NE(opened.ErrorMessage().find(c.message), std::string::npos) << c.name << ": " << opened.ErrorMessage();
    }
}

// The deepest and the driest depth a cell may hold, and a number of the same size that is no depth.
TEST(CellFile, OpenTakesDepthsUpToTheirRangesEdges) {
    TCellData cell = MakeCell(3, 7);
    // The limits themselves are refused (12000 and -100 above), so these values lie half a metre
    // inside them.
    cell.Objects[0].SetAttr(TCellAttr::Number(116, 11999.5f));
    cell.Objects[1].SetAttr(TCellAttr::Number(66, -99.5f));
    cell.Objects[2].SetAttr(TCellAttr::Number(151, 1e33f)); // not a depth
    auto bytes = TCellWriter::Serialize(cell);
    ASSERT_TRUE(bytes) << bytes.ErrorMessage();
    auto opened = Read(bytes.Value());
    EXPECT_TRUE(opened) << (opened ? "" : opened.ErrorMessage());
}

}  // namespace
