// The bytes of the S-57 feature fuzz target and the features they stand for, read by Decode and
// written by TS57Encoder (which makes the seeds). Every byte string decodes to some cell: what
// runs out reads as zero.
//
//   cell     level byte (DSID_INTU), scale u32 (DSPM_CSCL), then features until the bytes end
//   feature  class byte (kClasses, or a text of its own when past them), attribute count byte
//            and the attributes, shape byte (0 none, 1 point, 2 line, 3 area) and part count
//            byte and the parts, depth flag byte (and the depth), name byte (L<n>, 0 none),
//            reference count byte and the references (name byte, role byte)
//   attr     name byte (kAttributes, or a text past them), kind byte, value: integer i64, real,
//            text, list count byte and that many values (count 255: a list of 100,000)
//   part     point count byte (255: a million points along the line of the next two, once
//            per input), the points as lon, lat reals, a closing flag byte (areas: the ring
//            ends on its first point)
//   real     a selector byte: below kSpecials.size() one of them, else the next 8 bytes as a
//            double as they stand
//   text     length byte and the characters
#pragma once

#include "tests/fuzz/FuzzInputs.h"
#include "tools/chart-import/S57Source.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace S57Grammar {

// A name's index is its byte in the input, so reordering or inserting names changes what stored
// inputs mean. With 30 names, bytes 0 to 29 pick one and 30 to 255 announce a text.
inline constexpr const char* kClasses[] = {
    "SOUNDG", "DEPARE", "DEPCNT", "DRGARE", "LNDARE", "COALNE", "BOYLAT", "BOYCAR", "BOYSPP", "LIGHTS",
    "TOPMAR", "BCNLAT", "BCNCAR", "WRECKS", "OBSTRN", "UWTROC", "RESARE", "M_COVR", "M_NSYS", "M_QUAL",
    "C_AGGR", "C_ASSO", "LNDMRK", "PILPNT", "MORFAC", "FOGSIG", "RTPBCN", "DAYMAR", "BUISGL", "SLCONS"};
// Indexed by input byte like kClasses, with the same need to keep the order.
inline constexpr const char* kAttributes[] = {
    "VALSOU", "DRVAL1", "DRVAL2", "VALDCO", "CATLIT", "COLOUR", "LITCHR", "SIGPER", "SIGGRP", "OBJNAM",
    "BOYSHP", "BCNSHP", "TOPSHP", "CATWRK", "WATLEV", "EXPSOU", "RESTRN", "CATREA", "SCAMIN", "ORIENT",
    "SECTR1", "SECTR2", "CATCOV", "MARSYS", "CATZOC", "QUASOU", "CATOBS", "VALNMR", "CATMOR", "COLPAT"};
// The size of this table is part of the format. Selectors 0 to 11 pick an entry, and 12 is what
// the encoder writes before a raw double; with one more entry, 12 would pick that entry and the
// eight bytes after it would be read as something else.
inline const std::array<double, 12> kSpecials = {std::numeric_limits<double>::quiet_NaN(),
                                                 std::numeric_limits<double>::infinity(),
                                                 -std::numeric_limits<double>::infinity(),
                                                 1e300,
                                                 -1e33,
                                                 1e11,
                                                 180.0000001,
                                                 -90.5,
                                                 0.0,
                                                 -0.0,
                                                 std::numeric_limits<double>::denorm_min(),
                                                 2147483648.0};
// Only a part's point count gives 255 this meaning. The encoder stops at 254 points so that it
// never asks for the generated line by accident.
inline constexpr std::uint8_t kMillionPoints = 255;
inline constexpr std::uint8_t kHugeList = 255;

// A cursor over bytes it does not own, which must outlive it. Reading past the end is allowed and
// yields zeros, so the decoders need no error path; their loops test AtEnd to stop making empty
// items.
class TReader {
public:
    TReader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    bool AtEnd() const { return m_at >= m_size; }
    std::uint8_t Byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    // Takes the bytes in the machine's own order, so inputs carry over only between machines of
    // the same byte order. A value cut off by the end keeps the bytes it got and has zeros for the
    // rest. The copy avoids a misaligned read.
    template <typename T> T Raw() {
        unsigned char bytes[sizeof(T)] = {};
        for (unsigned char& b : bytes)
            b = Byte();
        T value;
        std::memcpy(&value, bytes, sizeof value);
        return value;
    }
    // Past the end the selector reads as 0, which picks the first special, so a real that has run
    // out is NaN and not 0.0.
    double Real() {
        const std::uint8_t selector = Byte();
        return selector < kSpecials.size() ? kSpecials[selector] : Raw<double>();
    }
    // The string has its announced length even when the bytes run out: length 5 with only "ab"
    // left gives "ab" and three NUL characters.
    std::string Text() {
        std::string text(Byte(), '\0');
        for (char& c : text)
            c = static_cast<char>(Byte());
        return text;
    }
    // Set by DecodePart when it has made its long line. It lives in the reader, so the limit spans
    // all parts and features of one input and bounds the memory a few bytes can claim.
    bool millionUsed = false;

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

// N is deduced from the table, so the point where texts begin follows its size. Names outside the
// table can thus be reached too.
template <std::size_t N> std::string Named(TReader& in, const char* const (&names)[N]) {
    const std::uint8_t n = in.Byte();
    return n < N ? names[n] : in.Text();
}

inline TS57Field DecodeField(TReader& in) {
    TS57Field field;
    // The remainder lets any byte choose a kind. Both 3 and 4 lead to a list; the encoder writes
    // 3.
    switch (in.Byte() % 5) {
    case 0:
        field.Type = TS57Field::Kind::Integer;
        field.Integer = in.Raw<std::int64_t>();
        break;
    case 1:
        field.Type = TS57Field::Kind::Real;
        field.Real = in.Real();
        break;
    case 2:
        field.Type = TS57Field::Kind::String;
        field.Text = in.Text();
        break;
    default: {
        field.Type = in.Byte() % 2 ? TS57Field::Kind::StringList : TS57Field::Kind::IntegerList;
        const std::uint8_t count = in.Byte();
        // One text is read and repeated, so a few input bytes are enough for a list of 100,000
        // entries.
        if (count == kHugeList) {
            const std::string value = in.Text();
            field.List.assign(100000, value);
        } else {
            for (std::uint8_t i = 0; i < count; ++i)
                field.List.push_back(in.Text());
        }
    }
    }
    return field;
}

inline std::vector<TS57Position> DecodePart(TReader& in, TS57Feature::Shape shape) {
    std::vector<TS57Position> part;
    const std::uint8_t count = in.Byte();
    if (count == kMillionPoints && !in.millionUsed) {
        in.millionUsed = true;
        // Braced initialisers are evaluated left to right, so longitude is read before latitude,
        // and from before to. Passing the reads as arguments of an ordinary call would leave that
        // order open.
        const TS57Position from{in.Real(), in.Real()}, to{in.Real(), in.Real()};
        constexpr int kPoints = 1000000;
        // One place more than the line needs, so that closing the ring below does not reallocate a
        // million points.
        part.reserve(kPoints + 1);
        for (int i = 0; i < kPoints; ++i) {
            // Dividing by kPoints - 1 makes t run from 0 to exactly 1, so the last point falls at
            // the far end of the line. A NaN in either end spreads to the whole line.
            const double t = i / double(kPoints - 1);
            part.push_back({from.lonDeg + (to.lonDeg - from.lonDeg) * t, from.latDeg + (to.latDeg - from.latDeg) * t});
        }
    } else {
        // Once the long line has been used, a count of 255 means 255 ordinary points.
        for (std::uint8_t i = 0; i < count && i != kMillionPoints; ++i)
            part.push_back({in.Real(), in.Real()});
    }
    // The flag is read before the shape is looked at, so every part takes up its flag byte,
    // whatever the shape. Otherwise the bytes after a line or point part would shift.
    if (in.Byte() && shape == TS57Feature::Shape::Area && !part.empty())
        part.push_back(part.front());
    return part;
}

// Reads the fields in the order in which TS57Encoder::Feature writes them; a change to one needs
// the same change in the other.
inline TS57Feature DecodeFeature(TReader& in) {
    TS57Feature f;
    f.Class = Named(in, kClasses);
    // The count is only an upper limit: the loop also ends with the input, so a count of 200
    // before the last bytes does not add 200 made-up attributes.
    for (std::uint8_t n = in.Byte(), i = 0; i < n && !in.AtEnd(); ++i) {
        std::string name = Named(in, kAttributes);
        // A name that comes twice keeps its last value. The name is read in a statement of its own
        // because its bytes stand before the value.
        f.Attributes.insert_or_assign(std::move(name), DecodeField(in));
    }
    f.Geometry = static_cast<TS57Feature::Shape>(in.Byte() % 4);
    for (std::uint8_t n = in.Byte(), i = 0; i < n && !in.AtEnd(); ++i)
        f.Parts.push_back(DecodePart(in, f.Geometry));
    if (in.Byte()) {
        f.HasDepth = true;
        f.DepthM = in.Real();
    }
    // A zero byte leaves the name empty. Nothing keeps names unique, so several features may carry
    // the same one.
    if (const std::uint8_t name = in.Byte())
        f.Lnam = "L" + std::to_string(name);
    for (std::uint8_t n = in.Byte(), i = 0; i < n && !in.AtEnd(); ++i) {
        // A zero byte here gives "L0", a name that no decoded feature carries, so such a reference
        // leads nowhere. Others may point at the feature itself or at a name never given.
        f.Refs.push_back("L" + std::to_string(in.Byte()));
        // Roles run parallel to Refs, one for each reference.
        f.RefRoles.push_back(in.Byte());
    }
    return f;
}

inline TS57Cell Decode(const std::uint8_t* data, std::size_t size) {
    TReader in(data, size);
    TS57Cell cell;
    // Name, path and date are fixed, so that cells differ only by what the input says.
    cell.Name = "FUZZ0001";
    cell.Path = "FUZZ0001.000";
    cell.BaseIssueDate = "20261217";
    TS57Field level, scale;
    level.Type = scale.Type = TS57Field::Kind::Integer;
    level.Integer = in.Byte();
    scale.Integer = in.Raw<std::uint32_t>();
    cell.Dsid["DSID_INTU"] = level;
    cell.Dsid["DSPM_CSCL"] = scale;
    // Each turn takes at least the class byte, so the loop ends. A lone trailing byte still makes
    // a feature, whose other counts and flags read as zero.
    while (!in.AtEnd())
        cell.Features.push_back(DecodeFeature(in));
    return cell;
}

// Writes features in the grammar above, for seeds.
class TS57Encoder {
public:
    // The header goes out on construction, so features can follow at once. The parameter types
    // matter: Raw writes four bytes for the scale, as many as Decode takes.
    TS57Encoder(std::uint8_t level, std::uint32_t scale) {
        Byte(level);
        Raw(scale);
    }
    const std::string& Bytes() const { return m_bytes; }

    // Whatever exceeds a count byte or its reserved value is cut off, so a large feature decodes
    // to a shortened one. Use one encoder for a whole cell, since the link numbers are shared by
    // its features.
    void Feature(const TS57Feature& f) {
        Name(f.Class, kClasses);
        Byte(static_cast<std::uint8_t>(std::min<std::size_t>(f.Attributes.size(), 254)));
        std::size_t written = 0;
        for (const auto& [name, field] : f.Attributes) {
            // Stops before the 255th attribute, in step with the count just written; one more
            // would be read as the shape byte and all after it.
            if (written++ == 254)
                break;
            Name(name, kAttributes);
            Field(field);
        }
        // Relies on the enumerators having the values 0 to 3 that DecodeFeature casts back.
        Byte(static_cast<std::uint8_t>(f.Geometry));
        const std::size_t parts = std::min<std::size_t>(f.Parts.size(), 255);
        Byte(static_cast<std::uint8_t>(parts));
        for (std::size_t p = 0; p < parts; ++p) {
            const auto& part = f.Parts[p];
            // The size test comes first because front and back need a point, and it keeps a single
            // point from counting as its own closing.
            const bool closed = f.Geometry == TS57Feature::Shape::Area && part.size() > 1 &&
                                part.front().lonDeg == part.back().lonDeg && part.front().latDeg == part.back().latDeg;
            // The closing point is left to the flag: a square given as five points is written as
            // four with flag 1, and the decoder adds the first again. A ring cut at 254 points
            // still closes.
            const std::size_t points = std::min<std::size_t>(part.size() - (closed ? 1 : 0), 254);
            Byte(static_cast<std::uint8_t>(points));
            for (std::size_t i = 0; i < points; ++i) {
                Real(part[i].lonDeg);
                Real(part[i].latDeg);
            }
            Byte(closed ? 1 : 0);
        }
        Byte(f.HasDepth ? 1 : 0);
        if (f.HasDepth)
            Real(f.DepthM);
        Byte(LinkName(f.Lnam));
        const std::size_t refs = std::min<std::size_t>(f.Refs.size(), 255);
        Byte(static_cast<std::uint8_t>(refs));
        for (std::size_t i = 0; i < refs; ++i) {
            Byte(LinkName(f.Refs[i]));
            // A missing role is written as 0, and a larger one keeps only its low byte.
            Byte(static_cast<std::uint8_t>(i < f.RefRoles.size() ? f.RefRoles[i] : 0));
        }
    }

private:
    void Byte(std::uint8_t b) { m_bytes.push_back(static_cast<char>(b)); }
    // The width written is that of the argument's type, so it must match the type the decoder
    // names in its Raw call.
    template <typename T> void Raw(T value) {
        char bytes[sizeof value];
        std::memcpy(bytes, &value, sizeof value);
        m_bytes.append(bytes, sizeof bytes);
    }
    // Always the raw form, even for values in kSpecials: selector 12, then the double's own bytes,
    // which decode to the same bits.
    void Real(double value) {
        Byte(static_cast<std::uint8_t>(kSpecials.size()));
        Raw(value);
    }
    void Text(const std::string& text) {
        const std::size_t n = std::min<std::size_t>(text.size(), 255);
        Byte(static_cast<std::uint8_t>(n));
        m_bytes.append(text, 0, n);
    }
    template <std::size_t N> void Name(const std::string& name, const char* const (&names)[N]) {
        for (std::size_t i = 0; i < N; ++i)
            if (name == names[i]) {
                Byte(static_cast<std::uint8_t>(i));
                return;
            }
        // For a name not in the table. CATLAM in the harbour, for instance, is written as 30, then
        // 6, then its six characters.
        Byte(static_cast<std::uint8_t>(N));
        Text(name);
    }
    void Field(const TS57Field& field) {
        switch (field.Type) {
        case TS57Field::Kind::Integer:
            Byte(0);
            Raw(field.Integer);
            break;
        case TS57Field::Kind::Real:
            Byte(1);
            Real(field.Real);
            break;
        case TS57Field::Kind::String:
            Byte(2);
            Text(field.Text);
            break;
        default: {
            Byte(3);
            Byte(field.Type == TS57Field::Kind::StringList ? 1 : 0);
            // Capped at 254, because a count of 255 would be read as a single text repeated
            // 100,000 times.
            const std::size_t n = std::min<std::size_t>(field.List.size(), 254);
            Byte(static_cast<std::uint8_t>(n));
            for (std::size_t i = 0; i < n; ++i)
                Text(field.List[i]);
        }
        }
    }
    // The links keep their pattern, not their names: the n-th name met is L<n>.
    std::uint8_t LinkName(const std::string& name) {
        // Zero is kept for no name, so numbers start at 1.
        if (name.empty())
            return 0;
        for (std::size_t i = 0; i < m_links.size(); ++i)
            if (m_links[i] == name)
                return static_cast<std::uint8_t>(i % 255 + 1);
        // A name is numbered where it is first met, even in a reference. In the harbour BUOY gets
        // 1, and its references give LIGHT 2 and TOP 3, which those features then find when their
        // own turn comes.
        m_links.push_back(name);
        return static_cast<std::uint8_t>((m_links.size() - 1) % 255 + 1);
    }

    std::string m_bytes;
    std::vector<std::string> m_links;
};

inline TS57Field Real(double value) {
    TS57Field field;
    field.Type = TS57Field::Kind::Real;
    field.Real = value;
    return field;
}
// The numbers are passed as text, since both kinds of list keep their values in List.
inline TS57Field Integers(std::vector<std::string> values) {
    TS57Field field;
    field.Type = TS57Field::Kind::IntegerList;
    field.List = std::move(values);
    return field;
}
inline TS57Field Text(std::string text) {
    TS57Field field;
    field.Text = std::move(text);
    return field;
}

// A harbour of 10..10.1 E, 50..50.1 N: coverage, a depth area and contour, soundings, a wreck, a
// rock, and a lateral buoy with its light and top mark linked as master and slaves.
inline std::vector<TS57Feature> HarbourFeatures() {
    using Shape = TS57Feature::Shape;
    auto feature = [](const char* s57Class, Shape shape, std::vector<std::vector<TS57Position>> parts) {
        TS57Feature f;
        f.Class = s57Class;
        f.Geometry = shape;
        f.Parts = std::move(parts);
        return f;
    };
    // The last point repeats the first, which the encoder turns into the closing flag.
    const std::vector<TS57Position> square = {{10, 50}, {10.1, 50}, {10.1, 50.1}, {10, 50.1}, {10, 50}};
    std::vector<TS57Feature> features;
    features.push_back(feature("M_COVR", Shape::Area, {square}));
    features.back().Attributes["CATCOV"] = Integers({"1"});
    features.push_back(feature("DEPARE", Shape::Area, {square}));
    features.back().Attributes["DRVAL1"] = Real(5);
    features.back().Attributes["DRVAL2"] = Real(10);
    features.push_back(feature("DEPCNT", Shape::Line, {{{10.01, 50.05}, {10.05, 50.06}, {10.09, 50.05}}}));
    features.back().Attributes["VALDCO"] = Real(5);
    // The depth shifts the longitude so that the soundings do not coincide: 4.5 lies at 10.0545,
    // 31.2 at 10.0812 and -1.3, a drying height, at 10.0487.
    for (const double depth : {4.5, 31.2, -1.3}) {
        features.push_back(feature("SOUNDG", Shape::Point, {{{10.05 + depth / 1000, 50.049}}}));
        features.back().HasDepth = true;
        features.back().DepthM = depth;
    }
    features.push_back(feature("WRECKS", Shape::Point, {{{10.051, 50.051}}}));
    features.back().Attributes["CATWRK"] = Integers({"2"});
    features.back().Attributes["VALSOU"] = Real(3.25);
    features.push_back(feature("UWTROC", Shape::Point, {{{10.049, 50.051}}}));
    features.back().Attributes["WATLEV"] = Integers({"3"});
    features.push_back(feature("BOYLAT", Shape::Point, {{{10.05, 50.05}}}));
    features.back().Attributes["CATLAM"] = Integers({"1"});
    features.back().Attributes["BOYSHP"] = Integers({"2"});
    features.back().Attributes["COLOUR"] = Integers({"3", "1"});
    features.back().Attributes["OBJNAM"] = Text("No 7");
    features.back().Lnam = "BUOY";
    // These must match the Lnam of the light and top mark below, which stand at the buoy's own
    // position.
    features.back().Refs = {"LIGHT", "TOP"};
    features.back().RefRoles = {2, 2};
    features.push_back(feature("LIGHTS", Shape::Point, {{{10.05, 50.05}}}));
    features.back().Attributes["COLOUR"] = Integers({"3"});
    features.back().Attributes["LITCHR"] = Integers({"2"});
    features.back().Attributes["SIGGRP"] = Text("(2)");
    features.back().Attributes["SIGPER"] = Real(6);
    features.back().Lnam = "LIGHT";
    features.push_back(feature("TOPMAR", Shape::Point, {{{10.05, 50.05}}}));
    features.back().Attributes["TOPSHP"] = Integers({"3"});
    features.back().Lnam = "TOP";
    return features;
}

inline std::vector<TFuzzInput> Seeds() {
    std::vector<TFuzzInput> seeds;
    TS57Encoder harbour(5, 12000);
    for (const TS57Feature& f : HarbourFeatures())
        harbour.Feature(f);
    seeds.push_back({"harbour", harbour.Bytes()});
    // The features of a real cell (its first few hundred), when the shared data are there.
    const std::filesystem::path real = std::filesystem::path(ZEV_SOURCE_DIR) / "../shared/data/s57/US5AK3MM/US5AK3MM.000";
    if (std::filesystem::exists(real)) {
        // A cell that cannot be read adds no seed; the harbour is there in either case.
        if (auto cell = ReadS57Cell(real.string())) {
            TS57Encoder encoder(5, 10000);
            std::size_t count = 0;
            // The features past the first 400 are walked over without being written. References to
            // them stay, and decode to names that no feature has.
            for (const TS57Feature& f : cell.Value().Features)
                if (count++ < 400)
                    encoder.Feature(f);
            seeds.push_back({"US5AK3MM-features", encoder.Bytes()});
        }
    }
    return seeds;
}

} // namespace S57Grammar
